// The chart's geometry through the recording drawing context: every coordinate the screen
// and the page draw, without a window system.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/recording/recording_dc.h"

namespace {

using kalvinty::ChartFrame;
using kalvinty::ChartVariant;
using kalvinty::CurveSet;
using Calls = std::vector<std::string>;

// The serial's whole part counts days from 30 December 1899, so 36892 is 1 January 2001 and 63
// days later comes 5 March.
const double kTarget5March2001 = 36955.0;

// Returns the calls that start with prefix, in order.
Calls Select(const Calls& calls, const std::string& prefix) {
    Calls out;
    // rfind with position 0 tries the match only at the start of the call, so "TextAt" does not
    // pick up "SetTextAlign".
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return out;
}

// Returns the index of the first call equal to call, or -1.
long IndexOf(const Calls& calls, const std::string& call) {
    // The whole string has to match, arguments included, unlike the prefix match of Select.
    const auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : it - calls.begin();
}

// Each test gets a fresh context holding one complete drawing of the chart at scale one, so the
// tests only read the recorded calls and can rely on their absolute positions.
class ScreenChart : public testing::Test {
protected:
    void SetUp() override {
        // Sampling comes first and uses the frame of the same client rectangle that is drawn
        // below; points sampled for another frame would not stand on the grid's lines.
        kalvinty::SampleCurves(9434, kalvinty::chart::ScreenFrame(kClient), ChartVariant::Screen,
                               curves);
        kalvinty::chart::DrawScreenChart(dc, kClient, kTarget5March2001, curves);
    }

    // 266 is a plot band of 230 pixels and the legend's strip of 36. The width gives columns 15.5
    // pixels apart, so the expected values also show how the halves are cut.
    static constexpr plat::Rect kClient{0, 0, 620, 266};
    CurveSet curves;
    plat::RecordingDC dc;
};

TEST_F(ScreenChart, MeasuresTheFrameFromTheClientRectangle) {
    EXPECT_EQ(kalvinty::chart::ScreenFrame(kClient), (ChartFrame{620, 230, 0, 0}));
}

TEST_F(ScreenChart, FillsWhiteThenDrawsTheMidline) {
    const Calls& c = dc.calls();
    ASSERT_GE(c.size(), 3u);
    // The fill covers the strip as well as the plot band. The midline follows at 230 / 2 = 115
    // with no pen created in between, because at scale one it is drawn with the context's default
    // pen.
    EXPECT_EQ(c[0], "FillRect 0 0 620 266 255,255,255");
    EXPECT_EQ(c[1], "MoveTo 0 115");
    EXPECT_EQ(c[2], "LineTo 620 115");
}

TEST_F(ScreenChart, DrawsThirtyNineGridLinesWithADoubleTargetLine) {
    const Calls moves = Select(dc.calls(), "MoveTo");
    // The midline, 39 grid lines and the extra target line, then three legend lines.
    ASSERT_EQ(moves.size(), 1u + 39u + 1u + 3u);
    // Column k stands at 620 * k / 40 with the fraction dropped: 15.5 gives 15, 46.5 gives 46 and
    // column 39, at 604.5, gives 604. Index 0 is the midline, so up to column 10 the index equals
    // the column; the extra line takes index 11 and shifts the later columns by one.
    EXPECT_EQ(moves[1], "MoveTo 15 0");
    EXPECT_EQ(moves[2], "MoveTo 31 0");
    EXPECT_EQ(moves[3], "MoveTo 46 0");
    EXPECT_EQ(moves[10], "MoveTo 155 0");
    EXPECT_EQ(moves[11], "MoveTo 156 0");
    EXPECT_EQ(moves[40], "MoveTo 604 0");
    const Calls lines = Select(dc.calls(), "LineTo");
    EXPECT_EQ(lines[1], "LineTo 15 230");
    EXPECT_EQ(lines[11], "LineTo 156 230");
}

TEST_F(ScreenChart, LabelsTheDaysOfMonthCentredBetweenGridLines) {
    const Calls texts = Select(dc.calls(), "TextAt");
    // Ten day labels and then three legend texts; the legend is left out of the comparison below.
    ASSERT_EQ(texts.size(), 13u);
    // Labels come every fourth column, centred between two grid lines: 5 stands at 162, between
    // column 10 at 155 and column 11 at 170. The first is eight days before the target, 25
    // February, and the last runs over the end of March to 2 April.
    const Calls expected = {"TextAt 38 230 25",  "TextAt 100 230 1",  "TextAt 162 230 5",
                            "TextAt 224 230 9",  "TextAt 286 230 13", "TextAt 348 230 17",
                            "TextAt 410 230 21", "TextAt 472 230 25", "TextAt 534 230 29",
                            "TextAt 596 230 2"};
    EXPECT_EQ(Calls(texts.begin(), texts.begin() + 10), expected);
    EXPECT_LT(IndexOf(dc.calls(), "SetTextAlign 6"), IndexOf(dc.calls(), expected[0]));
}

TEST_F(ScreenChart, DrawsEachCurveWithItsPenAndLegend) {
    const Calls& c = dc.calls();
    // This is the first pen created at all, as the midline and the grid make none at scale one,
    // hence its number 1. The first curve takes ten calls from here, the other two nine each,
    // because the text alignment is set only once.
    const long first = IndexOf(c, "CreatePen 1 0 1 0,0,0");
    ASSERT_GE(first, 0);
    const Calls physical(c.begin() + first, c.begin() + first + 10);
    ASSERT_EQ(physical[1], "SelectPen 1");
    EXPECT_EQ(physical[2].rfind("Polyline 40 0,223 15,229 31,227 ", 0), 0u) << physical[2];
    // The alignment is set between the first polyline and its legend text, and it stays in force
    // for the two later legends.
    EXPECT_EQ(physical[3], "SetTextAlign 8");
    EXPECT_EQ(physical[4], "SetTextColor 0,0,0");
    // Legend heights are measured from the client's bottom: 266 - 3 = 263 for the text and 266 -
    // 12 = 254 for the line.
    EXPECT_EQ(physical[5], "TextAt 22 263 Fizyczny");
    EXPECT_EQ(physical[6], "MoveTo 0 254");
    EXPECT_EQ(physical[7], "LineTo 20 254");
    // Pen 0 is selected again before the curve's pen is deleted; GDI does not allow deleting a pen
    // that is still selected into a context.
    EXPECT_EQ(physical[8], "SelectPen 0");
    EXPECT_EQ(physical[9], "DeletePen 1");

    // The tail runs to the last recorded call, so anything drawn after the third curve would fail
    // the comparison.
    const Calls tail(c.begin() + first + 10, c.end());
    // The second legend is placed from the middle, 310 - 50 = 260, and the third from the right
    // edge, 620 - 100 = 520. The two polylines are filled in from the tail itself, since their
    // points are checked in the next test.
    const Calls expectedTail = {"CreatePen 2 3 1 0,255,0",
                                "SelectPen 2",
                                tail[2],
                                "SetTextColor 0,255,0",
                                "TextAt 260 263 Psychiczny",
                                "MoveTo 258 254",
                                "LineTo 238 254",
                                "SelectPen 0",
                                "DeletePen 2",
                                "CreatePen 3 2 1 255,0,0",
                                "SelectPen 3",
                                tail[11],
                                "SetTextColor 255,0,0",
                                "TextAt 520 263 Intelektualny",
                                "MoveTo 518 254",
                                "LineTo 498 254",
                                "SelectPen 0",
                                "DeletePen 3"};
    EXPECT_EQ(tail, expectedTail);
}

TEST_F(ScreenChart, PassesTheSampledPointsToThePolylines) {
    const Calls polylines = Select(dc.calls(), "Polyline");
    ASSERT_EQ(polylines.size(), 3u);
    // The worked example: column 10 lies at x 155 with y 30, 186 and 208.
    EXPECT_NE(polylines[0].find(" 155,30 "), std::string::npos);
    // The spaces on both sides make the match cover a whole point. The last point, 604,228 in
    // column 39, has no space after it because it ends the call.
    EXPECT_NE(polylines[1].find(" 155,186 "), std::string::npos);
    EXPECT_NE(polylines[2].find(" 155,208 "), std::string::npos);
    EXPECT_NE(polylines[2].find(" 604,228"), std::string::npos);
}

// The grid's lines stand on the columns of the curves' points, however wide the frame: one
// rule gives both, in 64 bits.
TEST(ChartGrid, StandsOnTheCurvesColumns) {
    // In the widest frame column 39 needs 39 * 100,000,000 = 3,900,000,000, which is past the
    // 32-bit range before the division by 40. The second frame has a left and top offset, which
    // has to show up in both the grid and the curves.
    for (const ChartFrame frame : {ChartFrame{620, 230, 0, 0}, ChartFrame{4320, 1440, 120, 120},
                                   ChartFrame{100'000'000, 230, 0, 0}}) {
        CurveSet curves;
        kalvinty::SampleCurves(9434, frame, ChartVariant::Screen, curves);
        plat::RecordingDC dc;
        // Only the grid is drawn, so every MoveTo recorded is a grid line, with no midline or
        // legend line to skip.
        kalvinty::chart::DrawGrid(dc, kalvinty::chart::ScreenStyle(frame));
        Calls expected;
        // Column 0 is the left edge of the frame and gets no grid line.
        for (int k = 1; k < kalvinty::kChartSamples; ++k) {
            const std::int32_t x =
                curves[kalvinty::CycleKind::Physical][static_cast<std::size_t>(k)].x;
            expected.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(frame.T));
            // The second line is drawn straight after the target's own, one pixel to the right at
            // scale one, and before the next column.
            if (k == kalvinty::kTargetColumn) {
                expected.push_back("MoveTo " + std::to_string(x + 1) + " " +
                                   std::to_string(frame.T));
            }
        }
        EXPECT_EQ(Select(dc.calls(), "MoveTo"), expected) << "W " << frame.W;
    }
}

// One resolution with the calls expected at it, written out as recorded so that rounding is pinned
// to the unit.
struct PageCase {
    int dpi;
    ChartFrame frame;
    std::string header;
    // Two calls in one string, the MoveTo and the LineTo, parted by '|'.
    std::string midline;
    std::string labelY;
    std::string fiz;
    // Only the LineTo that ends the legend's line is given, here and for the other two cycles.
    std::string fizLine;
    std::string ps;
    std::string psLine;
    std::string intText;
    std::string intLine;
    // GoogleTest finds this function by argument-dependent lookup and names a failing case by its
    // resolution instead of dumping its bytes.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.dpi << " dpi"; }
};

class PageChart : public testing::TestWithParam<PageCase> {};

TEST_P(PageChart, LaysThePageOutInUnitsOfTheResolution) {
    const PageCase& p = GetParam();
    const kalvinty::PageUnits units = kalvinty::PageUnitsFor(p.dpi, p.dpi);
    const ChartFrame frame = kalvinty::PageFrame(units);
    // Everything below is measured from the frame, so a wrong frame stops the test here.
    ASSERT_EQ(frame, p.frame);
    CurveSet curves;
    kalvinty::SampleCurves(9434, frame, ChartVariant::Page, curves);
    plat::RecordingDC dc(p.dpi, p.dpi);
    kalvinty::chart::DrawPage(dc, units, "05 Marzec 2001 Anna 9434", kTarget5March2001, curves);

    const Calls& c = dc.calls();
    ASSERT_GE(c.size(), 4u);
    // At 600 dpi the midline lies at 120 + 1440 / 2 = 840 and ends at 120 + 4320 = 4440.
    EXPECT_EQ(c[0], p.midline.substr(0, p.midline.find('|')));
    EXPECT_EQ(c[1], p.midline.substr(p.midline.find('|') + 1));
    EXPECT_EQ(c[2], "SetTextAlign 0");
    EXPECT_EQ(c[3], p.header);

    const Calls texts = Select(c, "TextAt");
    ASSERT_EQ(texts.size(), 1u + 10u + 3u);
    for (int i = 1; i <= 10; ++i) {
        const std::string& label = texts[static_cast<std::size_t>(i)];
        // The label's y stands between two spaces in the call. In each case it is two dots below
        // the frame's bottom, as in 120 + 1440 + 2 = 1562.
        EXPECT_NE(label.find(" " + p.labelY + " "), std::string::npos) << label;
    }
    EXPECT_EQ(texts[11], p.fiz);
    EXPECT_EQ(texts[12], p.ps);
    EXPECT_EQ(texts[13], p.intText);
    // The legend's text is drawn before its line.
    EXPECT_LT(IndexOf(c, p.fiz), IndexOf(c, p.fizLine));
    EXPECT_GE(IndexOf(c, p.psLine), 0);
    EXPECT_GE(IndexOf(c, p.intLine), 0);
}

// The layout unit is 240 dots at 600 dpi, 144 at 360 and 38.4 at 96. The last two show that
// fractions are dropped: 2.2 units are 316.8 at 360 dpi, giving 316, and 84.48 at 96 dpi, giving
// 84.
INSTANTIATE_TEST_SUITE_P(Resolutions, PageChart,
                         testing::Values(PageCase{600,
                                                  {4320, 1440, 120, 120},
                                                  "TextAt 480 0 05 Marzec 2001 Anna 9434",
                                                  "MoveTo 120 840|LineTo 4440 840",
                                                  "1562",
                                                  "TextAt 528 1728 Fiz",
                                                  "LineTo 480 1800",
                                                  "TextAt 2208 1728 Ps",
                                                  "LineTo 2160 1800",
                                                  "TextAt 3648 1728 Int",
                                                  "LineTo 3600 1800"},
                                         PageCase{96,
                                                  {691, 230, 19, 19},
                                                  "TextAt 76 0 05 Marzec 2001 Anna 9434",
                                                  "MoveTo 19 134|LineTo 710 134",
                                                  "251",
                                                  "TextAt 84 276 Fiz",
                                                  "LineTo 76 288",
                                                  "TextAt 353 276 Ps",
                                                  "LineTo 345 288",
                                                  "TextAt 583 276 Int",
                                                  "LineTo 576 288"},
                                         PageCase{360,
                                                  {2592, 864, 72, 72},
                                                  "TextAt 288 0 05 Marzec 2001 Anna 9434",
                                                  "MoveTo 72 504|LineTo 2664 504",
                                                  "938",
                                                  "TextAt 316 1036 Fiz",
                                                  "LineTo 288 1080",
                                                  "TextAt 1324 1036 Ps",
                                                  "LineTo 1296 1080",
                                                  "TextAt 2188 1036 Int",
                                                  "LineTo 2160 1080"}));

TEST(PageChartGrid, MarksTheTargetDayWithATripleLine) {
    const kalvinty::PageUnits units = kalvinty::PageUnitsFor(600, 600);
    CurveSet curves;
    plat::RecordingDC dc(600, 600);
    // The curves are left unsampled and the header empty, as only the grid's lines and the pens
    // are looked at.
    kalvinty::chart::DrawPage(dc, units, "", kTarget5March2001, curves);
    const Calls moves = Select(dc.calls(), "MoveTo");
    // 4320 * 10 / 40 + 120 = 1200, then 1201 and 1199.
    EXPECT_EQ(moves[1], "MoveTo 228 120");
    EXPECT_EQ(moves[10], "MoveTo 1200 120");
    EXPECT_EQ(moves[11], "MoveTo 1201 120");
    EXPECT_EQ(moves[12], "MoveTo 1199 120");
    // Each LineTo has the index of its MoveTo; the line ends at the frame's bottom, 120 + 1440 =
    // 1560.
    EXPECT_EQ(Select(dc.calls(), "LineTo")[10], "LineTo 1200 1560");
    // Paper pens: solid black, dashed green, dotted red.
    EXPECT_EQ(
        Select(dc.calls(), "CreatePen"),
        (Calls{"CreatePen 1 0 1 0,0,0", "CreatePen 2 1 1 0,255,0", "CreatePen 3 2 1 255,0,0"}));
}

}  // namespace
