#include "common/json.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/cp1252.h"

namespace qv {

std::string JsonQuoteUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    // The loop variable is unsigned so that UTF-8 bytes from 0x80 up are not taken for control
    // bytes and pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

std::string JsonQuote(std::string_view cp1252) { return JsonQuoteUtf8(Cp1252ToUtf8(cp1252)); }

// body_ starts as "{", so a length above 1 means a member is already there and a comma is due.
// Keys are taken as UTF-8 even when the value that follows is code page 1252.
void JsonObject::Key(std::string_view key) {
    if (body_.size() > 1) body_.push_back(',');
    body_ += JsonQuoteUtf8(key);
    body_.push_back(':');
}
JsonObject& JsonObject::Str(std::string_view key, std::string_view v) {
    Key(key);
    body_ += JsonQuote(v);
    return *this;
}
JsonObject& JsonObject::Utf8(std::string_view key, std::string_view v) {
    Key(key);
    body_ += JsonQuoteUtf8(v);
    return *this;
}
JsonObject& JsonObject::Int(std::string_view key, int64_t v) {
    Key(key);
    body_ += std::to_string(v);
    return *this;
}
JsonObject& JsonObject::Num(std::string_view key, double v) {
    Key(key);
    // Whole numbers below 1e15 are exact in a double and fit int64_t, so 3.0 is written as 3.
    // Other finite values get 17 significant digits, enough to read back the same double: 0.1
    // becomes 0.10000000000000001.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        body_ += std::to_string(static_cast<int64_t>(v));
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        body_ += buf;
    }
    return *this;
}
JsonObject& JsonObject::Bool(std::string_view key, bool v) {
    Key(key);
    body_ += v ? "true" : "false";
    return *this;
}
JsonObject& JsonObject::Null(std::string_view key) {
    Key(key);
    body_ += "null";
    return *this;
}
// The text goes in unchecked, so it must be one complete JSON value or the whole object becomes
// unreadable.
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    body_ += json;
    return *this;
}

std::string JsonIntArray(const std::vector<int64_t>& values) {
    std::string out = "[";
    // The comma goes before every element but the first, so an empty vector gives "[]".
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back(',');
        out += std::to_string(values[i]);
    }
    return out + "]";
}

std::string JsonStringArray(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back(',');
        out += JsonQuote(values[i]);
    }
    return out + "]";
}

// A linear search in text order, so the first of several equal keys wins. The pointer refers into
// members and lasts only while that vector is unchanged. A value that is not an object has no
// members and gives null.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& m : members)
        if (m.first == key) return &m.second;
    return nullptr;
}
int64_t JsonValue::IntOr(std::string_view key, int64_t fallback) const {
    const JsonValue* v = Find(key);
    if (!v) return fallback;
    // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3. A
    // number held as a string gets the fallback.
    if (v->type == Type::Number) return static_cast<int64_t>(std::llround(v->number));
    if (v->type == Type::Bool) return v->boolean ? 1 : 0;
    return fallback;
}
std::string JsonValue::StringOr(std::string_view key, std::string fallback) const {
    const JsonValue* v = Find(key);
    if (!v || v->type != Type::String) return fallback;
    return v->string;
}

namespace {

struct Parser {
    std::string_view s;
    size_t i = 0;
    int depth = 0;

    void Ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    bool Lit(std::string_view w) {
        if (s.substr(i, w.size()) != w) return false;
        i += w.size();
        return true;
    }
    bool Hex4(uint32_t& v) {
        if (i + 4 > s.size()) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string& out) {
        if (i >= s.size() || s[i] != '"') return false;
        ++i;
        while (i < s.size()) {
            char c = s[i++];
            if (c == '"') return true;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i >= s.size()) return false;
            char e = s[i++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t cp;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i] == '\\' && s[i + 1] == 'u') {
                        size_t save = i;
                        i += 2;
                        uint32_t lo;
                        if (Hex4(lo) && lo >= 0xDC00 && lo < 0xE000) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        } else {
                            i = save;
                        }
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool Value(JsonValue& v) {
        if (++depth > 200) return false;
        Ws();
        if (i >= s.size()) return false;
        char c = s[i];
        bool ok = false;
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++i;
            Ws();
            if (i < s.size() && s[i] == '}') {
                ++i;
                ok = true;
            } else {
                while (true) {
                    Ws();
                    std::string key;
                    if (!String(key)) break;
                    Ws();
                    if (i >= s.size() || s[i] != ':') break;
                    ++i;
                    JsonValue member;
                    if (!Value(member)) break;
                    v.members.emplace_back(std::move(key), std::move(member));
                    Ws();
                    if (i < s.size() && s[i] == ',') {
                        ++i;
                        continue;
                    }
                    if (i < s.size() && s[i] == '}') {
                        ++i;
                        ok = true;
                    }
                    break;
                }
            }
        } else if (c == '[') {
            v.type = JsonValue::Type::Array;
            ++i;
            Ws();
            if (i < s.size() && s[i] == ']') {
                ++i;
                ok = true;
            } else {
                while (true) {
                    JsonValue item;
                    if (!Value(item)) break;
                    v.items.push_back(std::move(item));
                    Ws();
                    if (i < s.size() && s[i] == ',') {
                        ++i;
                        continue;
                    }
                    if (i < s.size() && s[i] == ']') {
                        ++i;
                        ok = true;
                    }
                    break;
                }
            }
        } else if (c == '"') {
            v.type = JsonValue::Type::String;
            ok = String(v.string);
        } else if (Lit("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
            ok = true;
        } else if (Lit("false")) {
            v.type = JsonValue::Type::Bool;
            ok = true;
        } else if (Lit("null")) {
            v.type = JsonValue::Type::Null;
            ok = true;
        } else {
            size_t start = i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '+' ||
                                    s[i] == '.' || s[i] == 'e' || s[i] == 'E'))
                ++i;
            if (i > start) {
                std::string num(s.substr(start, i - start));
                char* end = nullptr;
                v.type = JsonValue::Type::Number;
                v.number = std::strtod(num.c_str(), &end);
                ok = end && *end == 0;
            }
        }
        --depth;
        return ok;
    }
};

}  // namespace

// Trailing whitespace is allowed but other text after the value is not, so "1 2" fails. After a
// false return, out may hold the part that was parsed before the error.
bool ParseJson(std::string_view text, JsonValue& out) {
    Parser p{text};
    out = JsonValue{};
    if (!p.Value(out)) return false;
    p.Ws();
    return p.i == text.size();
}

}  // namespace qv
