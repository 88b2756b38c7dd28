// A batch writes files by the thousand, so each is built by appending to one string: numbers
// through to_chars, each column's date worked out once.
#include "exporter/formats/json.h"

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

// The ISO dates of the window's columns, each worked out once for a report.
class ColumnDates {
public:
    // ChartJson needs a column's date once for each cycle and again if the day is critical, so the
    // text is made here once and then only copied.
    explicit ColumnDates(const ChartReport& report) {
        for (int k = 0; k < kChartSamples; ++k) {
            dates_[static_cast<std::size_t>(k)] = IsoDateOf(report.DateOf(k));
        }
    }

    const std::optional<std::string>& operator[](int column) const {
        // The column is not checked and must lie in 0 .. kChartSamples - 1. A column past the
        // calendar's ends holds nothing, which AppendJsonDate writes as null.
        return dates_[static_cast<std::size_t>(column)];
    }

private:
    std::array<std::optional<std::string>, kChartSamples> dates_;
};

// Appends a critical day's members: "multiplicity": "double", "cycles": ["physical",
// "psychic"].
void AppendCritical(std::string& out, const CriticalDay& day) {
    // Only members are written, without braces, so that the caller can put its own members before
    // them in the same object: the chart a column and a date, the list a date and n.
    out += "\"multiplicity\": \"";
    out += MultiplicityName(day);
    out += "\", \"cycles\": [";
    const std::vector<std::string_view> keys = CrossingCycleKeys(day);
    for (std::size_t c = 0; c < keys.size(); ++c) {
        // The first key opens its quote directly and later ones bring the comma, so a day with one
        // cycle gives a list with no stray comma.
        out += c == 0 ? "\"" : ", \"";
        out += keys[c];
        out += '"';
    }
    out += ']';
}

// Appends the member "compare": {"birth", "hour", "lifeDays", "compatibility": {"physical",
// "psychic", "intellectual", "average"}}, the percentages as exact doubles.
void AppendComparison(std::string& out, const Comparison& comparison) {
    // The caller writes the separator before this member, and the two braces at the end close the
    // compatibility object and then the compare object.
    out += "\"compare\": {\"birth\": \"";
    AppendIsoDate(out, comparison.second.date);
    out += "\", ";
    AppendIntegers(out, {{"hour", comparison.second.hour}, {"lifeDays", comparison.lifeDays}});
    out += ", \"compatibility\": {";
    for (const CycleKind kind : kCycles) {
        out += '"';
        out += KeyOf(kind);
        out += "\": ";
        AppendDouble(out, comparison.compatibility[kind]);
        // The comma can follow each cycle, the last one too, because the average still comes after
        // them.
        out += ", ";
    }
    out += "\"average\": ";
    AppendDouble(out, comparison.compatibility.average);
    out += "}}";
}

}  // namespace

std::string ChartJson(const ChartReport& report) {
    const ChartLayout& layout = report.layout;
    const ColumnDates dates(report);
    std::string out;
    // Reserving once spares the repeated growth of the string. It is no limit: a longer report
    // still fits, at the cost of another allocation.
    out.reserve(16384);  // a report is about 14 KB
    out += "{\n  ";
    AppendIntegers(out, {{"lifeDays", report.lifeDays}});
    out += ",\n  \"birth\": \"";
    AppendIsoDate(out, report.person.birth.date);
    out += "\",\n  ";
    AppendIntegers(out, {{"hour", report.person.birth.hour}});
    out += ",\n  \"target\": \"";
    AppendIsoDate(out, report.target);
    out += "\",\n  \"name\": ";
    // The name is free text and may hold quotes or control characters, so it needs escaping,
    // unlike the dates and numbers around it.
    AppendJsonString(out, report.person.name);
    out += ",\n  \"layout\": ";
    AppendJsonString(out, LayoutName(layout.kind));
    out += ",\n  \"dpi\": ";
    // The member stays in the report as null when the layout has no printer resolution, so readers
    // find the same members in either case.
    if (layout.printerDpi) {
        AppendInteger(out, *layout.printerDpi);
    } else {
        out += "null";
    }
    out += ",\n  \"frame\": {";
    AppendIntegers(out, {{"W", layout.frame.W},
                         {"H", layout.frame.H},
                         {"L", layout.frame.L},
                         {"T", layout.frame.T}});
    out += "},\n  \"labels\": [";
    // The height depends on the frame and the variant but not on the column, so one value serves
    // all the labels.
    const std::int32_t labelY = LabelY(layout.frame, layout.variant);
    for (std::size_t i = 0; i < kLabelColumns.size(); ++i) {
        const int k = kLabelColumns[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", k}});
        out += ", \"day\": ";
        // The label needs the day of the month as a number, so the date is asked for again here:
        // the dates kept above are text.
        if (const auto date = report.DateOf(k)) {
            AppendInteger(out, date->day);
        } else {
            out += "null";
        }
        out += ", ";
        AppendIntegers(out, {{"x", LabelX(layout.frame, k)}, {"y", labelY}});
        out += '}';
    }
    out += "\n  ],\n  \"curves\": {";
    for (const CycleKind kind : kCycles) {
        // The comma is left out by comparing with the first cycle, which relies on kCycles naming
        // each cycle once.
        out += kind == kCycles.front() ? "\n    \"" : ",\n    \"";
        out += KeyOf(kind);
        out += "\": [";
        for (int k = 0; k < kChartSamples; ++k) {
            // The index of a curve's point is its column in the window, so the point, date, n and
            // value written below all belong to day k.
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += k == 0 ? "\n      {" : ",\n      {";
            AppendIntegers(out, {{"column", k}});
            out += ", \"date\": ";
            AppendJsonDate(out, dates[k]);
            out += ", ";
            AppendIntegers(out, {{"n", DayOfColumn(report.lifeDays, k)}});
            out += ", \"value\": ";
            // The value keeps its full precision as a double, while x and y are the whole-number
            // coordinates of the drawn point.
            AppendDouble(out, report.Value(kind, k));
            out += ", ";
            AppendIntegers(out, {{"x", p.x}, {"y", p.y}});
            out += '}';
        }
        out += "\n    ]";
    }
    out += "\n  },\n  \"criticalDays\": [";
    const std::vector<CriticalDay>& critical = report.critical;
    for (std::size_t i = 0; i < critical.size(); ++i) {
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", critical[i].column}});
        out += ", \"date\": ";
        // The critical days must be those of this window, since their columns index the dates that
        // were made for it.
        AppendJsonDate(out, dates[critical[i].column]);
        out += ", ";
        AppendCritical(out, critical[i]);
        out += '}';
    }
    // An empty list closes at once as [], while a filled one closes on a line of its own.
    out += critical.empty() ? "]" : "\n  ]";
    // Without a second person the member is left out altogether and not written as null.
    if (report.comparison) {
        out += ",\n  ";
        AppendComparison(out, *report.comparison);
    }
    out += "\n}\n";
    return out;
}

std::string CriticalJson(const CriticalList& list) {
    const Person& person = list.person;
    std::string out = "{\n  \"birth\": \"";
    AppendIsoDate(out, person.birth.date);
    out += "\",\n  ";
    AppendIntegers(out, {{"hour", person.birth.hour}});
    out += ",\n  \"name\": ";
    AppendJsonString(out, person.name);
    out += ",\n  \"from\": ";
    // Column 0 and column days - 1 are the first and last day, both within the list. In a window
    // that reaches past the calendar's ends, either may come out as null.
    AppendJsonDate(out, IsoDateOf(list.DateOf(0)));
    out += ",\n  \"to\": ";
    AppendJsonDate(out, IsoDateOf(list.DateOf(list.days - 1)));
    out += ",\n  \"criticalDays\": [";
    for (std::size_t i = 0; i < list.critical.size(); ++i) {
        const CriticalDay& day = list.critical[i];
        out += i == 0 ? "\n    {\"date\": " : ",\n    {\"date\": ";
        // Dates are worked out one by one here, since a span can be of any length and only its
        // critical days need one.
        AppendJsonDate(out, IsoDateOf(list.DateOf(day.column)));
        out += ", ";
        // The day is given by n and not by its column, which counts from the list's first day and
        // so changes with the span asked for.
        AppendIntegers(out, {{"n", list.DayOf(day.column)}});
        out += ", ";
        AppendCritical(out, day);
        out += '}';
    }
    out += list.critical.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace kalvinty::exporter
