// The catalogue of bad input, shared by the end-to-end tests of every backend. Each case
// starts from a valid form that has been counted once (so that the members stand at known
// values), types some fields over, presses "Licz kalvint" and states what the dialog must do
// then: the boxes it shows, where the focus goes, the count and the chart, what the fields
// show, and what "Koniec" saves afterwards.
//
// The rules the expectations follow: a field holds an integer when its text is optional
// spaces, an optional sign, digits and optional spaces, fitting 32 bits. The transfer runs
// birth day, birth month, birth year, day, month, year, hour; it stores each integer and then
// checks its range (days 1 to 31, months 1 to 12, hour 0 to 24), and stops at the first field
// that fails, whose member then keeps its old value unless only the range failed. Every later
// member keeps its old value too. The count runs on the members as they stand; when either
// date does not exist (day not in its month, year outside 100 to 9999) the dialog says so,
// with the focus on that date's day field, and shows neither count nor chart.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "store/birth_data.h"

namespace kalvinty::test {

struct FieldText {
    int id;
    std::string text;
};

struct BadInputCase {
    std::string name;                   // a test name: letters, digits and '_'
    std::vector<FieldText> typed;       // typed over the base form, in this order
    std::vector<std::string> messages;  // the boxes shown by the command, in order
    int focus;                          // the control with the focus after them; 0: any
    std::string count;                  // "Dni życia" afterwards; empty for no count
    bool chart;                         // whether a chart is drawn
    std::vector<FieldText> shown;       // texts of fields after the command
    BirthData saved;                    // what "Koniec" then saves

    friend void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }
};

// The base form: born 7 May 1975 at 14, target 5 March 2001, 9434 days of life. The file
// "kalvint.txt" holds the same birth data when the dialog starts.
inline constexpr BirthData kBaseBirth{7, 5, 1975, 14};
inline constexpr const char* kBaseCount = "9434";

inline std::vector<FieldText> BaseForm() {
    return {{IDC_BIRTH_DAY, "7"}, {IDC_BIRTH_MONTH, "5"}, {IDC_BIRTH_YEAR, "1975"},
            {IDC_HOUR, "14"},     {IDC_DAY, "5"},         {IDC_MONTH, "3"},
            {IDC_YEAR, "2001"},   {IDC_NAME, ""}};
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

inline std::vector<BadInputCase> BadInputCatalogue() {
    const std::string notAnInteger = "Wpisz liczbę całkowitą.";
    const auto range = [](int min, int max) {
        return "Wpisz liczbę całkowitą z zakresu od " + std::to_string(min) + " do " +
               std::to_string(max) + ".";
    };
    const auto noSuchDate = [](const std::string& date) {
        return "Nie ma takiej daty: " + date + ".";
    };
    const auto birth = [](std::int32_t day, std::int32_t month, std::int32_t year,
                          std::int32_t hour = 14) {
        return BirthData{day, month, year, hour};
    };

    std::vector<BadInputCase> cases;

    // Text that is no integer, in each of the seven number fields: the box, the focus on the
    // field, and the count of the base form, since every member keeps its value; the field
    // shows its member again.
    struct NumberField {
        int id;
        std::string name;
        std::string base;
    };
    const NumberField fields[] = {{IDC_BIRTH_DAY, "BirthDay", "7"},
                                  {IDC_BIRTH_MONTH, "BirthMonth", "5"},
                                  {IDC_BIRTH_YEAR, "BirthYear", "1975"},
                                  {IDC_DAY, "Day", "5"},
                                  {IDC_MONTH, "Month", "3"},
                                  {IDC_YEAR, "Year", "2001"},
                                  {IDC_HOUR, "Hour", "14"}};
    struct NoInteger {
        std::string name;
        std::string text;
    };
    const NoInteger noIntegers[] = {{"Empty", ""},
                                    {"Spaces", "   "},
                                    {"Letters", "abc"},
                                    {"TrailingLetter", "12a"},
                                    {"Exponent", "1e3"},
                                    {"TwoSigns", "+-7"},
                                    {"TwoNumbers", "7 8"},
                                    {"Past32Bits", "2147483648"},
                                    {"Below32Bits", "-2147483649"},
                                    {"TwentyDigits", "99999999999999999999"},
                                    {"TenThousandDigits", std::string(10000, '9')},
                                    {"LineBreak", "7\r\n"}};
    for (const NumberField& field : fields) {
        for (const NoInteger& text : noIntegers) {
            cases.push_back({field.name + "_" + text.name,
                             {{field.id, text.text}},
                             {notAnInteger},
                             field.id,
                             kBaseCount,
                             true,
                             {{field.id, field.base}},
                             kBaseBirth});
        }
    }

    // Integers with a sign or spaces, and the largest one, in each field. A value stored
    // and then out of range is shown as stored; the largest day or month fails its range
    // and then makes a date that does not exist.
    const auto counted = [&](std::string name, FieldText typed, std::string count,
                             std::string shown, BirthData saved) {
        const int id = typed.id;
        cases.push_back({std::move(name),
                         {std::move(typed)},
                         {},
                         0,
                         std::move(count),
                         true,
                         {{id, std::move(shown)}},
                         saved});
    };
    const auto impossible = [&](std::string name, std::vector<FieldText> typed,
                                std::vector<std::string> messages, int focus,
                                std::vector<FieldText> shown, BirthData saved) {
        cases.push_back({std::move(name), std::move(typed), std::move(messages), focus, "", false,
                         std::move(shown), saved});
    };
    const std::string max = "2147483647";
    const std::int32_t kMax = 2147483647;

    counted("BirthDay_Plus", {IDC_BIRTH_DAY, "+5"}, "9436", "5", birth(5, 5, 1975));
    counted("BirthDay_Padded", {IDC_BIRTH_DAY, " 7 "}, "9434", "7", kBaseBirth);
    impossible("BirthDay_Largest", {{IDC_BIRTH_DAY, max}},
               {range(1, 31), noSuchDate(max + ".05.1975")}, IDC_BIRTH_DAY, {{IDC_BIRTH_DAY, max}},
               birth(kMax, 5, 1975));
    counted("BirthMonth_Plus", {IDC_BIRTH_MONTH, "+5"}, "9434", "5", kBaseBirth);
    counted("BirthMonth_Padded", {IDC_BIRTH_MONTH, " 7 "}, "9373", "7", birth(7, 7, 1975));
    impossible("BirthMonth_Largest", {{IDC_BIRTH_MONTH, max}},
               {range(1, 12), noSuchDate("07." + max + ".1975")}, IDC_BIRTH_DAY,
               {{IDC_BIRTH_MONTH, max}}, birth(7, kMax, 1975));
    // A year has no range check of its own; years below 100 do not exist as dates.
    impossible("BirthYear_Plus", {{IDC_BIRTH_YEAR, "+5"}}, {noSuchDate("07.05.5")}, IDC_BIRTH_DAY,
               {{IDC_BIRTH_YEAR, "5"}}, birth(7, 5, 5));
    impossible("BirthYear_Padded", {{IDC_BIRTH_YEAR, " 7 "}}, {noSuchDate("07.05.7")},
               IDC_BIRTH_DAY, {{IDC_BIRTH_YEAR, "7"}}, birth(7, 5, 7));
    impossible("BirthYear_Largest", {{IDC_BIRTH_YEAR, max}}, {noSuchDate("07.05." + max)},
               IDC_BIRTH_DAY, {{IDC_BIRTH_YEAR, max}}, birth(7, 5, kMax));
    counted("Day_Plus", {IDC_DAY, "+5"}, "9434", "5", kBaseBirth);
    counted("Day_Padded", {IDC_DAY, " 7 "}, "9436", "7", kBaseBirth);
    impossible("Day_Largest", {{IDC_DAY, max}}, {range(1, 31), noSuchDate(max + ".03.2001")},
               IDC_DAY, {{IDC_DAY, max}}, kBaseBirth);
    counted("Month_Plus", {IDC_MONTH, "+5"}, "9495", "5", kBaseBirth);
    counted("Month_Padded", {IDC_MONTH, " 7 "}, "9556", "7", kBaseBirth);
    impossible("Month_Largest", {{IDC_MONTH, max}},
               {range(1, 12), noSuchDate("05." + max + ".2001")}, IDC_DAY, {{IDC_MONTH, max}},
               kBaseBirth);
    impossible("Year_Plus", {{IDC_YEAR, "+5"}}, {noSuchDate("05.03.5")}, IDC_DAY, {{IDC_YEAR, "5"}},
               kBaseBirth);
    impossible("Year_Padded", {{IDC_YEAR, " 7 "}}, {noSuchDate("05.03.7")}, IDC_DAY,
               {{IDC_YEAR, "7"}}, kBaseBirth);
    impossible("Year_Largest", {{IDC_YEAR, max}}, {noSuchDate("05.03." + max)}, IDC_DAY,
               {{IDC_YEAR, max}}, kBaseBirth);
    // Hours up to 12 count one day more than the base form's 14.
    counted("Hour_Plus", {IDC_HOUR, "+5"}, "9435", "5", birth(7, 5, 1975, 5));
    counted("Hour_Padded", {IDC_HOUR, " 7 "}, "9435", "7", birth(7, 5, 1975, 7));
    // The hour is the last field: its range fails, and the count still runs with it.
    cases.push_back({"Hour_Largest",
                     {{IDC_HOUR, max}},
                     {range(0, 24)},
                     IDC_HOUR,
                     "9434",
                     true,
                     {{IDC_HOUR, max}},
                     birth(7, 5, 1975, kMax)});

    // Dates that exist and dates that do not, on either side.
    const auto birthDate = [](std::string day, std::string month, std::string year) {
        return std::vector<FieldText>{{IDC_BIRTH_DAY, std::move(day)},
                                      {IDC_BIRTH_MONTH, std::move(month)},
                                      {IDC_BIRTH_YEAR, std::move(year)}};
    };
    const auto targetDate = [](std::string day, std::string month, std::string year) {
        return std::vector<FieldText>{
            {IDC_DAY, std::move(day)}, {IDC_MONTH, std::move(month)}, {IDC_YEAR, std::move(year)}};
    };
    const auto countedDate = [&](std::string name, std::vector<FieldText> typed, std::string count,
                                 BirthData saved) {
        std::vector<FieldText> shown = typed;
        cases.push_back({std::move(name),
                         std::move(typed),
                         {},
                         0,
                         std::move(count),
                         true,
                         std::move(shown),
                         saved});
    };
    const auto noDate = [&](std::string name, std::vector<FieldText> typed,
                            std::vector<std::string> messages, int focus, BirthData saved) {
        std::vector<FieldText> shown = typed;
        impossible(std::move(name), std::move(typed), std::move(messages), focus, std::move(shown),
                   saved);
    };

    noDate("Birth_31February", birthDate("31", "2", "2001"), {noSuchDate("31.02.2001")},
           IDC_BIRTH_DAY, birth(31, 2, 2001));
    noDate("Birth_29February1900", birthDate("29", "2", "1900"), {noSuchDate("29.02.1900")},
           IDC_BIRTH_DAY, birth(29, 2, 1900));
    countedDate("Birth_29February2000", birthDate("29", "2", "2000"), "370", birth(29, 2, 2000));
    noDate("Birth_31April", birthDate("31", "4", "1975"), {noSuchDate("31.04.1975")}, IDC_BIRTH_DAY,
           birth(31, 4, 1975));
    // Day 0 fails its range but is stored; the date it makes then does not exist.
    noDate("Birth_Day0", birthDate("0", "5", "1975"), {range(1, 31), noSuchDate("00.05.1975")},
           IDC_BIRTH_DAY, birth(0, 5, 1975));
    // Month 0 likewise; the date's box then moves the focus from the month to the day.
    noDate("Birth_Month0", birthDate("7", "0", "1975"), {range(1, 12), noSuchDate("07.00.1975")},
           IDC_BIRTH_DAY, birth(7, 0, 1975));
    noDate("Birth_Year0", birthDate("7", "5", "0"), {noSuchDate("07.05.0")}, IDC_BIRTH_DAY,
           birth(7, 5, 0));
    noDate("Birth_Year99", birthDate("7", "5", "99"), {noSuchDate("07.05.99")}, IDC_BIRTH_DAY,
           birth(7, 5, 99));
    countedDate("Birth_Year100", birthDate("7", "5", "100"), "694263", birth(7, 5, 100));
    // Born after the target date: a negative count, and still a chart.
    countedDate("Birth_Year9999", birthDate("7", "5", "9999"), "-2921272", birth(7, 5, 9999));
    noDate("Birth_Year10000", birthDate("7", "5", "10000"), {noSuchDate("07.05.10000")},
           IDC_BIRTH_DAY, birth(7, 5, 10000));
    noDate("Birth_YearMinus1", birthDate("7", "5", "-1"), {noSuchDate("07.05.-1")}, IDC_BIRTH_DAY,
           birth(7, 5, -1));
    noDate("Birth_YearSmallest", birthDate("7", "5", "-2147483648"),
           {noSuchDate("07.05.-2147483648")}, IDC_BIRTH_DAY, birth(7, 5, -2147483647 - 1));
    countedDate("Birth_AfterTheTarget", birthDate("7", "5", "2010"), "-3350", birth(7, 5, 2010));

    noDate("Target_31February", targetDate("31", "2", "2001"), {noSuchDate("31.02.2001")}, IDC_DAY,
           kBaseBirth);
    noDate("Target_29February1900", targetDate("29", "2", "1900"), {noSuchDate("29.02.1900")},
           IDC_DAY, kBaseBirth);
    countedDate("Target_29February2000", targetDate("29", "2", "2000"), "9064", kBaseBirth);
    noDate("Target_31April", targetDate("31", "4", "2001"), {noSuchDate("31.04.2001")}, IDC_DAY,
           kBaseBirth);
    noDate("Target_Day0", targetDate("0", "3", "2001"), {range(1, 31), noSuchDate("00.03.2001")},
           IDC_DAY, kBaseBirth);
    noDate("Target_Month0", targetDate("5", "0", "2001"), {range(1, 12), noSuchDate("05.00.2001")},
           IDC_DAY, kBaseBirth);
    noDate("Target_Year0", targetDate("5", "3", "0"), {noSuchDate("05.03.0")}, IDC_DAY, kBaseBirth);
    noDate("Target_Year99", targetDate("5", "3", "99"), {noSuchDate("05.03.99")}, IDC_DAY,
           kBaseBirth);
    countedDate("Target_Year100", targetDate("5", "3", "100"), "-684892", kBaseBirth);
    countedDate("Target_Year9999", targetDate("5", "3", "9999"), "2930643", kBaseBirth);
    noDate("Target_Year10000", targetDate("5", "3", "10000"), {noSuchDate("05.03.10000")}, IDC_DAY,
           kBaseBirth);
    noDate("Target_YearMinus2001", targetDate("5", "3", "-2001"), {noSuchDate("05.03.-2001")},
           IDC_DAY, kBaseBirth);

    // Hours out of range are stored; -1 counts as any hour up to 12, 25 as any after it.
    cases.push_back({"Hour_Minus1",
                     {{IDC_HOUR, "-1"}},
                     {range(0, 24)},
                     IDC_HOUR,
                     "9435",
                     true,
                     {{IDC_HOUR, "-1"}},
                     birth(7, 5, 1975, -1)});
    counted("Hour_24", {IDC_HOUR, "24"}, "9434", "24", birth(7, 5, 1975, 24));
    cases.push_back({"Hour_25",
                     {{IDC_HOUR, "25"}},
                     {range(0, 24)},
                     IDC_HOUR,
                     "9434",
                     true,
                     {{IDC_HOUR, "25"}},
                     birth(7, 5, 1975, 25)});

    // A failed field leaves every later member as it was, which decides whether the date
    // the count then sees exists.
    // The birth day fails, so the 2 typed as its month never arrives: 7.5.1975 still counts.
    cases.push_back({"Stop_BeforeAnImpossibleDate",
                     birthDate("x", "2", "1975"),
                     {notAnInteger},
                     IDC_BIRTH_DAY,
                     kBaseCount,
                     true,
                     {{IDC_BIRTH_DAY, "7"}, {IDC_BIRTH_MONTH, "5"}},
                     kBaseBirth});
    // The day 31 arrives, the month fails and stays 5: 31 May 1975 exists.
    cases.push_back({"Stop_AfterADayThatThenExists",
                     birthDate("31", "x", "1975"),
                     {notAnInteger},
                     IDC_BIRTH_MONTH,
                     "9410",
                     true,
                     {{IDC_BIRTH_DAY, "31"}, {IDC_BIRTH_MONTH, "5"}},
                     birth(31, 5, 1975)});
    // The day 31 and the month 2 arrive, the year fails: 31 February 1975 does not exist.
    cases.push_back({"Stop_AfterAnImpossibleDayAndMonth",
                     birthDate("31", "2", "x"),
                     {notAnInteger, noSuchDate("31.02.1975")},
                     IDC_BIRTH_DAY,
                     "",
                     false,
                     {{IDC_BIRTH_MONTH, "2"}, {IDC_BIRTH_YEAR, "1975"}},
                     birth(31, 2, 1975)});
    // Month 13 is stored and stops the transfer before the year 2000 arrives.
    cases.push_back({"Stop_AtAMonthOutOfRange",
                     birthDate("31", "13", "2000"),
                     {range(1, 12), noSuchDate("31.13.1975")},
                     IDC_BIRTH_DAY,
                     "",
                     false,
                     {{IDC_BIRTH_MONTH, "13"}, {IDC_BIRTH_YEAR, "1975"}},
                     birth(31, 13, 1975)});
    // A birth field that fails keeps the target fields from arriving: 31 April never counts.
    cases.push_back({"Stop_BeforeTheTarget",
                     {{IDC_BIRTH_YEAR, "x"}, {IDC_DAY, "31"}, {IDC_MONTH, "4"}},
                     {notAnInteger},
                     IDC_BIRTH_YEAR,
                     kBaseCount,
                     true,
                     {{IDC_DAY, "5"}, {IDC_MONTH, "3"}},
                     kBaseBirth});
    // The target day 31 arrives and the month fails: 31 March 2001 exists.
    cases.push_back({"Stop_AtTheTargetMonth",
                     targetDate("31", "x", "2001"),
                     {notAnInteger},
                     IDC_MONTH,
                     "9460",
                     true,
                     {{IDC_DAY, "31"}, {IDC_MONTH, "3"}},
                     kBaseBirth});

    // The name is text, taken as it is, however long and whatever it holds.
    cases.push_back({"Name_FormatDirectives",
                     {{IDC_NAME, "%s%n%d"}},
                     {},
                     0,
                     kBaseCount,
                     true,
                     {{IDC_NAME, "%s%n%d"}},
                     kBaseBirth});
    cases.push_back({"Name_OneMegabyte",
                     {{IDC_NAME, MegabyteName()}},
                     {},
                     0,
                     kBaseCount,
                     true,
                     {{IDC_NAME, MegabyteName()}},
                     kBaseBirth});
    return cases;
}

}  // namespace kalvinty::test
