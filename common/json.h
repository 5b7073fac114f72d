// One-line JSON objects for qvtool and the recording device. Text values given as
// code page 1252 go through the 1252 conversion; control bytes become \u00XX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Escapes already-UTF-8 text as a JSON string literal (with quotes).
std::string JsonQuoteUtf8(std::string_view utf8);
// Converts 1252 text to UTF-8 and quotes it.
std::string JsonQuote(std::string_view cp1252);

// Builds `{"a":1,"b":"x"}` in key order of the calls.
class JsonObject {
public:
    JsonObject& Str(std::string_view key, std::string_view cp1252);
    JsonObject& Utf8(std::string_view key, std::string_view utf8);
    JsonObject& Int(std::string_view key, int64_t v);
    JsonObject& Num(std::string_view key, double v);
    JsonObject& Bool(std::string_view key, bool v);
    JsonObject& Null(std::string_view key);
    // A value already in JSON form (array, object).
    JsonObject& Raw(std::string_view key, std::string_view json);
    std::string Done() const { return body_ + "}"; }

private:
    void Key(std::string_view key);
    std::string body_ = "{";
};

std::string JsonIntArray(const std::vector<int64_t>& values);
std::string JsonStringArray(const std::vector<std::string>& cp1252Values);

struct JsonMember;

// A small JSON reader for the formats the suite reads back (recordings, dictionaries).
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;  // UTF-8
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order of the text

    const JsonValue* Find(std::string_view key) const;
    int64_t IntOr(std::string_view key, int64_t fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;
};

// One member of an object. A named pair rather than std::pair: the pair of a type
// still being defined cannot be checked for its constructors under every compiler.
struct JsonMember {
    std::string first;  // the key
    JsonValue second;   // the value
    JsonMember(std::string key, JsonValue value) : first(std::move(key)), second(std::move(value)) {}
};

// Parses one JSON text; false on malformed input.
[[nodiscard]] bool ParseJson(std::string_view text, JsonValue& out);

}  // namespace qv
