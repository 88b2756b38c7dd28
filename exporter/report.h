// The numbers behind one chart, computed by the model exactly as the dialog computes them
// for the screen or for the printed page, and written as JSON or CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/request.h"
#include "model/curves.h"
#include "model/page.h"

namespace kalvinty::exporter {

struct ChartReport {
    ChartRequest request;
    std::int32_t lifeDays = 0;
    double targetSerial = 0.0;
    PageUnits units;  // the page's; zero on the screen
    ChartFrame frame;
    ChartVariant variant = ChartVariant::Screen;
    CurveSet curves;
};

// Computes the chart of a request as ParseCommandLine returns it, whose dates exist.
ChartReport MakeReport(const ChartRequest& request);

// Returns the day since birth that column k (0..39) shows: lifeDays - 11 + k.
std::int32_t DayOfColumn(std::int32_t lifeDays, int column);

// Returns the ISO date (YYYY-MM-DD) of column k, or nothing past the calendar's ends.
std::optional<std::string> ColumnDate(const ChartReport& report, int column);

// Returns whether the cycle crosses zero on day n: its value is zero there, or the next
// day's value has the other sign.
bool CrossesZero(CycleKind kind, std::int32_t n);

// The window's days on which one or more cycles cross zero, in column order.
struct CriticalDay {
    int column = 0;
    std::vector<CycleKind> cycles;
};
std::vector<CriticalDay> CriticalDays(std::int32_t lifeDays);

std::string_view CycleName(CycleKind kind);

// One UTF-8 JSON object: lifeDays, the dates, the frame, the labels, the three curves and
// the critical days.
std::string JsonReport(const ChartReport& report);

// A header row, then one row a day: date, column, n, and value, x and y of each cycle.
std::string CsvReport(const ChartReport& report);

}  // namespace kalvinty::exporter
