/*
 * Turns a list of critical days into the text of an iCalendar file. CriticalCalendar makes one
 * event for each critical day that has a date, and sends its lines through AppendContentLine,
 * which folds them and ends them with CRLF. Free text passes through EscapedText first, before
 * folding, so that the folds count the octets really written. The identifiers come from the person
 * and the date alone, while the time stamp is the caller's, so equal arguments give equal text.
 */
#include "exporter/formats/icalendar.h"

#include <chrono>

#include "exporter/formats/append.h"
#include "exporter/formats/event_uid.h"

#ifndef KALVINTY_VERSION
#error "KALVINTY_VERSION must name the version of the project"
#endif

namespace kalvinty::exporter {

namespace {

namespace chr = std::chrono;

// Returns the date as a DATE value: YYYYMMDD.
std::string DateValue(const CalendarDate& date) {
    std::string text;
    AppendPadded(text, date.year, 4);
    AppendPadded(text, date.month, 2);
    AppendPadded(text, date.day, 2);
    return text;
}

// Returns the moment as a DATE-TIME value in UTC: YYYYMMDDTHHMMSSZ.
std::string UtcValue(std::int64_t utcSeconds) {
    const chr::sys_seconds moment{chr::seconds{utcSeconds}};
    // Rounding down keeps the time of day from going negative before 1970: -1 second gives 31
    // December 1969 and 23:59:59.
    const chr::sys_days day = chr::floor<chr::days>(moment);
    const chr::year_month_day date{day};
    const chr::hh_mm_ss time{moment - day};
    std::string text =
        DateValue({.day = static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
                   .month = static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
                   .year = static_cast<std::int32_t>(date.year())});
    text += 'T';
    AppendPadded(text, static_cast<std::int32_t>(time.hours().count()), 2);
    AppendPadded(text, static_cast<std::int32_t>(time.minutes().count()), 2);
    AppendPadded(text, static_cast<std::int32_t>(time.seconds().count()), 2);
    text += 'Z';
    return text;
}

// Returns the product's identifier: the program and its version.
std::string ProductId() {
    return "-//Kalvinty//kalvinty-chart " KALVINTY_VERSION "//EN";
}

// Returns the event's summary: the name, when there is one, then the multiplicity and the
// cycles, "Anna: Double critical day (physical, psychic)".
std::string Summary(const CriticalDay& day, const std::string& name, const Words& words) {
    // The phrases are indexed from 0, so a double day, multiplicity 2, takes events[1]. A
    // multiplicity of 0 would index far outside the phrases.
    const std::string summary = Fill(words.events[static_cast<std::size_t>(day.Multiplicity() - 1)],
                                     {CrossingCycles(day, words)});
    return name.empty() ? summary : name + ": " + summary;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string escaped;
    // One pass over the input, so a backslash added here is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '\\':
            case ';':
            case ',':
                escaped += '\\';
                escaped += c;
                break;
            case '\n':
                escaped += "\\n";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void AppendContentLine(std::string& out, std::string_view line) {
    // Limits count octets, not characters. A line of 160 ASCII characters is cut into pieces of
    // 75, 74 and 11.
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        // Back to the start of the character that the limit falls in.
        while ((static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = 74;
    }
    out.append(line);
    out += "\r\n";
}

std::string CriticalCalendar(const CriticalList& list, const TextLocale& locale,
                             std::int64_t utcSeconds) {
    const Person& who = list.person;
    const Words& words = WordsOf(locale.language);
    const std::string stamp = "DTSTAMP:" + UtcValue(utcSeconds);
    // This text goes into each UID, so its wording and order must stay as they are: any change
    // would give known events new identifiers, and importing again would double them. Language and
    // time stamp are left out, so an export in another language keeps the same UIDs.
    std::string person = "birth=";
    AppendIsoDate(person, who.birth.date);
    person += ";hour=" + std::to_string(who.birth.hour) + ";name=" + who.name;

    std::string out;
    AppendContentLine(out, "BEGIN:VCALENDAR");
    AppendContentLine(out, "VERSION:2.0");
    AppendContentLine(out, "PRODID:" + ProductId());
    AppendContentLine(out, "CALSCALE:GREGORIAN");
    AppendContentLine(out, "METHOD:PUBLISH");
    for (const CriticalDay& day : list.critical) {
        const auto date = list.DateOf(day.column);
        if (!date) {
            continue;
        }
        const std::string start = DateValue(*date);
        AppendContentLine(out, "BEGIN:VEVENT");
        AppendContentLine(out, "UID:" + NameBasedUuid("critical-day;" + person + ";date=" + start));
        AppendContentLine(out, stamp);
        AppendContentLine(out, "DTSTART;VALUE=DATE:" + start);
        // The day after 31 December 9999 has no date to end on: that day's event lasts one
        // day by its duration instead.
        if (const auto next = list.DateOf(day.column + 1)) {
            // DTEND is the first day after the event, so an event on 5 May ends on 6 May. The next
            // column may lie past the list's last day, which does no harm, since DateOf depends
            // only on the serial.
            AppendContentLine(out, "DTEND;VALUE=DATE:" + DateValue(*next));
        } else {
            AppendContentLine(out, "DURATION:P1D");
        }
        // The whole summary is escaped after it is put together, since both the name and the list
        // of cycles can hold commas.
        AppendContentLine(out, "SUMMARY:" + EscapedText(Summary(day, who.name, words)));
        // The count since birth starts at 0 and the day of life at 1, so n = 10000 is described as
        // day 10001.
        AppendContentLine(
            out, "DESCRIPTION:" + EscapedText(Fill(words.eventDescription,
                                                   {std::to_string(list.DayOf(day.column) + 1)})));
        AppendContentLine(out, "TRANSP:TRANSPARENT");
        AppendContentLine(out, "END:VEVENT");
    }
    AppendContentLine(out, "END:VCALENDAR");
    return out;
}

}  // namespace kalvinty::exporter
