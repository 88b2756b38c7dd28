// The drawing context on a bitmap: GDI's semantics as the chart relies on them, and the
// pens the context keeps for its caller.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/tests/extended_pen_cases.h"
#include "platform/tests/reference_raster.h"
#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/tests/bitmap_context.h"

namespace plat::win32 {
namespace {

constexpr int kSize = 200;

// The bitmap of every test here: 200 pixels square.
class BitmapContext final : public testing::BitmapContext {
public:
    BitmapContext() : testing::BitmapContext(kSize, kSize) {}

    bool IsInk(int x, int y) const { return At(x, y) != 0xFFFFFF; }

    // Returns the lengths of the runs along row y between x0 and x1, alternating ink and
    // paper and starting with ink.
    std::vector<int> Runs(int y, int x0, int x1) const {
        std::vector<int> runs;
        bool ink = true;
        int length = 0;
        for (int x = x0; x < x1; ++x) {
            if (IsInk(x, y) == ink) {
                ++length;
            } else {
                runs.push_back(length);
                ink = !ink;
                length = 1;
            }
        }
        runs.push_back(length);
        return runs;
    }
    // The columns holding ink in the rows y0 to y1.
    std::pair<int, int> InkColumns(int y0, int y1) const {
        int left = kSize;
        int right = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (IsInk(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }
};

TEST(GdiContext, ScreenDashesAreTheDevicesOwn) {
    BitmapContext dc;
    const PenId dash = dc.CreatePen(PenStyle::Dash, 1, kBlack);
    dc.SelectPen(dash);
    dc.MoveTo(0, 10);
    dc.LineTo(kSize, 10);
    const std::vector<int> runs = dc.Runs(10, 0, 48);
    EXPECT_EQ(runs, (std::vector<int>{18, 6, 18, 6}));
}

// Returns the first pixel where GDI's bitmap and the reference differ, or "".
std::string FirstDifference(const BitmapContext& gdi, const plat::testing::ReferenceRaster& ref) {
    const std::span<const std::uint32_t> bits = gdi.Bits();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if ((bits[static_cast<std::size_t>(y * kSize + x)] & 0xFFFFFF) != ref.At(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// Lines from the centre to every point of a square ring and back: every direction, with the
// half-way steps where GDI's rule parts from plain rounding.
TEST(GdiContext, LinesSetThePixelsOfTheReference) {
    constexpr Point kCentre{100, 100};
    constexpr int kRadius = 30;
    std::vector<Point> ends;
    for (int k = -kRadius; k <= kRadius; ++k) {
        ends.insert(ends.end(), {{kCentre.x + k, kCentre.y - kRadius},
                                 {kCentre.x + k, kCentre.y + kRadius},
                                 {kCentre.x - kRadius, kCentre.y + k},
                                 {kCentre.x + kRadius, kCentre.y + k}});
    }
    for (const Point end : ends) {
        for (const auto& [from, to] : {std::pair{kCentre, end}, std::pair{end, kCentre}}) {
            BitmapContext gdi;
            plat::testing::ReferenceRaster ref(kSize, kSize);
            for (DrawContext* dc :
                 {static_cast<DrawContext*>(&gdi), static_cast<DrawContext*>(&ref)}) {
                dc->MoveTo(from.x, from.y);
                dc->LineTo(to.x, to.y);
            }
            EXPECT_EQ(FirstDifference(gdi, ref), "")
                << "line from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
        }
    }
}

// A screen pen steps through its pattern from the start of a polyline on through its
// segments, paints its gaps white over what lay beneath, and where it passes a pixel twice
// the later pass decides.
TEST(GdiContext, StyledPolylinesSetThePixelsOfTheReference) {
    const Point points[] = {{10, 10}, {150, 37}, {160, 190}, {20, 121},
                            {21, 60}, {80, 60},  {40, 60}};
    for (const PenStyle style : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot}) {
        BitmapContext gdi;
        plat::testing::ReferenceRaster ref(kSize, kSize);
        for (DrawContext* dc : {static_cast<DrawContext*>(&gdi), static_cast<DrawContext*>(&ref)}) {
            dc->FillRect({0, 0, kSize, kSize}, kBlack);
            dc->SelectPen(dc->CreatePen(style, 1, kGreen));
            dc->Polyline(points);
        }
        EXPECT_EQ(FirstDifference(gdi, ref), "") << "style " << static_cast<int>(style);
    }
}

class ExtendedPen : public ::testing::TestWithParam<plat::testing::ExtendedLineCase> {};

// The pens of a scaled chart: as wide as asked, dashed by their own pattern in pixels
// (geometric, so that a wide pen keeps its dashes), the gaps left alone.
TEST_P(ExtendedPen, SetsThePixelsOfTheReference) {
    const plat::testing::ExtendedLineCase& c = GetParam();
    static_assert(plat::testing::kExtendedCanvas <= kSize);
    BitmapContext gdi;
    plat::testing::ReferenceRaster ref(kSize, kSize);
    for (DrawContext* dc : {static_cast<DrawContext*>(&gdi), static_cast<DrawContext*>(&ref)}) {
        dc->FillRect({0, 0, kSize, kSize}, plat::testing::kExtendedGround);
        dc->SelectPen(dc->CreateExtendedPen(c.width, kRed, c.Pattern()));
        dc->MoveTo(c.from.x, c.from.y);
        dc->LineTo(c.to.x, c.to.y);
    }
    EXPECT_EQ(FirstDifference(gdi, ref), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ExtendedPen, ::testing::ValuesIn(plat::testing::kExtendedLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GdiContext, CentredTextStandsAroundItsPoint) {
    BitmapContext dc;
    dc.SetTextAlign(TextAlign::CenterTop);
    dc.TextAt(100, 20, "Intelektualny");
    const auto [left, right] = dc.InkColumns(20, 60);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 100.0, 2.0);
    EXPECT_FALSE(dc.IsInk(100, 19)) << "top alignment puts the text below its point";
}

TEST(GdiContext, BottomAlignedTextStandsAboveItsPoint) {
    BitmapContext dc;
    dc.SetTextAlign(TextAlign::LeftBottom);
    dc.TextAt(30, 100, "Fizyczny");
    EXPECT_EQ(dc.InkColumns(100, kSize).second, -1) << "nothing below the point";
    const auto [left, right] = dc.InkColumns(80, 100);
    EXPECT_GE(left, 30);
    EXPECT_GT(right, left);
}

TEST(GdiContext, PensAreKeptUntilTheContextGoes) {
    const HGDIOBJ stock = GetStockObject(BLACK_PEN);
    {
        BitmapContext context;
        const HDC dc = context.dc();
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stock);
        const PenId red = context.CreatePen(PenStyle::Solid, 1, kRed);
        EXPECT_EQ(context.SelectPen(red), kDefaultPen);
        EXPECT_EQ(context.SelectPen(red), red);
        // Refused while selected: the pen keeps drawing.
        context.DeletePen(red);
        context.MoveTo(0, 5);
        context.LineTo(50, 5);
        EXPECT_EQ(GetPixel(dc, 10, 5), RGB(255, 0, 0));
        // An unknown pen leaves the selection as it is.
        EXPECT_EQ(context.SelectPen(42), red);
        EXPECT_EQ(context.SelectPen(kDefaultPen), red);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stock);
        context.DeletePen(red);
        EXPECT_EQ(context.SelectPen(red), kDefaultPen) << "a deleted pen cannot be selected";
        // Left selected: the context selects its own pen back and deletes this one.
        context.SelectPen(context.CreatePen(PenStyle::Dot, 1, kGreen));
    }
}

}  // namespace
}  // namespace plat::win32
