// Critical days as an iCalendar file (RFC 5545), for calendar programs to import: one
// all-day event a critical day, its summary naming the multiplicity and the cycles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/formats/text_locale.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

// The calendar of the list's critical days, in UTF-8 with CRLF line ends and lines folded
// at 75 octets (never inside a character). Each event carries a UID that the same person's
// same day always gets again (the birth date, hour and name and the day's date make it),
// DTSTAMP the moment given as seconds since 1970 in UTC, the day as DTSTART and DTEND
// (DURATION P1D for 31 December 9999, which has no next day), a summary and a description
// with the day of life in the locale's language (with Polish letters in Polish, whatever the
// charset: the file is UTF-8), and TRANSP TRANSPARENT, since a critical day takes no time. A
// day past the calendar's ends, which a date cannot name, has no event.
std::string CriticalCalendar(const CriticalList& list, const TextLocale& locale,
                             std::int64_t utcSeconds);

// Returns a TEXT value with its backslashes, semicolons, commas and line breaks escaped.
std::string EscapedText(std::string_view text);

// Appends one content line and its CRLF, folded after 75 octets and then after every 74
// more behind the one blank that starts each continuation; a fold never splits a UTF-8
// sequence.
void AppendContentLine(std::string& out, std::string_view line);

}  // namespace kalvinty::exporter
