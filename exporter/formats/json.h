// The JSON files of kalvinty-chart, in UTF-8: a chart's numbers and a list of critical days.
// Keys and names are stable English words (formats/names.h), whatever the locale.
#pragma once

#include <string>

#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

// One object: lifeDays, the dates, the frame, the labels, the three curves and the critical
// days, each with its multiplicity and its cycles; and with a comparison the second person
// and the compatibility.
std::string ChartJson(const ChartReport& report);

// One object: the person (birth, hour, name), the first and last date, and criticalDays,
// each with its date, n, multiplicity and cycles as the chart's JSON has them.
std::string CriticalJson(const CriticalList& list);

}  // namespace kalvinty::exporter
