#include "exporter/report.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "model/calendar.h"
#include "ui/chart.h"

namespace kalvinty::exporter {

namespace {

std::string IsoDate(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string IsoDate(const CalendarDate& date) {
    return IsoDate(date.year, date.month, date.day);
}

// The shortest text that reads back as the same double.
void AppendDouble(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendJsonDate(std::string& out, const std::optional<std::string>& date) {
    if (date) {
        AppendJsonString(out, *date);
    } else {
        out += "null";
    }
}

// Appends "key": value pairs of whole numbers, comma-separated.
void AppendIntegers(std::string& out,
                    std::initializer_list<std::pair<std::string_view, std::int64_t>> pairs) {
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first) {
            out += ", ";
        }
        first = false;
        AppendJsonString(out, key);
        out += ": ";
        out += std::to_string(value);
    }
}

std::int32_t LabelY(const ChartReport& report) {
    switch (report.request.layout) {
        case Layout::Screen:
            return chart::ScreenStyle(report.frame).labelY;
        case Layout::Page:
            return chart::PageStyle(report.units, report.frame).labelY;
    }
    return 0;
}

// Returns the names of the cycles that cross zero on the day, in the cycles' order.
std::vector<std::string_view> CrossingCycleNames(const CriticalDay& day) {
    std::vector<std::string_view> names;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            names.push_back(CycleName(kind));
        }
    }
    return names;
}

}  // namespace

ChartReport MakeReport(const ChartRequest& request) {
    ChartReport report;
    report.request = request;
    const CalendarDate& b = request.birth;
    const CalendarDate& t = request.target;
    report.lifeDays =
        ComputeLifeDays(b.day, b.month, b.year, request.hour, t.day, t.month, t.year).value();
    report.targetSerial = DateSerial(t.year, t.month, t.day).value();
    switch (request.layout) {
        case Layout::Screen:
            report.frame = chart::ScreenFrame(
                {0, 0, request.width, request.height + chart::kScreenLegendStrip});
            report.variant = ChartVariant::Screen;
            break;
        case Layout::Page:
            report.units = PageUnitsFor(request.dpi, request.dpi);
            report.frame = PageFrame(report.units);
            report.variant = ChartVariant::Page;
            break;
    }
    SampleCurves(report.lifeDays, report.frame, report.variant, report.curves);
    return report;
}

std::optional<std::string> ColumnDate(const ChartReport& report, int column) {
    namespace chr = std::chrono;
    // The model says whether the day lies within the calendar; chrono only spells it.
    if (!DayOfMonth(report.targetSerial + column - kDaysBefore)) {
        return std::nullopt;
    }
    const CalendarDate& t = report.request.target;
    const chr::year_month_day date{
        chr::sys_days{chr::year{t.year} / chr::month{static_cast<unsigned>(t.month)} /
                      chr::day{static_cast<unsigned>(t.day)}} +
        chr::days{column - kDaysBefore}};
    return IsoDate(static_cast<int>(date.year()),
                   static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())));
}

std::string_view CycleName(CycleKind kind) {
    switch (kind) {
        case CycleKind::Physical:
            return "physical";
        case CycleKind::Psychic:
            return "psychic";
        case CycleKind::Intellectual:
            return "intellectual";
    }
    return {};
}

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

std::string JsonReport(const ChartReport& report) {
    const ChartRequest& request = report.request;
    std::string out = "{\n  \"lifeDays\": " + std::to_string(report.lifeDays);
    out += ",\n  \"birth\": ";
    AppendJsonString(out, IsoDate(request.birth));
    out += ",\n  \"hour\": " + std::to_string(request.hour);
    out += ",\n  \"target\": ";
    AppendJsonString(out, IsoDate(request.target));
    out += ",\n  \"name\": ";
    AppendJsonString(out, request.name);
    out += ",\n  \"layout\": ";
    AppendJsonString(out, LayoutName(request.layout));
    out += ",\n  \"dpi\": ";
    out += request.layout == Layout::Page ? std::to_string(request.dpi) : "null";
    out += ",\n  \"frame\": {";
    AppendIntegers(out, {{"W", report.frame.W},
                         {"H", report.frame.H},
                         {"L", report.frame.L},
                         {"T", report.frame.T}});
    out += "},\n  \"labels\": [";
    const std::int32_t labelY = LabelY(report);
    for (std::size_t i = 0; i < chart::kLabelColumns.size(); ++i) {
        const int k = chart::kLabelColumns[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", k}});
        out += ", \"day\": ";
        const auto day = DayOfMonth(report.targetSerial + k - kDaysBefore);
        out += day ? std::to_string(*day) : "null";
        out += ", ";
        AppendIntegers(out, {{"x", chart::LabelX(report.frame, k)}, {"y", labelY}});
        out += '}';
    }
    out += "\n  ],\n  \"curves\": {";
    for (const CycleKind kind : kCycles) {
        out += kind == kCycles.front() ? "\n    " : ",\n    ";
        AppendJsonString(out, CycleName(kind));
        out += ": [";
        for (int k = 0; k < kChartSamples; ++k) {
            const std::int64_t n = DayOfColumn(report.lifeDays, k);
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += k == 0 ? "\n      {" : ",\n      {";
            AppendIntegers(out, {{"column", k}});
            out += ", \"date\": ";
            AppendJsonDate(out, ColumnDate(report, k));
            out += ", ";
            AppendIntegers(out, {{"n", n}});
            out += ", \"value\": ";
            AppendDouble(out, CycleValue(kind, n));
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
        AppendJsonDate(out, ColumnDate(report, critical[i].column));
        out += ", \"multiplicity\": ";
        AppendJsonString(out, MultiplicityName(critical[i]));
        out += ", \"cycles\": [";
        const std::vector<std::string_view> names = CrossingCycleNames(critical[i]);
        for (std::size_t c = 0; c < names.size(); ++c) {
            out += c == 0 ? "" : ", ";
            AppendJsonString(out, names[c]);
        }
        out += "]}";
    }
    out += critical.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string CsvReport(const ChartReport& report) {
    std::string out = "date,column,n";
    for (const CycleKind kind : kCycles) {
        for (const std::string_view field : {"value", "x", "y"}) {
            out += ',';
            out += CycleName(kind);
            out += '_';
            out += field;
        }
    }
    out += ",critical,critical_cycles\n";
    // The window's critical days by column; a day without one has none.
    std::array<CriticalDay, kChartSamples> byColumn{};
    for (const CriticalDay& day : CriticalDays(report.lifeDays)) {
        byColumn[static_cast<std::size_t>(day.column)] = day;
    }
    for (int k = 0; k < kChartSamples; ++k) {
        const std::int64_t n = DayOfColumn(report.lifeDays, k);
        out += ColumnDate(report, k).value_or("");
        out += ',' + std::to_string(k) + ',' + std::to_string(n);
        for (const CycleKind kind : kCycles) {
            const ChartPoint& p = report.curves[kind][static_cast<std::size_t>(k)];
            out += ',';
            AppendDouble(out, CycleValue(kind, n));
            out += ',' + std::to_string(p.x) + ',' + std::to_string(p.y);
        }
        const CriticalDay& day = byColumn[static_cast<std::size_t>(k)];
        out += ',';
        out += MultiplicityName(day);
        out += ',';
        const std::vector<std::string_view> names = CrossingCycleNames(day);
        for (std::size_t c = 0; c < names.size(); ++c) {
            out += c == 0 ? "" : " ";
            out += names[c];
        }
        out += '\n';
    }
    return out;
}

}  // namespace kalvinty::exporter
