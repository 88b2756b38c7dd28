// The text outputs that a person reads at a terminal: the chart's 40 days as a table, and a
// list of critical days. Columns are aligned and every line fits in 80 columns: a longer one
// (a long name) is wrapped at its blanks, and only a word longer than a line is cut, so the
// name is shown whole. The words follow the locale's language and the symbols its charset
// (exporter/formats/text_locale.h).
//
// The values are the chart's own, CycleValue on the chart's day count, shown as signed
// whole percentages: 100 s rounded half away from zero (+74%, -3%, 0%).
#pragma once

#include <string>

#include "exporter/formats/text_locale.h"
#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

// The name (when there is one), the birth date, the hour and the target's day of life; then
// one line a day: the target mark, the weekday and date, the day of life, the three values
// with a mark after each cycle that crosses zero that day, and the day's critical marks and
// multiplicity; a legend; and with --compare the second person and the compatibility.
std::string ChartTable(const ChartReport& report, const TextLocale& locale);

// The name, the birth data and the span; then one line a critical day: the target mark
// (within the window), the date, the day of life, one mark per crossing cycle and the
// cycles' names.
std::string CriticalText(const CriticalList& list, const TextLocale& locale);

// Returns 100 s rounded half away from zero, signed: "+74%", "-3%", "0%".
std::string SignedPercent(double s);

}  // namespace kalvinty::exporter
