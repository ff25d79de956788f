#include "image/json_reader.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

namespace programmer::image {
namespace {

// Nesting beyond this is no settings file; the limit keeps the reader's stack small.
constexpr int kDeepest = 64;

struct Stop {}; // unwinds the reader to its caller once the fault is recorded

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    JsonObjectRead read() {
        JsonObjectRead result;
        try {
            if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
                m_at = 3;
            skipSpace();
            if (peek() == '{') {
                result.isObject = true;
                object(&result.members);
            } else {
                std::string ignored;
                value(nullptr, ignored, 0);
            }
            skipSpace();
            if (m_at < m_text.size())
                fail(m_at, "после значения идёт лишний текст");
        } catch (const Stop&) {
            result.isObject = false;
            result.members.clear();
            result.fault = m_fault;
        }
        return result;
    }

private:
    [[noreturn]] void fail(std::size_t at, std::string reason) {
        JsonFault fault{1, 1, std::move(reason)};
        for (std::size_t i = 0; i < at && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++fault.line;
                fault.column = 1;
            } else if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80) {
                ++fault.column;
            }
        }
        m_fault = fault;
        throw Stop{};
    }

    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool atEnd() const { return m_at >= m_text.size(); }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    void expect(char c, const char* reason) {
        skipSpace();
        if (peek() != c)
            fail(m_at, atEnd() ? "текст оборвался" : reason);
        ++m_at;
    }

    // The members of an object into `members` (the top level) or only into `written`.
    void object(std::vector<JsonMember>* members, std::string* written = nullptr, int depth = 0) {
        if (depth > kDeepest)
            fail(m_at, "слишком глубокая вложенность");
        expect('{', "ожидается «{»");
        if (written)
            *written += '{';
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            if (written)
                *written += '}';
            return;
        }
        while (true) {
            skipSpace();
            if (peek() != '"')
                fail(m_at, atEnd() ? "текст оборвался" : "ожидается имя в кавычках");
            JsonMember member;
            std::string nameWritten;
            member.name = string(nameWritten);
            expect(':', "ожидается «:» после имени");
            std::string valueWritten;
            value(&member, valueWritten, depth + 1);
            if (written)
                *written += nameWritten + ':' + valueWritten;
            if (members) {
                member.written = std::move(valueWritten);
                members->push_back(std::move(member));
            }
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                if (written)
                    *written += ',';
                continue;
            }
            expect('}', "ожидается «,» или «}»");
            if (written)
                *written += '}';
            return;
        }
    }

    void array(std::string& written, int depth) {
        if (depth > kDeepest)
            fail(m_at, "слишком глубокая вложенность");
        ++m_at; // '['
        written += '[';
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            written += ']';
            return;
        }
        while (true) {
            value(nullptr, written, depth + 1);
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                written += ',';
                continue;
            }
            expect(']', "ожидается «,» или «]»");
            written += ']';
            return;
        }
    }

    // One value; its kind and content go into `member` when there is one.
    void value(JsonMember* member, std::string& written, int depth) {
        skipSpace();
        JsonMember ignored;
        JsonMember& into = member ? *member : ignored;
        const char c = peek();
        if (c == '"') {
            into.kind = JsonKind::String;
            into.text = string(written);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            into.kind = JsonKind::Number;
            into.number = number(written);
        } else if (c == '{') {
            object(nullptr, &written, depth);
        } else if (c == '[') {
            array(written, depth);
        } else if (word("true", written)) {
            into.kind = JsonKind::Bool;
            into.number = 1;
        } else if (word("false", written)) {
            into.kind = JsonKind::Bool;
        } else if (!word("null", written)) {
            fail(m_at, atEnd() ? "текст оборвался" : "ожидается значение");
        }
    }

    bool word(std::string_view text, std::string& written) {
        if (m_text.substr(m_at, text.size()) != text)
            return false;
        m_at += text.size();
        written += text;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    double number(std::string& written) {
        const std::size_t start = m_at;
        const auto digits = [this] {
            const std::size_t from = m_at;
            while (isDigit(peek()))
                ++m_at;
            return m_at > from;
        };
        if (peek() == '-')
            ++m_at;
        if (peek() == '0')
            ++m_at;
        else if (!digits())
            fail(m_at, "неверное число");
        if (peek() == '.') {
            ++m_at;
            if (!digits())
                fail(m_at, "неверное число");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!digits())
                fail(m_at, "неверное число");
        }
        std::string literal(m_text.substr(start, m_at - start));
        written += literal;
        // strtod reads the decimal point of the program's locale, which may be a comma.
        std::replace(literal.begin(), literal.end(), '.', *std::localeconv()->decimal_point);
        const double result = std::strtod(literal.c_str(), nullptr); // ±infinity beyond range
        return result;
    }

    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i, ++m_at) {
            const char c = peek();
            code <<= 4;
            if (isDigit(c))
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                fail(m_at, "неверная escape-последовательность \\u");
        }
        return code;
    }

    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // The length of the UTF-8 character at m_at, 0 when the bytes there are not one.
    std::size_t utf8Length() const {
        const auto byte = [this](std::size_t i) {
            return m_at + i < m_text.size() ? static_cast<unsigned char>(m_text[m_at + i]) : 0u;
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

    // A string literal; its text decoded, the literal itself appended to `written`.
    std::string string(std::string& written) {
        const std::size_t start = m_at++;
        std::string text;
        while (true) {
            if (atEnd())
                fail(start, "строка не закрыта кавычкой");
            const char c = peek();
            if (c == '"') {
                ++m_at;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                fail(m_at, "управляющий символ внутри строки");
            if (c != '\\') {
                const std::size_t length = utf8Length();
                if (length == 0)
                    fail(m_at, "байты не в кодировке UTF-8");
                text += m_text.substr(m_at, length);
                m_at += length;
                continue;
            }
            ++m_at;
            const char escaped = peek();
            static constexpr std::string_view kFrom = "\"\\/bfnrt";
            static constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
            if (const std::size_t simple = kFrom.find(escaped);
                escaped != '\0' && simple != std::string_view::npos) {
                text += kTo[simple];
                ++m_at;
                continue;
            }
            if (escaped != 'u')
                fail(m_at - 1, "неверная escape-последовательность");
            ++m_at;
            unsigned code = hex4();
            if (code >= 0xDC00 && code <= 0xDFFF)
                fail(m_at - 6, "одиночная половина суррогатной пары");
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (m_text.substr(m_at, 2) != "\\u")
                    fail(m_at - 6, "одиночная половина суррогатной пары");
                m_at += 2;
                const unsigned low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail(m_at - 12, "одиночная половина суррогатной пары");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(text, code);
        }
        written += m_text.substr(start, m_at - start);
        return text;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::optional<JsonFault> m_fault;
};

} // namespace

JsonObjectRead readJsonObject(std::string_view text) {
    return Reader(text).read();
}

} // namespace programmer::image
