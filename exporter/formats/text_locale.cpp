/*
 * Holds the wording of the person-facing texts as one constant table per language and builds short
 * phrases from it. WordsOf picks the table, MonthName and DateInWords go through it, and
 * CrossingCycles works on a table its caller has already picked. The tables are compile-time
 * constants, so the references and views handed out stay valid for the whole run. Text stays in
 * UTF-8 here, and nothing is folded to a charset.
 */
#include "exporter/formats/text_locale.h"

namespace kalvinty::exporter {

namespace {

// Designated initializers must keep the order in which Words declares its members. A member left
// out compiles as an empty text, so a new one needs an entry in both tables. The {} are filled by
// position, so both languages must take the values in the same order: dayLine gets the date first,
// then the day.
constexpr Words kEnglish{
    .weekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
    .months = {"January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"},
    .cycles = {"physical", "psychic", "intellectual"},
    .headings = {"Phys", "Psych", "Intel"},
    .multiples = {"single", "double", "treble"},
    .events = {"Critical day ({})", "Double critical day ({})", "Treble critical day ({})"},
    .date = "Date",
    .dayOfLife = "Day",
    .critical = "Critical",
    .birthLine = "Born {}, hour {}",
    .dayLine = "{} is day {} of life",
    .spanLine = "Critical days from {} to {}",
    .compareLine = "Compared with born {}, hour {}",
    .compatibility = "Compatibility",
    .average = "average",
    .markLegend = "{} the cycle crosses zero that day, {} the target day",
    .cycleLegend = "{} physical ({} days), {} psychic ({}), {} intellectual ({})",
    .noCriticalDays = "(no critical days)",
    .eventDescription = "Day {} of life",
};

// The months in the genitive, which follows a day number ("7 maja"); the nominative is the
// printout's (chart/texts.h).
constexpr Words kPolish{
    .weekdays = {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"},
    .months = {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia",
               "września", "października", "listopada", "grudnia"},
    .cycles = {"fizyczny", "psychiczny", "intelektualny"},
    .headings = {"Fiz", "Ps", "Int"},
    .multiples = {"pojedynczy", "podwójny", "potrójny"},
    .events = {"Dzień krytyczny ({})", "Podwójny dzień krytyczny ({})",
               "Potrójny dzień krytyczny ({})"},
    .date = "Data",
    .dayOfLife = "Dzień",
    .critical = "Krytyczny",
    .birthLine = "Data urodzenia {}, godzina {}",
    .dayLine = "{}: dzień życia {}",
    .spanLine = "Dni krytyczne od {} do {}",
    .compareLine = "Porównanie z datą urodzenia {}, godzina {}",
    .compatibility = "Zgodność",
    .average = "średnia",
    .markLegend = "{} cykl przechodzi tego dnia przez zero, {} dzień docelowy",
    .cycleLegend = "{} fizyczny ({} dni), {} psychiczny ({}), {} intelektualny ({})",
    .noCriticalDays = "(brak dni krytycznych)",
    .eventDescription = "Dzień życia {}",
};

}  // namespace

const Words& WordsOf(Language language) {
    // Any value other than Polish falls back to English, so a further language needs its own
    // branch here.
    return language == Language::Polish ? kPolish : kEnglish;
}

std::string CrossingCycles(const CriticalDay& day, const Words& words) {
    std::string cycles;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            // The separator goes in before each name but the first, so physical and intellectual
            // give "physical, intellectual" with no trailing comma.
            cycles += cycles.empty() ? "" : ", ";
            cycles += words.cycles[static_cast<std::size_t>(kind)];
        }
    }
    return cycles;
}

std::string_view MonthName(Language language, std::int32_t month) {
    // Checked before the subtraction below, since month 0 would turn into a huge unsigned index.
    if (month < 1 || month > 12) {
        return {};
    }
    return WordsOf(language).months[static_cast<std::size_t>(month - 1)];
}

std::string DateInWords(Language language, const CalendarDate& date) {
    // A month outside 1 to 12 adds no name but keeps both blanks.
    return std::to_string(date.day) + ' ' + std::string(MonthName(language, date.month)) + ' ' +
           std::to_string(date.year);
}

}  // namespace kalvinty::exporter
