// Critical days: which day a zero crossing belongs to, and the window's single, double and
// treble critical days.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "model/curves.h"

namespace kalvinty {
namespace {

struct CrossingCase {
    CycleKind kind;
    std::int64_t n;
    bool crosses;
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << "cycle " << static_cast<int>(c.kind) << " day " << c.n;
}

class ZeroCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(ZeroCrossing, BelongsToTheLastDayBeforeTheSignChanges) {
    EXPECT_EQ(CrossesZero(GetParam().kind, GetParam().n), GetParam().crosses);
}

// With the cut pi, sin at n = 23 is a tiny negative number, so the physical curve crosses
// between day 23 and day 24, not between 22 and 23; half periods of the psychic cycle stay
// a hair positive, so day 14 is the last before the change. Day 0 is exactly zero: it is
// critical, and the day before it, whose next sample is that zero, is not.
INSTANTIATE_TEST_SUITE_P(Days, ZeroCrossing,
                         testing::Values(CrossingCase{CycleKind::Physical, 0, true},
                                         CrossingCase{CycleKind::Physical, -1, false},
                                         CrossingCase{CycleKind::Physical, 11, true},
                                         CrossingCase{CycleKind::Physical, 12, false},
                                         CrossingCase{CycleKind::Physical, 22, false},
                                         CrossingCase{CycleKind::Physical, 23, true},
                                         CrossingCase{CycleKind::Physical, -12, true},
                                         CrossingCase{CycleKind::Physical, -11, false},
                                         CrossingCase{CycleKind::Psychic, 14, true},
                                         CrossingCase{CycleKind::Psychic, 13, false},
                                         CrossingCase{CycleKind::Psychic, 15, false},
                                         CrossingCase{CycleKind::Intellectual, 16, true},
                                         CrossingCase{CycleKind::Intellectual, 17, false},
                                         CrossingCase{CycleKind::Intellectual, 32, false},
                                         CrossingCase{CycleKind::Intellectual, 33, true}));

// A critical day as the table writes it: column, then the letters of the cycles that cross
// on it (P physical, S psychic, I intellectual).
struct Marked {
    int column;
    std::string cycles;
    friend bool operator==(const Marked&, const Marked&) = default;
    friend void PrintTo(const Marked& m, std::ostream* os) { *os << m.column << ':' << m.cycles; }
};

std::vector<Marked> Marks(std::int32_t lifeDays) {
    std::vector<Marked> marks;
    for (const CriticalDay& day : CriticalDays(lifeDays)) {
        Marked mark{day.column, ""};
        for (const CycleKind kind : kCycles) {
            if (day.Crosses(kind)) {
                mark.cycles += "PSI"[static_cast<std::size_t>(kind)];
            }
        }
        EXPECT_EQ(day.Multiplicity(), static_cast<int>(mark.cycles.size()));
        marks.push_back(mark);
    }
    return marks;
}

struct WindowCase {
    std::int32_t lifeDays;
    std::vector<Marked> days;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "lifeDays " << c.lifeDays;
}

class Window : public testing::TestWithParam<WindowCase> {};

TEST_P(Window, ListsEachCriticalDayOnceWithItsCycles) {
    EXPECT_EQ(Marks(GetParam().lifeDays), GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(
    LifeDays, Window,
    testing::Values(
        // The day of birth (n = 0, column 10) is treble critical.
        WindowCase{1, {{10, "PSI"}, {21, "P"}, {24, "S"}, {26, "I"}, {33, "P"}, {38, "S"}}},
        // A double critical day in column 20, and the intellectual crossing a day later.
        WindowCase{
            9329,
            {{4, "I"}, {6, "S"}, {8, "P"}, {20, "PS"}, {21, "I"}, {31, "P"}, {34, "S"}, {37, "I"}}},
        WindowCase{9434,
                   {{7, "P"}, {13, "S"}, {15, "I"}, {18, "P"}, {27, "S"}, {30, "P"}, {31, "I"}}},
        // A target before the birth: the days before birth cross as well.
        WindowCase{-5,
                   {{1, "S"}, {4, "P"}, {16, "PSI"}, {27, "P"}, {30, "S"}, {32, "I"}, {39, "P"}}},
        // The window runs past the 32-bit range of the count without overflowing.
        WindowCase{std::numeric_limits<std::int32_t>::max(),
                   {{6, "P"}, {10, "SI"}, {17, "P"}, {24, "S"}, {26, "I"}, {29, "P"}, {38, "S"}}}));

TEST(DayOfColumn, IsTheDaySampledInTheColumn) {
    EXPECT_EQ(DayOfColumn(1, kDaysBefore), 0) << "the target column of the first day of life";
    EXPECT_EQ(DayOfColumn(9434, 0), 9423);
    EXPECT_EQ(DayOfColumn(std::numeric_limits<std::int32_t>::min(), 0),
              std::int64_t{std::numeric_limits<std::int32_t>::min()} - 11);
}

}  // namespace
}  // namespace kalvinty
