#include "model/calendar.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kalvinty {
namespace {

namespace chr = std::chrono;

// Serial 0: 30 December 1899.
constexpr chr::sys_days kSerialEpoch = chr::sys_days{chr::year{1899} / chr::December / 30};

// Returns the calendar date of year-month-day when it exists within the range's years,
// nothing otherwise. The field ranges are checked before the chrono types see the values,
// which hold only small unsigned numbers.
std::optional<chr::year_month_day> ChronoDate(std::int32_t year, std::int32_t month,
                                              std::int32_t day) {
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                   chr::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

// Returns the days since the epoch of a serial that is a whole number within
// [kFirstSerial, kLastSerial], nothing for any other double (fractions, NaN, infinities).
std::optional<chr::days> WholeDays(double serial) {
    if (!(serial >= kFirstSerial && serial <= kLastSerial) || std::trunc(serial) != serial) {
        return std::nullopt;
    }
    return chr::days{static_cast<int>(serial)};
}

}  // namespace

std::optional<double> DateSerial(std::int32_t year, std::int32_t month, std::int32_t day) {
    const auto date = ChronoDate(year, month, day);
    if (!date) {
        return std::nullopt;
    }
    return static_cast<double>((chr::sys_days{*date} - kSerialEpoch).count());
}

std::optional<double> DateSerial(const CalendarDate& date) {
    return DateSerial(date.year, date.month, date.day);
}

std::optional<CalendarDate> CalendarDateOf(double serial) {
    const auto days = WholeDays(serial);
    if (!days) {
        return std::nullopt;
    }
    const chr::year_month_day date{kSerialEpoch + *days};
    return CalendarDate{static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
                        static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
                        static_cast<std::int32_t>(date.year())};
}

std::optional<std::int32_t> WeekdayOfSerial(double serial) {
    const auto days = WholeDays(serial);
    if (!days) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(chr::weekday{kSerialEpoch + *days}.iso_encoding());
}

std::optional<std::int32_t> DayOfMonth(double serial) {
    const auto date = CalendarDateOf(serial);
    if (!date) {
        return std::nullopt;
    }
    return date->day;
}

LifeDayCount ComputeLifeDays(std::int32_t birthDay, std::int32_t birthMonth, std::int32_t birthYear,
                             std::int32_t birthHour, std::int32_t day, std::int32_t month,
                             std::int32_t year) {
    const auto birth = DateSerial(birthYear, birthMonth, birthDay);
    if (!birth) {
        return MissingDate::Birth;
    }
    const auto target = DateSerial(year, month, day);
    if (!target) {
        return MissingDate::Target;
    }
    // Both serials are whole and lie within the range, so the span is exact and small.
    const auto span = static_cast<std::int32_t>(*target - *birth);
    std::int32_t count = span + 1;
    if (birthHour > 12) {
        --count;
    }
    return LifeDays{count, *target};
}

LifeDayCount ComputeLifeDays(const Birth& birth, const CalendarDate& target) {
    return ComputeLifeDays(birth.date.day, birth.date.month, birth.date.year, birth.hour,
                           target.day, target.month, target.year);
}

LifeDays CheckedLifeDays(const Birth& birth, const CalendarDate& target) {
    return std::get<LifeDays>(ComputeLifeDays(birth, target));
}

std::optional<CalendarDate> LocalToday() {
    const std::time_t now = std::time(nullptr);
    // localtime's result is shared; each program asks for today from one thread only.
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) {
        return std::nullopt;
    }
    return CalendarDate{local->tm_mday, local->tm_mon + 1, local->tm_year + 1900};
}

}  // namespace kalvinty
