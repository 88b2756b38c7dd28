/*
 * Fills a report from one checked day count: the curves, the daily values, the critical days and
 * the comparison all start from the same lifeDays, so they agree on which day a column shows.
 */
#include "exporter/reports/chart_report.h"

#include "model/window.h"

namespace kalvinty::exporter {

namespace {

WindowValues ValuesOf(std::int32_t lifeDays) {
    WindowValues values{};
    for (const CycleKind kind : kCycles) {
        for (int k = 0; k < kChartSamples; ++k) {
            values[IndexOf(kind)][static_cast<std::size_t>(k)] =
                CycleValue(kind, DayOfColumn(lifeDays, k));
        }
    }
    return values;
}

}  // namespace

ChartReport MakeReport(const Person& person, const CalendarDate& target, const ChartLayout& layout,
                       const std::optional<Birth>& second) {
    ChartReport report;
    report.person = person;
    report.target = target;
    report.layout = layout;
    // Comes first because the steps below need its count; the serial is kept beside it so that
    // DateOf can date the columns.
    const LifeDays days = CheckedLifeDays(person.birth, target);
    report.lifeDays = days.count;
    report.targetSerial = days.targetSerial;
    SampleCurves(report.lifeDays, layout.frame, layout.variant, report.curves);
    report.values = ValuesOf(report.lifeDays);
    report.critical = CriticalDays(report.lifeDays);
    if (second) {
        report.comparison = ComparisonOf(*second, target, report.lifeDays);
    }
    return report;
}

}  // namespace kalvinty::exporter
