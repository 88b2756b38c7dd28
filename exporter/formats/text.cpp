#include "exporter/formats/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "model/calendar.h"
#include "model/window.h"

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

// Returns the columns a text takes at a terminal: one a character, for the Latin letters and
// the symbols that these tables hold.
std::size_t ColumnsOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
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
    std::string text = person.name.empty() ? std::string() : InCharset(person.name, locale) + '\n';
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
    return text;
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
        return text;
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
    return text;
}

}  // namespace kalvinty::exporter
