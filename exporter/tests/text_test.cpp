// The text that a person reads: the locale it is written for, the percentages, and tables
// whose columns line up within 80 columns, in English and Polish, in UTF-8 and in ASCII.
#include "exporter/formats/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "exporter/formats/text_locale.h"
#include "exporter/messages/locale.h"
#include "exporter/reports/critical_list.h"
#include "exporter/run.h"
#include "lines.h"
#include "model/critical_span.h"

namespace kalvinty::exporter {
namespace {

using test::Lines;

// The second field says whether the text may hold UTF-8. These constants serve both as expected
// results and as the locales the tables are written in.
constexpr TextLocale kEnglishAscii{Language::English, false};
constexpr TextLocale kPolishUtf8{Language::Polish, true};

struct LocaleCase {
    // Only the variables that are set; a name missing from the map is an unset variable, which
    // differs from one set to an empty string.
    std::map<std::string, std::string> variables;
    TextLocale locale;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails, so it has to stay in the namespace of LocaleCase. Otherwise the
// struct would be printed as raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    for (const auto& [name, value] : c.variables) {
        *os << name << '=' << value << ' ';
    }
}

class LocaleOfTheEnvironment : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleOfTheEnvironment, FollowsThePosixVariables) {
    const auto& variables = GetParam().variables;
    // The lookup stands in for getenv, so the cases neither depend on the environment of the
    // process nor change it. The pointer it returns points into the parameter's own map, which
    // outlives the call.
    const TextLocale locale = TextLocaleOf([&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
    // Language and charset are compared apart, because they can come from different variables and
    // a failure should tell which of them went wrong.
    EXPECT_EQ(locale.language, GetParam().locale.language);
    EXPECT_EQ(locale.utf8, GetParam().locale.utf8);
}

using Vars = std::map<std::string, std::string>;
constexpr TextLocale kPolishAscii{Language::Polish, false};
constexpr TextLocale kEnglishUtf8{Language::English, true};

// Each row pairs a set of variables with the locale expected from it. The row with "plt_XX.UTF-8"
// guards against matching "pl" as a mere prefix: the language code has to end there, at the end of
// the value, at '_' or at '@'. A Polish locale that names no charset, or one other than UTF-8,
// gets ASCII.
INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleOfTheEnvironment,
    testing::Values(LocaleCase{Vars{}, kEnglishAscii},
                    LocaleCase{Vars{{"LANG", "pl_PL.UTF-8"}}, kPolishUtf8},
                    LocaleCase{Vars{{"LANG", "pl_PL.utf8"}}, kPolishUtf8},
                    LocaleCase{Vars{{"LANG", "pl_PL"}}, kPolishAscii},
                    LocaleCase{Vars{{"LANG", "pl_PL.ISO-8859-2"}}, kPolishAscii},
                    LocaleCase{Vars{{"LANG", "pl"}}, kPolishAscii},
                    LocaleCase{Vars{{"LANG", "pl@euro"}}, kPolishAscii},
                    LocaleCase{Vars{{"LANG", "plt_XX.UTF-8"}}, kEnglishUtf8},
                    LocaleCase{Vars{{"LANG", "C"}}, kEnglishAscii},
                    LocaleCase{Vars{{"LANG", "POSIX"}}, kEnglishAscii},
                    LocaleCase{Vars{{"LANG", "C.UTF-8"}}, kEnglishUtf8},
                    LocaleCase{Vars{{"LANG", "en_GB.UTF-8@euro"}}, kEnglishUtf8},
                    // LC_ALL overrides both; an empty variable counts as unset.
                    LocaleCase{Vars{{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", "C"}}, kEnglishAscii},
                    LocaleCase{Vars{{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", ""}}, kPolishUtf8},
                    LocaleCase{Vars{{"LC_ALL", "pl_PL.UTF-8"}, {"LC_MESSAGES", "C"}}, kPolishUtf8},
                    // The language is LC_MESSAGES's, the charset LC_CTYPE's.
                    LocaleCase{Vars{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pl_PL"}},
                               kPolishUtf8},
                    LocaleCase{Vars{{"LANG", "pl_PL.UTF-8"}, {"LC_MESSAGES", "C"}}, kEnglishUtf8},
                    LocaleCase{Vars{{"LANG", "pl_PL"}, {"LC_CTYPE", "C.UTF-8"}}, kPolishUtf8},
                    LocaleCase{Vars{{"LANG", "pl_PL.UTF-8"}, {"LC_CTYPE", "C"}}, kPolishAscii}));

struct PercentCase {
    double value;
    std::string text;
};

class Percent : public testing::TestWithParam<PercentCase> {};

// The value is a fraction of 1, and the sign belongs to the rounded result, not to the input:
// -0.00501 is -0.501 percent and gives "-1%", while -1.8e-10 rounds to zero and has to lose its
// minus. The value is streamed as well, since the text alone would not show which fraction failed.
TEST_P(Percent, RoundsHalfAwayFromZero) {
    EXPECT_EQ(SignedPercent(GetParam().value), GetParam().text) << GetParam().value;
}

// 0.125 and 0.375 give exact halves, 12.5 and 37.5, which rounding half to even would take
// to 12 and 38; the cut pi leaves the zero of a crossing a hair from 0.
INSTANTIATE_TEST_SUITE_P(Values, Percent,
                         testing::Values(PercentCase{1, "+100%"}, PercentCase{-1, "-100%"},
                                         PercentCase{0, "0%"}, PercentCase{-0.0, "0%"},
                                         PercentCase{-1.8e-10, "0%"}, PercentCase{1.8e-10, "0%"},
                                         PercentCase{0.125, "+13%"}, PercentCase{-0.125, "-13%"},
                                         PercentCase{0.375, "+38%"}, PercentCase{0.00499, "0%"},
                                         PercentCase{-0.00501, "-1%"}));

TEST(InCharset, KeepsUtf8AndSpellsPolishLettersInAscii) {
    const std::string name = "Łucja Żółć-Zoë 日本 😀";
    EXPECT_EQ(InCharset(name, kPolishUtf8), name);
    // Replacement goes by character, not by byte: the three bytes of 日 and the four of the emoji
    // each become a single '?'. The ë becomes '?' too, because it is not a Polish letter.
    EXPECT_EQ(InCharset(name, kEnglishAscii), "Lucja Zolc-Zo? ?? ?");
    // Covers the nine Polish letters with diacritics in both cases, so a letter left out of the
    // conversion shows up as '?'.
    EXPECT_EQ(InCharset("zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ", kPolishAscii),
              "zazolc gesla jazn ACELNOSZZ");
    // The literal is split because a hex escape takes as many hex digits as follow it, and 'b' is
    // one: "\xc5b" would be read as a single escape. The byte 0xFF never occurs in UTF-8, and 0xC5
    // opens a two-byte character that 'b' cannot complete, so each gives one '?' and the 'b'
    // survives.
    EXPECT_EQ(InCharset("a\xff\xc5"
                        "b",
                        kEnglishAscii),
              "a??b")
        << "a byte that is no character";
}

TEST(Fill, PutsTheValuesInOrderAndLeavesTheRest) {
    EXPECT_EQ(Fill("{} is day {} of life", {"5 March 2001", "9434"}),
              "5 March 2001 is day 9434 of life");
    // With fewer values than placeholders, the remaining "{}" stays in the text as it is.
    EXPECT_EQ(Fill("{} and {}", {"one"}), "one and {}");
    // A brace that is not closed is ordinary text, even at the very end of the pattern, where
    // there is no next character to look at.
    EXPECT_EQ(Fill("{", {"x"}), "{");
}

// Returns the columns a line takes at a terminal: its characters, not its bytes, for the
// letters and symbols of these tests, the one wide letter 日 taking two.
std::size_t Width(const std::string& line) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and add no column. "Ł" is 0xC5
        // 0x81: the first byte counts, the second is skipped, so it takes one column.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
            // compare() shortens the range at the end of the string, so asking for three bytes
            // near the end of the line is harmless.
            columns += line.compare(i, 3, "日") == 0 ? 2 : 1;
        }
    }
    return columns;
}

// Dates are written day, month, year. The hour matters to the count of days: in the expected texts
// below, a birth at hour 0 makes the date of birth day 1, while one at hour 14 makes it day 0.
// Fields not set here, such as the name and the comparison, keep their defaults.
ChartRequest Request(CalendarDate birth, int hour, CalendarDate target) {
    ChartRequest request;
    request.person.birth.date = birth;
    request.person.birth.hour = hour;
    request.target = target;
    return request;
}

// From 7 May 1975 to 5 March 2001 is 9434 days, and the birth at hour 14 adds none, hence the day
// 9434 that several tests expect.
ChartRequest WorkedExample() {
    return Request({7, 5, 1975}, 14, {5, 3, 2001});
}

// The day lines of a chart table: the 40 after the rule under the headings.
std::vector<std::string> DayLines(const std::string& table) {
    const std::vector<std::string> lines = Lines(table);
    // The rule is drawn with '-' in ASCII and with U+2500 in UTF-8, so one helper serves both
    // charsets.
    const auto rule = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("---") || line.starts_with("\u2500");
    });
    // The rule itself and 40 days make 41 lines. A table without a rule is caught here too, since
    // the distance is then 0. ADD_FAILURE is used because the fatal ASSERT macros do not compile
    // in a function that returns a value; callers stop at their own check for 40 days when they
    // get the empty vector.
    if (lines.end() - rule < 41) {
        ADD_FAILURE() << "no 40 days below a rule:\n" << table;
        return {};
    }
    return {rule + 1, rule + 41};
}

TEST(ChartTable, WritesTheWorkedExampleAsTheChartComputesIt) {
    ChartRequest request = WorkedExample();
    request.person.name = "Łucja";
    const std::string table = ChartTable(ReportOf(request), kEnglishAscii);
    const std::vector<std::string> lines = Lines(table);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Lucja");
    EXPECT_EQ(lines[1], "Born 7 May 1975, hour 14");
    EXPECT_EQ(lines[2], "5 March 2001 is day 9434 of life");
    EXPECT_EQ(lines[4], "  Date                    Day   Phys   Psych   Intel   Critical");
    const std::vector<std::string> days = DayLines(table);
    ASSERT_EQ(days.size(), 40u);
    // The window runs from 10 days before the target to 29 after it, so row k is day 9424 + k: row
    // 10 is the target, marked with '>', and row 39 is day 9463.
    EXPECT_EQ(days[0], "  Fri 23 February  2001  9424   -94%    -22%    -28%");
    // Day 9431 comes 9430 days after day 1, and 9430 is 410 whole cycles of 23 days, so the
    // physical value is at zero. The intellectual value is 25 days into its 33, about -0.999,
    // which rounds to -100%.
    EXPECT_EQ(days[7], "  Fri  2 March     2001  9431     0%*   -97%   -100%   *   single");
    EXPECT_EQ(days[10], "> Mon  5 March     2001  9434   +73%    -62%    -81%");
    EXPECT_EQ(days[39], "  Tue  3 April     2001  9463   +63%    -43%    -99%");
}

TEST(ChartTable, MarksEachCrossingAndShowsDoubleAndTrebleDays) {
    // Born on the target date: column 10 is the day of birth, treble critical.
    const std::vector<std::string> born =
        DayLines(ChartTable(ReportOf(Request({1, 1, 2000}, 0, {1, 1, 2000})), kEnglishAscii));
    ASSERT_EQ(born.size(), 40u);
    EXPECT_EQ(born[10], "> Sat  1 January   2000    1     0%*     0%*     0%*  *** treble");
    // Only the start of the row is compared, enough to show that the count runs on through 0
    // before the birth and that the year changes within the window.
    EXPECT_EQ(born[9].substr(0, 28), "  Fri 31 December  1999    0") << "the day before birth";

    // lifeDays 9329: column 20 is a double critical day of the physical and psychic cycles.
    const ChartReport report = ReportOf(Request({7, 5, 1975}, 0, {19, 11, 2000}));
    const std::vector<std::string> days = DayLines(ChartTable(report, kEnglishAscii));
    ASSERT_EQ(days.size(), 40u);
    // 9338 days after day 1 are 406 whole cycles of 23 and 333 and a half of 28. A crossing at
    // half a cycle, where the value falls through zero, counts the same as one at its start.
    EXPECT_EQ(days[20], "  Wed 29 November  2000  9339     0%*     0%*   -19%   **  double");
    // Columns that CriticalDays does not report keep 0, so the loop below also proves that
    // ordinary days carry no asterisk.
    std::vector<int> marks(40, 0);
    for (const CriticalDay& day : CriticalDays(report.lifeDays)) {
        marks[static_cast<std::size_t>(day.column)] = day.Multiplicity();
    }
    // The table is checked against the list of critical days rather than against fixed text. A
    // double day, for example, has to hold four asterisks: two after values and "**" in the last
    // column.
    for (std::size_t k = 0; k < 40; ++k) {
        // One mark after each crossing value and as many in the last column.
        EXPECT_EQ(std::count(days[k].begin(), days[k].end(), '*'), 2 * marks[k]) << days[k];
    }
}

// With its letters and a month's genitive after a day number in UTF-8; the same words
// without the diacritics in ASCII.
TEST(ChartTable, SpeaksPolishAsPolesWriteIt) {
    ChartRequest request = WorkedExample();
    // 30 October puts a two-digit day next to "października", at 12 letters the longest month name
    // in the genitive, and lets the window run into November.
    request.target = {30, 10, 2001};
    request.compare = Birth{{12, 3, 1980}, 0};
    const std::string table = ChartTable(ReportOf(request), kPolishUtf8);
    const std::vector<std::string> lines = Lines(table);
    ASSERT_GE(lines.size(), 4u);
    // With no name given there is no line for it, so each header line sits one index earlier than
    // in the worked example.
    EXPECT_EQ(lines[0], "Data urodzenia 7 maja 1975, godzina 14");
    EXPECT_EQ(lines[1], "30 października 2001: dzień życia 9673");
    EXPECT_EQ(lines[3], "  Data                     Dzień    Fiz      Ps     Int   Krytyczny");
    const std::vector<std::string> days = DayLines(table);
    ASSERT_EQ(days.size(), 40u);
    // substr counts bytes: these 32 columns take 35, because the marker has three bytes and "ź"
    // two.
    EXPECT_EQ(days[10].substr(0, 35), "\u25B6 Wt 30 października 2001   9673");
    EXPECT_EQ(days[0].substr(0, 28), "  So 20 października 2001  ");
    // A shorter month is padded to the width of the longest one in that language, so the year
    // stays in its column.
    EXPECT_NE(table.find("  Nd  4 listopada    2001  "), std::string::npos) << table;
    EXPECT_NE(table.find("  Śr 31 października 2001  "), std::string::npos) << table;
    EXPECT_NE(table.find("* cykl przechodzi tego dnia przez zero, \u25B6 dzień docelowy"),
              std::string::npos);
    EXPECT_EQ(lines[lines.size() - 3], "Porównanie z datą urodzenia 12 marca 1980, godzina 0");
    // The average is taken before rounding. The births are 1770 days apart in the count, giving
    // about 91.3, 57.1 and 27.3, whose mean of 58.6 shows as 59%; the rounded figures would
    // average 58.3.
    EXPECT_EQ(lines.back(), "Zgodność  Fiz 91%  Ps 57%  Int 27%  średnia 59%");

    const std::vector<std::string> ascii = Lines(ChartTable(ReportOf(request), kPolishAscii));
    // The loop below indexes both tables with one counter, so a different number of lines has to
    // end the test here.
    ASSERT_EQ(ascii.size(), lines.size());
    EXPECT_EQ(ascii[1], "30 pazdziernika 2001: dzien zycia 9673");
    EXPECT_EQ(ascii[3], "  Data                     Dzien    Fiz      Ps     Int   Krytyczny");
    EXPECT_EQ(ascii.back(), "Zgodnosc  Fiz 91%  Ps 57%  Int 27%  srednia 59%");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each replacement has to be as wide as what it replaces, '>' for the triangle or 'z' for
        // "ź", or the ASCII table would lose its alignment.
        EXPECT_EQ(Width(ascii[i]), Width(lines[i])) << "the same columns: " << ascii[i];
    }
}

// Every month after a day number, in both languages, and every weekday.
TEST(DateInWords, PutsTheMonthInTheGenitiveInPolish) {
    const char* const english[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
    const char* const polish[] = {"stycznia", "lutego",       "marca",     "kwietnia",
                                  "maja",     "czerwca",      "lipca",     "sierpnia",
                                  "września", "października", "listopada", "grudnia"};
    for (std::int32_t month = 1; month <= 12; ++month) {
        const CalendarDate date{7, month, 1975};
        EXPECT_EQ(DateInWords(Language::English, date),
                  "7 " + std::string(english[month - 1]) + " 1975");
        EXPECT_EQ(DateInWords(Language::Polish, date),
                  "7 " + std::string(polish[month - 1]) + " 1975");
    }
    // A month outside 1 to 12 gives an empty name instead of reading past the table.
    EXPECT_EQ(MonthName(Language::Polish, 13), "");
    // The week starts on Monday, so the order of this array matters as much as its words.
    EXPECT_EQ(WordsOf(Language::Polish).weekdays,
              (std::array<std::string_view, 7>{"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"}));
}

// A long header is wrapped at its blanks, the name whole; only a word longer than a line is
// cut, and in UTF-8 a wide letter takes two columns.
TEST(ChartTable, WrapsALongNameWithinTheLine) {
    ChartRequest request = WorkedExample();
    std::string name = "Anna";
    for (int i = 0; i < 20; ++i) {
        name += " Maria";
    }
    name += " " + std::string(170, 'Z') + " Łucja";
    request.person.name = name;
    const std::vector<std::string> lines = Lines(ChartTable(ReportOf(request), kPolishUtf8));
    ASSERT_GE(lines.size(), 6u);
    // "Anna" and twelve times " Maria" take 4 + 72 = 76 columns; a thirteenth would make 82. The
    // other eight go to the next line.
    EXPECT_EQ(
        lines[0], "Anna" + [] {
            std::string maria;
            for (int i = 0; i < 12; ++i) {
                maria += " Maria";
            }
            return maria;
        }());
    EXPECT_EQ(lines[1], "Maria Maria Maria Maria Maria Maria Maria Maria");
    // The long word does not start in the space left after the last "Maria" but on a new line. Its
    // 170 letters are cut into 80, 80 and 10, and the next word then follows the last piece as
    // usual.
    EXPECT_EQ(lines[2], std::string(80, 'Z'));
    EXPECT_EQ(lines[3], std::string(80, 'Z'));
    EXPECT_EQ(lines[4], std::string(10, 'Z') + " Łucja");
    EXPECT_EQ(lines[5], "Data urodzenia 7 maja 1975, godzina 14");

    // 50 wide letters take 100 columns: 40 of them fill a line.
    request.person.name = "";
    for (int i = 0; i < 50; ++i) {
        request.person.name += "日";
    }
    const std::vector<std::string> wide = Lines(ChartTable(ReportOf(request), kEnglishUtf8));
    ASSERT_GE(wide.size(), 3u);
    // size() counts bytes, three for each letter, so the 40 letters that fill 80 columns are 120
    // bytes.
    EXPECT_EQ(wide[0].size(), 40u * 3);
    EXPECT_EQ(wide[1].size(), 10u * 3);
    EXPECT_EQ(wide[2], "Born 7 May 1975, hour 14");
    // In ASCII each is one '?'.
    EXPECT_EQ(Lines(ChartTable(ReportOf(request), kEnglishAscii))[0], std::string(50, '?'));

    // A name of blanks alone longer than a line stays a line of its own, an empty one.
    request.person.name = std::string(100, ' ');
    const std::vector<std::string> blank = Lines(ChartTable(ReportOf(request), kEnglishAscii));
    ASSERT_GE(blank.size(), 2u);
    EXPECT_EQ(blank[0], "");
    EXPECT_EQ(blank[1], "Born 7 May 1975, hour 14");
}

// The widest lines: the longest month names, the largest and the most negative day counts
// the calendar allows, days past its ends, a comparison, and a long name on a line of its
// own.
struct TableCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores, as GoogleTest requires.
    std::string name;
    ChartRequest request;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class TextTable : public testing::TestWithParam<TableCase> {};

TEST_P(TextTable, AlignsItsColumnsWithin80InEveryLocale) {
    for (const TextLocale locale : {kEnglishAscii, kPolishAscii, kEnglishUtf8, kPolishUtf8}) {
        const std::string table = ChartTable(ReportOf(GetParam().request), locale);
        const std::vector<std::string> lines = Lines(table);
        for (const std::string& line : lines) {
            EXPECT_LE(Width(line), 80u) << line;
        }
        // Checks the bytes of the whole table, so a symbol left in a heading, the rule or the
        // legend is caught as well as a letter in a name.
        if (!locale.utf8) {
            EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            })) << table;
        }
        // Each value column ends in the same place on every day.
        const std::vector<std::string> days = DayLines(table);
        ASSERT_EQ(days.size(), 40u);
        // Holds the column ends of the first day, against which the other 39 are compared. The
        // test fixes no positions, since they may differ between languages.
        std::vector<std::size_t> first;
        for (const std::string& day : days) {
            std::vector<std::size_t> ends;
            for (std::size_t at = day.find('%'); at != std::string::npos;
                 at = day.find('%', at + 1)) {
                // The end is measured in columns, not as a byte offset: the marker and Polish
                // letters take several bytes, which would make aligned rows seem shifted.
                ends.push_back(Width(day.substr(0, at)));
            }
            EXPECT_EQ(ends.size(), 3u) << day;
            if (first.empty()) {
                first = ends;
            }
            EXPECT_EQ(ends, first) << day;
        }
    }
}

// The request is taken by value and returned changed, so these helpers can be nested inside the
// list of cases and leave the argument of the caller untouched.
ChartRequest Named(ChartRequest request, std::string name) {
    request.person.name = std::move(name);
    return request;
}

ChartRequest Compared(ChartRequest request, CalendarDate birth, int hour) {
    request.compare = Birth{birth, hour};
    return request;
}

// The window reaches 10 days back and 29 forward, which decides the extreme dates: for 11 January
// 100 it starts exactly on 1 January 100, for 1 January 100 it starts in the year 99, and for 20
// December 9999 it runs into the year 10000. Even such rows have to show three values in line.
INSTANTIATE_TEST_SUITE_P(
    Requests, TextTable,
    testing::Values(TableCase{"WorkedExample", WorkedExample()},
                    TableCase{"September", Request({30, 9, 1975}, 24, {30, 9, 2001})},
                    TableCase{"LargestCount", Request({1, 1, 100}, 0, {20, 12, 9999})},
                    TableCase{"MostNegativeCount", Request({31, 12, 9999}, 24, {11, 1, 100})},
                    TableCase{"PastTheCalendar", Request({1, 1, 100}, 0, {1, 1, 100})},
                    TableCase{"Compared", Compared(WorkedExample(), {12, 3, 1980}, 18)},
                    TableCase{"LongName", Named(Compared(WorkedExample(), {31, 12, 9999}, 24),
                                                std::string(300, 'Z'))},
                    TableCase{"LongPolishName", Named(WorkedExample(),
                                                      [] {
                                                          // Thirty times 13 columns make 390, wrapped at the
                                                          // blanks between short words, whereas the 300
                                                          // letters of LongName are one word that has to be
                                                          // cut.
                                                          std::string name;
                                                          for (int i = 0; i < 30; ++i) {
                                                              name += "Łucja Żaneta ";
                                                          }
                                                          return name + "日本日本";
                                                      }())}),
    [](const testing::TestParamInfo<TableCase>& param) { return param.param.name; });

TEST(ChartTable, EndsWithTheComparison) {
    const std::vector<std::string> lines =
        Lines(ChartTable(ReportOf(Compared(WorkedExample(), {12, 3, 1980}, 0)), kEnglishAscii));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Compared with born 12 March 1980, hour 0");
    EXPECT_EQ(lines[lines.size() - 2], "5 March 2001 is day 7664 of life");
    // The figures equal those of the Polish test, though the target date differs: compatibility
    // depends on the distance between the two births, not on the day looked at.
    EXPECT_EQ(lines.back(), "Compatibility  Phys 91%  Psych 57%  Intel 27%  average 59%");
}

TEST(CriticalText, ListsTheWindowsCriticalDaysWithTheTargetMarked) {
    ChartRequest request = Request({1, 1, 2000}, 0, {1, 1, 2000});
    request.critical = true;
    const std::vector<std::string> lines =
        Lines(CriticalText(CriticalListOf(request), kEnglishAscii));
    // Five lines come before the first day and two after the last. The six days between are 1, 12,
    // 15, 17, 24 and 29 January.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Born 1 January 2000, hour 0");
    EXPECT_EQ(lines[1], "Critical days from 22 December 1999 to 30 January 2000");
    EXPECT_EQ(lines[3], "  Date                   Day  Critical");
    EXPECT_EQ(lines[5], "> Sat  1 January   2000    1  *** physical, psychic, intellectual");
    // Half a physical cycle is 11.5 days, so the crossing falls during day 12 and is listed there,
    // although the value is not zero at the start of that day.
    EXPECT_EQ(lines[6], "  Wed 12 January   2000   12  *   physical");
    EXPECT_EQ(lines.back(), "* the cycle crosses zero that day, > the target day");
}

TEST(CriticalText, ListsACenturyWithin80Columns) {
    ChartRequest request = Request({30, 9, 1975}, 0, {1, 1, 2000});
    request.critical = true;
    request.span = DaySpan{{1, 1, 2000}, {1, 1, 2100}};
    // A name of three lines: the longest word fills one.
    request.person.name = "Anna " + std::string(80, 'N') + " Łucja Maria";
    for (const TextLocale locale : {kEnglishAscii, kPolishUtf8, kPolishAscii}) {
        const CriticalList list = CriticalListOf(request);
        const std::vector<std::string> lines = Lines(CriticalText(list, locale));
        // Three lines of name, five more whose number does not depend on the list, and one for
        // each critical day. A day that wrapped onto a second line would break this sum.
        EXPECT_EQ(lines.size(), 3 + 5 + list.critical.size());
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Anna");
        EXPECT_EQ(lines[1], std::string(80, 'N'));
        // The expected text goes through the same conversion as the output, so one check serves
        // both the UTF-8 and the ASCII locales.
        EXPECT_EQ(lines[2], InCharset("Łucja Maria", locale));
        for (const std::string& line : lines) {
            EXPECT_LE(Width(line), 80u) << line;
        }
    }
}

TEST(CriticalText, SaysSoWhenThereIsNone) {
    ChartRequest request = Request({7, 5, 1975}, 0, {1, 1, 2000});
    request.critical = true;
    // A span replaces the window around the target, which lies a year earlier here. The day is
    // chosen next to a double one: the physical and intellectual cycles cross zero on 2 January
    // 2001, and none does on the 3rd.
    request.span = DaySpan{{3, 1, 2001}, {3, 1, 2001}};
    // The whole text is compared, to show that the message takes the place of the headings and the
    // rule, and that a span of one day still names both of its ends.
    EXPECT_EQ(CriticalText(CriticalListOf(request), kPolishUtf8),
              "Data urodzenia 7 maja 1975, godzina 0\nDni krytyczne od 3 stycznia 2001 do 3 "
              "stycznia 2001\n\n(brak dni krytycznych)\n");
}

}  // namespace
}  // namespace kalvinty::exporter
