// The critical days of --critical and the comparison of --compare in JSON and CSV: the
// model's days on the chart's day count, readable back.
#include "exporter/reports/critical_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "exporter/formats/csv.h"
#include "exporter/formats/json.h"
#include "exporter/reports/chart_report.h"
#include "exporter/run.h"
#include "json_reader.h"
#include "lines.h"
#include "model/compatibility.h"

namespace kalvinty::exporter {
namespace {

using test::Json;
using test::JsonReader;

// Dates are written day, month, year, so the birth is 7 May 1975 at hour 14. The span is not set
// here, so a list made from this request covers the chart's window around the target; a test that
// wants other days sets the span itself.
ChartRequest Critical(CalendarDate target) {
    ChartRequest request;
    request.person.birth = {{7, 5, 1975}, 14};
    request.target = target;
    request.critical = true;
    return request;
}

// ADD_FAILURE records the failure without leaving the function, so bad JSON yields an empty value
// and the calling test runs on; the text is printed to show what could not be parsed.
Json Read(const std::string& text) {
    const auto json = JsonReader::Read(text);
    if (!json) {
        ADD_FAILURE() << "not JSON:\n" << text;
        return {};
    }
    return *json;
}

// Builds the list and the chart from one request and compares them through their JSON. The window
// is 40 days with the target at column 10: ten days before 5 March 2001 is 23 February, and 29
// days after it is 3 April.
TEST(CriticalList, OfTheWindowIsTheChartsCriticalDays) {
    const ChartRequest request = Critical({5, 3, 2001});
    const CriticalList list = CriticalListOf(request);
    const ChartReport chart = ReportOf(request);
    EXPECT_EQ(list.days, 40);
    EXPECT_EQ(list.firstN, DayOfColumn(chart.lifeDays, 0));
    const Json listed = Read(CriticalJson(list));
    const Json charted = Read(ChartJson(chart));
    EXPECT_EQ(listed["from"].text, "2001-02-23");
    EXPECT_EQ(listed["to"].text, "2001-04-03");
    const auto& days = listed["criticalDays"].items;
    // Must stop the test on a mismatch, because the loop uses one index for both arrays.
    ASSERT_EQ(days.size(), charted["criticalDays"].items.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Json& day = charted["criticalDays"][i];
        EXPECT_EQ(days[i]["date"].text, day["date"].text);
        EXPECT_EQ(days[i]["multiplicity"].text, day["multiplicity"].text);
        EXPECT_EQ(days[i]["cycles"].items.size(), day["cycles"].items.size());
        // The chart places a critical day by column while the list gives its n, so the column is
        // looked up in a curve to find the n to compare.
        const auto column = static_cast<std::size_t>(day["column"].Int());
        EXPECT_EQ(days[i]["n"].Int(), charted["curves"]["physical"][column]["n"].Int());
    }
}

// A span counts its days as the chart of its first day counts them: --from 19.11.2000 is
// day 9328 since birth (hour 14), and the double critical day 29 November is its column 10.
TEST(CriticalList, OfASpanCountsItsDaysAsTheChartOfItsFirstDay) {
    // The target lies outside the span, so the results below hold only if the span decides the
    // days. Both ends count: 12 days of November and 18 of December make 30.
    ChartRequest request = Critical({1, 1, 2000});
    request.span = DaySpan{{19, 11, 2000}, {18, 12, 2000}};
    const CriticalList list = CriticalListOf(request);
    EXPECT_EQ(list.days, 30);
    EXPECT_EQ(list.firstN, 9327);
    const Json json = Read(CriticalJson(list));
    EXPECT_EQ(json["birth"].text, "1975-05-07");
    EXPECT_EQ(json["hour"].Int(), 14);
    EXPECT_EQ(json["from"].text, "2000-11-19");
    EXPECT_EQ(json["to"].text, "2000-12-18");
    // Points into json, which has to outlive it, and stays null when no day is double; hence the
    // ASSERT before it is dereferenced.
    const Json* doubled = nullptr;
    for (const Json& day : json["criticalDays"].items) {
        if (day["multiplicity"].text == "double") {
            doubled = &day;
        }
    }
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ((*doubled)["date"].text, "2000-11-30") << "a day later for the later hour";
    // n grows by one a day: 30 November is 11 days after the span's start, and 9327 + 11 = 9338.
    // With the usual periods of 23 and 28 days, that is 406 whole physical cycles and 333.5
    // psychic ones, so both cross zero.
    EXPECT_EQ((*doubled)["n"].Int(), 9338);
    EXPECT_EQ((*doubled)["cycles"][0].text, "physical");
    EXPECT_EQ((*doubled)["cycles"][1].text, "psychic");

    const std::vector<std::string> rows = test::Lines(CriticalCsv(list));
    EXPECT_EQ(rows[0], "date,n,critical,critical_cycles");
    EXPECT_EQ(rows.size(), 1 + json["criticalDays"].items.size());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "2000-11-30,9338,double,physical psychic"),
              rows.end());
}

// The window opens ten days before the target, which here falls in the year 99 and comes out as
// null, while its end, 29 days after the target, is still a date. The quotes and the non-ASCII
// letter in the name check that escaping survives a round trip.
TEST(CriticalList, JsonCarriesTheNameAndDaysPastTheCalendarAsNull) {
    ChartRequest request = Critical({1, 1, 100});
    request.person.birth.date = {1, 1, 100};
    request.person.name = "Zoë \"Z\"";
    const Json json = Read(CriticalJson(CriticalListOf(request)));
    EXPECT_EQ(json["name"].text, request.person.name);
    EXPECT_TRUE(json["from"].IsNull());
    EXPECT_EQ(json["to"].text, "0100-01-30");
}

TEST(Comparison, AddsTheSecondPersonToTheChartsJsonAndCsv) {
    ChartRequest request = Critical({5, 3, 2001});
    request.critical = false;
    request.compare = Birth{{12, 3, 1980}, 18};
    const ChartReport report = ReportOf(request);
    const auto& comparison = report.comparison;
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->lifeDays, 7663) << "born after noon: a day less";
    const CompatibilitySet expected = CompatibilityOf(9434, 7663);

    // Held by value, since the parsed document is a temporary that is gone after this statement.
    const Json compare = Read(ChartJson(report))["compare"];
    EXPECT_EQ(compare["birth"].text, "1980-03-12");
    EXPECT_EQ(compare["hour"].Int(), 18);
    EXPECT_EQ(compare["lifeDays"].Int(), 7663);
    for (const CycleKind kind : kCycles) {
        // Compared exactly, so the JSON must carry enough digits to read back as the same double.
        EXPECT_EQ(compare["compatibility"][KeyOf(kind)].number, expected[kind]);
    }
    EXPECT_EQ(compare["compatibility"]["average"].number, expected.average);

    const std::vector<std::string> rows = test::Lines(ChartCsv(report));
    // One header row and one row for each of the window's 40 days.
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_TRUE(
        rows[0].ends_with(",critical,critical_cycles,compatibility_physical,"
                          "compatibility_psychic,compatibility_intellectual,"
                          "compatibility_average"))
        << rows[0];
    // Builds the expected end of a row: four values, each after a comma, in the header's order.
    // to_chars writes no terminating null, so the text is appended up to the pointer it returns.
    std::string fields;
    for (const double value : {expected[CycleKind::Physical], expected[CycleKind::Psychic],
                               expected[CycleKind::Intellectual], expected.average}) {
        char text[32];
        fields += ',';
        fields.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
    // The compatibility does not depend on the day, so each data row ends with the same four
    // values; 17 commas mean 18 fields.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_TRUE(rows[r].ends_with(fields)) << rows[r];
        EXPECT_EQ(std::count(rows[r].begin(), rows[r].end(), ','), 17) << rows[r];
    }
    // Without a second person the key is left out altogether, not written as null. ReportOf does
    // not look at the critical flag, so the helper's request serves as it is.
    EXPECT_FALSE(Read(ChartJson(ReportOf(Critical({5, 3, 2001})))).Has("compare"));
}

}  // namespace
}  // namespace kalvinty::exporter
