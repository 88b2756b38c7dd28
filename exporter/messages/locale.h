// The language and the charset of everything kalvinty-chart writes for a person to read: its
// messages and its help, the text table, the text list of critical days and the summaries
// of calendar events.
//
// Both come from the POSIX locale variables, as a program that follows the user's locale
// reads them, but without setlocale: the variables say what the user's terminal is set up
// for even where that locale's data are not installed, and the answer is the same wherever
// the program runs. The texts are written in UTF-8; where the charset is not UTF-8 they are
// shown in plain ASCII, the Polish letters without their diacritics.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kalvinty::exporter {

enum class Language { English, Polish };

struct TextLocale {
    Language language = Language::English;
    bool utf8 = false;  // the charset is UTF-8; otherwise plain ASCII
    friend bool operator==(const TextLocale&, const TextLocale&) = default;
};

// Returns the locale that the variables name; lookup gives a variable's value, or nullptr
// when it is unset. The language is that of the first set and non-empty of LC_ALL,
// LC_MESSAGES and LANG: Polish for pl (pl, pl_PL, pl_PL.UTF-8, pl_PL@euro), English for
// anything else. The charset is that of LC_ALL, LC_CTYPE and LANG likewise: UTF-8 when the
// codeset after the '.' is UTF-8 or utf8, in any case; ASCII otherwise (C, POSIX, none).
TextLocale TextLocaleOf(const std::function<const char*(const char*)>& lookup);

// Returns the UTF-8 text as the charset shows it: unchanged in UTF-8; in ASCII the Polish
// letters without their diacritics (Łucja as Lucja) and any other character outside ASCII,
// or any byte that starts no UTF-8 sequence, as '?'. Every character stays one character.
std::string InCharset(std::string_view text, const TextLocale& locale);

}  // namespace kalvinty::exporter
