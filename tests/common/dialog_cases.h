// What the main dialog does when "Licz kalvint" is pressed, as a table that the dialog tests
// of both builds run (common/dialog_test.cpp). Every case starts the dialog on the base
// record in "kalvint.txt", types the base form and counts it, so that the members stand at
// known values; then it enters its texts over the form, presses "Licz kalvint" and states
// what the dialog must do: the boxes it shows and where they leave the focus, the count,
// what every field shows, and what "Koniec" saves afterwards. The runner also checks that
// the chart shows what the fields then hold, and that the file did not change while the
// dialog was open.
//
// The rules the expectations follow: a field holds an integer when its text is optional
// spaces, an optional sign, digits and optional spaces, fitting 32 bits (the whole set of
// texts that are no integer is the parser's own table, platform/tests/field_integer_test.cpp;
// here each field gets one of them). The transfer runs birth day, birth month, birth year,
// day, month, year, hour, name; it stores each integer and then checks its range (days 1 to
// 31, months 1 to 12, hour 0 to 24), and stops at the first field that fails, whose member
// keeps its old value unless only the range failed. Every later member keeps its old value
// too, and every field then shows its member. The count runs on the members as they stand;
// when either date does not exist (day not in its month, year outside 100 to 9999) the
// dialog says so, with the focus on that date's day field, and shows neither count nor
// chart.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/driver.h"
#include "res/resource.h"
#include "store/birth_data.h"

namespace kalvinty::test {

// A text entered into a field: set as its whole text, or pasted over all of it.
struct Entry {
    int id;
    std::string text;
    bool pasted = false;
};

// What a field shows.
struct Shown {
    int id;
    std::string text;
};

struct DialogCase {
    std::string name;  // a test name: letters, digits and '_'
    // Entered over the base form, in this order.
    std::vector<Entry> entered;
    // The boxes that "Licz kalvint" shows, in order, and the field that has the focus after
    // the last of them.
    std::vector<std::string> messages = {};
    int focus = 0;
    // "Dni życia" afterwards; empty, with a blank chart, when a date does not exist.
    std::string count;
    // The fields that then show other than what the base form and the entries put in them.
    std::vector<Shown> shown = {};
    // What "Koniec" saves at the end.
    BirthData saved;
    // Whether the base form is counted once more afterwards, which must bring its count and
    // its chart back.
    bool countedAgain = false;

    friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

// The base form: the worked example, with a name; and the record that "kalvint.txt" holds
// when the dialog starts, the same birth data.
inline constexpr FieldText kBaseName{IDC_NAME, "Anna"};
inline constexpr BirthData kBaseBirth{7, 5, 1975, 14};
inline constexpr std::string_view kBaseCount = kWorkedExampleDays;

inline const std::string kNotAnInteger = "Wpisz liczbę całkowitą.";

// Returns the message for a value outside min to max.
inline std::string OutOfRange(int min, int max) {
    return "Wpisz liczbę całkowitą z zakresu od " + std::to_string(min) + " do " +
           std::to_string(max) + ".";
}

// Returns the message for a date that does not exist, as "dd.mm.yyyy".
inline std::string NoSuchDate(const std::string& date) {
    return "Nie ma takiej daty: " + date + ".";
}

// A first name of 1 MiB of Polish text.
inline std::string MegabyteName() {
    const std::string word = "Zażółć gęślą jaźń ";
    std::string name;
    while (name.size() + word.size() <= (1u << 20)) {
        name += word;
    }
    return name;
}

inline const std::string kLargest = "2147483647";
inline constexpr std::int32_t kLargestValue = 2147483647;

// Returns the base record with another birth date or hour.
inline BirthData Born(std::int32_t day, std::int32_t month, std::int32_t year,
                      std::int32_t hour = kBaseBirth.hour) {
    return {day, month, year, hour};
}
inline BirthData BornAtHour(std::int32_t hour) {
    return Born(kBaseBirth.day, kBaseBirth.month, kBaseBirth.year, hour);
}

// Entries for the birth date and for the target date.
inline std::vector<Entry> BirthDate(std::string day, std::string month, std::string year) {
    return {{IDC_BIRTH_DAY, std::move(day)},
            {IDC_BIRTH_MONTH, std::move(month)},
            {IDC_BIRTH_YEAR, std::move(year)}};
}
inline std::vector<Entry> TargetDate(std::string day, std::string month, std::string year) {
    return {{IDC_DAY, std::move(day)}, {IDC_MONTH, std::move(month)}, {IDC_YEAR, std::move(year)}};
}
// Entries for the whole form, in the fields' tab order.
inline std::vector<Entry> Form(std::string birthDay, std::string birthMonth, std::string birthYear,
                               std::string hour, std::string day, std::string month,
                               std::string year) {
    std::vector<Entry> entries =
        BirthDate(std::move(birthDay), std::move(birthMonth), std::move(birthYear));
    entries.push_back({IDC_HOUR, std::move(hour)});
    for (Entry& entry : TargetDate(std::move(day), std::move(month), std::move(year))) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Forms that count without a word: hours on either side of noon, leap days, the ends of
// the calendar, a birth after the target date, integers with a sign or spaces around them.
inline std::vector<DialogCase> CountingCases() {
    return {
        {.name = "BornBeforeNoon",
         .entered = {{IDC_HOUR, "12"}},
         .count = "9435",
         .saved = BornAtHour(12)},
        {.name = "BornAfterNoon",
         .entered = {{IDC_HOUR, "13"}},
         .count = "9434",
         .saved = BornAtHour(13)},
        {.name = "HourTwentyFourPasses",
         .entered = {{IDC_HOUR, "24"}},
         .count = "9434",
         .saved = BornAtHour(24)},
        {.name = "BirthDayItself",
         .entered = Form("1", "1", "2000", "0", "1", "1", "2000"),
         .count = "1",
         .saved = Born(1, 1, 2000, 0)},
        {.name = "BirthDayItselfAfterNoon",
         .entered = Form("1", "1", "2000", "13", "1", "1", "2000"),
         .count = "0",
         .saved = Born(1, 1, 2000, 13)},
        {.name = "NoLeapDayIn1900",
         .entered = Form("28", "2", "1900", "0", "1", "3", "1900"),
         .count = "2",
         .saved = Born(28, 2, 1900, 0)},
        {.name = "LeapDayIn2000WithoutAName",
         .entered = {{IDC_BIRTH_DAY, "29"},
                     {IDC_BIRTH_MONTH, "2"},
                     {IDC_BIRTH_YEAR, "2000"},
                     {IDC_HOUR, "0"},
                     {IDC_DAY, "1"},
                     {IDC_MONTH, "3"},
                     {IDC_YEAR, "2000"},
                     {IDC_NAME, ""}},
         .count = "2",
         .saved = Born(29, 2, 2000, 0)},
        {.name = "Birth_29February2000",
         .entered = BirthDate("29", "2", "2000"),
         .count = "370",
         .saved = Born(29, 2, 2000)},
        {.name = "Target_29February2000",
         .entered = TargetDate("29", "2", "2000"),
         .count = "9064",
         .saved = kBaseBirth},
        {.name = "Birth_Year100",
         .entered = BirthDate("7", "5", "100"),
         .count = "694263",
         .saved = Born(7, 5, 100)},
        // Born after the target date: a negative count, and still a chart.
        {.name = "Birth_Year9999",
         .entered = BirthDate("7", "5", "9999"),
         .count = "-2921272",
         .saved = Born(7, 5, 9999)},
        {.name = "Birth_AfterTheTarget",
         .entered = BirthDate("7", "5", "2010"),
         .count = "-3350",
         .saved = Born(7, 5, 2010)},
        {.name = "TargetBeforeBirthWithSignAndSpaces",
         .entered = Form(" +10 ", "5", "2001", "0", "5", "5", "2001"),
         .count = "-4",
         .shown = {{IDC_BIRTH_DAY, "10"}},
         .saved = Born(10, 5, 2001, 0)},
        {.name = "Target_Year100",
         .entered = TargetDate("5", "3", "100"),
         .count = "-684892",
         .saved = kBaseBirth},
        {.name = "Target_Year9999",
         .entered = TargetDate("5", "3", "9999"),
         .count = "2930643",
         .saved = kBaseBirth},
        // An integer shows as the dialog writes it: no plus, no spaces.
        {.name = "BirthDay_Plus",
         .entered = {{IDC_BIRTH_DAY, "+5"}},
         .count = "9436",
         .shown = {{IDC_BIRTH_DAY, "5"}},
         .saved = Born(5, 5, 1975)},
        {.name = "BirthDay_Padded",
         .entered = {{IDC_BIRTH_DAY, " 7 "}},
         .count = "9434",
         .shown = {{IDC_BIRTH_DAY, "7"}},
         .saved = kBaseBirth},
        {.name = "BirthMonth_Plus",
         .entered = {{IDC_BIRTH_MONTH, "+5"}},
         .count = "9434",
         .shown = {{IDC_BIRTH_MONTH, "5"}},
         .saved = kBaseBirth},
        {.name = "BirthMonth_Padded",
         .entered = {{IDC_BIRTH_MONTH, " 7 "}},
         .count = "9373",
         .shown = {{IDC_BIRTH_MONTH, "7"}},
         .saved = Born(7, 7, 1975)},
        {.name = "Day_Plus",
         .entered = {{IDC_DAY, "+5"}},
         .count = "9434",
         .shown = {{IDC_DAY, "5"}},
         .saved = kBaseBirth},
        {.name = "Day_Padded",
         .entered = {{IDC_DAY, " 7 "}},
         .count = "9436",
         .shown = {{IDC_DAY, "7"}},
         .saved = kBaseBirth},
        {.name = "Month_Plus",
         .entered = {{IDC_MONTH, "+5"}},
         .count = "9495",
         .shown = {{IDC_MONTH, "5"}},
         .saved = kBaseBirth},
        {.name = "Month_Padded",
         .entered = {{IDC_MONTH, " 7 "}},
         .count = "9556",
         .shown = {{IDC_MONTH, "7"}},
         .saved = kBaseBirth},
        // Hours up to 12 count one day more than the base form's 14.
        {.name = "Hour_Plus",
         .entered = {{IDC_HOUR, "+5"}},
         .count = "9435",
         .shown = {{IDC_HOUR, "5"}},
         .saved = BornAtHour(5)},
        {.name = "Hour_Padded",
         .entered = {{IDC_HOUR, " 7 "}},
         .count = "9435",
         .shown = {{IDC_HOUR, "7"}},
         .saved = BornAtHour(7)},
    };
}

// A text that is no integer, in each of the seven number fields: the box, the focus on the
// field, and the base form's count, since every member keeps its value; the field shows its
// member again.
inline std::vector<DialogCase> NoIntegerCases() {
    const auto noInteger = [](std::string name, int id, std::string text, std::string base) {
        return DialogCase{.name = std::move(name),
                          .entered = {{id, std::move(text)}},
                          .messages = {kNotAnInteger},
                          .focus = id,
                          .count = std::string(kBaseCount),
                          .shown = {{id, std::move(base)}},
                          .saved = kBaseBirth};
    };
    return {
        noInteger("BirthDay_Spaces", IDC_BIRTH_DAY, "   ", "7"),
        noInteger("BirthMonth_Letters", IDC_BIRTH_MONTH, "abc", "5"),
        noInteger("BirthYear_Exponent", IDC_BIRTH_YEAR, "1e3", "1975"),
        noInteger("Day_TwoSigns", IDC_DAY, "+-7", "5"),
        noInteger("Month_TwoNumbers", IDC_MONTH, "7 8", "3"),
        noInteger("Year_Past32Bits", IDC_YEAR, "2147483648", "2001"),
        noInteger("Hour_Below32Bits", IDC_HOUR, "-2147483649", "14"),
    };
}

// What the edit fields carry to the transfer whole: a line break set into a field, which
// makes its text no integer; 10 000 digits; a name of a megabyte, typed or pasted; a name
// that looks like a format.
inline std::vector<DialogCase> EditFieldCases() {
    return {
        {.name = "BirthMonth_LineBreak",
         .entered = {{IDC_BIRTH_MONTH, "7\r\n"}},
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_MONTH,
         .count = std::string(kBaseCount),
         .shown = {{IDC_BIRTH_MONTH, "5"}},
         .saved = kBaseBirth},
        {.name = "BirthYear_TenThousandDigits",
         .entered = {{IDC_BIRTH_YEAR, std::string(10000, '9')}},
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_YEAR,
         .count = std::string(kBaseCount),
         .shown = {{IDC_BIRTH_YEAR, "1975"}},
         .saved = kBaseBirth},
        {.name = "Name_OneMegabyte",
         .entered = {{IDC_NAME, MegabyteName()}},
         .count = std::string(kBaseCount),
         .saved = kBaseBirth},
        {.name = "Name_OneMegabytePasted",
         .entered = {{IDC_NAME, MegabyteName(), true}},
         .count = std::string(kBaseCount),
         .saved = kBaseBirth},
        {.name = "Name_FormatDirectives",
         .entered = {{IDC_NAME, "%s%n%d"}},
         .count = std::string(kBaseCount),
         .saved = kBaseBirth},
    };
}

// Integers stored and then out of range: the range's box, the value shown as stored, and
// the count run with it; a day or month out of range then makes a date that does not exist.
inline std::vector<DialogCase> RangeCases() {
    const std::string dayRange = OutOfRange(1, 31);
    const std::string monthRange = OutOfRange(1, 12);
    const std::string hourRange = OutOfRange(0, 24);
    return {
        // The hour is the last number: its range fails and the name never arrives.
        {.name = "HourTwentyFiveIsKeptAndCounted",
         .entered = {{IDC_HOUR, "25"}, {IDC_NAME, "Ewa"}},
         .messages = {hourRange},
         .focus = IDC_HOUR,
         .count = "9434",
         .shown = {{IDC_NAME, "Anna"}},
         .saved = BornAtHour(25)},
        // -1 counts as any hour up to 12.
        {.name = "NegativeHour",
         .entered = {{IDC_HOUR, "-1"}},
         .messages = {hourRange},
         .focus = IDC_HOUR,
         .count = "9435",
         .saved = BornAtHour(-1)},
        {.name = "Hour_Largest",
         .entered = {{IDC_HOUR, kLargest}},
         .messages = {hourRange},
         .focus = IDC_HOUR,
         .count = "9434",
         .saved = BornAtHour(kLargestValue)},
        {.name = "DayZeroIsNoDate",
         .entered = {{IDC_BIRTH_DAY, "0"}},
         .messages = {dayRange, NoSuchDate("00.05.1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .saved = Born(0, 5, 1975)},
        // The month's box leaves the focus on the month; the date's then moves it to the day.
        {.name = "Birth_Month0",
         .entered = {{IDC_BIRTH_MONTH, "0"}},
         .messages = {monthRange, NoSuchDate("07.00.1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .saved = Born(7, 0, 1975)},
        {.name = "BirthDay_Largest",
         .entered = {{IDC_BIRTH_DAY, kLargest}},
         .messages = {dayRange, NoSuchDate(kLargest + ".05.1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .saved = Born(kLargestValue, 5, 1975)},
        {.name = "BirthMonth_Largest",
         .entered = {{IDC_BIRTH_MONTH, kLargest}},
         .messages = {monthRange, NoSuchDate("07." + kLargest + ".1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .saved = Born(7, kLargestValue, 1975)},
        {.name = "Target_Day0",
         .entered = {{IDC_DAY, "0"}},
         .messages = {dayRange, NoSuchDate("00.03.2001")},
         .focus = IDC_DAY,
         .count = "",
         .saved = kBaseBirth},
        {.name = "Target_Month0",
         .entered = {{IDC_MONTH, "0"}},
         .messages = {monthRange, NoSuchDate("05.00.2001")},
         .focus = IDC_DAY,
         .count = "",
         .saved = kBaseBirth},
        {.name = "MonthThirteenIsNoDate",
         .entered = {{IDC_MONTH, "13"}},
         .messages = {monthRange, NoSuchDate("05.13.2001")},
         .focus = IDC_DAY,
         .count = "",
         .saved = kBaseBirth},
        {.name = "Day_Largest",
         .entered = {{IDC_DAY, kLargest}},
         .messages = {dayRange, NoSuchDate(kLargest + ".03.2001")},
         .focus = IDC_DAY,
         .count = "",
         .saved = kBaseBirth},
        {.name = "Month_Largest",
         .entered = {{IDC_MONTH, kLargest}},
         .messages = {monthRange, NoSuchDate("05." + kLargest + ".2001")},
         .focus = IDC_DAY,
         .count = "",
         .saved = kBaseBirth},
    };
}

// Dates that do not exist, on either side; a year has no range of its own, and years
// below 100 or above 9999 make no date. The cases marked countedAgain then count the base
// form, which brings the chart back.
inline std::vector<DialogCase> DateCases() {
    const auto noBirthDate = [](std::string name, std::vector<Entry> entered, std::string date,
                                BirthData saved, std::vector<Shown> shown = {}) {
        return DialogCase{.name = std::move(name),
                          .entered = std::move(entered),
                          .messages = {NoSuchDate(date)},
                          .focus = IDC_BIRTH_DAY,
                          .count = "",
                          .shown = std::move(shown),
                          .saved = saved};
    };
    const auto noTargetDate = [](std::string name, std::vector<Entry> entered, std::string date,
                                 std::vector<Shown> shown = {}) {
        return DialogCase{.name = std::move(name),
                          .entered = std::move(entered),
                          .messages = {NoSuchDate(date)},
                          .focus = IDC_DAY,
                          .count = "",
                          .shown = std::move(shown),
                          .saved = kBaseBirth};
    };
    const auto thenCounted = [](DialogCase c) {
        c.countedAgain = true;
        c.saved = kBaseBirth;
        return c;
    };
    return {
        noBirthDate("Birth_31February", BirthDate("31", "2", "2001"), "31.02.2001",
                    Born(31, 2, 2001)),
        noBirthDate("Birth_29February1900", BirthDate("29", "2", "1900"), "29.02.1900",
                    Born(29, 2, 1900)),
        noBirthDate("Birth_31April", BirthDate("31", "4", "1975"), "31.04.1975", Born(31, 4, 1975)),
        noBirthDate("Birth_Year0", BirthDate("7", "5", "0"), "07.05.0", Born(7, 5, 0)),
        noBirthDate("Birth_Year99", BirthDate("7", "5", "99"), "07.05.99", Born(7, 5, 99)),
        noBirthDate("Birth_Year10000", BirthDate("7", "5", "10000"), "07.05.10000",
                    Born(7, 5, 10000)),
        noBirthDate("Birth_YearMinus1", BirthDate("7", "5", "-1"), "07.05.-1", Born(7, 5, -1)),
        noBirthDate("Birth_YearSmallest", BirthDate("7", "5", "-2147483648"), "07.05.-2147483648",
                    Born(7, 5, -2147483647 - 1)),
        noBirthDate("BirthYear_Plus", {{IDC_BIRTH_YEAR, "+5"}}, "07.05.5", Born(7, 5, 5),
                    {{IDC_BIRTH_YEAR, "5"}}),
        noBirthDate("BirthYear_Padded", {{IDC_BIRTH_YEAR, " 7 "}}, "07.05.7", Born(7, 5, 7),
                    {{IDC_BIRTH_YEAR, "7"}}),
        noBirthDate("BirthYear_Largest", {{IDC_BIRTH_YEAR, kLargest}}, "07.05." + kLargest,
                    Born(7, 5, kLargestValue)),
        noTargetDate("Target_31February", TargetDate("31", "2", "2001"), "31.02.2001"),
        noTargetDate("Target_29February1900", TargetDate("29", "2", "1900"), "29.02.1900"),
        noTargetDate("Target_31April", TargetDate("31", "4", "2001"), "31.04.2001"),
        noTargetDate("Target_Year0", TargetDate("5", "3", "0"), "05.03.0"),
        noTargetDate("Target_Year99", TargetDate("5", "3", "99"), "05.03.99"),
        noTargetDate("Target_Year10000", TargetDate("5", "3", "10000"), "05.03.10000"),
        noTargetDate("Target_YearMinus2001", TargetDate("5", "3", "-2001"), "05.03.-2001"),
        noTargetDate("Year_Plus", {{IDC_YEAR, "+5"}}, "05.03.5", {{IDC_YEAR, "5"}}),
        noTargetDate("Year_Padded", {{IDC_YEAR, " 7 "}}, "05.03.7", {{IDC_YEAR, "7"}}),
        noTargetDate("Year_Largest", {{IDC_YEAR, kLargest}}, "05.03." + kLargest),
        // When both dates are impossible, the box names the birth date.
        noBirthDate("BothDatesImpossibleNamesTheBirthDate",
                    Form("31", "2", "2001", "14", "31", "4", "2001"), "31.02.2001",
                    Born(31, 2, 2001)),
        thenCounted(noBirthDate("NoThirtyFirstOfFebruaryThenACount",
                                Form("31", "2", "2001", "0", "5", "3", "2001"), "31.02.2001",
                                kBaseBirth)),
        thenCounted(noBirthDate("NoTwentyNinthOfFebruary1900ThenACount",
                                Form("29", "2", "1900", "0", "5", "3", "2001"), "29.02.1900",
                                kBaseBirth)),
        thenCounted(noBirthDate("NoYearBefore100ThenACount",
                                Form("7", "5", "99", "0", "5", "3", "2001"), "07.05.99",
                                kBaseBirth)),
        thenCounted(noTargetDate("NoThirtyFirstOfAprilThenACount",
                                 Form("7", "5", "1975", "0", "31", "4", "2001"), "31.04.2001")),
        thenCounted(noTargetDate("NoYearBeyond9999ThenACount",
                                 Form("7", "5", "1975", "0", "5", "3", "10000"), "05.03.10000")),
    };
}

// A field that fails leaves every later member as it was, which decides whether the date
// the count then sees exists.
inline std::vector<DialogCase> StoppedTransferCases() {
    return {
        // The birth year fails; the target year typed after it never arrives either.
        {.name = "YearThatIsNoNumberShowsTheOldOneAgain",
         .entered = {{IDC_BIRTH_YEAR, "19x5"}, {IDC_YEAR, "2002"}},
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_YEAR,
         .count = "9434",
         .shown = {{IDC_BIRTH_YEAR, "1975"}, {IDC_YEAR, "2001"}},
         .saved = kBaseBirth},
        // Both dates arrive, the empty hour fails and keeps the base form's 14.
        {.name = "EmptyHour",
         .entered = Form("1", "1", "2000", "", "1", "1", "2000"),
         .messages = {kNotAnInteger},
         .focus = IDC_HOUR,
         .count = "0",
         .shown = {{IDC_HOUR, "14"}},
         .saved = Born(1, 1, 2000)},
        // The birth day fails, so the 2 typed as its month never arrives: 7.5.1975 counts.
        {.name = "Stop_BeforeAnImpossibleDate",
         .entered = BirthDate("x", "2", "1975"),
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_DAY,
         .count = "9434",
         .shown = {{IDC_BIRTH_DAY, "7"}, {IDC_BIRTH_MONTH, "5"}},
         .saved = kBaseBirth},
        // The day 31 arrives, the month fails and stays 5: 31 May 1975 exists.
        {.name = "Stop_AfterADayThatThenExists",
         .entered = BirthDate("31", "x", "1975"),
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_MONTH,
         .count = "9410",
         .shown = {{IDC_BIRTH_MONTH, "5"}},
         .saved = Born(31, 5, 1975)},
        // The day 31 and the month 2 arrive, the year fails: 31 February 1975 does not exist.
        {.name = "Stop_AfterAnImpossibleDayAndMonth",
         .entered = BirthDate("31", "2", "x"),
         .messages = {kNotAnInteger, NoSuchDate("31.02.1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .shown = {{IDC_BIRTH_YEAR, "1975"}},
         .saved = Born(31, 2, 1975)},
        // Month 13 is stored and stops the transfer before the year 2000 arrives.
        {.name = "Stop_AtAMonthOutOfRange",
         .entered = BirthDate("31", "13", "2000"),
         .messages = {OutOfRange(1, 12), NoSuchDate("31.13.1975")},
         .focus = IDC_BIRTH_DAY,
         .count = "",
         .shown = {{IDC_BIRTH_YEAR, "1975"}},
         .saved = Born(31, 13, 1975)},
        // A birth field that fails keeps the target fields from arriving: 31 April never
        // counts.
        {.name = "Stop_BeforeTheTarget",
         .entered = {{IDC_BIRTH_YEAR, "x"}, {IDC_DAY, "31"}, {IDC_MONTH, "4"}},
         .messages = {kNotAnInteger},
         .focus = IDC_BIRTH_YEAR,
         .count = "9434",
         .shown = {{IDC_BIRTH_YEAR, "1975"}, {IDC_DAY, "5"}, {IDC_MONTH, "3"}},
         .saved = kBaseBirth},
        // The target day 31 arrives and the month fails: 31 March 2001 exists.
        {.name = "Stop_AtTheTargetMonth",
         .entered = TargetDate("31", "x", "2001"),
         .messages = {kNotAnInteger},
         .focus = IDC_MONTH,
         .count = "9460",
         .shown = {{IDC_MONTH, "3"}},
         .saved = kBaseBirth},
    };
}

// What the end of the dialog does with a "kalvint.txt" that gave no number at the start
// (common/dialog_test.cpp runs it): the file keeps its bytes, however the dialog ends, until
// a transfer has taken all four birth values from the fields. The transfer takes them in its
// order, birth day, month and year, the target date, then the hour: one stopped by a message
// at any field before the hour takes fewer, one stopped by the hour's range has stored the
// hour and so all four. Values typed but never transferred do not count.
inline constexpr std::string_view kNoNumber =
    "\xEF\xBB\xBF"
    "7\n5\n1975\n14";

enum class Transfer { None, Compute, Enter };
enum class Ending { Koniec, CloseButton, EndSession };

struct EndCase {
    std::string name;
    std::vector<Entry> entered = {};
    Transfer transfer = Transfer::None;
    // The boxes the transfer shows; a failed Enter leaves the dialog open.
    std::vector<std::string> messages = {};
    // Typed after the transfer and never transferred.
    std::vector<Entry> typedAfter = {};
    // How the dialog then ends, when it is still open.
    Ending ending = Ending::Koniec;
    // What the file then holds: the data saved, or nothing for its old bytes.
    std::optional<BirthData> saved = std::nullopt;

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

inline std::vector<EndCase> EndCases() {
    // A form that counts without a word, and one with a field that is no integer.
    const auto form = [](std::string birthMonth, std::string hour, std::string month) {
        return Form("1", std::move(birthMonth), "2000", std::move(hour), "5", std::move(month),
                    "2001");
    };
    const BirthData typed{1, 1, 2000, 3};
    return {
        {.name = "NothingTyped_Koniec"},
        {.name = "NothingTyped_CloseButton", .ending = Ending::CloseButton},
        {.name = "NothingTyped_EndOfSession", .ending = Ending::EndSession},
        {.name = "TypedNotTransferred", .entered = form("1", "3", "3")},
        {.name = "TypedNotTransferred_EndOfSession",
         .entered = form("1", "3", "3"),
         .ending = Ending::EndSession},
        {.name = "Counted",
         .entered = form("1", "3", "3"),
         .transfer = Transfer::Compute,
         .saved = typed},
        {.name = "Counted_EndOfSession",
         .entered = form("1", "3", "3"),
         .transfer = Transfer::Compute,
         .ending = Ending::EndSession,
         .saved = typed},
        {.name = "CountedThenTypedOver",
         .entered = form("1", "3", "3"),
         .transfer = Transfer::Compute,
         .typedAfter = BirthDate("9", "9", "1999"),
         .ending = Ending::CloseButton,
         .saved = typed},
        {.name = "Enter",
         .entered = form("1", "3", "3"),
         .transfer = Transfer::Enter,
         .saved = typed},
        // The birth day alone arrives: 1.0.0 is then no date either.
        {.name = "StoppedAtTheBirthMonth",
         .entered = form("x", "3", "3"),
         .transfer = Transfer::Compute,
         .messages = {kNotAnInteger, NoSuchDate("01.00.0")}},
        {.name = "StoppedAtTheTargetMonth",
         .entered = form("1", "3", "x"),
         .transfer = Transfer::Compute,
         .messages = {kNotAnInteger}},
        {.name = "StoppedAtTheHour",
         .entered = form("1", "x", "3"),
         .transfer = Transfer::Compute,
         .messages = {kNotAnInteger}},
        {.name = "EnterStoppedAtTheHour",
         .entered = form("1", "x", "3"),
         .transfer = Transfer::Enter,
         .messages = {kNotAnInteger}},
        {.name = "HourOutOfRange",
         .entered = form("1", "25", "3"),
         .transfer = Transfer::Compute,
         .messages = {OutOfRange(0, 24)},
         .saved = BirthData{1, 1, 2000, 25}},
    };
}

}  // namespace kalvinty::test
