#include "exporter/formats/text_locale.h"

#include <algorithm>
#include <cctype>

#include "chart/texts.h"

namespace kalvinty::exporter {

namespace {

constexpr Words kEnglish{
    .weekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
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

constexpr Words kPolish{
    .weekdays = {"Pn", "Wt", "Sr", "Cz", "Pt", "So", "Nd"},
    .cycles = {"fizyczny", "psychiczny", "intelektualny"},
    .headings = {"Fiz", "Ps", "Int"},
    .multiples = {"pojedynczy", "podwojny", "potrojny"},
    .events = {"Dzien krytyczny ({})", "Podwojny dzien krytyczny ({})",
               "Potrojny dzien krytyczny ({})"},
    .date = "Data",
    .dayOfLife = "Dzien",
    .critical = "Krytyczny",
    .birthLine = "Data urodzenia {}, godzina {}",
    .dayLine = "{}: dzien zycia {}",
    .spanLine = "Dni krytyczne od {} do {}",
    .compareLine = "Porownanie z data urodzenia {}, godzina {}",
    .compatibility = "Zgodnosc",
    .average = "srednia",
    .markLegend = "{} cykl przechodzi tego dnia przez zero, {} dzien docelowy",
    .cycleLegend = "{} fizyczny ({} dni), {} psychiczny ({}), {} intelektualny ({})",
    .noCriticalDays = "(brak dni krytycznych)",
    .eventDescription = "Dzien zycia {}",
};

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

// The Polish letters in UTF-8 and without their diacritics.
constexpr std::pair<std::string_view, char> kPolishLetters[] = {
    {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'},
    {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'}, {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'},
    {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'},
};

}  // namespace

TextLocale TextLocaleOf(const std::function<const char*(const char*)>& lookup) {
    return {IsPolish(FirstSet(lookup, {"LC_ALL", "LC_MESSAGES", "LANG"})) ? Language::Polish
                                                                          : Language::English,
            IsUtf8(FirstSet(lookup, {"LC_ALL", "LC_CTYPE", "LANG"}))};
}

const Words& WordsOf(Language language) {
    return language == Language::Polish ? kPolish : kEnglish;
}

std::string CrossingCycles(const CriticalDay& day, const Words& words) {
    std::string cycles;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            cycles += cycles.empty() ? "" : ", ";
            cycles += words.cycles[static_cast<std::size_t>(kind)];
        }
    }
    return cycles;
}

std::string_view MonthName(Language language, std::int32_t month) {
    static constexpr std::string_view kEnglishMonths[] = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (language == Language::Polish) {
        return chart::PolishMonthName(month);
    }
    if (month < 1 || month > 12) {
        return {};
    }
    return kEnglishMonths[month - 1];
}

std::string Fill(std::string_view sentence, std::initializer_list<std::string_view> values) {
    std::string text;
    const std::string_view* next = values.begin();
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence.substr(i, 2) == "{}" && next != values.end()) {
            text += *next++;
            ++i;
        } else {
            text += sentence[i];
        }
    }
    return text;
}

std::string DateInWords(Language language, const CalendarDate& date) {
    return std::to_string(date.day) + ' ' + std::string(MonthName(language, date.month)) + ' ' +
           std::to_string(date.year);
}

std::string InCharset(std::string_view text, const TextLocale& locale) {
    if (locale.utf8) {
        return std::string(text);
    }
    std::string ascii;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        while (lead >= 0x80 && i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string_view character = text.substr(i, length);
        const auto* polish =
            std::find_if(std::begin(kPolishLetters), std::end(kPolishLetters),
                         [&](const auto& letter) { return letter.first == character; });
        if (lead < 0x80) {
            ascii += text[i];
        } else if (polish != std::end(kPolishLetters)) {
            ascii += polish->second;
        } else {
            ascii += '?';
        }
        i += length;
    }
    return ascii;
}

}  // namespace kalvinty::exporter
