#include "exporter/formats/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "exporter/messages/catalogue.h"
#include "model/calendar.h"
#include "model/window.h"
#include "platform/utf8.h"

namespace kalvinty::exporter {

namespace {

// The symbols of a charset: the target day's mark and the rule under the headings.
struct Symbols {
    std::string_view target;
    std::string_view rule;
};

Symbols SymbolsOf(const TextLocale& locale) {
    return locale.utf8 ? Symbols{"\u25B6", "\u2500"} : Symbols{">", "-"};
}

constexpr std::string_view kCrossing = "*";

// The width of a terminal that every line fits.
constexpr std::size_t kLineColumns = 80;

// Returns the columns a character takes at a terminal: none for a combining mark or a
// character of no width, two for a wide one (the East Asian scripts, the emoji), one for any
// other. The C library's wcwidth would answer by the process's locale, which the program
// never sets (exporter/messages/locale.h); these are the blocks a first name may hold.
std::size_t CharacterColumns(char32_t code) {
    struct Block {
        char32_t first;
        char32_t last;
    };
    constexpr Block kNone[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
        {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064},
        {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF}};
    constexpr Block kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
        {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    // Below the first block (each table runs upwards) lie ASCII and the Latin letters, nearly
    // every character of a table: they take one column, without a look at the blocks.
    static_assert(kNone[0].first <= kWide[0].first);
    if (code < kNone[0].first) {
        return 1;
    }
    const auto within = [code](const Block& block) {
        return code >= block.first && code <= block.last;
    };
    if (std::any_of(std::begin(kNone), std::end(kNone), within)) {
        return 0;
    }
    return std::any_of(std::begin(kWide), std::end(kWide), within) ? 2 : 1;
}

// Returns the columns that the character at text[at] takes, and moves at past it; a byte
// that starts no UTF-8 sequence takes one, as the terminal's replacement shows it.
std::size_t ColumnsAt(std::string_view text, std::size_t& at) {
    if (const std::optional<char32_t> code = plat::DecodeUtf8At(text, at)) {
        return CharacterColumns(*code);
    }
    ++at;
    return 1;
}

// Returns the columns a text takes at a terminal.
std::size_t ColumnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        columns += ColumnsAt(text, at);
    }
    return columns;
}

// Appends a line wrapped to kLineColumns, each piece with its line end: a line that fits
// stays as it is; a longer one breaks at blanks, the blanks at a break dropped, and a single
// word longer than a line is cut between its characters. Nothing else is lost.
void AppendWrapped(std::string& out, std::string_view line) {
    if (ColumnsOf(line) <= kLineColumns) {
        out.append(line);
        out += '\n';
        return;
    }
    std::string current;
    std::size_t currentColumns = 0;
    bool flushed = false;
    const auto flush = [&] {
        out += current;
        out += '\n';
        current.clear();
        currentColumns = 0;
        flushed = true;
    };
    bool first = true;  // the leading blanks of the line stay where they fit
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t wordStart = line.find_first_not_of(' ', at);
        if (wordStart == std::string_view::npos) {
            break;  // trailing blanks
        }
        const std::string_view blanks = line.substr(at, wordStart - at);
        const std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        std::string_view word = line.substr(wordStart, wordEnd - wordStart);
        at = wordEnd;
        const std::size_t columns = ColumnsOf(word);
        if ((!current.empty() || first) &&
            currentColumns + blanks.size() + columns <= kLineColumns) {
            current.append(blanks);
            current.append(word);
            currentColumns += blanks.size() + columns;
            first = false;
            continue;
        }
        first = false;
        if (!current.empty()) {
            flush();
        }
        // The word on lines of its own, cut where the next character would not fit.
        for (std::size_t cut = 0; cut < word.size();) {
            std::size_t next = cut;
            const std::size_t width = ColumnsAt(word, next);
            if (currentColumns + width > kLineColumns) {
                flush();
            }
            current.append(word.substr(cut, next - cut));
            currentColumns += width;
            cut = next;
        }
    }
    // A line of blanks alone stays a line, an empty one.
    if (!current.empty() || !flushed) {
        flush();
    }
}

// Returns the text as the locale shows it, every line within kLineColumns: its words in the
// charset, then wrapped (the charset first, since a letter folded to ASCII may take other
// columns than in UTF-8).
std::string Shown(std::string_view text, const TextLocale& locale) {
    const std::string folded = InCharset(text, locale);
    std::string shown;
    shown.reserve(folded.size());
    std::string_view rest = folded;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        AppendWrapped(shown, rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return shown;
}

enum class Align { Left, Right };

struct Column {
    Align align;
    std::size_t gap;  // blanks before the column
};

// Returns the text padded with blanks to the width on its left or right.
std::string Padded(std::string text, std::size_t width, Align align) {
    const std::size_t columns = ColumnsOf(text);
    if (columns >= width) {
        return text;
    }
    const std::string blanks(width - columns, ' ');
    return align == Align::Left ? text + blanks : blanks + text;
}

// Rows of cells, each column as wide as its widest cell.
class Table {
public:
    explicit Table(std::vector<Column> columns) : columns_(std::move(columns)) {}

    void Add(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

    // Returns every row, each on its own line without trailing blanks, and after the first
    // (the headings) a rule as wide as the table.
    std::string Text(std::string_view rule) const {
        const std::vector<std::size_t> widths = Widths();
        std::string text;
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            text += Line(rows_[r], widths);
            if (r == 0) {
                for (std::size_t i = 0; i < TotalWidth(widths); ++i) {
                    text += rule;
                }
                text += '\n';
            }
        }
        return text;
    }

private:
    // Returns the width of each column: that of its widest cell.
    std::vector<std::size_t> Widths() const {
        std::vector<std::size_t> widths(columns_.size(), 0);
        for (const auto& row : rows_) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], ColumnsOf(row[c]));
            }
        }
        return widths;
    }

    // Returns the width of a line that fills every column. An empty column takes no room,
    // and a line starts at its first column, without the gap before it.
    std::size_t TotalWidth(const std::vector<std::size_t>& widths) const {
        std::size_t total = 0;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            total += widths[c] > 0 ? (total > 0 ? columns_[c].gap : 0) + widths[c] : 0;
        }
        return total;
    }

    // Returns a row as its line, each cell aligned within its column, and the line end.
    std::string Line(const std::vector<std::string>& row,
                     const std::vector<std::size_t>& widths) const {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths[c] == 0) {
                continue;
            }
            line.append(line.empty() ? 0 : columns_[c].gap, ' ');
            line += Padded(row[c], widths[c], columns_[c].align);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        return line + '\n';
    }

    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// Returns the widest of the texts.
template <typename Texts>
std::size_t Widest(const Texts& texts) {
    std::size_t widest = 0;
    for (const std::string_view text : texts) {
        widest = std::max(widest, ColumnsOf(text));
    }
    return widest;
}

// Returns the date of a serial as the table's date column writes it, aligned whatever the
// month: "Mon  5 March     2001"; "-" for a day past the calendar's ends.
std::string DateCell(Language language, double serial) {
    const auto date = CalendarDateOf(serial);
    const auto weekday = WeekdayOfSerial(serial);
    if (!date || !weekday) {
        return "-";
    }
    const Words& words = WordsOf(language);
    std::array<std::string_view, 12> months{};
    for (std::int32_t m = 1; m <= 12; ++m) {
        months[static_cast<std::size_t>(m - 1)] = MonthName(language, m);
    }
    return Padded(std::string(words.weekdays[static_cast<std::size_t>(*weekday - 1)]),
                  Widest(words.weekdays), Align::Left) +
           ' ' + Padded(std::to_string(date->day), 2, Align::Right) + ' ' +
           Padded(std::string(MonthName(language, date->month)), Widest(months), Align::Left) +
           ' ' + Padded(std::to_string(date->year), 4, Align::Right);
}

// Returns a critical day's marks, one a crossing cycle, padded for the day that has three.
std::string CrossingMarks(const CriticalDay& day) {
    std::string marks;
    for (int i = 0; i < day.Multiplicity(); ++i) {
        marks += kCrossing;
    }
    return Padded(marks, kCycles.size(), Align::Left);
}

// Returns the legend of the cycles: each heading with the cycle's name and period.
std::string CycleLegend(const Words& words) {
    const auto period = [](CycleKind kind) {
        return std::to_string(static_cast<int>(PeriodOf(kind)));
    };
    return Fill(words.cycleLegend,
                {words.headings[0], period(CycleKind::Physical), words.headings[1],
                 period(CycleKind::Psychic), words.headings[2], period(CycleKind::Intellectual)});
}

std::string InWords(const TextLocale& locale, const CalendarDate& date) {
    return DateInWords(locale.language, date);
}

// Returns the line of the name, when there is one, and the line of the birth date and hour.
std::string PersonLines(const Person& person, const TextLocale& locale) {
    std::string text = person.name.empty() ? std::string() : person.name + '\n';
    text += Fill(WordsOf(locale.language).birthLine,
                 {InWords(locale, person.birth.date), std::to_string(person.birth.hour)});
    text += '\n';
    return text;
}

// Returns the line that gives the day of life on the target date.
std::string DayLine(const TextLocale& locale, const CalendarDate& target, std::int32_t lifeDays) {
    return Fill(WordsOf(locale.language).dayLine,
                {InWords(locale, target), std::to_string(lifeDays)}) +
           '\n';
}

// The lines of the second person and of the compatibility.
std::string ComparisonLines(const Comparison& comparison, const CalendarDate& target,
                            const TextLocale& locale) {
    const Words& words = WordsOf(locale.language);
    std::string text = Fill(words.compareLine, {InWords(locale, comparison.second.date),
                                                std::to_string(comparison.second.hour)});
    text += '\n';
    text += DayLine(locale, target, comparison.lifeDays);
    text += words.compatibility;
    const auto percent = [](double value) { return std::to_string(std::lround(value)) + '%'; };
    for (const CycleKind kind : kCycles) {
        text += "  ";
        text += words.headings[static_cast<std::size_t>(kind)];
        text += ' ';
        text += percent(comparison.compatibility[kind]);
    }
    text += "  ";
    text += words.average;
    text += ' ';
    text += percent(comparison.compatibility.average);
    text += '\n';
    return text;
}

// Returns the cells of column k's day in the chart table: the target mark, the date, the day
// of life (day n since birth is day n + 1), each cycle's value and its crossing mark, and
// the day's marks with its multiplicity.
std::vector<std::string> DayCells(const ChartReport& report, int k,
                                  const std::optional<CriticalDay>& day, const TextLocale& locale) {
    const Words& words = WordsOf(locale.language);
    const std::int64_t n = DayOfColumn(report.lifeDays, k);
    std::vector<std::string> cells = {
        k == kDaysBefore ? std::string(SymbolsOf(locale).target) : std::string(),
        DateCell(locale.language, SerialOfColumn(report.targetSerial, k)), std::to_string(n + 1)};
    for (const CycleKind kind : kCycles) {
        cells.push_back(SignedPercent(report.Value(kind, k)));
        cells.emplace_back(day && day->Crosses(kind) ? kCrossing : "");
    }
    const std::size_t multiple = day ? static_cast<std::size_t>(day->Multiplicity() - 1) : 0;
    cells.push_back(day ? CrossingMarks(*day) + ' ' + std::string(words.multiples[multiple])
                        : std::string());
    return cells;
}

}  // namespace

std::string SignedPercent(double s) {
    const long percent = std::lround(100 * s);
    return (percent > 0 ? "+" : "") + std::to_string(percent) + '%';
}

std::string ChartTable(const ChartReport& report, const TextLocale& locale) {
    const Words& words = WordsOf(locale.language);
    const Symbols symbols = SymbolsOf(locale);
    std::string text = PersonLines(report.person, locale);
    text += DayLine(locale, report.target, report.lifeDays);
    text += '\n';

    Table table({{Align::Left, 0},
                 {Align::Left, 1},
                 {Align::Right, 2},
                 {Align::Right, 2},
                 {Align::Left, 0},
                 {Align::Right, 2},
                 {Align::Left, 0},
                 {Align::Right, 2},
                 {Align::Left, 0},
                 {Align::Left, 2}});
    table.Add({"", std::string(words.date), std::string(words.dayOfLife),
               std::string(words.headings[0]), "", std::string(words.headings[1]), "",
               std::string(words.headings[2]), "", std::string(words.critical)});
    std::array<std::optional<CriticalDay>, kChartSamples> critical{};
    for (const CriticalDay& day : report.critical) {
        critical[static_cast<std::size_t>(day.column)] = day;
    }
    for (int k = 0; k < kChartSamples; ++k) {
        table.Add(DayCells(report, k, critical[static_cast<std::size_t>(k)], locale));
    }
    text += table.Text(symbols.rule);
    text += '\n';
    text += Fill(words.markLegend, {kCrossing, symbols.target});
    text += '\n';
    text += CycleLegend(words);
    text += '\n';
    if (report.comparison) {
        text += '\n';
        text += ComparisonLines(*report.comparison, report.target, locale);
    }
    return Shown(text, locale);
}

std::string CriticalText(const CriticalList& list, const TextLocale& locale) {
    const Words& words = WordsOf(locale.language);
    const Symbols symbols = SymbolsOf(locale);
    // The span's ends as dates, or "-" past the calendar's ends.
    const auto end = [&](int column) {
        const auto date = list.DateOf(column);
        return date ? DateInWords(locale.language, *date) : std::string("-");
    };
    std::string text = PersonLines(list.person, locale);
    text += Fill(words.spanLine, {end(0), end(list.days - 1)});
    text += "\n\n";
    if (list.critical.empty()) {
        text += words.noCriticalDays;
        text += '\n';
        return Shown(text, locale);
    }
    Table table({{Align::Left, 0}, {Align::Left, 1}, {Align::Right, 2}, {Align::Left, 2}});
    table.Add(
        {"", std::string(words.date), std::string(words.dayOfLife), std::string(words.critical)});
    const std::optional<int> target = list.targetColumn;
    bool marked = false;  // whether the target day is among the critical ones
    for (const CriticalDay& day : list.critical) {
        marked = marked || day.column == target;
        table.Add({day.column == target ? std::string(symbols.target) : std::string(),
                   DateCell(locale.language, list.firstSerial + day.column),
                   std::to_string(list.DayOf(day.column) + 1),
                   CrossingMarks(day) + ' ' + CrossingCycles(day, words)});
    }
    text += table.Text(symbols.rule);
    if (marked) {
        text += '\n';
        text += Fill(words.markLegend, {kCrossing, symbols.target});
        text += '\n';
    }
    return Shown(text, locale);
}

}  // namespace kalvinty::exporter
