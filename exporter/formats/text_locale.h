// The language and the charset of the texts that a person reads: the text table, the text
// list of critical days and the summaries of calendar events.
//
// Both come from the POSIX locale variables, as a program that follows the user's locale
// reads them, but without setlocale: the variables say what the user's terminal is set up
// for even where that locale's data are not installed, and the answer is the same wherever
// the program runs. Polish texts are written without diacritics, as the printout writes its
// month names; where the charset is not UTF-8 every text is plain ASCII.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/calendar.h"
#include "model/curves.h"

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

// The words and sentences of one language. A sentence's {} are filled in order (Fill).
struct Words {
    std::array<std::string_view, 7> weekdays;   // Monday first, abbreviated
    std::array<std::string_view, 3> cycles;     // by CycleKind, as in a sentence
    std::array<std::string_view, 3> headings;   // by CycleKind, over the table's columns
    std::array<std::string_view, 3> multiples;  // single, double and treble
    std::array<std::string_view, 3> events;     // a calendar event's summary, by multiplicity
    std::string_view date;
    std::string_view dayOfLife;
    std::string_view critical;
    std::string_view birthLine;      // birth date, hour
    std::string_view dayLine;        // date, day of life
    std::string_view spanLine;       // first and last date
    std::string_view compareLine;    // the second person's birth date, hour
    std::string_view compatibility;  // the heading of the compatibility line
    std::string_view average;
    std::string_view markLegend;   // the crossing mark, the target mark
    std::string_view cycleLegend;  // each heading and its period
    std::string_view noCriticalDays;
    std::string_view eventDescription;  // day of life
};

const Words& WordsOf(Language language);

// Returns the names of the cycles that cross zero on a critical day, in their order and
// joined by commas: "physical, psychic".
std::string CrossingCycles(const CriticalDay& day, const Words& words);

// Returns the month's name (1..12) in the language, the Polish one as the printout writes
// it; an empty text for any other month.
std::string_view MonthName(Language language, std::int32_t month);

// Returns the sentence with each {} replaced by the next of the values, in order; a {}
// without a value stays as it is.
std::string Fill(std::string_view sentence, std::initializer_list<std::string_view> values);

// Returns the date as a sentence writes it: "5 March 2001", "5 Marzec 2001".
std::string DateInWords(Language language, const CalendarDate& date);

// Returns the UTF-8 text as the charset shows it: unchanged in UTF-8; in ASCII the Polish
// letters without their diacritics (Łucja as Lucja) and any other character outside ASCII
// as '?'. The text must be valid UTF-8, as a checked name is.
std::string InCharset(std::string_view text, const TextLocale& locale);

}  // namespace kalvinty::exporter
