/*
 * Builds the list of critical days that a request asks for and writes it as JSON or CSV.
 * MakeCriticalList settles the first day, both as a date serial and as a day count, and the number
 * of days. The two writers then work out each date and day number from a critical day's column
 * through DateOf and DayOf, so both starting values must belong to the same day.
 */
#include "exporter/critical_list.h"

#include "exporter/append.h"
#include "exporter/report.h"
#include "model/critical_span.h"

namespace kalvinty::exporter {

namespace {

// Returns the life-day count of the request's person on a date, and the date's serial.
LifeDays LifeDaysOn(const ChartRequest& request, const CalendarDate& date) {
    return CheckedLifeDays({request.birth, request.hour}, date);
}

}  // namespace

std::optional<int> CriticalList::TargetColumn() const {
    // A list over a span has no target. Otherwise column 0 is the first day of the chart's window,
    // so the target keeps its chart column.
    if (request.span) {
        return std::nullopt;
    }
    return kDaysBefore;
}

CriticalList MakeCriticalList(const ChartRequest& request) {
    CriticalList list;
    list.request = request;
    if (request.span) {
        // The day that a chart of the first date centres on, counted as that chart counts.
        const LifeDays first = LifeDaysOn(request, request.span->from);
        // Column 0 is the span's first date itself, with no earlier days put before it.
        list.firstSerial = first.targetSerial;
        list.firstN = DayOfColumn(first.count, kDaysBefore);
        // Both ends belong to the list, hence the + 1: from 1 to 3 March the serials differ by 2,
        // which gives 3 days, and two equal dates give 1.
        list.days = static_cast<int>(LifeDaysOn(request, request.span->to).targetSerial -
                                     list.firstSerial) +
                    1;
    } else {
        const LifeDays target = LifeDaysOn(request, request.target);
        // Serial and day count are both taken at the window's column 0, so a column means the same
        // day here as in the chart.
        list.firstSerial = SerialOfColumn(target.targetSerial, 0);
        list.firstN = DayOfColumn(target.count, 0);
        list.days = kChartSamples;
    }
    list.critical = CriticalDaysFrom(list.firstN, list.days);
    return list;
}

std::optional<std::string> IsoDateOf(const std::optional<CalendarDate>& date) {
    if (!date) {
        return std::nullopt;
    }
    std::string text;
    AppendIsoDate(text, *date);
    return text;
}

std::string CriticalJson(const CriticalList& list) {
    const ChartRequest& request = list.request;
    std::string out = "{\n  \"birth\": \"";
    AppendIsoDate(out, request.birth);
    out += "\",\n  ";
    AppendIntegers(out, {{"hour", request.hour}});
    out += ",\n  \"name\": ";
    AppendJsonString(out, request.name);
    out += ",\n  \"from\": ";
    AppendJsonDate(out, IsoDateOf(list.DateOf(0)));
    out += ",\n  \"to\": ";
    AppendJsonDate(out, IsoDateOf(list.DateOf(list.days - 1)));
    out += ",\n  \"criticalDays\": [";
    for (std::size_t i = 0; i < list.critical.size(); ++i) {
        const CriticalDay& day = list.critical[i];
        out += i == 0 ? "\n    {\"date\": " : ",\n    {\"date\": ";
        AppendJsonDate(out, IsoDateOf(list.DateOf(day.column)));
        out += ", ";
        AppendIntegers(out, {{"n", list.DayOf(day.column)}});
        out += ", ";
        AppendCriticalJson(out, day);
        out += '}';
    }
    out += list.critical.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string CriticalCsv(const CriticalList& list) {
    std::string out = "date,n,critical,critical_cycles\n";
    for (const CriticalDay& day : list.critical) {
        // A day without a date leaves the field empty, but its comma still follows, so the other
        // fields stay under their names.
        if (const auto date = IsoDateOf(list.DateOf(day.column))) {
            out += *date;
        }
        out += ',';
        AppendInteger(out, list.DayOf(day.column));
        out += ',';
        AppendCriticalCsv(out, day);
        out += '\n';
    }
    return out;
}

}  // namespace kalvinty::exporter
