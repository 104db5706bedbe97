// Reading traces in the runner's tests: a strict little JSON reader (a line that is not
// valid JSON fails the test that reads it), and the trace split into parsed lines.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

// Turns the program's trace into values that tests can index and compare, throwing
// std::runtime_error on malformed structure. ParsedTrace::of cuts the text at newlines and hands
// each line to JsonReader::parse, whose recursive descent builds a tree of Json nodes that own
// their strings and children. Tests then select lines with ofKind and walk into them with
// operator[] and str(), which also throw on a mismatch, so a wrong key or type surfaces as a test
// failure.
struct Json {
    // Says which field below holds the value; the others keep their defaults. A default Json is
    // therefore null, and Json{} can stand for an expected null.
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // a string's value, or a number as written
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;  // in the order written

    bool isNull() const { return type == Type::Null; }
    bool has(std::string_view key) const {
        for (const auto& [k, v] : members) {
            if (k == key) return true;
        }
        return false;
    }
    // Throws for an absent key, so a missing member can't pass for a null one; use has() where
    // absence is allowed. Anything but an object has no members and throws too. With duplicate
    // keys the first one written wins.
    const Json& operator[](std::string_view key) const {
        for (const auto& [k, v] : members) {
            if (k == key) return v;
        }
        throw std::runtime_error("no member " + std::string(key));
    }
    const std::string& str() const {
        if (type != Type::String) throw std::runtime_error("not a string");
        return text;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : members) out.push_back(k);
        return out;
    }
};

inline bool operator==(const Json& a, const Json& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case Json::Type::Null: return true;
    case Json::Type::Bool: return a.boolean == b.boolean;
    // Compares the parsed value and not the spelling: 1 and 1.0 are equal although their text
    // differs.
    case Json::Type::Number: return a.number == b.number;
    case Json::Type::String: return a.text == b.text;
    case Json::Type::Array: return a.items == b.items;
    // Order counts here: {"a":1,"b":2} is not equal to {"b":2,"a":1}.
    case Json::Type::Object: return a.members == b.members;
    }
    return false;
}

class JsonReader {
public:
    static Json parse(std::string_view text) {
        JsonReader r(text);
        Json v = r.value();
        r.blank();
        // value() stops after one complete value, so without this check a line such as {} {} would
        // be accepted.
        if (r.i_ != text.size()) r.fail("text after the value");
        return v;
    }

private:
    explicit JsonReader(std::string_view s) : s_(s) {}

    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("bad JSON at " + std::to_string(i_) + ": " + why + " in " + std::string(s_));
    }
    void blank() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // Skips blanks first, and they stay skipped even when c isn't there; only c itself is left
    // unread on a mismatch.
    bool take(char c) {
        blank();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("expected ") + c);
    }
    // Moves the position only on a full match, so value() can try the literals one after another.
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) == w) {
            i_ += w.size();
            return true;
        }
        return false;
    }

    Json value() {
        blank();
        if (i_ >= s_.size()) fail("no value");
        Json v;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.type = Json::Type::Object;
            // The empty object has to be caught before the loop, which demands a key on each pass.
            // That same demand rejects a trailing comma, as in {"a":1,}.
            if (take('}')) return v;
            do {
                // string() doesn't skip blanks itself and needs the position to be on the opening
                // quote.
                blank();
                std::string key = string();
                expect(':');
                v.members.emplace_back(std::move(key), value());
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++i_;
            v.type = Json::Type::Array;
            if (take(']')) return v;
            do {
                v.items.push_back(value());
            } while (take(','));
            expect(']');
        } else if (c == '"') {
            v.type = Json::Type::String;
            v.text = string();
        } else if (word("true")) {
            v.type = Json::Type::Bool;
            v.boolean = true;
        } else if (word("false")) {
            v.type = Json::Type::Bool;
        } else if (word("null")) {
            v.type = Json::Type::Null;
        } else {
            // Whatever starts no other kind of value lands here, so a stray word fails in number()
            // with "expected a digit".
            v.type = Json::Type::Number;
            v.text = number();
            v.number = std::strtod(v.text.c_str(), nullptr);
        }
        return v;
    }

    std::string number() {
        const std::size_t start = i_;
        auto digits = [&] {
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            if (i_ == from) fail("expected a digit");
        };
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        // A leading zero stands alone as the integer part. For 01 only the 0 is read, and the 1
        // left over makes the caller fail.
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else {
            digits();
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            digits();
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            digits();
        }
        return std::string(s_.substr(start, i_ - start));
    }

    std::string string() {
        if (i_ >= s_.size() || s_[i_] != '"') fail("expected a string");
        ++i_;
        std::string out;
        while (true) {
            if (i_ >= s_.size()) fail("unterminated string");
            // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be
            // negative and fail the control character test below, rejecting text such as
            // "Español".
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') break;
            if (c < 0x20) fail("raw control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) fail("unterminated escape");
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (i_ + 4 > s_.size()) fail("short \\u escape");
                const unsigned cp = static_cast<unsigned>(std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16));
                i_ += 4;
                if (cp < 0x80) {
                    out += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    out += static_cast<char>(0xC0 | (cp >> 6));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (cp >> 12));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
                break;
            }
            default: fail("unknown escape");
            }
        }
        return out;
    }

    // A view, so the parsed text must outlive the reader. The Json returned by parse() holds
    // copies and doesn't depend on it.
    std::string_view s_;
    std::size_t i_ = 0;
};

// A trace as its lines, each parsed; `raw` keeps the text of each line.
struct ParsedTrace {
    // Filled in step with lines: raw[i] is the text that lines[i] was parsed from.
    std::vector<std::string> raw;
    std::vector<Json> lines;

    static ParsedTrace of(std::string_view text) {
        ParsedTrace t;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            // An unterminated last line counts as a cut-off trace and throws. Empty text gives a
            // trace with no lines, while a blank line fails in the parser with "no value".
            if (end == std::string_view::npos) throw std::runtime_error("trace does not end in a newline");
            t.raw.emplace_back(text.substr(0, end));
            t.lines.push_back(JsonReader::parse(t.raw.back()));
            text.remove_prefix(end + 1);
        }
        return t;
    }

    // Keeps trace order. The pointers lead into lines, so they hold only while this ParsedTrace
    // lives and lines is unchanged. Every line needs a string "kind", or the search throws.
    std::vector<const Json*> ofKind(std::string_view kind) const {
        std::vector<const Json*> out;
        for (const Json& line : lines) {
            if (line["kind"].str() == kind) out.push_back(&line);
        }
        return out;
    }
    // Requires at least one line; back() on an empty vector is undefined.
    const Json& end() const { return lines.back(); }
};

}  // namespace qm::test
