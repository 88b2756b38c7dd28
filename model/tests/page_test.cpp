// The printed page's units and frame, taken from the printer's resolution.
#include "model/page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace kalvinty {
namespace {

// A printer's resolution with the units and frame expected from it. In the cases below a unit is
// dpi / 2.5 (600 gives 240), the frame is 18 ux wide and 6 uy high, and L and T are half a unit.
struct FrameCase {
    int dpiX;
    int dpiY;
    PageUnits units;
    ChartFrame frame;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its resolution
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << c.dpiX << " x " << c.dpiY << " dpi";
}

class PageFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(PageFrameTest, FollowsTheResolution) {
    const FrameCase c = GetParam();
    const PageUnits units = PageUnitsFor(c.dpiX, c.dpiY);
    EXPECT_EQ(units.ux, c.units.ux);
    EXPECT_EQ(units.uy, c.units.uy);
    // Compares W, H, L and T at once: at 96 dpi, 18 * 38.4 = 691.2 and 0.5 * 38.4 = 19.2 must
    // truncate to 691 and 19.
    EXPECT_EQ(PageFrame(units), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PageFrameTest,
    testing::Values(FrameCase{600, 600, {240.0f, 240.0f}, {4320, 1440, 120, 120}},
                    FrameCase{
                        96, 96, {38.400001525878906f, 38.400001525878906f}, {691, 230, 19, 19}},
                    FrameCase{360, 360, {144.0f, 144.0f}, {2592, 864, 72, 72}},
                    FrameCase{600, 300, {240.0f, 120.0f}, {4320, 720, 120, 60}},
                    FrameCase{0, 0, {0.0f, 0.0f}, {0, 0, 0, 0}}));

TEST(PageUnitsTest, KeepSinglePrecision) {
    // 38.4 is not a float; the page works with the float's wider value.
    EXPECT_EQ(static_cast<double>(PageUnitsFor(96, 96).ux), 38.400001525878906);
}

struct CoordCase {
    double factor;
    float unit;
    std::int32_t coord;
};

std::ostream& operator<<(std::ostream& out, const CoordCase& c) {
    return out << c.factor << " x " << c.unit;
}

class PageCoordTest : public testing::TestWithParam<CoordCase> {};

// 2.2 * 144 is 316.8 and must give 316; the negative factor must give -316, so the truncation is
// toward zero, not downwards.
TEST_P(PageCoordTest, TruncatesTheDoubleProduct) {
    const CoordCase c = GetParam();
    EXPECT_EQ(PageCoord(c.factor, c.unit), c.coord);
}

// 240 * 9.2 and 240 * 15.2 round up to whole doubles; a wider intermediate would give
// 2207 and 3647.
INSTANTIATE_TEST_SUITE_P(Legend, PageCoordTest,
                         testing::Values(CoordCase{9.2, 240.0f, 2208},
                                         CoordCase{15.2, 240.0f, 3648}, CoordCase{2.2, 144.0f, 316},
                                         CoordCase{2.2, 240.0f, 528}, CoordCase{7.2, 240.0f, 1728},
                                         CoordCase{7.5, 240.0f, 1800},
                                         CoordCase{2, 38.400001525878906f, 76},
                                         CoordCase{-2.2, 144.0f, -316}));

TEST(PageFrameTest, AbsurdResolutionsClampInsteadOfOverflowing) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // 18 and 6 times a unit of about 859 million leave the 32-bit range, so W and H must stop at
    // its ends, each by its own sign; half a unit still fits.
    const ChartFrame frame = PageFrame(PageUnitsFor(kMax, kMin));
    EXPECT_EQ(frame.W, kMax);
    EXPECT_EQ(frame.H, kMin);
    EXPECT_EQ(frame.L, 429496736);  // 0.5 * float(kMax / 2.5), within range
    EXPECT_EQ(frame.T, -429496736);
}

}  // namespace
}  // namespace kalvinty
