// The suite's one integer parse. Every number read from a file, a command line, a
// settings line or a dialog's edit box goes through these, over std::from_chars: no
// locale, no exceptions, and an out-of-range value is told, never wrapped.
#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace qv {

// The whole text as an integer of type T: an optional sign ("+" or, for signed types,
// "-") and the digits of `base` (for base 16 an optional "0x"), nothing before or after.
// Base 0 reads the number as C writes it: "0x" before hexadecimal digits, "0" before
// octal ones, decimal otherwise. Nothing when the text is empty, has anything else, or
// the value does not fit T.
template <typename T>
std::optional<T> ParseInteger(std::string_view text, int base = 10) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    const bool hexPrefix = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (base == 0) base = hexPrefix ? 16 : text.size() > 1 && text[0] == '0' ? 8 : 10;
    if (base == 16 && hexPrefix) text.remove_prefix(2);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// As ParseInteger, and the value must lie in [low, high].
template <typename T>
std::optional<T> ParseInteger(std::string_view text, T low, T high, int base = 10) {
    std::optional<T> value = ParseInteger<T>(text, base);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// The number a text starts with, the way edit boxes, dot command arguments and the
// information file's number fields are read: blanks and tabs before it, an optional
// sign, then as many decimal digits as there are; what follows is ignored. 0 when no
// digit comes first; a value beyond T's range is held at its end.
template <typename T>
T LeadingInteger(std::string_view text) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    size_t digits = at;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == at) return 0;
    // The digits with the sign in front, so the most negative value parses too.
    std::string_view number = text.substr(negative ? at - 1 : at, digits - at + (negative ? 1 : 0));
    T value{};
    auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)stop;
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    return value;
}

}  // namespace qv
