// Curve sampling: the worked example, the ten-decimal pi and the two y rules.
#include "model/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace kalvinty {
namespace {

// Checks how a life-day count becomes chart points: which day each column samples, how the sine is
// scaled into the frame, and how coordinates are truncated and clamped. Most tests go through
// Sampled, which fills a fresh CurveSet, and YOnDay narrows that to one cycle's height at the
// target column. Exact points are compared for ordinary frames, while extreme frames are held only
// to bounds or to the clamped corner. The last tests check the truncation to 32 bits by itself.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The target date sits ten columns from the left, so column k samples day lifeDays - 11 + k since
// birth. The unsigned type matches the index of the curve arrays.
constexpr std::size_t kTargetColumn = kDaysBefore;

std::ostream& operator<<(std::ostream& out, CycleKind kind) {
    switch (kind) {
        case CycleKind::Physical:
            return out << "physical";
        case CycleKind::Psychic:
            return out << "psychic";
        case CycleKind::Intellectual:
            return out << "intellectual";
    }
    // Reached only by a value that is none of the three enumerators; it then prints nothing.
    return out;
}

std::ostream& operator<<(std::ostream& out, const ChartFrame& f) {
    return out << "W " << f.W << " H " << f.H << " L " << f.L << " T " << f.T;
}

// Returns the curves for lifeDays in the given frame and variant.
CurveSet Sampled(std::int32_t lifeDays, ChartFrame frame,
                 ChartVariant variant = ChartVariant::Screen) {
    CurveSet curves;
    // SampleCurves writes into the caller's object, so a new set for each call keeps results of
    // different inputs apart.
    SampleCurves(lifeDays, frame, variant, curves);
    return curves;
}

// Returns the y of one cycle on day n since birth, read at the target column.
std::int32_t YOnDay(CycleKind kind, std::int32_t n, ChartFrame frame,
                    ChartVariant variant = ChartVariant::Screen) {
    // Day n is the (n + 1)th day of life, because the birth day is day 0 but counts as 1. Passing
    // n + 1 therefore puts day n in the target column.
    return Sampled(n + 1, frame, variant)[kind][kTargetColumn].y;
}

// One column of the chart: x is shared by the three cycles, since they are sampled on the same
// days, and each cycle has its own y.
struct WorkedColumn {
    std::size_t column;
    std::int32_t x;
    std::int32_t physical;
    std::int32_t psychic;
    std::int32_t intellectual;
};

std::ostream& operator<<(std::ostream& out, const WorkedColumn& c) {
    return out << "column " << c.column;
}

class WorkedExampleTest : public testing::TestWithParam<WorkedColumn> {};

// Birth 7 May 1975 at 14, target 5 March 2001, on a 620 x 230 screen frame.
TEST_P(WorkedExampleTest, MatchesTheReferenceChart) {
    const WorkedColumn c = GetParam();
    // Column 10 samples day 9433. For the physical cycle that is 3 days into a period of 23, with
    // a sine of about 0.731, so y = 115 - 115 * 0.731, about 30.9, which truncates to 30. Larger y
    // is lower on the chart.
    const CurveSet curves = Sampled(9434, {620, 230, 0, 0});
    EXPECT_EQ(curves[CycleKind::Physical][c.column], (ChartPoint{c.x, c.physical}));
    EXPECT_EQ(curves[CycleKind::Psychic][c.column], (ChartPoint{c.x, c.psychic}));
    EXPECT_EQ(curves[CycleKind::Intellectual][c.column], (ChartPoint{c.x, c.intellectual}));
}

INSTANTIATE_TEST_SUITE_P(Columns, WorkedExampleTest,
                         testing::Values(WorkedColumn{0, 0, 223, 140, 147},
                                         WorkedColumn{10, 155, 30, 186, 208},
                                         WorkedColumn{39, 604, 42, 164, 228}));

TEST(SampleCurvesTest, ColumnsStepByAFortiethOfTheWidthTruncated) {
    const CurveSet curves = Sampled(9434, {620, 230, 0, 0});
    // A column is 620 / 40 = 15.5 wide, so the exact positions 15.5 and 46.5 lose their half.
    // Rounding the width to 15 first would give 45 instead of 46 at column 3.
    const std::int32_t expected[] = {0, 15, 31, 46, 62};
    for (const CycleKind kind : kCycles) {
        for (std::size_t k = 0; k < std::size(expected); ++k) {
            EXPECT_EQ(curves[kind][k].x, expected[k]) << k;
        }
    }
}

TEST(SampleCurvesTest, PageColumnsAreShiftedByL) {
    // Here the width divides evenly, 4320 / 40 = 108, so column 10 lies at 120 + 1080 = 1200 and
    // column 39 at 120 + 4212 = 4332.
    const CurveSet curves = Sampled(9434, {4320, 1440, 120, 120}, ChartVariant::Page);
    EXPECT_EQ(curves[CycleKind::Physical][0].x, 120);
    EXPECT_EQ(curves[CycleKind::Psychic][10].x, 1200);
    EXPECT_EQ(curves[CycleKind::Intellectual][39].x, 4332);
}

TEST(SampleCurvesTest, FirstDayOfLifeCrossesTheMidlineAtTheTargetColumn) {
    // On day 0 the sine is exactly zero for each cycle, so y is half the height. The odd height
    // shows the truncation: 115.5 becomes 115.
    for (const std::int32_t h : {230, 231}) {
        const CurveSet curves = Sampled(1, {620, h, 0, 0});
        for (const CycleKind kind : kCycles) {
            EXPECT_EQ(curves[kind][kTargetColumn].y, h / 2) << h;
        }
    }
}

TEST(SampleCurvesTest, PeakAndTroughTouchTheFrameEdges) {
    // Day 7 is a quarter of the 28-day period, where the sine is 1 and y is 0; day 21 is three
    // quarters, where it is -1 and y is the full height.
    EXPECT_EQ(YOnDay(CycleKind::Psychic, 7, {620, 230, 0, 0}), 0);
    EXPECT_EQ(YOnDay(CycleKind::Psychic, 21, {620, 230, 0, 0}), 230);
}

// One day at or near a zero of the curve, with the height that decides which whole number the tiny
// deviation falls to.
struct CutPiCase {
    CycleKind kind;
    std::int32_t n;
    std::int32_t height;
    std::int32_t y;
};

std::ostream& operator<<(std::ostream& out, const CutPiCase& c) {
    return out << c.kind << " n " << c.n << " H " << c.height;
}

class CutPiTest : public testing::TestWithParam<CutPiCase> {};

// The ten-decimal pi leaves whole and half periods a hair off zero; the full-precision value
// would land on the other side of the midline in every row.
TEST_P(CutPiTest, LandsOnTheSideThatTheCutPiGives) {
    const CutPiCase c = GetParam();
    EXPECT_EQ(YOnDay(c.kind, c.n, {620, c.height, 0, 0}), c.y);
}

// The cut pi is slightly too small, so the angle stops just short of a full turn and the sine is
// slightly negative. That puts y just above 115, which truncates to 115. The error grows with the
// number of periods, yet after 50000 of them it still moves y by less than one dot.
INSTANTIATE_TEST_SUITE_P(WholePhysicalPeriods, CutPiTest,
                         testing::Values(CutPiCase{CycleKind::Physical, 23, 230, 115},
                                         CutPiCase{CycleKind::Physical, 115, 230, 115},
                                         CutPiCase{CycleKind::Physical, 23 * 1000, 230, 115},
                                         CutPiCase{CycleKind::Physical, 23 * 1000, 231, 115},
                                         CutPiCase{CycleKind::Physical, 23 * 50000, 100, 50}));

// Just short of an odd half turn the sine is slightly positive, so y is a little under 115 and
// truncates to 114. Day 154 is five and a half periods; at height 100 it gives 49 instead of 50.
INSTANTIATE_TEST_SUITE_P(HalfPsychicPeriods, CutPiTest,
                         testing::Values(CutPiCase{CycleKind::Psychic, 14, 230, 114},
                                         CutPiCase{CycleKind::Psychic, 154, 230, 114},
                                         CutPiCase{CycleKind::Psychic, 14 + 28 * 1000, 230, 114},
                                         CutPiCase{CycleKind::Psychic, 154, 100, 49}));

TEST(CycleValueTest, CutPiMissesWholePeriodsByAGrowingHair) {
    const double one = CycleValue(CycleKind::Physical, 23);
    const double thousand = CycleValue(CycleKind::Physical, 23 * 1000);
    // Cutting pi after ten decimals loses about 9e-11, and a whole period uses it twice, giving
    // -1.8e-10. A thousand periods multiply the miss by a thousand. The tolerance is tight enough
    // to fail if full-precision pi were used.
    EXPECT_NEAR(one, -1.8e-10, 0.1e-10);
    EXPECT_NEAR(thousand, -1.8e-7, 0.1e-7);
}

// The same day and frame with both expected heights. T counts only in the page's y, so rows with T
// above 0 also show that the screen leaves it out.
struct VariantCase {
    CycleKind kind;
    std::int32_t n;
    ChartFrame frame;
    std::int32_t screenY;
    std::int32_t pageY;
};

std::ostream& operator<<(std::ostream& out, const VariantCase& c) {
    return out << c.kind << " n " << c.n << ' ' << c.frame;
}

class VariantTest : public testing::TestWithParam<VariantCase> {};

// The page adds T before truncating; near a trough that can round up to the next dot.
TEST_P(VariantTest, PageAddsTBeforeTruncating) {
    const VariantCase c = GetParam();
    EXPECT_EQ(YOnDay(c.kind, c.n, c.frame, ChartVariant::Screen), c.screenY);
    EXPECT_EQ(YOnDay(c.kind, c.n, c.frame, ChartVariant::Page), c.pageY);
}

// Day 2849 is a trough whose sine falls a rounding step short of -1, so the screen's y is just
// under 230 and truncates to 229. Adding 100 first rounds the sum to 330 exactly. On day 2821 the
// deviation is too small to matter, and the two differ by exactly T.
INSTANTIATE_TEST_SUITE_P(
    Frames, VariantTest,
    testing::Values(VariantCase{CycleKind::Psychic, 2849, {620, 230, 0, 100}, 229, 330},
                    VariantCase{CycleKind::Psychic, 2821, {620, 230, 0, 100}, 230, 330},
                    VariantCase{CycleKind::Psychic, 7, {620, 1440, 120, 120}, 0, 120},
                    VariantCase{CycleKind::Physical, 23, {620, 1440, 120, 120}, 720, 840},
                    VariantCase{CycleKind::Intellectual, 9433, {620, 230, 0, 19}, 208, 227}));

TEST(SampleCurvesTest, WindowSlidesOneColumnPerDay) {
    for (const std::int32_t lifeDays : {-4, 0, 9434}) {
        const CurveSet today = Sampled(lifeDays, {620, 230, 0, 0});
        const CurveSet tomorrow = Sampled(lifeDays + 1, {620, 230, 0, 0});
        for (const CycleKind kind : kCycles) {
            // The bound k + 1 keeps the read of today's next column inside the array. Both sides
            // then sample the same day, lifeDays - 10 + k, so the heights must match exactly.
            for (std::size_t k = 0; k + 1 < kChartSamples; ++k) {
                EXPECT_EQ(today[kind][k + 1].y, tomorrow[kind][k].y) << lifeDays << ' ' << k;
            }
        }
    }
}

TEST(SampleCurvesTest, OverwritesEveryPoint) {
    CurveSet curves;
    for (auto& curve : curves.curves) {
        // The value -7 lies outside the frame in both coordinates, so a point that SampleCurves
        // skipped would fail the checks below.
        curve.fill({-7, -7});
    }
    SampleCurves(-4, {620, 230, 0, 0}, ChartVariant::Screen, curves);
    for (const CycleKind kind : kCycles) {
        for (std::size_t k = 0; k < kChartSamples; ++k) {
            const ChartPoint p = curves[kind][k];
            // The product is formed before the division, so only the final result is truncated.
            // The cast keeps the arithmetic in signed integers.
            EXPECT_EQ(p.x, static_cast<std::int32_t>(k) * 620 / 40);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 230);
        }
    }
}

struct ExtremeCase {
    std::int32_t lifeDays;
    ChartFrame frame;
};

std::ostream& operator<<(std::ostream& out, const ExtremeCase& c) {
    return out << "lifeDays " << c.lifeDays << ' ' << c.frame;
}

class ExtremeInputTest : public testing::TestWithParam<ExtremeCase> {};

// Returns v clamped to the 32-bit range.
std::int64_t Clamped(std::int64_t v) {
    // The explicit template argument is needed because v and the limits have different integer
    // types, from which no single type could be deduced.
    return std::clamp<std::int64_t>(v, kMin, kMax);
}

// Nothing a caller passes may overflow: every point stays inside its frame, clamped to the
// 32-bit range.
TEST_P(ExtremeInputTest, StaysInsideTheFrameWithoutOverflow) {
    const auto [lifeDays, f] = GetParam();
    // Widening one operand first makes the sum 64-bit; with both at kMax, a 32-bit addition would
    // overflow.
    const std::int64_t right = std::int64_t{f.L} + f.W;
    for (const ChartVariant variant : {ChartVariant::Screen, ChartVariant::Page}) {
        const std::int64_t top = variant == ChartVariant::Page ? f.T : 0;
        const std::int64_t bottom = top + f.H;
        const CurveSet curves = Sampled(lifeDays, f, variant);
        for (const CycleKind kind : kCycles) {
            for (const ChartPoint p : curves[kind]) {
                // A negative width or height swaps the edges, so the smaller and the larger are
                // picked before comparing. The bounds are clamped as well, because an edge such as
                // kMax + kMax cannot be stored in a point.
                EXPECT_GE(p.x, Clamped(std::min<std::int64_t>(f.L, right)));
                EXPECT_LE(p.x, Clamped(std::max<std::int64_t>(f.L, right)));
                EXPECT_GE(p.y, Clamped(std::min(top, bottom)));
                EXPECT_LE(p.y, Clamped(std::max(top, bottom)));
            }
        }
    }
}

// The first two rows push the sampled days past the 32-bit range, the others the frame. In the
// last row the width and L almost cancel, kMin + kMax = -1, so the edges lie far apart on either
// side of zero.
INSTANTIATE_TEST_SUITE_P(Limits, ExtremeInputTest,
                         testing::Values(ExtremeCase{kMin, {620, 230, 0, 0}},
                                         ExtremeCase{kMax, {620, 230, 0, 0}},
                                         ExtremeCase{9434, {kMax, kMax, kMax, kMax}},
                                         ExtremeCase{9434, {kMin, kMin, kMin, kMin}},
                                         ExtremeCase{kMin, {kMax, kMin, kMin, kMax}}));

TEST(SampleCurvesTest, ClampsCoordinatesOfAHugeFrame) {
    const CurveSet curves = Sampled(9434, {kMax, kMax, kMax, kMax}, ChartVariant::Page);
    for (const CycleKind kind : kCycles) {
        for (const ChartPoint p : curves[kind]) {
            // L and T already sit at the maximum and the offsets inside the frame are not
            // negative, so each point must clamp to the same corner rather than wrap to a negative
            // value.
            EXPECT_EQ(p, (ChartPoint{kMax, kMax}));
        }
    }
}

struct TruncCase {
    double value;
    std::int32_t result;
};

std::ostream& operator<<(std::ostream& out, const TruncCase& c) {
    return out << c.value;
}

class TruncToInt32Test : public testing::TestWithParam<TruncCase> {};

TEST_P(TruncToInt32Test, TruncatesTowardZeroAndClamps) {
    EXPECT_EQ(TruncToInt32(GetParam().value), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TruncToInt32Test,
    testing::Values(TruncCase{2.9, 2}, TruncCase{-2.9, -2}, TruncCase{-0.5, 0},
                    TruncCase{2147483646.9, kMax - 1}, TruncCase{2147483647.5, kMax},
                    TruncCase{-2147483648.9, kMin}, TruncCase{1e300, kMax}, TruncCase{-1e300, kMin},
                    TruncCase{std::numeric_limits<double>::infinity(), kMax},
                    TruncCase{std::numeric_limits<double>::quiet_NaN(), kMin}));

}  // namespace
}  // namespace kalvinty
