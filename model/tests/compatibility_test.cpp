// The compatibility of two people per cycle: 100 in phase, 0 in opposite phase, the
// distance of the counts folded into half a period.
#include "model/compatibility.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>

namespace kalvinty {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct PairCase {
    std::int32_t a;
    std::int32_t b;
    std::array<double, 3> percent;  // physical, psychic, intellectual
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.a << " and " << c.b;
}

class CompatibilityOfTwo : public testing::TestWithParam<PairCase> {};

TEST_P(CompatibilityOfTwo, FoldsTheDistanceIntoHalfAPeriod) {
    const PairCase& c = GetParam();
    for (const CycleKind kind : kCycles) {
        const double expected = c.percent[static_cast<std::size_t>(kind)];
        EXPECT_NEAR(Compatibility(kind, c.a, c.b), expected, 1e-12) << static_cast<int>(kind);
        EXPECT_EQ(Compatibility(kind, c.b, c.a), Compatibility(kind, c.a, c.b))
            << "either way round";
    }
}

// 100 * (1 - d / (P / 2)): d = 1 gives 100 - 200 / P; the farthest d of an odd period,
// (P - 1) / 2, leaves 100 / P.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompatibilityOfTwo,
    testing::Values(PairCase{9434, 9434, {100, 100, 100}},
                    PairCase{9434, 9435, {100 - 200.0 / 23, 100 - 200.0 / 28, 100 - 200.0 / 33}},
                    PairCase{0, 14, {100 - 200.0 * 9 / 23, 0, 100 - 200.0 * 14 / 33}},
                    PairCase{0, 11, {100.0 / 23, 100 - 200.0 * 11 / 28, 100 - 200.0 * 11 / 33}},
                    PairCase{0, 16, {100 - 200.0 * 7 / 23, 100 - 200.0 * 12 / 28, 100.0 / 33}},
                    // Whole periods apart the cycle is in phase again.
                    PairCase{-100, -100 + 23 * 28 * 33, {100, 100, 100}},
                    PairCase{5, -28, {100 - 200.0 * 10 / 23, 100 - 200.0 * 5 / 28, 100}},
                    // The ends of the 32-bit range: their difference does not overflow.
                    // kMax - kMin = 2^32 - 1, which leaves 11, 3 and 3 modulo 23, 28, 33.
                    PairCase{
                        kMax, kMin, {100.0 / 23, 100 - 200.0 * 3 / 28, 100 - 200.0 * 3 / 33}}));

TEST(CompatibilityOf, AveragesTheThreeCycles) {
    const CompatibilitySet set = CompatibilityOf(0, 14);
    EXPECT_EQ(set[CycleKind::Psychic], 0.0);
    EXPECT_DOUBLE_EQ(set.average, (Compatibility(CycleKind::Physical, 0, 14) + 0.0 +
                                   Compatibility(CycleKind::Intellectual, 0, 14)) /
                                      3);
    EXPECT_EQ(CompatibilityOf(7, 7).average, 100.0);
}

}  // namespace
}  // namespace kalvinty
