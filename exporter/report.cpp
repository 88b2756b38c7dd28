// A batch writes reports by the thousand, so each is built by appending to one string:
// numbers through to_chars, each column's date and each day's cycle values worked out once.
#include "exporter/report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <variant>

#include "exporter/append.h"
#include "exporter/comparison.h"
#include "model/calendar.h"
#include "model/window.h"

namespace kalvinty::exporter {

namespace {

std::string IsoDate(const CalendarDate& date) {
    std::string text;
    AppendIsoDate(text, date);
    return text;
}

// Each cycle's value on the window's days: [cycle][column].
using WindowValues = std::array<std::array<double, kChartSamples>, kCycles.size()>;

// Works the values out once per report, since JsonReport and CsvReport read them back through
// ValueOf while writing. The cast makes the enumerator itself the row number, so the kinds in
// kCycles must have values from 0 to kCycles.size() - 1; a larger one would write past the array.
WindowValues ValuesOf(std::int32_t lifeDays) {
    WindowValues values{};
    for (const CycleKind kind : kCycles) {
        for (int k = 0; k < kChartSamples; ++k) {
            values[static_cast<std::size_t>(kind)][static_cast<std::size_t>(k)] =
                CycleValue(kind, DayOfColumn(lifeDays, k));
        }
    }
    return values;
}

// Must index exactly as ValuesOf stores: kind first, then column. Neither index is checked, so
// column has to lie in 0 to kChartSamples - 1.
double ValueOf(const WindowValues& values, CycleKind kind, int column) {
    return values[static_cast<std::size_t>(kind)][static_cast<std::size_t>(column)];
}

// Names come out in the order of kCycles, and the result is empty for a day that no cycle crosses.
// The vector holds views, so the text behind KeyOf must outlive it.
std::vector<std::string_view> CrossingCycleNames(const CriticalDay& day) {
    std::vector<std::string_view> names;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            names.push_back(KeyOf(kind));
        }
    }
    return names;
}

// The ISO dates of the window's columns, each worked out once for a report.
class ColumnDates {
public:
    // Fills every column up front through ColumnDate; a column without a calendar date keeps an
    // empty optional, which the writers must test for or pass on.
    explicit ColumnDates(const ChartReport& report) {
        for (int k = 0; k < kChartSamples; ++k) {
            dates_[static_cast<std::size_t>(k)] = ColumnDate(report, k);
        }
    }

    const std::optional<std::string>& operator[](int column) const {
        return dates_[static_cast<std::size_t>(column)];
    }

private:
    std::array<std::optional<std::string>, kChartSamples> dates_;
};

}  // namespace

// Copies the request into the report, then derives the rest in dependency order: the day counts,
// the frame and variant of the chosen layout, and last the curves, which need all of these.
ChartReport MakeReport(const ChartRequest& request) {
    ChartReport report;
    report.request = request;
    const LifeDays days = CheckedLifeDays({request.birth, request.hour}, request.target);
    report.lifeDays = days.count;
    report.targetSerial = days.targetSerial;
    switch (request.layout) {
        case Layout::Screen:
            // A screen chart takes its size straight from the request and starts at offset 0, 0;
            // units is set only for a page.
            report.frame = {request.width, request.height, 0, 0};
            report.variant = ChartVariant::Screen;
            break;
        case Layout::Page:
            // The request carries a single dpi, so it is passed for both arguments. The frame is
            // computed from these units and therefore has to come after them.
            report.units = PageUnitsFor(request.dpi, request.dpi);
            report.frame = PageFrame(report.units);
            report.variant = ChartVariant::Page;
            break;
    }
    // Writes into report.curves through the last argument, so it must run after the switch has
    // settled frame and variant.
    SampleCurves(report.lifeDays, report.frame, report.variant, report.curves);
    return report;
}

std::optional<std::string> ColumnDate(const ChartReport& report, int column) {
    const auto date = DateOfColumn(report.targetSerial, column);
    if (!date) {
        return std::nullopt;
    }
    return IsoDate(*date);
}

// Any count other than 1 to 3, zero included, gives an empty name; the CSV relies on this for days
// without a crossing.
std::string_view MultiplicityName(const CriticalDay& day) {
    switch (day.Multiplicity()) {
        case 1:
            return "single";
        case 2:
            return "double";
        case 3:
            return "treble";
        default:
            return {};
    }
}

// Writes two members without the enclosing braces, which the caller supplies. A day crossed by two
// cycles gives "multiplicity": "double" and a "cycles" array of two keys. The keys are not
// escaped, so they must hold no quote or backslash.
void AppendCriticalJson(std::string& out, const CriticalDay& day) {
    out += "\"multiplicity\": \"";
    out += MultiplicityName(day);
    out += "\", \"cycles\": [";
    const std::vector<std::string_view> names = CrossingCycleNames(day);
    for (std::size_t c = 0; c < names.size(); ++c) {
        out += c == 0 ? "\"" : ", \"";
        out += names[c];
        out += '"';
    }
    out += ']';
}

// Always writes exactly two fields with one comma between them, so a day without a crossing adds
// just "," and the row keeps its width. The names are joined by spaces to stay within one field,
// unquoted, so a key must not contain a comma.
void AppendCriticalCsv(std::string& out, const CriticalDay& day) {
    out += MultiplicityName(day);
    out += ',';
    const std::vector<std::string_view> names = CrossingCycleNames(day);
    for (std::size_t c = 0; c < names.size(); ++c) {
        out += c == 0 ? "" : " ";
        out += names[c];
    }
}

std::string JsonReport(const ChartReport& report) {
    const ChartRequest& request = report.request;
    const ColumnDates dates(report);
    const WindowValues values = ValuesOf(report.lifeDays);
    std::string out;
    out.reserve(16384);  // a report is about 14 KB
    out += "{\n  ";
    AppendIntegers(out, {{"lifeDays", report.lifeDays}});
    out += ",\n  \"birth\": \"";
    AppendIsoDate(out, request.birth);
    out += "\",\n  ";
    AppendIntegers(out, {{"hour", request.hour}});
    out += ",\n  \"target\": \"";
    AppendIsoDate(out, request.target);
    out += "\",\n  \"name\": ";
    AppendJsonString(out, request.name);
    out += ",\n  \"layout\": ";
    AppendJsonString(out, LayoutName(request.layout));
    out += ",\n  \"dpi\": ";
    // A screen report writes null because its frame came from width and height, not from the dpi.
    if (request.layout == Layout::Page) {
        AppendInteger(out, request.dpi);
    } else {
        out += "null";
    }
    out += ",\n  \"frame\": {";
    AppendIntegers(out, {{"W", report.frame.W},
                         {"H", report.frame.H},
                         {"L", report.frame.L},
                         {"T", report.frame.T}});
    out += "},\n  \"labels\": [";
    const std::int32_t labelY = LabelY(report.frame, report.variant);
    for (std::size_t i = 0; i < kLabelColumns.size(); ++i) {
        const int k = kLabelColumns[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", k}});
        out += ", \"day\": ";
        // A column outside the calendar still gets its label, with a null day, so every label
        // object has the same members.
        if (const auto date = DateOfColumn(report.targetSerial, k)) {
            AppendInteger(out, date->day);
        } else {
            out += "null";
        }
        out += ", ";
        AppendIntegers(out, {{"x", LabelX(report.frame, k)}, {"y", labelY}});
        out += '}';
    }
    out += "\n  ],\n  \"curves\": {";
    for (const CycleKind kind : kCycles) {
        // Comparing with the front element finds the first pass, which takes no comma; this holds
        // as long as kCycles has no duplicates.
        out += kind == kCycles.front() ? "\n    \"" : ",\n    \"";
        out += KeyOf(kind);
        out += "\": [";
        for (int k = 0; k < kChartSamples; ++k) {
            const std::int64_t n = DayOfColumn(report.lifeDays, k);
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += k == 0 ? "\n      {" : ",\n      {";
            AppendIntegers(out, {{"column", k}});
            out += ", \"date\": ";
            AppendJsonDate(out, dates[k]);
            out += ", ";
            AppendIntegers(out, {{"n", n}});
            out += ", \"value\": ";
            AppendDouble(out, ValueOf(values, kind, k));
            out += ", ";
            AppendIntegers(out, {{"x", p.x}, {"y", p.y}});
            out += '}';
        }
        out += "\n    ]";
    }
    out += "\n  },\n  \"criticalDays\": [";
    const std::vector<CriticalDay> critical = CriticalDays(report.lifeDays);
    for (std::size_t i = 0; i < critical.size(); ++i) {
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", critical[i].column}});
        out += ", \"date\": ";
        // The critical day's column indexes the same dates as the curves, so it must lie within
        // the window.
        AppendJsonDate(out, dates[critical[i].column]);
        out += ", ";
        AppendCriticalJson(out, critical[i]);
        out += '}';
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
    // own.
    out += critical.empty() ? "]" : "\n  ]";
    // The comma is written only together with the comparison, so a report without one ends with no
    // trailing comma.
    if (const auto comparison = ComparisonOf(request, report.lifeDays)) {
        out += ",\n  ";
        AppendComparisonJson(out, *comparison);
    }
    out += "\n}\n";
    return out;
}

std::string CsvReport(const ChartReport& report) {
    const ColumnDates dates(report);
    const WindowValues values = ValuesOf(report.lifeDays);
    std::string out = "date,column,n";
    for (const CycleKind kind : kCycles) {
        // The order value, x, y must match the order in which the row loop below appends them.
        for (const std::string_view field : {"value", "x", "y"}) {
            out += ',';
            out += KeyOf(kind);
            out += '_';
            out += field;
        }
    }
    out += ",critical,critical_cycles";
    // Worked out once before the rows: the header and each row test the same optional, so they
    // agree on the number of columns.
    const auto comparison = ComparisonOf(report.request, report.lifeDays);
    if (comparison) {
        AppendComparisonCsvHeader(out);
    }
    out += '\n';
    // The window's critical days by column; a day without one has none.
    std::array<CriticalDay, kChartSamples> byColumn{};
    // Spreads the sparse list over the columns so that the row loop can look each day up directly.
    for (const CriticalDay& day : CriticalDays(report.lifeDays)) {
        byColumn[static_cast<std::size_t>(day.column)] = day;
    }
    for (int k = 0; k < kChartSamples; ++k) {
        const std::int64_t n = DayOfColumn(report.lifeDays, k);
        // A missing date leaves the field empty; the comma after it is written regardless, which
        // keeps the later fields in place.
        if (dates[k]) {
            out += *dates[k];
        }
        out += ',';
        AppendInteger(out, k);
        out += ',';
        AppendInteger(out, n);
        for (const CycleKind kind : kCycles) {
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += ',';
            AppendDouble(out, ValueOf(values, kind, k));
            out += ',';
            AppendInteger(out, p.x);
            out += ',';
            AppendInteger(out, p.y);
        }
        out += ',';
        AppendCriticalCsv(out, byColumn[static_cast<std::size_t>(k)]);
        if (comparison) {
            // The comparison belongs to the whole report, so the same one is passed for every row.
            AppendComparisonCsvFields(out, *comparison);
        }
        out += '\n';
    }
    return out;
}

}  // namespace kalvinty::exporter
