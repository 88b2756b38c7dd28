// Date serials, day-of-month labels and the life-day count.
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <variant>

namespace kalvinty {
namespace {

// Both ends of the 32-bit range serve as years, months, days and hours below. Signed overflow is
// undefined in C++, so these inputs show that a field is judged before any arithmetic on it could
// leave the range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The fields run year, month, day, the reverse of CalendarDate. Both hold plain integers, so a
// list in the wrong order still compiles; the tests therefore pass the fields one by one, by name.
struct Date {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

// GoogleTest finds this operator by the argument's namespace and uses it to print parameters and
// failure messages; without it a Date would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Date& d) {
    return out << d.year << '-' << d.month << '-' << d.day;
}

// An independent calendar: the month lengths with the Gregorian leap rule, stepped one day
// at a time.
bool IsLeap(std::int32_t y) {
    // A century year needs the second half: 1900 divides by 4 and by 100 but not by 400, so it is
    // common, while 2000 passes by 400.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked. NextDay keeps to that as long
// as its starting date exists.
std::int32_t MonthLength(std::int32_t y, std::int32_t m) {
    constexpr std::int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : lengths[m - 1];
}

// Expects a date that exists and leaves one that exists. From 28 February 2000 the length is 29,
// so the day becomes 29; the next call finds 29 not below 29 and gives 1 March.
void NextDay(Date& d) {
    if (d.day < MonthLength(d.year, d.month)) {
        ++d.day;
    } else if (d.month < 12) {
        d.day = 1;
        ++d.month;
    } else {
        // The new value is built in full before it is assigned, so d.year is still the old year
        // when it is read. No upper limit applies, which lets the walk below step into year 10000.
        d = {d.year + 1, 1, 1};
    }
}

// Walks all 3615900 days, from serial -657434 to 2958465, against the independent calendar. The
// assertions are fatal, so the first wrong day ends the test instead of repeating its failure for
// every later day.
TEST(DateSerialTest, EveryDayOfTheRangeRoundTrips) {
    Date date{100, 1, 1};
    // Whole numbers of this size are exact in a double, so adding 1 and comparing for equality
    // lose nothing.
    double serial = kFirstSerial;
    std::int32_t weekday = 5;  // 1 January 100 of the proleptic Gregorian calendar: a Friday
    // Serial, date and weekday must step together. The weekday goes from 5 to 6 and from 7 back to
    // 1; after 3615899 steps, a multiple of 7, it is 5 again on the last day.
    for (; serial <= kLastSerial; ++serial, NextDay(date), weekday = weekday % 7 + 1) {
        // An empty optional equals no number, so a day wrongly reported as missing fails the
        // comparison as well.
        const auto got = DateSerial(date.year, date.month, date.day);
        ASSERT_EQ(got, serial) << date;
        ASSERT_EQ(DateSerial(CalendarDate{date.day, date.month, date.year}), serial) << date;
        ASSERT_EQ(DayOfMonth(serial), date.day) << serial;
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // argument.
        ASSERT_TRUE(CalendarDateOf(serial) == (CalendarDate{date.day, date.month, date.year}))
            << serial << " is not " << date;
        ASSERT_EQ(WeekdayOfSerial(serial), weekday) << serial;
    }
    EXPECT_EQ(date.year, 10000);  // the walk ended just past 31 December 9999
}

struct SerialCase {
    Date date;
    double serial;
};

// Only the date is printed, as a failed comparison already shows the serial.
std::ostream& operator<<(std::ostream& out, const SerialCase& c) {
    return out << c.date;
}

class KnownSerialTest : public testing::TestWithParam<SerialCase> {};

TEST_P(KnownSerialTest, GivesSerialAndDayOfMonth) {
    const auto [date, serial] = GetParam();
    EXPECT_EQ(DateSerial(date.year, date.month, date.day), serial);
    EXPECT_EQ(DayOfMonth(serial), date.day);
}

// Fixed serials on both sides of zero, independent of the walk's own counting. They agree with
// each other: 29 February 2000 to 5 March 2001 is 370 days, and 36585 + 370 = 36955.
INSTANTIATE_TEST_SUITE_P(
    Anchors, KnownSerialTest,
    testing::Values(SerialCase{{1899, 12, 30}, 0}, SerialCase{{1899, 12, 31}, 1},
                    SerialCase{{1900, 1, 1}, 2}, SerialCase{{1899, 12, 29}, -1},
                    SerialCase{{1975, 5, 7}, 27521}, SerialCase{{2001, 3, 5}, 36955},
                    SerialCase{{2000, 2, 29}, 36585}, SerialCase{{100, 1, 1}, -657434},
                    SerialCase{{9999, 12, 31}, 2958465}));

class ImpossibleDateTest : public testing::TestWithParam<Date> {};

TEST_P(ImpossibleDateTest, HasNoSerial) {
    const Date d = GetParam();
    EXPECT_EQ(DateSerial(d.year, d.month, d.day), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Calendar, ImpossibleDateTest,
                         testing::Values(Date{2001, 2, 31}, Date{2001, 2, 29}, Date{1900, 2, 29},
                                         Date{2100, 2, 29}, Date{2001, 4, 31}, Date{2001, 6, 31},
                                         Date{2001, 1, 32}, Date{2001, 1, 0}, Date{2001, 1, -1},
                                         Date{2001, 0, 1}, Date{2001, 13, 1}, Date{2001, -1, 1}));

// Values that a narrowing conversion would wrap onto a valid field (257 onto 1, for one).
INSTANTIATE_TEST_SUITE_P(OutOfRange, ImpossibleDateTest,
                         testing::Values(Date{99, 12, 31}, Date{10000, 1, 1}, Date{0, 1, 1},
                                         Date{-1, 1, 1}, Date{-2001, 3, 5}, Date{2001, 257, 1},
                                         Date{2001, 1, 257}, Date{kMin, 1, 1}, Date{kMax, 1, 1},
                                         Date{2001, kMin, 1}, Date{2001, kMax, 1},
                                         Date{2001, 1, kMin}, Date{2001, 1, kMax},
                                         Date{kMin, kMin, kMin}, Date{kMax, kMax, kMax}));

TEST(DateSerialTest, LeapDaysFollowTheGregorianRule) {
    EXPECT_EQ(DateSerial(1900, 2, 29), std::nullopt);
    // An optional tests true when it holds a value, so this checks that the day exists and not
    // which serial it has.
    EXPECT_TRUE(DateSerial(2000, 2, 29));
    EXPECT_EQ(DateSerial(2100, 2, 29), std::nullopt);
    EXPECT_TRUE(DateSerial(2004, 2, 29));
    EXPECT_TRUE(DateSerial(400, 2, 29));
    // The dereference needs a date that exists, as 28 February 1900 does. Its serial is 60 and
    // that of 1 March is 61, with no number left for a 29 February.
    EXPECT_EQ(DateSerial(1900, 3, 1), *DateSerial(1900, 2, 28) + 1);
}

class InvalidSerialTest : public testing::TestWithParam<double> {};

TEST_P(InvalidSerialTest, HasNoDayOfMonthDateOrWeekday) {
    EXPECT_EQ(DayOfMonth(GetParam()), std::nullopt);
    EXPECT_FALSE(CalendarDateOf(GetParam()).has_value());
    EXPECT_EQ(WeekdayOfSerial(GetParam()), std::nullopt);
}

// Each value defeats a different shortcut: 1e300 is a whole number, so only the range excludes it;
// NaN is neither below nor above a bound; denorm_min is so near 0 that rounding would turn it into
// a valid serial.
INSTANTIATE_TEST_SUITE_P(NotADay, InvalidSerialTest,
                         testing::Values(0.5, -0.5, 36955.25, kFirstSerial - 1, kLastSerial + 1,
                                         kFirstSerial - 0.5, kLastSerial + 0.5, 1e300, -1e300,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::denorm_min()));

TEST(DayOfMonthTest, NegativeZeroIsSerialZero) {
    // Negative zero compares equal to zero, so it must give the 30 of 30 December 1899.
    EXPECT_EQ(DayOfMonth(-0.0), 30);
}

// Days whose weekday a printed calendar shows: serial 0 was a Saturday, the worked example's
// target a Monday.
TEST(WeekdayTest, NumbersMondayOneToSundaySeven) {
    EXPECT_EQ(WeekdayOfSerial(0), 6);
    EXPECT_EQ(WeekdayOfSerial(1), 7);
    EXPECT_EQ(WeekdayOfSerial(2), 1);
    // 36955 leaves 2 when divided by 7, so it shares its weekday with serial 2, a Monday.
    EXPECT_EQ(WeekdayOfSerial(36955), 1) << "5 March 2001";
    EXPECT_EQ(WeekdayOfSerial(kLastSerial), 5) << "31 December 9999";
}

// A day label adds the column's offset to the target serial; the hour plays no part.
TEST(DayOfMonthTest, LabelsCountFromTheTargetDate) {
    const double target = *DateSerial(2001, 3, 5);
    // Column 10 is the target itself, so column 2 lies eight days earlier: 36947, which is 25
    // February.
    EXPECT_EQ(DayOfMonth(2 + target - 10), 25);
    EXPECT_EQ(DayOfMonth(10 + target - 10), 5);
    EXPECT_EQ(DayOfMonth(38 + target - 10), 2);  // 2 April
    // Four days past the last serial there is no date, so the label is empty.
    EXPECT_EQ(DayOfMonth(14 + *DateSerial(9999, 12, 31) - 10), std::nullopt);
}

// Each row fills either count or missing. The default for missing lets rows with a count leave it
// out.
struct LifeDaysCase {
    Date birth;
    std::int32_t hour;
    Date target;
    std::optional<std::int32_t> count;
    std::optional<MissingDate> missing = std::nullopt;  // when there is no count
};

std::ostream& operator<<(std::ostream& out, const LifeDaysCase& c) {
    return out << "birth " << c.birth << " hour " << c.hour << " target " << c.target;
}

// Returns the count of a result, nothing when a date is missing.
std::optional<std::int32_t> CountOf(const LifeDayCount& result) {
    // get_if gives a null pointer when the variant holds the other alternative, so a missing date
    // becomes an empty optional without an exception.
    const auto* days = std::get_if<LifeDays>(&result);
    return days ? std::optional(days->count) : std::nullopt;
}

// Returns the missing date of a result, nothing when it has a count.
std::optional<MissingDate> MissingOf(const LifeDayCount& result) {
    const auto* missing = std::get_if<MissingDate>(&result);
    return missing ? std::optional(*missing) : std::nullopt;
}

class LifeDaysTest : public testing::TestWithParam<LifeDaysCase> {};

TEST_P(LifeDaysTest, Counts) {
    const auto& c = GetParam();
    // The parameters want day, month, year, all of one type, so a swap here would compile
    // unnoticed.
    const LifeDayCount result = ComputeLifeDays(c.birth.day, c.birth.month, c.birth.year, c.hour,
                                                c.target.day, c.target.month, c.target.year);
    EXPECT_EQ(CountOf(result), c.count);
    EXPECT_EQ(MissingOf(result), c.missing);
    if (const auto* days = std::get_if<LifeDays>(&result)) {
        // The labels count from the target, never from the birth date.
        EXPECT_EQ(days->targetSerial, DateSerial(c.target.year, c.target.month, c.target.day));
    }
    // The typed front counts the same; for dates that exist, so does the checked one.
    const Birth birth{{c.birth.day, c.birth.month, c.birth.year}, c.hour};
    const CalendarDate target{c.target.day, c.target.month, c.target.year};
    // Variants are equal only when they hold the same alternative with the same value, so this
    // covers the count, the serial and the missing date together.
    EXPECT_EQ(ComputeLifeDays(birth, target), result);
    if (const auto* days = std::get_if<LifeDays>(&result)) {
        EXPECT_EQ(CheckedLifeDays(birth, target), *days);
    } else {
        EXPECT_THROW(CheckedLifeDays(birth, target), std::bad_variant_access);
    }
}

// The count is target serial minus birth serial plus 1, less 1 for an hour above 12. For 7 May
// 1975 and 5 March 2001, 36955 - 27521 + 1 = 9435 at hour 12 and 9434 at hour 14; a target five
// days before the birth gives -5 + 1 = -4.
INSTANTIATE_TEST_SUITE_P(Counts, LifeDaysTest,
                         testing::Values(
                             // The birth day is day 1; an hour after noon counts one day less.
                             LifeDaysCase{{2000, 1, 1}, 0, {2000, 1, 1}, 1},
                             LifeDaysCase{{2000, 1, 1}, 12, {2000, 1, 1}, 1},
                             LifeDaysCase{{2000, 1, 1}, 13, {2000, 1, 1}, 0},
                             LifeDaysCase{{2000, 1, 1}, 24, {2000, 1, 1}, 0},
                             LifeDaysCase{{2000, 1, 1}, 8, {2000, 1, 2}, 2},
                             LifeDaysCase{{2000, 2, 28}, 0, {2000, 3, 1}, 3},
                             LifeDaysCase{{1900, 2, 28}, 0, {1900, 3, 1}, 2},
                             LifeDaysCase{{2001, 5, 10}, 0, {2001, 5, 5}, -4},
                             LifeDaysCase{{1975, 5, 7}, 12, {2001, 3, 5}, 9435},
                             LifeDaysCase{{1975, 5, 7}, 14, {2001, 3, 5}, 9434},
                             // The hour is compared, never computed with.
                             LifeDaysCase{{2000, 1, 1}, kMin, {2000, 1, 1}, 1},
                             LifeDaysCase{{2000, 1, 1}, kMax, {2000, 1, 1}, 0},
                             LifeDaysCase{{2000, 1, 1}, -5, {2000, 1, 1}, 1},
                             // The widest spans.
                             LifeDaysCase{{100, 1, 1}, 0, {9999, 12, 31}, 3615900},
                             LifeDaysCase{{9999, 12, 31}, 13, {100, 1, 1}, -3615899}));

// The fault moves through day, month and year and between birth and target, so the result must
// name the right date whichever field is wrong.
INSTANTIATE_TEST_SUITE_P(
    ImpossibleDates, LifeDaysTest,
    testing::Values(
        LifeDaysCase{{2001, 2, 31}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{1975, 5, 7}, 0, {2001, 2, 29}, std::nullopt, MissingDate::Target},
        LifeDaysCase{{1900, 2, 29}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{1975, 4, 31}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{1975, 5, 0}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{1975, 5, 7}, 0, {2001, 0, 5}, std::nullopt, MissingDate::Target},
        LifeDaysCase{{1975, 13, 7}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{99, 5, 7}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{{1975, 5, 7}, 0, {10000, 3, 5}, std::nullopt, MissingDate::Target},
        LifeDaysCase{{-1975, 5, 7}, 0, {2001, 3, 5}, std::nullopt, MissingDate::Birth},
        // Neither date exists: the birth date is named, as the form reads it first.
        LifeDaysCase{{0, 0, 0}, 0, {0, 0, 0}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{
            {kMin, kMin, kMin}, kMin, {kMax, kMax, kMax}, std::nullopt, MissingDate::Birth},
        LifeDaysCase{
            {kMax, kMax, kMax}, kMax, {kMin, kMin, kMin}, std::nullopt, MissingDate::Birth}));

}  // namespace
}  // namespace kalvinty
