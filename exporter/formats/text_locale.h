// The words of the texts that a person reads, by language: the text table, the text list of
// critical days and the summaries of calendar events. Polish is written as Poles write it,
// with its letters and a month's genitive after a day number ("7 maja 1975"); where the
// charset is not UTF-8 the texts fold its letters to ASCII (exporter/messages/locale.h).
// The chart's pictures and the printout keep their own texts (chart/texts.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/messages/catalogue.h"
#include "exporter/messages/locale.h"
#include "model/calendar.h"
#include "model/curves.h"

namespace kalvinty::exporter {

// The words and sentences of one language, in UTF-8. A sentence's {} are filled in order
// (Fill).
struct Words {
    std::array<std::string_view, 7> weekdays;   // Monday first, abbreviated
    std::array<std::string_view, 12> months;    // January first, as after a day number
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

// Returns the month's name (1..12) as it follows a day number in the language: "March",
// "marca"; an empty text for any other month.
std::string_view MonthName(Language language, std::int32_t month);

// Returns the date as a sentence writes it: "5 March 2001", "5 marca 2001".
std::string DateInWords(Language language, const CalendarDate& date);

}  // namespace kalvinty::exporter
