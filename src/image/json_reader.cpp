#include "image/json_reader.h"

#include "words/system_errors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace programmer::image {
namespace {

// Numbers are read as long double, so that a number beyond a double's range (1e999) is
// still a number, which the settings then refuse by its value as written.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, long double>;

// Nesting beyond this is no settings file (the top object counts as the first level).
constexpr int kDeepest = 65;

// The members of the top object as nlohmann-json reads them, each value with its compact
// written form for messages; deeper values only in that form.
class MemberSax : public nlohmann::json_sax<Json> {
public:
    std::vector<JsonMember> members;
    bool isObject = false;
    bool tooDeep = false;
    // Where nlohmann-json stopped, and why, in its own words.
    std::size_t errorPosition = 0;
    std::string errorToken;
    std::string errorText;

    bool null() override { return scalar(JsonKind::Other, 0, {}, "null"); }
    bool boolean(bool value) override {
        return scalar(JsonKind::Bool, value ? 1 : 0, {}, value ? "true" : "false");
    }
    bool number_integer(number_integer_t value) override {
        return scalar(JsonKind::Number, double(value), {}, std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return scalar(JsonKind::Number, double(value), {}, std::to_string(value));
    }
    bool number_float(number_float_t value, const string_t& written) override {
        return scalar(JsonKind::Number, double(value), {}, written);
    }
    bool string(string_t& value) override {
        return scalar(JsonKind::String, 0, value, Json(value).dump());
    }
    bool binary(binary_t&) override { return false; } // JSON text holds none
    bool start_object(std::size_t) override { return open('{'); }
    bool end_object() override { return close('}'); }
    bool start_array(std::size_t) override { return open('['); }
    bool end_array() override { return close(']'); }
    bool key(string_t& name) override {
        if (m_depth == 1) {
            members.push_back({});
            members.back().name = name;
            return true;
        }
        separate();
        m_written += Json(name).dump() + ':';
        m_afterKey = true;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        errorPosition = position;
        errorToken = token;
        errorText = error.what();
        return false;
    }

private:
    // A comma before each item of a deeper array or object but the first.
    void separate() {
        if (!m_afterKey && !m_written.empty() && m_written.back() != '[' &&
            m_written.back() != '{' && m_depth > 1)
            m_written += ',';
        m_afterKey = false;
    }
    bool scalar(JsonKind kind, double number, const std::string& text, const std::string& written) {
        if (m_depth == 1 && !members.empty()) {
            JsonMember& member = members.back();
            member.kind = kind;
            member.number = number;
            member.text = text;
            member.written = written;
            return true;
        }
        separate();
        m_written += written;
        return true;
    }
    bool open(char bracket) {
        if (++m_depth > kDeepest) {
            tooDeep = true;
            return false;
        }
        if (m_depth == 1) {
            isObject = bracket == '{';
            return true;
        }
        if (m_depth == 2)
            m_written.clear();
        else
            separate();
        m_written += bracket;
        return true;
    }
    bool close(char bracket) {
        --m_depth;
        if (m_depth == 0)
            return true;
        m_written += bracket;
        m_afterKey = false;
        if (m_depth == 1 && !members.empty()) {
            members.back().kind = JsonKind::Other;
            members.back().written = m_written;
        }
        return true;
    }

    int m_depth = 0;
    std::string m_written; // the value of the current member, when deeper than a scalar
    bool m_afterKey = false;
};

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the UTF-8 character at `at`, 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The start of the escape "\uXXXX" that holds the high half of a surrogate pair, at or
// before `from`.
std::size_t highSurrogateBefore(std::string_view text, std::size_t from) {
    for (std::size_t at = std::min(from, text.size()); at-- > 0;) {
        if (text.substr(at, 2) == "\\u" && at + 3 < text.size() &&
            (text[at + 2] == 'd' || text[at + 2] == 'D') &&
            std::string_view("89abAB").find(text[at + 3]) != std::string_view::npos)
            return at;
    }
    return from;
}

// Where a fault lies (a byte offset) and its reason in the operator's words, from what
// nlohmann-json said: the start of the token it did not expect, or the character at fault.
struct Located {
    std::size_t at;
    const char* reason;
};

Located locate(std::string_view text, const MemberSax& sax) {
    const std::string& what = sax.errorText;
    const std::size_t last = sax.errorPosition > 0 ? sax.errorPosition - 1 : 0; // last read
    const std::size_t tokenStart =
        sax.errorPosition >= sax.errorToken.size() ? sax.errorPosition - sax.errorToken.size() : 0;
    if (contains(what, "unexpected end of input") || contains(what, "missing closing quote")) {
        if (contains(what, "missing closing quote"))
            return {text.rfind('"', tokenStart), words::kJsonUnclosedString};
        return {text.size(), words::kJsonCutShort};
    }
    if (contains(what, "ill-formed UTF-8")) {
        std::size_t at = tokenStart + 1; // past the opening quote
        while (at < text.size() && utf8Length(text, at) != 0)
            at += utf8Length(text, at);
        return {at, words::kJsonNotUtf8};
    }
    if (contains(what, "control character"))
        return {last, words::kJsonControlCharacter};
    if (contains(what, "forbidden character after backslash"))
        return {last > 0 ? last - 1 : 0, words::kJsonBadEscape};
    if (contains(what, "must be followed by 4 hex digits"))
        return {last, words::kJsonBadUnicodeEscape};
    if (contains(what, "surrogate U+DC00..U+DFFF must follow"))
        return {last >= 5 ? last - 5 : 0, words::kJsonLoneSurrogate};
    if (contains(what, "surrogate"))
        return {highSurrogateBefore(text, last), words::kJsonLoneSurrogate};
    if (contains(what, "invalid number"))
        return {last, words::kJsonBadNumber};
    if (contains(what, "invalid literal")) {
        std::size_t at = last;
        while (at > 0 && isLetter(text[at - 1]))
            --at;
        return {at, words::kJsonValueExpected};
    }
    // An unexpected token: a structural character is one byte; a number, a string or a literal
    // is the token nlohmann-json shows.
    const bool structural = contains(what, "unexpected '");
    const std::size_t at = structural ? last : tokenStart;
    if (contains(what, "expected end of input"))
        return {at, words::kJsonTrailingText};
    if (contains(what, "object key"))
        return {at, words::kJsonNameExpected};
    if (contains(what, "object separator"))
        return {at, words::kJsonColonExpected};
    if (contains(what, "while parsing object"))
        return {at, words::kJsonObjectSeparatorExpected};
    if (contains(what, "while parsing array"))
        return {at, words::kJsonArraySeparatorExpected};
    return {at, words::kJsonValueExpected};
}

// The opening bracket that goes deeper than kDeepest, in text that is valid JSON up to it.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kDeepest)
                return at;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return text.size();
}

// Line and column (from 1, in characters) of a byte offset.
JsonFault faultAt(std::string_view text, std::size_t at, const char* reason) {
    JsonFault fault{1, 1, reason};
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++fault.line;
            fault.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++fault.column;
        }
    }
    return fault;
}

} // namespace

JsonObjectRead readJsonObject(std::string_view text) {
    MemberSax sax;
    JsonObjectRead result;
    if (Json::sax_parse(text.begin(), text.end(), &sax)) {
        result.isObject = sax.isObject;
        if (sax.isObject)
            result.members = std::move(sax.members);
        return result;
    }
    if (sax.tooDeep) {
        result.fault = faultAt(text, tooDeepAt(text), words::kJsonTooDeep);
        return result;
    }
    const Located located = locate(text, sax);
    result.fault = faultAt(text, located.at, located.reason);
    return result;
}

} // namespace programmer::image
