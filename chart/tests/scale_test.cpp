// The one rule by which the chart's lengths grow with a screen's scale, and the screen's
// style and drawing computed by it at the scales of today's desktops: Windows at 120, 144,
// 168 and 192 dpi, Linux desktops scaled by 1.25 to 3.
#include "chart/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/style.h"
#include "platform/recording/recording_dc.h"

namespace {

using kalvinty::ChartFrame;
using kalvinty::chart::Scale;

struct LengthCase {
    int dpi;
    // The lengths 1, 3, 6, 9, 12, 18, 20, 22, 36, 50, 52, 72, 100, 102 and 122 at that dpi.
    std::array<std::int32_t, 15> pixels;
};

constexpr std::array<std::int32_t, 15> kLengths = {1,  3,  6,  9,  12,  18,  20, 22,
                                                   36, 50, 52, 72, 100, 102, 122};

class ScaledLengths : public testing::TestWithParam<LengthCase> {};

// Halves go away from zero (1.5 is 2, 22.5 is 23), and no positive length goes below one
// pixel.
TEST_P(ScaledLengths, AreRoundedTimesTheScale) {
    const LengthCase& c = GetParam();
    const Scale scale = Scale::OfDotsPerInch(c.dpi);
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        EXPECT_EQ(scale.Pixels(kLengths[i]), c.pixels[i]) << kLengths[i] << " at " << c.dpi;
        EXPECT_EQ(scale.Pixels(-kLengths[i]), -c.pixels[i]) << -kLengths[i] << " at " << c.dpi;
    }
    EXPECT_EQ(scale.Pixels(0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ScaledLengths,
    testing::Values(
        LengthCase{96, {1, 3, 6, 9, 12, 18, 20, 22, 36, 50, 52, 72, 100, 102, 122}},
        LengthCase{120, {1, 4, 8, 11, 15, 23, 25, 28, 45, 63, 65, 90, 125, 128, 153}},
        LengthCase{144, {2, 5, 9, 14, 18, 27, 30, 33, 54, 75, 78, 108, 150, 153, 183}},
        LengthCase{168, {2, 5, 11, 16, 21, 32, 35, 39, 63, 88, 91, 126, 175, 179, 214}},
        LengthCase{192, {2, 6, 12, 18, 24, 36, 40, 44, 72, 100, 104, 144, 200, 204, 244}},
        LengthCase{288, {3, 9, 18, 27, 36, 54, 60, 66, 108, 150, 156, 216, 300, 306, 366}},
        // Coarser than the layout: a line stays one pixel wide.
        LengthCase{72, {1, 2, 5, 7, 9, 14, 15, 17, 27, 38, 39, 54, 75, 77, 92}},
        // A resolution of no round scale: 12 * 100 / 96 is 12.5 exactly.
        LengthCase{100, {1, 3, 6, 9, 13, 19, 21, 23, 38, 52, 54, 75, 104, 106, 127}}),
    [](const auto& test) { return std::to_string(test.param.dpi) + "Dpi"; });

TEST(Scale, KeepsToResolutionsADeviceCanHave) {
    EXPECT_TRUE(Scale().IsOne());
    EXPECT_TRUE(Scale::OfDotsPerInch(96).IsOne());
    EXPECT_FALSE(Scale::OfDotsPerInch(120).IsOne());
    // No device reports these; they count as the layout's own.
    EXPECT_EQ(Scale::OfDotsPerInch(0), Scale());
    EXPECT_EQ(Scale::OfDotsPerInch(-144), Scale());
    EXPECT_EQ(Scale::OfDotsPerInch(1'000'000).DotsPerInch(), Scale::kMaxDotsPerInch);
    EXPECT_EQ(Scale::OfDotsPerInch(1'000'000).Pixels(36), 36 * 32);
    // Lengths past the 32-bit range are clamped to its ends.
    const Scale largest = Scale::OfDotsPerInch(Scale::kMaxDotsPerInch);
    EXPECT_EQ(largest.Pixels(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(largest.Pixels(std::numeric_limits<std::int32_t>::min()),
              std::numeric_limits<std::int32_t>::min());
}

struct StyleCase {
    int dpi;
    kalvinty::chart::Pens pens;
    std::int32_t lineWidth;
    std::int32_t strip;
    // Of a frame 1000 wide and 300 high: the legend texts' y and the legend lines' y, then
    // by cycle the text's x and the line's two x.
    std::int32_t textY;
    std::int32_t lineY;
    std::array<std::array<std::int32_t, 3>, 3> legend;
    std::array<std::vector<std::uint32_t>, 3> patterns;
};

class ScaledStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(ScaledStyle, ScalesEveryLengthOfTheScreensLayout) {
    const StyleCase& c = GetParam();
    const Scale scale = Scale::OfDotsPerInch(c.dpi);
    const ChartFrame frame{1000, 300, 0, 0};
    const kalvinty::chart::Style style = kalvinty::chart::ScreenStyle(frame, scale);
    EXPECT_EQ(style.frame, frame);
    EXPECT_EQ(style.pens, c.pens);
    EXPECT_EQ(style.lineWidth, c.lineWidth);
    EXPECT_EQ(kalvinty::chart::LegendStrip(scale), c.strip);
    // The target day's second line stands one line's width right of the first.
    EXPECT_EQ(std::vector<std::int32_t>(style.targetLines.Offsets().begin(),
                                        style.targetLines.Offsets().end()),
              std::vector<std::int32_t>{c.lineWidth});
    EXPECT_EQ(style.labelY, 300);
    for (std::size_t k = 0; k < 3; ++k) {
        const kalvinty::chart::CurveStyle& curve = style.curves[k];
        EXPECT_EQ(curve.text, (plat::Point{c.legend[k][0], c.textY})) << "cycle " << k;
        EXPECT_EQ(curve.lineFrom, (plat::Point{c.legend[k][1], c.lineY})) << "cycle " << k;
        EXPECT_EQ(curve.lineTo, (plat::Point{c.legend[k][2], c.lineY})) << "cycle " << k;
        EXPECT_EQ(std::vector<std::uint32_t>(curve.dashes.Lengths().begin(),
                                             curve.dashes.Lengths().end()),
                  c.patterns[k])
            << "cycle " << k;
    }
    // The client that holds the frame and the strip gives the frame back.
    EXPECT_EQ(kalvinty::chart::ScreenFrame({0, 0, 1000, 300 + c.strip}, scale), frame);
}

using kalvinty::chart::Pens;

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ScaledStyle,
    testing::Values(StyleCase{96,
                              Pens::Device,
                              1,
                              36,
                              333,
                              324,
                              {{{22, 0, 20}, {450, 448, 428}, {900, 898, 878}}},
                              {{{}, {9, 6, 3, 6}, {3, 3}}}},
                    StyleCase{120,
                              Pens::Scaled,
                              1,
                              45,
                              341,
                              330,
                              {{{28, 0, 25}, {437, 435, 410}, {875, 872, 847}}},
                              {{{}, {11, 8, 4, 8}, {4, 4}}}},
                    StyleCase{144,
                              Pens::Scaled,
                              2,
                              54,
                              349,
                              336,
                              {{{33, 0, 30}, {425, 422, 392}, {850, 847, 817}}},
                              {{{}, {14, 9, 5, 9}, {5, 5}}}},
                    StyleCase{168,
                              Pens::Scaled,
                              2,
                              63,
                              358,
                              342,
                              {{{39, 0, 35}, {412, 409, 374}, {825, 821, 786}}},
                              {{{}, {16, 11, 5, 11}, {5, 5}}}},
                    StyleCase{192,
                              Pens::Scaled,
                              2,
                              72,
                              366,
                              348,
                              {{{44, 0, 40}, {400, 396, 356}, {800, 796, 756}}},
                              {{{}, {18, 12, 6, 12}, {6, 6}}}},
                    StyleCase{288,
                              Pens::Scaled,
                              3,
                              108,
                              399,
                              372,
                              {{{66, 0, 60}, {350, 344, 284}, {700, 694, 634}}},
                              {{{}, {27, 18, 9, 18}, {9, 9}}}}),
    [](const auto& test) { return std::to_string(test.param.dpi) + "Dpi"; });

using Calls = std::vector<std::string>;

// Returns the calls that start with prefix, in order.
Calls Select(const Calls& calls, const std::string& prefix) {
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return out;
}

// The Linux dialog's chart at 1.5: every line is drawn with a pen two pixels wide, the
// target day's second line two pixels right of the first, the curves' dashes scaled.
TEST(ScaledScreenChart, DrawsEveryLineWithThePensOfTheScale) {
    constexpr plat::Rect kClient{0, 0, 1083, 396};
    const Scale scale = Scale::OfDotsPerInch(144);
    const ChartFrame frame = kalvinty::chart::ScreenFrame(kClient, scale);
    ASSERT_EQ(frame, (ChartFrame{1083, 342, 0, 0}));
    kalvinty::CurveSet curves;
    kalvinty::SampleCurves(9434, frame, kalvinty::ChartVariant::Screen, curves);
    plat::RecordingDC dc;
    kalvinty::chart::DrawScreenChart(dc, kClient, 36955.0, curves, scale);
    const Calls& c = dc.calls();
    ASSERT_GE(c.size(), 8u);
    EXPECT_EQ(Calls(c.begin(), c.begin() + 8),
              (Calls{"FillRect 0 0 1083 396 255,255,255", "CreateExtendedPen 1 2 0,0,0",
                     "SelectPen 1", "MoveTo 0 171", "LineTo 1083 171", "SelectPen 0", "DeletePen 1",
                     "CreateExtendedPen 2 2 0,0,0"}));
    EXPECT_EQ(Select(c, "CreateExtendedPen"),
              (Calls{"CreateExtendedPen 1 2 0,0,0", "CreateExtendedPen 2 2 0,0,0",
                     "CreateExtendedPen 3 2 0,0,0", "CreateExtendedPen 4 2 0,255,0 14,9,5,9",
                     "CreateExtendedPen 5 2 255,0,0 5,5"}));
    EXPECT_EQ(Select(c, "CreatePen"), Calls{});
    const Calls moves = Select(c, "MoveTo");
    // 10 * 1083 / 40 = 270, then 272.
    EXPECT_EQ(moves[10], "MoveTo 270 0");
    EXPECT_EQ(moves[11], "MoveTo 272 0");
    EXPECT_EQ(Select(c, "LineTo")[11], "LineTo 272 342");
    const Calls texts = Select(c, "TextAt");
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0], "TextAt 67 342 25");
    EXPECT_EQ(texts[10], "TextAt 33 391 Fizyczny");
    EXPECT_EQ(texts[11], "TextAt 466 391 Psychiczny");
    EXPECT_EQ(texts[12], "TextAt 933 391 Intelektualny");
}

}  // namespace
