// The CSV files of kalvinty-chart: a header row, then one row a day. Column names and values
// are stable English words (formats/names.h), whatever the locale.
#pragma once

#include <string>

#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

// One row a day of the window: date, column, n, value, x and y of each cycle, and the day's
// critical multiplicity and crossing cycles (both empty on other days); with a comparison
// each row ends with the compatibility of each cycle and their average.
std::string ChartCsv(const ChartReport& report);

// One row a critical day: date, n, critical and critical_cycles, the columns of the chart's
// CSV.
std::string CriticalCsv(const CriticalList& list);

}  // namespace kalvinty::exporter
