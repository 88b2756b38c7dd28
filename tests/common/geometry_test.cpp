// The chart's geometry from the shared table, drawn by the chart code into the recording
// context: both builds must put every point, label and legend on the same device unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "common/geometry_cases.h"
#include "model/calendar.h"
#include "model/page.h"
#include "platform/recording/recording_dc.h"

namespace kalvinty::cases {
namespace {

using Calls = std::vector<std::string>;

// Returns what follows prefix in each call that starts with it, in order.
Calls Select(const Calls& calls, std::string_view prefix) {
    Calls out;
    for (const std::string& call : calls) {
        if (call.starts_with(prefix)) {
            out.push_back(call.substr(prefix.size()));
        }
    }
    return out;
}

template <std::size_t N>
Calls Expected(const std::array<std::string_view, N>& entries, std::string_view prefix = {}) {
    Calls out;
    for (const std::string_view entry : entries) {
        if (!entry.empty()) {
            out.push_back(std::string(prefix) + std::string(entry));
        }
    }
    return out;
}

struct Drawn {
    Calls points;
    Calls labels;
};

// Samples the case in the variant and draws its labels and curves as the chart does.
Drawn Draw(const FrameCase& c, ChartVariant variant) {
    const bool screen = variant == ChartVariant::Screen;
    const ChartFrame frame = screen ? ChartFrame{c.frame.W, c.frame.H, 0, 0} : c.frame;
    CurveSet curves;
    SampleCurves(c.lifeDays, frame, variant, curves);
    // The page's units place only its legend, which these cases leave to the page cases.
    const chart::Style style =
        screen ? chart::ScreenStyle(frame) : chart::PageStyle(PageUnits{}, frame);
    const std::optional<double> target = DateSerial(c.target);
    EXPECT_TRUE(target.has_value());

    Drawn drawn;
    plat::RecordingDC dc;
    chart::DrawDayLabels(dc, style, target.value_or(0.0));
    drawn.labels = Select(dc.calls(), "TextAt ");
    dc.Clear();
    chart::DrawCurves(dc, style, curves);
    drawn.points = Select(dc.calls(), "Polyline 40 ");
    return drawn;
}

class CrossPlatformGeometry : public testing::TestWithParam<FrameCase> {};

TEST_P(CrossPlatformGeometry, ScreenPointsAndLabels) {
    const Drawn drawn = Draw(GetParam(), ChartVariant::Screen);
    EXPECT_EQ(drawn.points, Expected(GetParam().screenPoints));
    EXPECT_EQ(drawn.labels, Expected(GetParam().screenLabels));
}

TEST_P(CrossPlatformGeometry, PagePointsAndLabels) {
    const Drawn drawn = Draw(GetParam(), ChartVariant::Page);
    EXPECT_EQ(drawn.points, Expected(GetParam().pagePoints));
    EXPECT_EQ(drawn.labels, Expected(GetParam().pageLabels));
}

INSTANTIATE_TEST_SUITE_P(Table, CrossPlatformGeometry, testing::ValuesIn(kFrameCases),
                         [](const auto& test) { return std::string(test.param.name); });

class CrossPlatformPage : public testing::TestWithParam<PageCase> {};

TEST_P(CrossPlatformPage, FrameHeaderAndLegendFollowTheResolution) {
    const PageCase& c = GetParam();
    const PageUnits units = PageUnitsFor(c.dpi, c.dpi);
    EXPECT_EQ(PageFrame(units), c.frame);

    plat::RecordingDC dc(c.dpi, c.dpi);
    const CurveSet curves;
    chart::DrawPage(dc, units, "header", 36955.0, curves);
    const Calls& calls = dc.calls();
    const Calls texts = Select(calls, "TextAt ");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), std::string(c.header) + " header");
    for (const Legend& legend : c.legends) {
        const std::string text = "TextAt " + std::string(legend.text);
        const auto at = std::find(calls.begin(), calls.end(), text);
        ASSERT_NE(at, calls.end()) << text;
        ASSERT_GE(calls.end() - at, 3);
        // The legend's line follows its text.
        const Calls from = Select({at[1]}, "MoveTo ");
        const Calls to = Select({at[2]}, "LineTo ");
        ASSERT_EQ(from.size(), 1u) << legend.text;
        ASSERT_EQ(to.size(), 1u) << legend.text;
        EXPECT_EQ(from[0] + " " + to[0], legend.line) << legend.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrossPlatformPage, testing::ValuesIn(kPageCases),
                         [](const auto& test) { return std::to_string(test.param.dpi) + "Dpi"; });

}  // namespace
}  // namespace kalvinty::cases
