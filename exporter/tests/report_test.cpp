// The numbers kalvinty-chart gives: the points are exactly the ones the chart draws, the
// critical days are the model's, and the JSON and CSV read back.
#include "exporter/reports/chart_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "exporter/formats/csv.h"
#include "exporter/formats/json.h"
#include "exporter/run.h"
#include "json_reader.h"
#include "model/calendar.h"
#include "platform/recording/recording_dc.h"

namespace kalvinty::exporter {

// Names a request in the test's output; found by argument-dependent lookup.
void PrintTo(const ChartRequest& r, std::ostream* os) {
    *os << LayoutName(r.layout.kind) << ' ' << r.layout.frame.W << 'x' << r.layout.frame.H << " at "
        << r.layout.dotsPerInch << " dpi, hour " << r.person.birth.hour;
}

namespace {

using test::Json;
using test::JsonReader;

// Dates are written day, month, year: birth on 7 May 1975 at hour 14, target 5 March 2001. The
// layout stays at its default, the 620 by 230 screen chart. The literal points, dates and row
// numbers in the tests below follow from these values, so changing one of them means working those
// out again.
ChartRequest WorkedExample() {
    ChartRequest request;
    request.person.birth = {{7, 5, 1975}, 14};
    request.target = {5, 3, 2001};
    return request;
}

// The request comes in by value, so the caller's own stays as it was. The layout is replaced
// whole, while the person and the target carry over, which lets the same days be checked on the
// screen and on paper.
ChartRequest PageOf(ChartRequest request, int dpi) {
    request.layout = PageLayout(dpi);
    return request;
}

// Fails softly, because a helper that returns a value cannot use gtest's fatal assertions:
// unreadable text is reported together with its content, and the caller goes on with an empty
// Json.
Json ReadJson(const ChartReport& report) {
    const std::string text = ChartJson(report);
    const auto json = JsonReader::Read(text);
    if (!json) {
        ADD_FAILURE() << "not JSON:\n" << text;
        return {};
    }
    return *json;
}

// The day of birth counts as 1 when no hour is given, so a target five days before the birth gives
// -4, not -5. Column 0 then has n = -4 - 11 + 0 = -15. The worked example's dates lie 9434 days
// apart and count 9434 as well, so its hour 14 takes one day off.
TEST(Report, CountsTheDaysOfLifeAsTheDialogDoes) {
    EXPECT_EQ(ReportOf(WorkedExample()).lifeDays, 9434);
    ChartRequest before;
    before.person.birth.date = {10, 5, 2001};
    before.target = {5, 5, 2001};
    const ChartReport report = ReportOf(before);
    EXPECT_EQ(report.lifeDays, -4) << "a target before the birth still has a chart";
    EXPECT_EQ(ReadJson(report)["curves"]["physical"][0]["n"].Int(), -15);
}

// One column of the 40 with its expected pixel position. The y values are indexed by CycleKind, in
// the order physical, psychic, intellectual.
struct PointCase {
    int column;
    int x;
    std::array<int, 3> y;
};

class WorkedExamplePoints : public testing::TestWithParam<PointCase> {};

// Column 10 is the target day, and n there is the life days less one: 9434 - 11 + 10 = 9433. The
// value is compared without a tolerance, so the JSON has to write enough digits for the double to
// come back bit for bit.
TEST_P(WorkedExamplePoints, AreTheScreenChartsPoints) {
    const Json json = ReadJson(ReportOf(WorkedExample()));
    const PointCase& c = GetParam();
    for (const CycleKind kind : kCycles) {
        const Json& point = json["curves"][KeyOf(kind)][static_cast<std::size_t>(c.column)];
        EXPECT_EQ(point["column"].Int(), c.column);
        EXPECT_EQ(point["n"].Int(), 9434 - 11 + c.column);
        EXPECT_EQ(point["x"].Int(), c.x);
        EXPECT_EQ(point["y"].Int(), c.y[static_cast<std::size_t>(kind)]) << KeyOf(kind);
        EXPECT_EQ(point["value"].number, CycleValue(kind, 9434 - 11 + c.column))
            << "the value reads back to the very same double";
    }
}

// The first column, the target's and the last. Positions are cut, not rounded: column 39 lies at
// 39 * 620 / 40 = 604.5, giving 604, and the physical cycle at n = 9433 is three days into its 23,
// where (1 - 0.731) * 230 / 2 = 30.96 gives 30.
INSTANTIATE_TEST_SUITE_P(Columns, WorkedExamplePoints,
                         testing::Values(PointCase{0, 0, {223, 140, 147}},
                                         PointCase{10, 155, {30, 186, 208}},
                                         PointCase{39, 604, {42, 164, 228}}));

TEST(Report, JsonCarriesTheRequestTheFrameAndTheLabels) {
    ChartRequest request = WorkedExample();
    // Quotes, a backslash, a control character and letters beyond ASCII must all survive the
    // escaping. The command line refuses a control character in a name, but a request built in
    // code skips that check, so the writer has to cope with it.
    request.person.name = "Zoë \"Z\" \\ \x01 Łucja";
    const Json json = ReadJson(ReportOf(request));
    EXPECT_EQ(json["lifeDays"].Int(), 9434);
    EXPECT_EQ(json["birth"].text, "1975-05-07");
    EXPECT_EQ(json["target"].text, "2001-03-05");
    EXPECT_EQ(json["name"].text, request.person.name);
    EXPECT_EQ(json["layout"].text, "screen");
    EXPECT_TRUE(json["dpi"].IsNull());
    EXPECT_EQ(json["frame"]["W"].Int(), 620);
    EXPECT_EQ(json["frame"]["H"].Int(), 230);
    EXPECT_EQ(json["frame"]["L"].Int(), 0);
    EXPECT_EQ(json["frame"]["T"].Int(), 0);

    const Json& labels = json["labels"];
    ASSERT_EQ(labels.items.size(), 10u);
    // A label stands under every fourth column from column 2, which is eight days before the
    // target: 25 February. Four days later it is 1 March, since 2001 is no leap year, and the last
    // label, column 38, is 2 April.
    const int days[] = {25, 1, 5, 9, 13, 17, 21, 25, 29, 2};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(labels[i]["column"].Int(), 2 + 4 * static_cast<long>(i));
        EXPECT_EQ(labels[i]["day"].Int(), days[i]);
        EXPECT_EQ(labels[i]["y"].Int(), 230);
    }
    EXPECT_EQ(labels[2]["x"].Int(), 162) << "(10 + 0.5) * 620 / 40";
    for (const CycleKind kind : kCycles) {
        const Json& curve = json["curves"][KeyOf(kind)];
        ASSERT_EQ(curve.items.size(), 40u);
        EXPECT_EQ(curve[0]["date"].text, "2001-02-23");
        EXPECT_EQ(curve[10]["date"].text, "2001-03-05");
        EXPECT_EQ(curve[39]["date"].text, "2001-04-03");
    }
}

TEST(Report, PageLayoutUsesThePageFrameAndFormula) {
    const ChartReport report = ReportOf(PageOf(WorkedExample(), 600));
    const Json json = ReadJson(report);
    EXPECT_EQ(json["layout"].text, "page");
    EXPECT_EQ(json["dpi"].Int(), 600);
    EXPECT_EQ(json["frame"]["W"].Int(), 4320);
    EXPECT_EQ(json["frame"]["H"].Int(), 1440);
    EXPECT_EQ(json["frame"]["L"].Int(), 120);
    EXPECT_EQ(json["frame"]["T"].Int(), 120);
    EXPECT_EQ(json["labels"][0]["y"].Int(), 1562);
    for (const CycleKind kind : kCycles) {
        for (std::size_t k = 0; k < 40; ++k) {
            const Json& point = json["curves"][KeyOf(kind)][k];
            const double s = point["value"].number;
            // Recomputes the position from the value that was read back. The top margin is added
            // before the cast cuts the fraction, and x moves by 4320 / 40 = 108 a column from the
            // left margin of 120.
            EXPECT_EQ(point["y"].Int(), static_cast<long>((1 - s) * 1440 / 2 + 120));
            EXPECT_EQ(point["x"].Int(), static_cast<long>(k) * 4320 / 40 + 120);
        }
    }
}

// Returns the points of the three polylines and the day labels (x, y and text) that the
// chart code draws for the report.
struct Drawn {
    std::vector<std::string> polylines;
    std::vector<std::string> labels;
};

// Runs the real drawing code against a recording device and picks the calls of interest out of its
// log as text. The screen chart needs a rectangle taller than its frame by the legend strip, while
// the page takes its measures from the layout's units.
Drawn Draw(const ChartReport& report) {
    const ChartLayout& layout = report.layout;
    plat::RecordingDC dc(layout.dotsPerInch, layout.dotsPerInch);
    if (layout.kind == Layout::Screen) {
        chart::DrawScreenChart(dc, {0, 0, layout.frame.W, layout.frame.H + kScreenLegendStrip},
                               report.targetSerial, report.curves);
    } else {
        chart::DrawPage(dc, layout.units, "header", report.targetSerial, report.curves);
    }
    Drawn drawn;
    // The log also holds text that is no day label, such as the page's header. Text counts as a
    // label just while the latest alignment call is exactly "SetTextAlign 6"; a call with another
    // alignment ends the run.
    bool inLabels = false;
    for (const std::string& call : dc.calls()) {
        if (call.starts_with("Polyline ")) {
            drawn.polylines.push_back(call);
        }
        if (call.starts_with("SetTextAlign")) {
            inLabels = call == "SetTextAlign 6";
        } else if (inLabels && call.starts_with("TextAt ")) {
            drawn.labels.push_back(call);
        }
    }
    return drawn;
}

class DrawnPoints : public testing::TestWithParam<ChartRequest> {};

TEST_P(DrawnPoints, AreTheJsonPointsAndLabels) {
    const ChartReport report = ReportOf(GetParam());
    const Json json = ReadJson(report);
    const Drawn drawn = Draw(report);
    ASSERT_EQ(drawn.polylines.size(), 3u);
    for (const CycleKind kind : kCycles) {
        std::string expected = "Polyline 40";
        for (const Json& point : json["curves"][KeyOf(kind)].items) {
            expected +=
                " " + std::to_string(point["x"].Int()) + "," + std::to_string(point["y"].Int());
        }
        EXPECT_EQ(drawn.polylines[static_cast<std::size_t>(kind)], expected);
    }
    std::vector<std::string> labels;
    for (const Json& label : json["labels"].items) {
        labels.push_back("TextAt " + std::to_string(label["x"].Int()) + " " +
                         std::to_string(label["y"].Int()) + " " +
                         std::to_string(label["day"].Int()));
    }
    EXPECT_EQ(drawn.labels, labels);
}

ChartRequest ScreenOf(int width, int height, int hour) {
    ChartRequest request = WorkedExample();
    request.layout = ScreenLayout({width, height});
    request.person.birth.hour = hour;
    return request;
}

// The sizes are chosen to bring out differences in rounding: 333 does not divide by 40, and 96 dpi
// gives a fractional page unit. 20000 pixels and 2400 dpi are the largest the command line takes.
INSTANTIATE_TEST_SUITE_P(Layouts, DrawnPoints,
                         testing::Values(WorkedExample(), ScreenOf(333, 97, 3),
                                         ScreenOf(20000, 20000, 24), PageOf(WorkedExample(), 600),
                                         PageOf(WorkedExample(), 96),
                                         PageOf(WorkedExample(), 2400)));

// The model decides which days are critical; the JSON lists each once, says how many
// cycles cross on it and which.
TEST(CriticalDays, AreListedOnceWithTheirMultiplicityAndCycles) {
    ChartRequest request;
    request.person.birth.date = {7, 5, 1975};
    request.target = {19, 11, 2000};  // lifeDays 9329: column 20 is n = 9338
    const Json json = ReadJson(ReportOf(request));
    ASSERT_EQ(json["lifeDays"].Int(), 9329);
    // The loop checks the list against the model, and the literals after it pin one day by hand. n
    // = 9338 is 406 * 23 and 333.5 * 28, so the physical cycle ends a period and the psychic one
    // is halfway through its own: both cross zero.
    const std::vector<CriticalDay> expected = CriticalDays(9329);
    const auto& listed = json["criticalDays"].items;
    ASSERT_EQ(listed.size(), expected.size());
    std::string previous;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Json& day = listed[i];
        // ISO dates of equal width sort as text in calendar order, and the strict comparison also
        // rules out a repeated day.
        EXPECT_LT(previous, day["date"].text) << "in date order, each day once";
        previous = day["date"].text;
        EXPECT_EQ(day["column"].Int(), expected[i].column);
        EXPECT_EQ(day["cycles"].items.size(), static_cast<std::size_t>(expected[i].Multiplicity()));
    }
    const Json& twice = listed[3];
    EXPECT_EQ(twice["date"].text, "2000-11-29");
    EXPECT_EQ(twice["column"].Int(), 20);
    EXPECT_EQ(twice["multiplicity"].text, "double");
    ASSERT_EQ(twice["cycles"].items.size(), 2u);
    EXPECT_EQ(twice["cycles"][0].text, "physical");
    EXPECT_EQ(twice["cycles"][1].text, "psychic");
    EXPECT_EQ(listed[4]["multiplicity"].text, "single");

    ChartRequest birthday;
    birthday.person.birth.date = {1, 1, 2000};
    birthday.target = {1, 1, 2000};  // lifeDays 1: the day of birth, n = 0, in column 10
    const Json born = ReadJson(ReportOf(birthday));
    EXPECT_EQ(born["criticalDays"][0]["column"].Int(), 10);
    EXPECT_EQ(born["criticalDays"][0]["multiplicity"].text, "treble");
    EXPECT_EQ(born["criticalDays"][0]["cycles"].items.size(), 3u);
}

// 1.1.100 is the calendar's first day. As the target it sits in column 10, so columns 0 to 9 fall
// before the calendar and carry null. The first label, column 2, has no day for the same reason,
// while the third, column 10, does.
TEST(Report, DaysPastTheCalendarHaveNoDate) {
    ChartRequest request;
    request.person.birth.date = {1, 1, 100};
    request.target = {1, 1, 100};
    const Json json = ReadJson(ReportOf(request));
    const Json& physical = json["curves"]["physical"];
    EXPECT_TRUE(physical[9]["date"].IsNull());
    EXPECT_EQ(physical[10]["date"].text, "0100-01-01");
    EXPECT_TRUE(json["labels"][0]["day"].IsNull());
    EXPECT_EQ(json["labels"][2]["day"].Int(), 1);
}

TEST(Report, CsvHasAHeaderAndOneRowADay) {
    const std::string csv = ChartCsv(ReportOf(WorkedExample()));
    std::istringstream lines(csv);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    // A header and 40 days, so the row of a column is its number plus one: rows[11] is column 10.
    // Thirteen commas make fourteen fields, also on days where the last two are empty; several
    // cycles share one field, parted by spaces.
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[0],
              "date,column,n,physical_value,physical_x,physical_y,psychic_value,psychic_x,"
              "psychic_y,intellectual_value,intellectual_x,intellectual_y,critical,"
              "critical_cycles");
    EXPECT_TRUE(rows[11].starts_with("2001-03-05,10,9433,")) << rows[11];
    EXPECT_TRUE(rows[11].ends_with(",155,208,,")) << "not critical: " << rows[11];
    for (const std::string& row : rows) {
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 13) << row;
    }
    // lifeDays 9434: column 7 is a single critical day of the physical cycle.
    EXPECT_TRUE(rows[8].ends_with(",single,physical")) << rows[8];

    ChartRequest request;
    request.person.birth.date = {7, 5, 1975};
    request.target = {19, 11, 2000};
    const std::string days = ChartCsv(ReportOf(request));
    // The leading line break ties the match to the start of a row, and the next search runs into
    // the following date to show that the cycles end theirs.
    EXPECT_NE(days.find("\n2000-11-29,20,9338,"), std::string::npos);
    EXPECT_NE(days.find(",double,physical psychic\n2000-11-30,"), std::string::npos) << days;
}

}  // namespace
}  // namespace kalvinty::exporter
