#include "exporter/messages/locale.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/utf8.h"

namespace kalvinty::exporter {

namespace {

// Returns the variable's value, or an empty text when it is unset.
std::string_view ValueOf(const std::function<const char*(const char*)>& lookup, const char* name) {
    const char* value = lookup(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// Returns the first set and non-empty of the variables, as POSIX ranks them.
std::string_view FirstSet(const std::function<const char*(const char*)>& lookup,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const std::string_view value = ValueOf(lookup, name); !value.empty()) {
            return value;
        }
    }
    return {};
}

// Returns whether a locale name (language[_territory][.codeset][@modifier]) is Polish.
bool IsPolish(std::string_view locale) {
    return locale.starts_with("pl") &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

// Returns whether a locale name's codeset is UTF-8, spelled as glibc and others spell it.
bool IsUtf8(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string codeset;
    for (const char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1)) {
        if (c != '-') {
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return codeset == "utf8";
}

// The Polish letters and the same letters without their diacritics.
constexpr std::pair<char32_t, char> kPolishLetters[] = {
    {U'ą', 'a'}, {U'ć', 'c'}, {U'ę', 'e'}, {U'ł', 'l'}, {U'ń', 'n'}, {U'ó', 'o'},
    {U'ś', 's'}, {U'ź', 'z'}, {U'ż', 'z'}, {U'Ą', 'A'}, {U'Ć', 'C'}, {U'Ę', 'E'},
    {U'Ł', 'L'}, {U'Ń', 'N'}, {U'Ó', 'O'}, {U'Ś', 'S'}, {U'Ź', 'Z'}, {U'Ż', 'Z'},
};

// Returns the character in ASCII: itself, a Polish letter without its diacritic, or '?'.
char AsciiOf(char32_t code) {
    if (code < 0x80) {
        return static_cast<char>(code);
    }
    const auto* polish = std::find_if(std::begin(kPolishLetters), std::end(kPolishLetters),
                                      [code](const auto& letter) { return letter.first == code; });
    return polish == std::end(kPolishLetters) ? '?' : polish->second;
}

}  // namespace

TextLocale TextLocaleOf(const std::function<const char*(const char*)>& lookup) {
    return {IsPolish(FirstSet(lookup, {"LC_ALL", "LC_MESSAGES", "LANG"})) ? Language::Polish
                                                                          : Language::English,
            IsUtf8(FirstSet(lookup, {"LC_ALL", "LC_CTYPE", "LANG"}))};
}

std::string InCharset(std::string_view text, const TextLocale& locale) {
    if (locale.utf8) {
        return std::string(text);
    }
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> code = plat::DecodeUtf8At(text, at);
        if (!code) {
            ++at;
        }
        ascii += code ? AsciiOf(*code) : '?';
    }
    return ascii;
}

}  // namespace kalvinty::exporter
