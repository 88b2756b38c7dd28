/*
 * Settles a first day, its date and a number of days, from the span or from the chart's window,
 * then runs one search over them, so both kinds of list follow the same rule.
 */
#include "exporter/reports/critical_list.h"

#include "model/critical_span.h"
#include "model/window.h"

namespace kalvinty::exporter {

CriticalList MakeCriticalList(const Person& person, const CalendarDate& target,
                              const std::optional<DaySpan>& span) {
    CriticalList list;
    list.person = person;
    if (span) {
        // The day that a chart of the first date centres on, counted as that chart counts.
        const LifeDays first = CheckedLifeDays(person.birth, span->from);
        list.firstSerial = first.targetSerial;
        list.firstN = DayOfColumn(first.count, kDaysBefore);
        // Both ends belong to the span, hence the + 1: serials 2 apart cover 3 days, and equal
        // dates cover 1.
        list.days = static_cast<int>(CheckedLifeDays(person.birth, span->to).targetSerial -
                                     list.firstSerial) +
                    1;
    } else {
        const LifeDays days = CheckedLifeDays(person.birth, target);
        list.firstSerial = SerialOfColumn(days.targetSerial, 0);
        list.firstN = DayOfColumn(days.count, 0);
        list.days = kChartSamples;
        list.targetColumn = kTargetColumn;
    }
    list.critical = CriticalDaysFrom(list.firstN, list.days);
    return list;
}

}  // namespace kalvinty::exporter
