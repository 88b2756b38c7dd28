// A batch writes reports by the thousand, so each is built by appending to one string:
// numbers through to_chars, each column's date and each day's cycle values worked out once.
#include "exporter/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <variant>

#include "model/calendar.h"
#include "model/window.h"
#include "ui/chart.h"

namespace kalvinty::exporter {

namespace {

// Appends the characters from first to end. (The pair of pointers alone would take
// std::string's iterator overload, several times slower for such short pieces.)
void AppendRange(std::string& out, const char* first, const char* end) {
    out.append(first, static_cast<std::size_t>(end - first));
}

// Appends value in decimal.
void AppendInteger(std::string& out, std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

// Appends value in decimal with at least width characters, zeros after any sign, as
// printf's "%0*d" writes it.
void AppendPadded(std::string& out, std::int32_t value, int width) {
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    const char* digits = text;
    if (value < 0) {
        out += '-';
        ++digits;
        --width;
    }
    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, width - (end - digits))), '0');
    AppendRange(out, digits, end);
}

// Appends the date as YYYY-MM-DD.
void AppendIsoDate(std::string& out, std::int32_t year, std::int32_t month, std::int32_t day) {
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
}

std::string IsoDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    std::string text;
    AppendIsoDate(text, year, month, day);
    return text;
}

// The shortest text that reads back as the same double.
void AppendDouble(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    AppendRange(out, text, result.ptr);
}

// Returns whether JSON needs the character escaped: a quote, a backslash or a control.
bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void AppendEscaped(std::string& out, char c) {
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
        default: {
            constexpr char kHex[] = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(c);
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        }
    }
}

// Appends the text as a JSON string, copying the stretches that need no escape whole.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const auto plain = static_cast<std::size_t>(
            std::find_if(text.begin(), text.end(), NeedsEscape) - text.begin());
        out.append(text.substr(0, plain));
        if (plain == text.size()) {
            break;
        }
        AppendEscaped(out, text[plain]);
        text.remove_prefix(plain + 1);
    }
    out += '"';
}

// Appends "key": value pairs of whole numbers, comma-separated. Each pair is put together
// in a buffer and appended whole: a report has about 600 of them. The keys are short plain
// names, which JSON takes as they stand.
void AppendIntegers(std::string& out,
                    std::initializer_list<std::pair<std::string_view, std::int64_t>> pairs) {
    constexpr std::size_t kLongestKey = 16;
    bool first = true;
    for (const auto& [key, value] : pairs) {
        char text[kLongestKey + 32];
        char* end = text;
        if (!first) {
            *end++ = ',';
            *end++ = ' ';
        }
        first = false;
        *end++ = '"';
        end += key.substr(0, kLongestKey).copy(end, kLongestKey);
        *end++ = '"';
        *end++ = ':';
        *end++ = ' ';
        end = std::to_chars(end, text + sizeof text, value).ptr;
        AppendRange(out, text, end);
    }
}

// Each cycle's value on the window's days: [cycle][column].
using WindowValues = std::array<std::array<double, kChartSamples>, kCycles.size()>;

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

double ValueOf(const WindowValues& values, CycleKind kind, int column) {
    return values[static_cast<std::size_t>(kind)][static_cast<std::size_t>(column)];
}

std::vector<std::string_view> CrossingCycleNames(const CriticalDay& day) {
    std::vector<std::string_view> names;
    for (const CycleKind kind : kCycles) {
        if (day.Crosses(kind)) {
            names.push_back(CycleName(kind));
        }
    }
    return names;
}

// The ISO dates of the window's columns, each worked out once for a report.
class ColumnDates {
public:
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

void AppendJsonDate(std::string& out, const std::optional<std::string>& date) {
    if (date) {
        out += '"';
        out += *date;  // digits and dashes only
        out += '"';
    } else {
        out += "null";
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

}  // namespace

ChartReport MakeReport(const ChartRequest& request) {
    ChartReport report;
    report.request = request;
    const CalendarDate& b = request.birth;
    const CalendarDate& t = request.target;
    // The request's dates exist; get throws if they do not.
    const LifeDays days = std::get<LifeDays>(
        ComputeLifeDays(b.day, b.month, b.year, request.hour, t.day, t.month, t.year));
    report.lifeDays = days.count;
    report.targetSerial = days.targetSerial;
    switch (request.layout) {
        case Layout::Screen:
            report.frame = {request.width, request.height, 0, 0};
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
    const auto date = DateOfColumn(report.targetSerial, column);
    if (!date) {
        return std::nullopt;
    }
    return IsoDate(date->year, date->month, date->day);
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
    const ColumnDates dates(report);
    const WindowValues values = ValuesOf(report.lifeDays);
    std::string out;
    out.reserve(16384);  // a report is about 14 KB
    out += "{\n  ";
    AppendIntegers(out, {{"lifeDays", report.lifeDays}});
    out += ",\n  \"birth\": \"";
    AppendIsoDate(out, request.birth.year, request.birth.month, request.birth.day);
    out += "\",\n  ";
    AppendIntegers(out, {{"hour", request.hour}});
    out += ",\n  \"target\": \"";
    AppendIsoDate(out, request.target.year, request.target.month, request.target.day);
    out += "\",\n  \"name\": ";
    AppendJsonString(out, request.name);
    out += ",\n  \"layout\": ";
    AppendJsonString(out, LayoutName(request.layout));
    out += ",\n  \"dpi\": ";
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
    const std::int32_t labelY = LabelY(report);
    for (std::size_t i = 0; i < kLabelColumns.size(); ++i) {
        const int k = kLabelColumns[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        AppendIntegers(out, {{"column", k}});
        out += ", \"day\": ";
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
        out += kind == kCycles.front() ? "\n    \"" : ",\n    \"";
        out += CycleName(kind);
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
        AppendJsonDate(out, dates[critical[i].column]);
        out += ", \"multiplicity\": \"";
        out += MultiplicityName(critical[i]);
        out += "\", \"cycles\": [";
        const std::vector<std::string_view> names = CrossingCycleNames(critical[i]);
        for (std::size_t c = 0; c < names.size(); ++c) {
            out += c == 0 ? "\"" : ", \"";
            out += names[c];
            out += '"';
        }
        out += "]}";
    }
    out += critical.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string CsvReport(const ChartReport& report) {
    const ColumnDates dates(report);
    const WindowValues values = ValuesOf(report.lifeDays);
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
