// Calendar arithmetic of the chart: OLE Automation date serials, the life-day count and
// today's date. The serial and the count come in two forms: the integer parameter lists
// that the form's members fill, and a typed front on CalendarDate and Birth, which every
// caller above the model uses, so that a date's parts or the birth and the target cannot be
// swapped unseen.
//
// A serial counts whole days from 30 December 1899 (serial 0); earlier dates are negative.
// The calendar is the proleptic Gregorian one and the range is that of the OLE date type,
// 1 January 100 to 31 December 9999. Validity is answered apart from the arithmetic: every
// function here yields nothing for a date that does not exist, never a number.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace kalvinty {

// A date as the user types it: any three integers, whether or not such a day exists.
struct CalendarDate {
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A person's birth: the date and the hour of day as the form takes them (the form allows 0
// to 24; the count compares any hour with 12).
struct Birth {
    CalendarDate date;
    std::int32_t hour = 0;
    friend bool operator==(const Birth&, const Birth&) = default;
};

// The years of the representable range, and the serials of its first and last day, 1 January
// 100 and 31 December 9999.
inline constexpr std::int32_t kFirstYear = 100;
inline constexpr std::int32_t kLastYear = 9999;
inline constexpr double kFirstSerial = -657434.0;
inline constexpr double kLastSerial = 2958465.0;

// Returns the serial of year-month-day, or nothing when the date does not exist: month
// outside 1..12, day outside the month, or year outside 100..9999.
std::optional<double> DateSerial(std::int32_t year, std::int32_t month, std::int32_t day);

// Returns the serial of the date, or nothing when it does not exist: DateSerial of its year,
// month and day.
std::optional<double> DateSerial(const CalendarDate& date);

// Returns the date of a serial, or nothing when the serial is not a whole day within
// [kFirstSerial, kLastSerial]. The inverse of DateSerial over that range.
std::optional<CalendarDate> CalendarDateOf(double serial);

// Returns the day of the month (1..31) of a serial, or nothing when the serial is not a
// whole day within [kFirstSerial, kLastSerial].
std::optional<std::int32_t> DayOfMonth(double serial);

// The days of life on the target date, and the target's serial, from which the chart's day
// labels count.
struct LifeDays {
    std::int32_t count = 0;
    double targetSerial = 0.0;
    friend bool operator==(const LifeDays&, const LifeDays&) = default;
};

// The date of a life-day count that does not exist.
enum class MissingDate { Birth, Target };

using LifeDayCount = std::variant<LifeDays, MissingDate>;

// Returns the day of the week of a serial as ISO 8601 numbers it, 1 Monday to 7 Sunday, or
// nothing when the serial is not a whole day within [kFirstSerial, kLastSerial].
std::optional<std::int32_t> WeekdayOfSerial(double serial);

// Returns the days of life on the target date: the birth day is day 1, and a birth hour
// above 12 counts one day less; negative when the target lies before the birth date. For
// every pair of dates in the range, and any hour. Returns which date does not exist when
// one does not, the birth date when neither does (the form reads it first).
LifeDayCount ComputeLifeDays(std::int32_t birthDay, std::int32_t birthMonth, std::int32_t birthYear,
                             std::int32_t birthHour, std::int32_t day, std::int32_t month,
                             std::int32_t year);

// Returns the days of life of the birth on the target date: ComputeLifeDays on the typed
// front.
LifeDayCount ComputeLifeDays(const Birth& birth, const CalendarDate& target);

// Returns the days of life of the birth on the target date for dates already found to
// exist; a date that does not exist is the caller's fault, and throws
// std::bad_variant_access.
LifeDays CheckedLifeDays(const Birth& birth, const CalendarDate& target);

// Returns today's date in local time, or nothing when the system cannot convert the
// current time to a local date.
std::optional<CalendarDate> LocalToday();

}  // namespace kalvinty
