// Calendar arithmetic of the chart: OLE Automation date serials and the life-day count.
//
// A serial counts whole days from 30 December 1899 (serial 0); earlier dates are negative.
// The calendar is the proleptic Gregorian one and the range is that of the OLE date type,
// 1 January 100 to 31 December 9999. Validity is answered apart from the arithmetic: every
// function here yields nothing for a date that does not exist, never a number.
#pragma once

#include <cstdint>
#include <optional>

namespace kalvinty {

// Serial of 1 January 100 and of 31 December 9999, the ends of the representable range.
inline constexpr double kFirstSerial = -657434.0;
inline constexpr double kLastSerial = 2958465.0;

// Returns the serial of year-month-day, or nothing when the date does not exist: month
// outside 1..12, day outside the month, or year outside 100..9999.
std::optional<double> DateSerial(std::int32_t year, std::int32_t month, std::int32_t day);

// Returns the day of the month (1..31) of a serial, or nothing when the serial is not a
// whole day within [kFirstSerial, kLastSerial].
std::optional<std::int32_t> DayOfMonth(double serial);

// A calendar date as its three numbers, month 1 = January.
struct CivilDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Returns the calendar date of a serial, or nothing when the serial is not a whole day
// within [kFirstSerial, kLastSerial].
std::optional<CivilDate> DateOfSerial(double serial);

// Returns the day of the week of a serial as ISO 8601 numbers it, 1 Monday to 7 Sunday, or
// nothing when the serial is not a whole day within [kFirstSerial, kLastSerial].
std::optional<std::int32_t> WeekdayOfSerial(double serial);

// Returns the days of life on the target date: the birth day is day 1, and a birth hour
// above 12 counts one day less. Negative when the target lies before the birth date.
// Returns nothing when either date does not exist.
std::optional<std::int32_t> ComputeLifeDays(std::int32_t birthDay, std::int32_t birthMonth,
                                            std::int32_t birthYear, std::int32_t birthHour,
                                            std::int32_t day, std::int32_t month,
                                            std::int32_t year);

}  // namespace kalvinty
