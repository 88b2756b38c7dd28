/*
 * Writes a chart, or a list of critical days, as CSV text built up in one string. ChartCsv gives a
 * row to each column of the window and CriticalCsv to each critical day, and they share
 * AppendCritical for the two critical fields. Headers and rows are put together separately, so a
 * change to the order or number of fields must be made in both. Fields are not quoted, so a value
 * must hold no comma, quote or line break.
 */
#include "exporter/formats/csv.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "exporter/formats/append.h"
#include "exporter/formats/names.h"
#include "model/window.h"

namespace kalvinty::exporter {

namespace {

// Appends a critical day's two fields, the multiplicity and the crossing cycles separated by
// blanks ("double,physical psychic"); both empty for a day that is not critical.
void AppendCritical(std::string& out, const CriticalDay& day) {
    out += MultiplicityName(day);
    out += ',';
    const std::vector<std::string_view> keys = CrossingCycleKeys(day);
    for (std::size_t c = 0; c < keys.size(); ++c) {
        out += c == 0 ? "" : " ";
        out += keys[c];
    }
}

// Appends the columns of a comparison after others: the names, then the values.
void AppendComparisonHeader(std::string& out) {
    // The names follow columns already written, so each brings its own leading comma and none is
    // left at the end.
    for (const CycleKind kind : kCycles) {
        out += ",compatibility_";
        out += KeyOf(kind);
    }
    out += ",compatibility_average";
}

void AppendComparisonFields(std::string& out, const Comparison& comparison) {
    for (const CycleKind kind : kCycles) {
        out += ',';
        AppendDouble(out, comparison.compatibility[kind]);
    }
    out += ',';
    AppendDouble(out, comparison.compatibility.average);
}

}  // namespace

std::string ChartCsv(const ChartReport& report) {
    std::string out = "date,column,n";
    for (const CycleKind kind : kCycles) {
        // The rows below write value, x and y in this same order for each cycle.
        for (const std::string_view field : {"value", "x", "y"}) {
            out += ',';
            out += KeyOf(kind);
            out += '_';
            out += field;
        }
    }
    out += ",critical,critical_cycles";
    // The header and the rows test the same condition, so the compatibility columns appear in both
    // or in neither.
    if (report.comparison) {
        AppendComparisonHeader(out);
    }
    out += '\n';
    // The window's critical days by column; a day without one has none.
    std::array<CriticalDay, kChartSamples> byColumn{};
    for (const CriticalDay& day : report.critical) {
        // The column serves as an index without a check, so it must lie in 0 .. kChartSamples - 1.
        // If two entries had the same column, the later one would replace the earlier.
        byColumn[static_cast<std::size_t>(day.column)] = day;
    }
    for (int k = 0; k < kChartSamples; ++k) {
        // Near the calendar's ends a column may have no date. Its row is still written, with an
        // empty first field, so the number of rows stays the same.
        if (const auto date = report.DateOf(k)) {
            AppendIsoDate(out, *date);
        }
        out += ',';
        AppendInteger(out, k);
        out += ',';
        AppendInteger(out, DayOfColumn(report.lifeDays, k));
        for (const CycleKind kind : kCycles) {
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += ',';
            AppendDouble(out, report.Value(kind, k));
            out += ',';
            AppendInteger(out, p.x);
            out += ',';
            AppendInteger(out, p.y);
        }
        out += ',';
        AppendCritical(out, byColumn[static_cast<std::size_t>(k)]);
        if (report.comparison) {
            // The percentages belong to the two people and not to a day, so the same values are
            // repeated in each row.
            AppendComparisonFields(out, *report.comparison);
        }
        out += '\n';
    }
    return out;
}

std::string CriticalCsv(const CriticalList& list) {
    std::string out = "date,n,critical,critical_cycles\n";
    for (const CriticalDay& day : list.critical) {
        // As in the chart, a missing date gives an empty field and not a missing row.
        if (const auto date = list.DateOf(day.column)) {
            AppendIsoDate(out, *date);
        }
        out += ',';
        AppendInteger(out, list.DayOf(day.column));
        out += ',';
        AppendCritical(out, day);
        out += '\n';
    }
    return out;
}

}  // namespace kalvinty::exporter
