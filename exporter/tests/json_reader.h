// A small strict JSON reader for the tests: it reads the whole text or nothing, so a report
// that is not JSON fails the test, and its numbers read back exactly as written.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvinty::exporter::test {

// Turns a JSON text into a tree of values that tests can walk with chained lookups. One pass runs
// from left to right: Read starts at the first value, Value picks the kind from the next character
// and calls itself for nested values, and the small helpers move the shared position past what
// they accept. A false from Value ends the whole read. The tree owns its strings, so it may
// outlive the text.
struct Json {
    // The reports hold no booleans.
    enum class Kind { Null, Number, String, Array, Object };
    // Null is the default, so reading a null changes nothing here; Value therefore has to be given
    // a fresh Json.
    Kind kind = Kind::Null;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    // Kept in the order of the text, duplicates included; a lookup gives the first match.
    std::vector<std::pair<std::string, Json>> members;

    bool IsNull() const { return kind == Kind::Null; }

    // The member with the key; a null value when there is none.
    const Json& operator[](std::string_view key) const {
        // Static, so the reference stays valid after the return, and a chain of lookups stays null
        // when its first key is absent.
        static const Json missing;
        for (const auto& [name, value] : members) {
            if (name == key) {
                return value;
            }
        }
        return missing;
    }
    // Throws std::out_of_range past the end, unlike the lookup by key.
    const Json& operator[](std::size_t index) const { return items.at(index); }
    bool Has(std::string_view key) const {
        for (const auto& member : members) {
            if (member.first == key) {
                return true;
            }
        }
        return false;
    }
    // Cuts off a fraction; a value that is not a number gives 0.
    long Int() const { return static_cast<long>(number); }
};

class JsonReader {
public:
    // Returns the value of the whole text, or nothing when it is not exactly one value.
    static std::optional<Json> Read(std::string_view text) {
        JsonReader reader(text);
        Json value;
        if (!reader.Value(value)) {
            return std::nullopt;
        }
        // Blanks may follow the value, but "1 2" stops at the 2 and is refused.
        reader.Blanks();
        if (reader.pos_ != text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void Blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\t' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Skips blanks even when the character then does not match; the character itself is consumed
    // only on a match.
    bool Take(char c) {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool String(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                return false;
            }
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    const auto hex = text_.substr(pos_, 4);
                    const auto [ptr, ec] =
                        std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
                    // All four digits must be used: near the end of the text hex is shorter, and
                    // digits such as 00g1 stop the conversion early. Below 0x80 a code is a single
                    // UTF-8 byte, so 0041 becomes A.
                    if (hex.size() != 4 || ec != std::errc{} || ptr != hex.data() + 4 ||
                        code >= 0x80) {
                        return false;  // the reports escape control characters only
                    }
                    out += static_cast<char>(code);
                    pos_ += 4;
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool Value(Json& out) {
        Blanks();
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            out.kind = Json::Kind::Object;
            // The empty object is settled here, since the loop demands a member each time round;
            // that is also why {"a":1,} fails.
            if (Take('}')) {
                return true;
            }
            do {
                std::string key;
                Json value;
                if (!String(key) || !Take(':') || !Value(value)) {
                    return false;
                }
                out.members.emplace_back(std::move(key), std::move(value));
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            ++pos_;
            out.kind = Json::Kind::Array;
            if (Take(']')) {
                return true;
            }
            do {
                Json value;
                if (!Value(value)) {
                    return false;
                }
                out.items.push_back(std::move(value));
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.text);
        }
        if (Word("null")) {
            return true;
        }
        // Texts such as true, +1 and .5 end here.
        if (c != '-' && (c < '0' || c > '9')) {
            return false;
        }
        out.kind = Json::Kind::Number;
        const char* begin = text_.data() + pos_;
        // Reads without regard to the locale and gives the nearest double; ptr marks the first
        // character not used.
        const auto [ptr, ec] = std::from_chars(begin, text_.data() + text_.size(), out.number);
        if (ec != std::errc{}) {
            return false;
        }
        pos_ += static_cast<std::size_t>(ptr - begin);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace kalvinty::exporter::test
