/*
 * Works out how a request's second person compares with the first, when there is one, and appends
 * the result to a string as a JSON member or as extra CSV columns.
 */
#include "exporter/comparison.h"

#include "exporter/append.h"
#include "exporter/report.h"
#include "model/calendar.h"

namespace kalvinty::exporter {

std::optional<Comparison> ComparisonOf(const ChartRequest& request, std::int32_t lifeDays) {
    if (!request.compare) {
        return std::nullopt;
    }
    Comparison comparison;
    comparison.second = *request.compare;
    // Counted to the request's target date, so lifeDays has to be the first person's count to that
    // same date.
    comparison.lifeDays =
        CheckedLifeDays({request.compare->birth, request.compare->hour}, request.target).count;
    comparison.compatibility = CompatibilityOf(lifeDays, comparison.lifeDays);
    return comparison;
}

void AppendComparisonJson(std::string& out, const Comparison& comparison) {
    out += "\"compare\": {\"birth\": \"";
    AppendIsoDate(out, comparison.second.birth);
    out += "\", ";
    AppendIntegers(out, {{"hour", comparison.second.hour}, {"lifeDays", comparison.lifeDays}});
    out += ", \"compatibility\": {";
    for (const CycleKind kind : kCycles) {
        out += '"';
        out += KeyOf(kind);
        out += "\": ";
        AppendDouble(out, comparison.compatibility[kind]);
        // Needs no test for the last kind, because the average follows the loop.
        out += ", ";
    }
    out += "\"average\": ";
    AppendDouble(out, comparison.compatibility.average);
    out += "}}";
}

void AppendComparisonCsvHeader(std::string& out) {
    for (const CycleKind kind : kCycles) {
        out += ",compatibility_";
        out += KeyOf(kind);
    }
    out += ",compatibility_average";
}

// Must keep the header's order, the kinds of kCycles and then the average, so that values stay
// under their columns.
void AppendComparisonCsvFields(std::string& out, const Comparison& comparison) {
    for (const CycleKind kind : kCycles) {
        out += ',';
        AppendDouble(out, comparison.compatibility[kind]);
    }
    out += ',';
    AppendDouble(out, comparison.compatibility.average);
}

}  // namespace kalvinty::exporter
