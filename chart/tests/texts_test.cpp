// The texts the chart draws: the printout's header line, the month names, the day labels.
#include "chart/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "model/calendar.h"

namespace {

// One header call with the text it must give. GoogleTest finds PrintTo through the argument's
// type, so a failing case shows its expected header instead of raw bytes.
struct HeaderCase {
    kalvinty::CalendarDate target;
    std::string name;
    int lifeDays;
    std::string expected;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.expected; }
};

class PageHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(PageHeader, ConcatenatesDateNameAndCount) {
    const HeaderCase& h = GetParam();
    EXPECT_EQ(kalvinty::chart::PageHeader(h.target, h.name, h.lifeDays), h.expected);
}

// An empty name leaves two spaces, since the year's trailing space and the count's leading one
// both stay. Month 13 does the same between day and year. The percent signs must come out as
// typed, which fails if the name is ever used as a format.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHeader,
    testing::Values(HeaderCase{{5, 12, 2001}, "Anna", 9000, "05 Grudzien 2001 Anna 9000"},
                    HeaderCase{{5, 12, 2001}, "", 9000, "05 Grudzien 2001  9000"},
                    HeaderCase{{5, 13, 2001}, "Anna", 9000, "05  2001 Anna 9000"},
                    HeaderCase{{31, 10, 1999}, "Łucja", -4, "31 Pazdziernik 1999 Łucja -4"},
                    HeaderCase{{1, 1, 2000}, "%s%n%d", 1, "01 Styczen 2000 %s%n%d 1"}));

TEST(PolishMonthName, NamesEveryMonthAndNothingElse) {
    const char* const names[] = {"Styczen",  "Luty",        "Marzec",   "Kwiecien",
                                 "Maj",      "Czerwiec",    "Lipiec",   "Sierpien",
                                 "Wrzesien", "Pazdziernik", "Listopad", "Grudzien"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(kalvinty::chart::PolishMonthName(m), names[m - 1]);
    }
    // Both neighbours of the valid range, then the lowest int32, where subtracting 1 before the
    // range check would overflow.
    EXPECT_EQ(kalvinty::chart::PolishMonthName(0), "");
    EXPECT_EQ(kalvinty::chart::PolishMonthName(13), "");
    EXPECT_EQ(kalvinty::chart::PolishMonthName(INT32_MIN), "");
}

TEST(DayLabel, LeavesOutDaysPastTheCalendar) {
    // The dereference relies on 31 December 9999 having a serial.
    const double lastDay = *kalvinty::DateSerial(kalvinty::CalendarDate{31, 12, 9999});
    // Column 10 falls on the target's own day; column 14 falls past the last date and gets no
    // label.
    EXPECT_EQ(kalvinty::chart::DayLabel(lastDay, 10), "31");
    EXPECT_EQ(kalvinty::chart::DayLabel(lastDay, 14), std::nullopt);
}

}  // namespace
