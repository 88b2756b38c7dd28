// The 40-day window: each column's date, its x, its label's x and y, and the screen frame.
#include "model/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

namespace kalvinty {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double k5March2001 = 36955.0;

struct XCase {
    ChartFrame frame;
    int column;
    std::int32_t columnX;
    std::int32_t labelX;
};

std::ostream& operator<<(std::ostream& out, const XCase& c) {
    return out << "W " << c.frame.W << " L " << c.frame.L << " column " << c.column;
}

class ColumnXTest : public testing::TestWithParam<XCase> {};

// The curves' points, the grid and the labels all stand on these x; a frame as wide as
// 10^8 pixels still gives them exactly, where 32-bit products would overflow.
TEST_P(ColumnXTest, TruncatesAFortiethOfTheWidthPerColumn) {
    const XCase& c = GetParam();
    EXPECT_EQ(ColumnX(c.frame, c.column), c.columnX);
    EXPECT_EQ(LabelX(c.frame, c.column), c.labelX);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ColumnXTest,
    testing::Values(
        // 15.5 pixels a column: the grid line truncated, the label centred on k + 0.5.
        XCase{{620, 230, 0, 0}, 0, 0, 7}, XCase{{620, 230, 0, 0}, 1, 15, 23},
        XCase{{620, 230, 0, 0}, 2, 31, 38}, XCase{{620, 230, 0, 0}, 3, 46, 54},
        XCase{{620, 230, 0, 0}, 10, 155, 162}, XCase{{620, 230, 0, 0}, 38, 589, 596},
        XCase{{620, 230, 0, 0}, 39, 604, 612}, XCase{{620, 230, 0, 0}, 40, 620, 627},
        // The page: shifted by L.
        XCase{{4320, 1440, 120, 120}, 2, 336, 390}, XCase{{4320, 1440, 120, 120}, 10, 1200, 1254},
        XCase{{4320, 1440, 120, 120}, 39, 4332, 4386},
        // Truncation toward zero on either side.
        XCase{{-620, 230, 0, 0}, 1, -15, -23}, XCase{{-620, 230, 0, 0}, 2, -31, -38},
        // Wide frames: exact while the result fits, clamped where it does not.
        XCase{{100'000'000, 230, 0, 0}, 39, 97'500'000, 98'750'000},
        XCase{{100'000'000, 230, 0, 0}, 38, 95'000'000, 96'250'000},
        XCase{{kMax, 230, 0, 0}, 39, 2'093'796'555, 2'120'640'101},
        XCase{{kMax, 230, kMax, 0}, 39, kMax, kMax}, XCase{{kMin, 230, kMin, 0}, 39, kMin, kMin}));

struct LabelYCase {
    ChartFrame frame;
    ChartVariant variant;
    std::int32_t labelY;
};

std::ostream& operator<<(std::ostream& out, const LabelYCase& c) {
    return out << (c.variant == ChartVariant::Screen ? "screen" : "page") << " H " << c.frame.H
               << " T " << c.frame.T;
}

class LabelYTest : public testing::TestWithParam<LabelYCase> {};

// The labels stand just below the plot band: in the screen's strip from its first row, and
// two dots down on paper, where T has moved the band.
TEST_P(LabelYTest, StandsBelowThePlotBand) {
    const LabelYCase& c = GetParam();
    EXPECT_EQ(LabelY(c.frame, c.variant), c.labelY);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LabelYTest,
    testing::Values(LabelYCase{{620, 230, 0, 0}, ChartVariant::Screen, 230},
                    LabelYCase{{691, 230, 19, 19}, ChartVariant::Page, 251},
                    LabelYCase{{4320, 1440, 120, 120}, ChartVariant::Page, 1562},
                    LabelYCase{{620, kMax, 0, 0}, ChartVariant::Screen, kMax},
                    LabelYCase{{620, kMax, 0, kMax}, ChartVariant::Page, kMax},
                    LabelYCase{{620, kMin, 0, kMin}, ChartVariant::Page, kMin}));

struct DateCase {
    double target;
    int column;
    std::optional<CalendarDate> date;
};

std::ostream& operator<<(std::ostream& out, const DateCase& c) {
    return out << "target " << c.target << " column " << c.column;
}

class DateOfColumnTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateOfColumnTest, CountsFromTheTargetDate) {
    const DateCase& c = GetParam();
    EXPECT_TRUE(DateOfColumn(c.target, c.column) == c.date);
}

INSTANTIATE_TEST_SUITE_P(Targets, DateOfColumnTest,
                         testing::Values(DateCase{k5March2001, 0, CalendarDate{23, 2, 2001}},
                                         DateCase{k5March2001, 2, CalendarDate{25, 2, 2001}},
                                         DateCase{k5March2001, 10, CalendarDate{5, 3, 2001}},
                                         DateCase{k5March2001, 38, CalendarDate{2, 4, 2001}},
                                         // The ends of the calendar: the window runs past them.
                                         DateCase{kLastSerial, 10, CalendarDate{31, 12, 9999}},
                                         DateCase{kLastSerial, 11, std::nullopt},
                                         DateCase{kFirstSerial, 10, CalendarDate{1, 1, 100}},
                                         DateCase{kFirstSerial, 9, std::nullopt},
                                         // A serial that is no whole day has no date in any column.
                                         DateCase{k5March2001 + 0.5, 10, std::nullopt}));

struct ClientCase {
    ClientSize client;
    ChartFrame frame;
};

class ScreenFrameTest : public testing::TestWithParam<ClientCase> {};

// The 36-pixel strip of labels and legend lies below the plot band, and back again.
TEST_P(ScreenFrameTest, LeavesTheLegendStripBelowThePlotBand) {
    const ClientCase& c = GetParam();
    EXPECT_EQ(ScreenFrame(c.client), c.frame);
    EXPECT_EQ(ScreenClient(c.frame), c.client);
}

INSTANTIATE_TEST_SUITE_P(Clients, ScreenFrameTest,
                         testing::Values(ClientCase{{620, 266}, {620, 230, 0, 0}},
                                         ClientCase{{623, 266}, {623, 230, 0, 0}},
                                         ClientCase{{620, 36}, {620, 0, 0, 0}},
                                         ClientCase{{0, 0}, {0, -36, 0, 0}},
                                         ClientCase{{kMax, kMax}, {kMax, kMax - 36, 0, 0}}));

}  // namespace
}  // namespace kalvinty
