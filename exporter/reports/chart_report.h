// The numbers behind one chart of kalvinty-chart, computed by the model exactly as the dialog
// computes them for the screen or for the printed page: the day count, the target's serial,
// the three curves sampled for the layout, each cycle's value on each day of the window, the
// window's critical days, and the comparison with a second person. Numbers only: the formats
// write them and the renderer draws them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "exporter/reports/comparison.h"
#include "exporter/reports/layout.h"
#include "exporter/reports/person.h"
#include "model/calendar.h"
#include "model/curves.h"

namespace kalvinty::exporter {

// Each cycle's value on the window's days: [cycle][column].
using WindowValues = std::array<std::array<double, kChartSamples>, kCycles.size()>;

struct ChartReport {
    Person person;
    CalendarDate target;
    ChartLayout layout;
    std::int32_t lifeDays = 0;
    double targetSerial = 0.0;
    CurveSet curves;
    WindowValues values{};
    std::vector<CriticalDay> critical;  // of the window, in column order
    std::optional<Comparison> comparison;

    // Returns the value of a cycle in column k: CycleValue on that column's day.
    double Value(CycleKind kind, int column) const {
        return values[IndexOf(kind)][static_cast<std::size_t>(column)];
    }
    // Returns the date of column k, or nothing past the calendar's ends.
    std::optional<CalendarDate> DateOf(int column) const {
        return DateOfColumn(targetSerial, column);
    }
};

// Computes the chart of the person on the target date in the layout, and its comparison
// with the second person when there is one; every date must exist.
ChartReport MakeReport(const Person& person, const CalendarDate& target, const ChartLayout& layout,
                       const std::optional<Birth>& second);

}  // namespace kalvinty::exporter
