// The second person of --compare: their life-day count on the target date and how nearly
// each of their cycles runs in phase with the first person's (model/compatibility.h), as
// the JSON and CSV reports and the text table give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exporter/request.h"
#include "model/compatibility.h"

namespace kalvinty::exporter {

struct Comparison {
    SecondPerson second;
    std::int32_t lifeDays = 0;  // the second person's, on the target date
    CompatibilitySet compatibility;
};

// Returns the comparison of a request whose first person has lifeDays on the target date,
// or nothing when the request compares no one.
std::optional<Comparison> ComparisonOf(const ChartRequest& request, std::int32_t lifeDays);

// Appends the JSON member "compare": {"birth", "hour", "lifeDays", "compatibility":
// {"physical", "psychic", "intellectual", "average"}}, the percentages as exact doubles.
void AppendComparisonJson(std::string& out, const Comparison& comparison);

// Appends the CSV columns of a comparison after others: the names, then the values.
void AppendComparisonCsvHeader(std::string& out);
void AppendComparisonCsvFields(std::string& out, const Comparison& comparison);

}  // namespace kalvinty::exporter
