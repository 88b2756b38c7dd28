// Critical days over a run of days of any length: the same days as the chart's windows, and
// every cycle crossing zero twice a period.
#include "model/critical_span.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace kalvinty {

// Found by argument-dependent lookup, for the comparison of lists.
bool operator==(const CriticalDay& a, const CriticalDay& b) {
    return a.column == b.column && a.crosses == b.crosses;
}

namespace {

// Ten windows side by side cover the same 400 days as one run; each window's columns then
// count on from where the previous one ended.
TEST(CriticalDaysFrom, AreTheWindowsDaysPlacedInTheRun) {
    for (const std::int32_t first : {1, -205, 9434, std::numeric_limits<std::int32_t>::max() - 400,
                                     std::numeric_limits<std::int32_t>::min() + 11}) {
        std::vector<CriticalDay> windows;
        for (int w = 0; w < 10; ++w) {
            for (CriticalDay day : CriticalDays(first + w * kChartSamples)) {
                day.column += w * kChartSamples;
                windows.push_back(day);
            }
        }
        EXPECT_EQ(CriticalDaysFrom(DayOfColumn(first, 0), 10 * kChartSamples), windows)
            << "windows from lifeDays " << first;
    }
}

// Over the 21252 days after birth, the common period of the three, each cycle crosses zero
// exactly twice a period: once where it falls and once where it rises, never a crossing
// counted on two days or lost between two samples near a zero.
TEST(CriticalDaysFrom, FindTwoCrossingsAPeriodForEachCycle) {
    constexpr int kCommonPeriod = 23 * 28 * 33;
    std::array<int, kCycles.size()> crossings{};
    int treble = 0;
    for (const CriticalDay& day : CriticalDaysFrom(0, kCommonPeriod)) {
        for (const CycleKind kind : kCycles) {
            crossings[static_cast<std::size_t>(kind)] += day.Crosses(kind) ? 1 : 0;
        }
        treble += day.Multiplicity() == 3 ? 1 : 0;
    }
    for (const CycleKind kind : kCycles) {
        EXPECT_EQ(crossings[static_cast<std::size_t>(kind)],
                  2 * kCommonPeriod / static_cast<int>(PeriodOf(kind)));
    }
    EXPECT_GE(treble, 1) << "the day of birth is treble critical";
    EXPECT_EQ(CriticalDaysFrom(0, 1).front().Multiplicity(), 3);
}

// The run carries each day's values on to the next day; what it finds is still, day by day
// and cycle by cycle, what CrossesZero says.
TEST(CriticalDaysFrom, AreTheDaysOnWhichCrossesZeroHolds) {
    for (const std::int64_t first : std::initializer_list<std::int64_t>{
             0, -1000, 9423, std::int64_t{std::numeric_limits<std::int32_t>::max()} - 500}) {
        constexpr int kDays = 500;
        std::vector<CriticalDay> expected;
        for (int k = 0; k < kDays; ++k) {
            CriticalDay day{k, {}};
            for (const CycleKind kind : kCycles) {
                day.crosses[static_cast<std::size_t>(kind)] = CrossesZero(kind, first + k);
            }
            if (day.Multiplicity() > 0) {
                expected.push_back(day);
            }
        }
        EXPECT_EQ(CriticalDaysFrom(first, kDays), expected) << "from day " << first;
    }
}

TEST(CriticalDaysFrom, AnEmptyRunHasNone) {
    EXPECT_TRUE(CriticalDaysFrom(0, 0).empty());
    EXPECT_TRUE(CriticalDaysFrom(0, -5).empty());
}

}  // namespace
}  // namespace kalvinty
