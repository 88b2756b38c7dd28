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

// Returns the ISO date (YYYY-MM-DD) of column k, or nothing past the calendar's ends.
std::optional<std::string> ColumnDate(const ChartReport& report, int column);

// Returns "single", "double" or "treble" for a critical day's number of crossing cycles.
std::string_view MultiplicityName(const CriticalDay& day);

// Appends a critical day's JSON members: "multiplicity": "double", "cycles": ["physical",
// "psychic"].
void AppendCriticalJson(std::string& out, const CriticalDay& day);

// Appends a critical day's two CSV fields, the multiplicity and the crossing cycles separated
// by blanks ("double,physical psychic"); both empty for a day that is not critical.
void AppendCriticalCsv(std::string& out, const CriticalDay& day);

// One UTF-8 JSON object: lifeDays, the dates, the frame, the labels, the three curves and
// the critical days, each with its multiplicity and its cycles; and with --compare the second
// person and the compatibility.
std::string JsonReport(const ChartReport& report);

// A header row, then one row a day: date, column, n, value, x and y of each cycle, and the
// day's critical multiplicity and crossing cycles (both empty on other days); with --compare
// each row ends with the compatibility of each cycle and their average.
std::string CsvReport(const ChartReport& report);

}  // namespace kalvinty::exporter
