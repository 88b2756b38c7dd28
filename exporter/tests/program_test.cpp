// The text, the critical days and the comparison against the chart's own numbers: the real
// kalvinty-chart is run for the same requests, once for the chart's JSON and once for each
// of the outputs that a person reads, in an environment of the test's choosing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart_program.h"
#include "json_reader.h"
#include "lines.h"

#ifndef KALVINTY_PICTURES_FOLDER
#error "KALVINTY_PICTURES_FOLDER must name the folder of kalvinty-chart's pictures module"
#endif

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;
namespace chr = std::chrono;
using test::Json;
using test::Lines;
using test::Ran;
using test::ReadFile;
using test::RunChart;
using test::Streams;

// The order matters twice: index i here goes with kPeriods[i], and the text table's value columns
// are read in this order. The names are also the keys of the JSON's curves and compatibility.
constexpr const char* kCycleNames[] = {"physical", "psychic", "intellectual"};
// In days, so half a period is 11.5, 14 and 16.5 days; the two odd periods need floating-point
// division when halved.
constexpr int kPeriods[] = {23, 28, 33};

// A folder of the test's own, removed with everything in it.
class Scratch {
public:
    Scratch() {
        // A random number in the name keeps test processes that run at the same time out of each
        // other's folders.
        std::random_device random;
        path_ = fs::temp_directory_path() / ("kalvinty-program-test-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        // The overload with an error code is used because an exception must not leave a
        // destructor. Symbolic links are removed without being followed, so a linked folder
        // outside this one keeps its files.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads the JSON that a run wrote to standard output. A failed run or unreadable text is recorded
// as a failure and the caller goes on with what it gets, an empty value in the second case:
// GoogleTest's ASSERT macros cannot be used in a function that returns a value.
Json ReadJson(const Ran& ran) {
    EXPECT_EQ(ran.status, 0) << ran.err;
    const auto json = test::JsonReader::Read(ran.out);
    if (!json) {
        ADD_FAILURE() << "not JSON:\n" << ran.out;
        return {};
    }
    return *json;
}

// Splits at runs of blanks, so that the checks of the table do not depend on the widths of its
// columns.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// 100 s rounded half away from zero, as the table promises to show it.
std::string Percent(double s) {
    // Zero gets no sign, even when it was rounded from either side: 0.125 gives +13%, while 0.004
    // and -0.004 both give 0%. The sign is chosen after rounding for that reason.
    const double rounded = std::round(100 * s);
    return (rounded > 0 ? "+" : "") + std::to_string(static_cast<int>(rounded)) + "%";
}

// Returns the ISO date that D.M.YYYY names plus some days, as D.M.YYYY.
std::string DaysAfter(int day, int month, int year, int days) {
    // The sum is made on a count of days and then turned back into a date, which carries it over
    // month ends and leap days: 1.1.2001 plus 364 days is 31.12.2001. With 0 days this just writes
    // the date in the program's form.
    const chr::year_month_day date{
        chr::sys_days{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                      chr::day{static_cast<unsigned>(day)}} +
        chr::days{days}};
    return std::to_string(static_cast<unsigned>(date.day())) + "." +
           std::to_string(static_cast<unsigned>(date.month())) + "." +
           std::to_string(static_cast<int>(date.year()));
}

// Turns 7.5.1975 into 1975-05-07. The zeros in front make the order of the strings the order of
// the dates, which the comparison with the end of a span relies on, also for a year such as 0100.
std::string Iso(const std::string& dmy) {
    int d = 0, m = 0, y = 0;
    char dot = 0;
    std::istringstream(dmy) >> d >> dot >> m >> dot >> y;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// Returns a critical day's cycles, in order, joined by blanks.
std::string CyclesOf(const Json& day) {
    std::string cycles;
    for (const Json& cycle : day["cycles"].items) {
        cycles += (cycles.empty() ? "" : " ") + cycle.text;
    }
    const char* multiples[] = {"", "single", "double", "treble"};
    // The number of cycles picks the expected word, so a day with two must call itself double. The
    // array has room for at most three cycles.
    EXPECT_EQ(day["multiplicity"].text, multiples[day["cycles"].items.size()]);
    return cycles;
}

// The critical days of a JSON report by date (a day past the calendar's ends as "null").
std::map<std::string, std::string> CriticalByDate(const Json& json) {
    std::map<std::string, std::string> days;
    for (const Json& day : json["criticalDays"].items) {
        // Days without a date get their n in the key, since several of them would otherwise
        // overwrite one another. Such a key starts with a letter and so sorts after every ISO
        // date, which keeps it out of a span that is cut at its last date.
        days[day["date"].IsNull() ? "null " + std::to_string(day["n"].Int()) : day["date"].text] =
            CyclesOf(day);
    }
    return days;
}

// Kept as the text of the arguments, so that forms such as hour 24 reach the program as written.
struct Person {
    std::string birth;
    std::string hour;
    std::string date;
};

void PrintTo(const Person& p, std::ostream* os) {
    *os << p.birth << " hour " << p.hour << " on " << p.date;
}

// The person's options come first and the test's own after them; an empty list asks for the
// default output, the text table.
std::vector<std::string> Of(const Person& p, std::vector<std::string> more) {
    std::vector<std::string> args = {"--birth", p.birth, "--hour", p.hour, "--date", p.date};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Requests whose windows hold single, double and treble critical days, a target before the
// birth, an afternoon birth, and the ends of the calendar.
const Person kPeople[] = {
    {"7.5.1975", "14", "5.3.2001"},    {"7.5.1975", "0", "19.11.2000"},
    {"1.1.2000", "0", "1.1.2000"},     {"10.5.2001", "0", "5.5.2001"},
    {"29.2.1904", "24", "1.3.2004"},   {"1.1.100", "0", "11.1.100"},
    {"31.12.9999", "0", "20.12.9999"},
};

// Each test of this fixture runs the program twice for one person and takes the chart's JSON as
// the truth for the other output.
class SameNumbersAsTheChart : public testing::TestWithParam<Person> {
protected:
    Scratch scratch_;
};

TEST_P(SameNumbersAsTheChart, InTheTextTable) {
    const Json chart = ReadJson(RunChart(scratch_.path(), Of(GetParam(), {"--format", "json"})));
    const Ran text = RunChart(scratch_.path(), Of(GetParam(), {}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = Lines(text.out);
    const auto rule = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.starts_with("---"); });
    // The rule and 40 rows below it must be there. If no rule is found the distance is 0, so the
    // test stops before the iterator is used.
    ASSERT_GE(lines.end() - rule, 41) << text.out;
    EXPECT_NE(lines[1].find(" is day " + std::to_string(chart["lifeDays"].Int()) + " of life"),
              std::string::npos)
        << lines[1];
    std::map<long, std::string> critical;  // by column
    // Keyed by column, because the rows are walked by column and a row can lack a date.
    for (const Json& day : chart["criticalDays"].items) {
        critical[day["column"].Int()] = CyclesOf(day);
    }
    constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
    for (std::size_t k = 0; k < 40; ++k) {
        const std::string& line = rule[static_cast<std::ptrdiff_t>(k) + 1];
        std::vector<std::string> words = Words(line);
        // The window starts ten days before the target, so the marker belongs on row 10 and on no
        // other.
        EXPECT_EQ(line.starts_with(">"), k == 10) << line;
        if (line.starts_with(">")) {
            // Without the marker the words of this row stand at the same positions as in the
            // others.
            words.erase(words.begin());
        }
        const Json& date = chart["curves"]["physical"][k]["date"];
        std::size_t at = 0;
        ASSERT_GE(words.size(), 5u) << line;
        // A day past the ends of the calendar shows one dash where a date takes four words, so the
        // cells after it start at word 1 instead of word 4.
        if (date.IsNull()) {
            EXPECT_EQ(words[at++], "-") << line;
        } else {
            const std::string& iso = date.text;
            ASSERT_GE(words.size(), 7u) << line;
            const int month = std::stoi(iso.substr(5, 2));
            // Going through a number drops the leading zeros of the ISO form: 05 becomes 5, and
            // the year 0100 becomes 100.
            EXPECT_EQ(words[1], std::to_string(std::stoi(iso.substr(8, 2)))) << line;
            EXPECT_EQ(words[2], kMonths[month - 1]) << line;
            EXPECT_EQ(words[3], std::to_string(std::stoi(iso.substr(0, 4)))) << line;
            at = 4;
        }
        ASSERT_GE(words.size(), at + 4) << line;
        // The JSON's n counts from 0 and the day of life from 1, so n 9338 is shown as 9339.
        EXPECT_EQ(words[at++], std::to_string(chart["curves"]["physical"][k]["n"].Int() + 1))
            << "the day of life: " << line;
        std::string crossing;
        for (const char* cycle : kCycleNames) {
            const double value = chart["curves"][cycle][k]["value"].number;
            std::string cell = words[at++];
            // A star marks a cycle that crosses zero on this day. It is taken off before the
            // number is compared, and the names are joined as CyclesOf joins them: stars on the
            // first two values give "physical psychic".
            if (cell.ends_with('*')) {
                cell.pop_back();
                crossing += (crossing.empty() ? "" : " ") + std::string(cycle);
            }
            EXPECT_EQ(cell, Percent(value)) << cycle << ": " << line;
        }
        const auto found = critical.find(static_cast<long>(k));
        // Works both ways: a star on a day the JSON does not list fails, and so does a listed day
        // without its stars.
        EXPECT_EQ(crossing, found == critical.end() ? "" : found->second) << line;
    }
}

TEST_P(SameNumbersAsTheChart, InTheCriticalDaysOfTheWindow) {
    const Json chart = ReadJson(RunChart(scratch_.path(), Of(GetParam(), {"--format", "json"})));
    const Json list =
        ReadJson(RunChart(scratch_.path(), Of(GetParam(), {"--critical", "--format", "json"})));
    const auto& listed = list["criticalDays"].items;
    const auto& charted = chart["criticalDays"].items;
    // A difference in length stops the test, because the loop uses one index for both lists.
    ASSERT_EQ(listed.size(), charted.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto column = static_cast<std::size_t>(charted[i]["column"].Int());
        // The chart gives a critical day by its column and the list by its n, so the column is
        // looked up in a curve first. The curves share their days, and any of them would do.
        EXPECT_EQ(listed[i]["n"].Int(), chart["curves"]["physical"][column]["n"].Int());
        EXPECT_EQ(listed[i]["date"].IsNull(), charted[i]["date"].IsNull());
        EXPECT_EQ(listed[i]["date"].text, charted[i]["date"].text);
        EXPECT_EQ(CyclesOf(listed[i]), CyclesOf(charted[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(People, SameNumbersAsTheChart, testing::ValuesIn(kPeople));

// A span of --from and --to against the charts whose windows cover it, 40 days a chart.
struct SpanCase {
    std::string birth;
    std::string hour;
    int day, month, year;  // --from
    int days;              // --to is this many days later
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.birth << " hour " << c.hour << " from " << c.day << '.' << c.month << '.' << c.year
        << " for " << c.days + 1 << " days";
}

// Checks a list of any length against charts of a fixed 40 days, laid end to end.
class SpanOfCharts : public testing::TestWithParam<SpanCase> {
protected:
    Scratch scratch_;
};

TEST_P(SpanOfCharts, HasTheCriticalDaysOfTheChartsThatCoverIt) {
    const SpanCase& c = GetParam();
    // Adding 0 days brings the start into the same written form as the end.
    const std::string from = DaysAfter(c.day, c.month, c.year, 0);
    const std::string to = DaysAfter(c.day, c.month, c.year, c.days);
    const Json list =
        ReadJson(RunChart(scratch_.path(), {"--birth", c.birth, "--hour", c.hour, "--critical",
                                            "--from", from, "--to", to, "--format", "json"}));
    EXPECT_EQ(list["from"].text, Iso(from));
    EXPECT_EQ(list["to"].text, Iso(to));
    std::map<std::string, std::string> charted;
    // The steps match the length of a window, so no day is charted twice and none is skipped. For
    // 364 days the starts are 0, 40 and so on up to 360, ten charts in all. The test is <= because
    // the day at c.days is still within the span; with 0 it draws one chart.
    for (int first = 0; first <= c.days; first += 40) {
        // The chart whose window starts on the span's day `first`.
        const Json chart = ReadJson(RunChart(
            scratch_.path(), {"--birth", c.birth, "--hour", c.hour, "--date",
                              DaysAfter(c.day, c.month, c.year, first + 10), "--format", "json"}));
        for (const auto& [date, cycles] : CriticalByDate(chart)) {
            // The last chart can reach past the span: for 364 days it runs from day 360 to day
            // 399, and the 35 days after the end are dropped here. A span of 120 days fills three
            // charts exactly.
            if (date <= Iso(to)) {
                charted[date] = cycles;
            }
        }
    }
    // Comparing whole maps finds a day that is missing, one too many, or one with other cycles.
    EXPECT_EQ(CriticalByDate(list), charted);
}

// The cases cover a whole year, three exact windows from the day of birth, a span that begins
// before the birth, and a single day.
INSTANTIATE_TEST_SUITE_P(Spans, SpanOfCharts,
                         testing::Values(SpanCase{"7.5.1975", "14", 1, 1, 2001, 364},
                                         SpanCase{"1.1.2000", "0", 1, 1, 2000, 119},
                                         SpanCase{"10.5.2001", "13", 1, 4, 2001, 79},
                                         SpanCase{"7.5.1975", "0", 2, 1, 2001, 0}));

// The compatibility of two people against the life-day counts of their two charts.
struct PairCase {
    Person first;
    std::string birth2;
    std::string hour2;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    PrintTo(c.first, os);
    *os << " with " << c.birth2 << " hour " << c.hour2;
}

// Works the percentages out anew from the two day counts and looks for them in the JSON, the CSV
// and the text.
class Compatibility : public testing::TestWithParam<PairCase> {
protected:
    Scratch scratch_;
};

TEST_P(Compatibility, FollowsTheTwoChartsDayCounts) {
    const PairCase& c = GetParam();
    // The day counts come from two separate charts, so the expected values do not rest on the
    // comparison that is being tested.
    const long a =
        ReadJson(RunChart(scratch_.path(), Of(c.first, {"--format", "json"})))["lifeDays"].Int();
    const long b = ReadJson(RunChart(
        scratch_.path(), Of({c.birth2, c.hour2, c.first.date}, {"--format", "json"})))["lifeDays"]
                       .Int();
    const std::vector<std::string> compare = {"--compare", c.birth2, "--hour2", c.hour2};
    std::vector<std::string> json = compare;
    json.insert(json.end(), {"--format", "json"});
    const Json compared = ReadJson(RunChart(scratch_.path(), Of(c.first, json)))["compare"];
    EXPECT_EQ(compared["lifeDays"].Int(), b);

    std::array<double, 3> expected{};
    for (std::size_t i = 0; i < 3; ++i) {
        const long p = kPeriods[i];
        // In C++ the remainder of a negative number is negative or zero, so a period is added
        // before the second remainder: for a difference of -14 and 23 days this gives 9.
        const long ahead = ((a - b) % p + p) % p;
        // The shorter way round the cycle, so that it does not matter which person comes first: 14
        // and -14 both give 9 for 23 days.
        const long d = std::min(ahead, p - ahead);
        // No distance is 100 percent and half a period is 0. Two people 14 days apart get 100 * (1
        // - 9 / 11.5), about 21.7, for the physical cycle, 0 for the psychic and about 15.2 for
        // the intellectual. The period is halved as a double, since 23 / 2 in integers would be
        // 11.
        expected[i] = 100 * (1 - static_cast<double>(d) / (static_cast<double>(p) / 2));
        EXPECT_DOUBLE_EQ(compared["compatibility"][kCycleNames[i]].number, expected[i]);
    }
    // The mean of the unrounded values; the text output rounds it once, at the end.
    const double average = (expected[0] + expected[1] + expected[2]) / 3;
    EXPECT_DOUBLE_EQ(compared["compatibility"]["average"].number, average);

    // The CSV's last four columns on every row, and the text table's last line.
    std::vector<std::string> csv = compare;
    csv.insert(csv.end(), {"--format", "csv"});
    const Ran rows = RunChart(scratch_.path(), Of(c.first, csv));
    ASSERT_EQ(rows.status, 0) << rows.err;
    for (const std::string& row : Lines(rows.out)) {
        // The header row has names where the others have numbers.
        if (row.starts_with("date,")) {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, ',');) {
            fields.push_back(field);
        }
        // Fixes the number of columns before the fields 14 to 17 are read by their index. The
        // split is at plain commas, so a field with a comma within quotes would change the count.
        ASSERT_EQ(fields.size(), 18u) << row;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(std::strtod(fields[14 + i].c_str(), nullptr), expected[i]) << row;
        }
        EXPECT_DOUBLE_EQ(std::strtod(fields[17].c_str(), nullptr), average) << row;
    }
    const std::vector<std::string> text =
        Lines(RunChart(scratch_.path(), Of(c.first, compare)).out);
    // A run that failed may print nothing, and back() needs a line.
    ASSERT_FALSE(text.empty());
    // Unlike the cells of the table, these percentages carry no plus sign, as they run from 0 to
    // 100.
    const auto whole = [](double v) { return std::to_string(static_cast<int>(std::round(v))); };
    EXPECT_EQ(text.back(), "Compatibility  Phys " + whole(expected[0]) + "%  Psych " +
                               whole(expected[1]) + "%  Intel " + whole(expected[2]) +
                               "%  average " + whole(average) + "%");
}

// The third pair has one birth for both, so all its distances are 0 and its values 100. The fourth
// is born 14 days apart, half a psychic period, which is the 0 of that cycle. The last puts the
// births at both ends of the calendar, for differences of millions of days.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Compatibility,
    testing::Values(PairCase{{"7.5.1975", "14", "5.3.2001"}, "12.3.1980", "0"},
                    PairCase{{"7.5.1975", "14", "5.3.2001"}, "12.3.1980", "18"},
                    PairCase{{"7.5.1975", "0", "5.3.2001"}, "7.5.1975", "0"},
                    PairCase{{"1.1.2000", "0", "1.1.2000"}, "15.1.2000", "0"},
                    PairCase{{"1.1.100", "0", "1.1.2000"}, "31.12.9999", "24"}));

// Returns the status of a shell command run in dir.
int ShellIn(const fs::path& dir, const std::string& command) {
    // The folder is put in single quotes, so its path must hold none. The command runs only if the
    // change of folder succeeds.
    const int status = std::system(("cd '" + dir.string() + "' && " + command).c_str());
    // A shell ended by a signal, or never started, gives -1, which no exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program finds the module of its pictures relative to itself, and only a picture needs
// it: a copy of the program without the module writes numbers as the program does, and
// refuses a picture with the reason; with the module in its place beside the copy it draws.
TEST(Program, LoadsItsPicturesModuleOnlyForAPicture) {
    Scratch scratch;
    const fs::path dir = scratch.path();
    // The copy needs a bin folder of its own, because the program looks for its module at ../lib
    // from where it lies.
    fs::create_directories(dir / "bin");
    fs::copy_file(KALVINTY_CHART_PROGRAM, dir / "bin/kalvinty-chart");
    const std::string chart = "LANG=C bin/kalvinty-chart --birth 7.5.1975 --date 5.3.2001 ";
    EXPECT_EQ(ShellIn(dir, chart + "--format json >out.json 2>err.txt"), 0);
    // The numbers must be the same bytes as those of the program in its usual place, which has its
    // module.
    EXPECT_EQ(ReadFile(dir / "out.json"),
              RunChart(dir, {"--birth", "7.5.1975", "--date", "5.3.2001", "--format", "json"}).out);
    EXPECT_EQ(ReadFile(dir / "err.txt"), "");
    EXPECT_EQ(ShellIn(dir, chart + "-o a.png 2>err.txt"), 1);
    // The expected path keeps the "bin/.." as the program puts it together; a path in its shortest
    // form would not match.
    EXPECT_EQ(ReadFile(dir / "err.txt"),
              "kalvinty-chart: cannot draw a.png: the module of the pictures cannot be loaded: " +
                  (dir / "bin/../lib/kalvinty/modules/kalvinty-chart-pictures.so").string() +
                  ": cannot open shared object file: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    // The module is still missing here, and yet the status is 2 and not the 1 of a failed load:
    // this request is refused whether or not the module can be loaded.
    EXPECT_EQ(ShellIn(dir, chart + "--size dialog -o a.png 2>err.txt"), 2);
    EXPECT_FALSE(fs::exists(dir / "a.png"));

    fs::create_directories(dir / "lib/kalvinty");
    // A link is enough, and removing the scratch folder takes away the link and not the module's
    // own folder.
    fs::create_directory_symlink(KALVINTY_PICTURES_FOLDER, dir / "lib/kalvinty/modules");
    EXPECT_EQ(ShellIn(dir, chart + "-o a.png 2>err.txt"), 0) << ReadFile(dir / "err.txt");
    // These are the first bytes of a PNG file, so the picture was really drawn and not just a file
    // created.
    EXPECT_TRUE(ReadFile(dir / "a.png").starts_with("\x89PNG"));
}

TEST(Program, ReadsTheLocaleFromItsEnvironment) {
    Scratch scratch;
    const Person anna{"7.5.1975", "14", "5.3.2001"};
    const auto firstLine = [&](const std::vector<std::string>& locale) {
        const Ran ran = RunChart(scratch.path(), Of(anna, {"--name", "Łucja"}), locale);
        EXPECT_EQ(ran.status, 0) << ran.err;
        const std::vector<std::string> lines = Lines(ran.out);
        // The first two lines show both choices at once: the name shows whether the letters beyond
        // ASCII are kept, the second line the language. A shorter output is returned whole, so
        // that the failure shows it.
        return lines.size() > 1 ? lines[0] + " / " + lines[1] : ran.out;
    };
    EXPECT_EQ(firstLine({"LANG=pl_PL.UTF-8"}), "Łucja / Data urodzenia 7 maja 1975, godzina 14");
    // LC_ALL wins over LANG for both the language and the charset.
    EXPECT_EQ(firstLine({"LANG=pl_PL.UTF-8", "LC_ALL=C"}), "Lucja / Born 7 May 1975, hour 14");
    // The language comes from LC_MESSAGES and the charset from LANG, so the text is Polish and
    // keeps its letters.
    EXPECT_EQ(firstLine({"LC_MESSAGES=pl_PL", "LANG=en_US.UTF-8"}),
              "Łucja / Data urodzenia 7 maja 1975, godzina 14");
    // Polish without UTF-8: the language stays and the letter of the name turns into a plain L.
    EXPECT_EQ(firstLine({"LC_ALL=pl_PL"}), "Lucja / Data urodzenia 7 maja 1975, godzina 14");
    // With no variable set the program behaves as in the C locale.
    EXPECT_EQ(firstLine({}), "Lucja / Born 7 May 1975, hour 14");
}

// The messages and the help follow the same variables: the locales of a Polish terminal in
// UTF-8 and in ISO 8859-2 (which need not be installed), and C in ASCII and in UTF-8.
TEST(Program, SaysItsMessagesAndHelpInTheLocalesLanguage) {
    Scratch scratch;
    struct Case {
        std::vector<std::string> locale;
        std::string err;
        std::string usage;
    };
    for (const Case& c : {Case{{"LANG=pl_PL.UTF-8"},
                               "kalvinty-chart: nieznana opcja: --formt\n"
                               "Więcej informacji da polecenie 'kalvinty-chart --help'.\n",
                               "Użycie: kalvinty-chart --birth DATA [opcje] [-o PLIK]"},
                          Case{{"LC_ALL=pl_PL", "LANG=C.UTF-8"},
                               "kalvinty-chart: nieznana opcja: --formt\n"
                               "Wiecej informacji da polecenie 'kalvinty-chart --help'.\n",
                               "Uzycie: kalvinty-chart --birth DATA [opcje] [-o PLIK]"},
                          Case{{"LC_ALL=C", "LANG=pl_PL.UTF-8"},
                               "kalvinty-chart: unknown option: --formt\n"
                               "Try 'kalvinty-chart --help' for more information.\n",
                               "Usage: kalvinty-chart --birth DATE [options] [-o FILE]"},
                          Case{{"LANG=C.UTF-8"},
                               "kalvinty-chart: unknown option: --formt\n"
                               "Try 'kalvinty-chart --help' for more information.\n",
                               "Usage: kalvinty-chart --birth DATE [options] [-o FILE]"}}) {
        // The misspelt option is followed by a value, and yet one message about the option is
        // expected, with nothing on standard output.
        const Ran bad = RunChart(scratch.path(), {"--formt", "svg"}, c.locale);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, c.err);
        EXPECT_EQ(bad.out, "");
        const Ran help = RunChart(scratch.path(), {"--help"}, c.locale);
        // Help that was asked for is a success and goes to standard output, while the hint after a
        // mistake goes to standard error.
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        const std::vector<std::string> lines = Lines(help.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.usage);
    }
}

// A terminal on standard output takes the texts but no picture: a picture is refused in
// one line, with nothing drawn on the terminal.
TEST(Program, RefusesToWriteAPictureToATerminal) {
    Scratch scratch;
    // A pseudo-terminal: the test holds this end and the program writes to the other. O_NOCTTY
    // keeps it from becoming the controlling terminal of the test.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    // The other end cannot be opened until it is unlocked, so this comes before the first run.
    ASSERT_EQ(unlockpt(terminal), 0);
    // Copied into a string at once, because ptsname returns a buffer that a later call may
    // overwrite.
    const std::string screen = ptsname(terminal);
    for (const char* format : {"png", "svg", "pdf"}) {
        // The third of the streams' values is the standard output, here the terminal; standard
        // error is still caught apart, so the message can be compared.
        const Ran ran = RunChart(scratch.path(), {"--birth", "7.5.1975", "--format", format},
                                 {"LANG=C"}, {"", false, screen, ""});
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, "kalvinty-chart: a " + std::string(format) +
                               " picture does not go to a terminal: give -o FILE or a pipe\n");
    }
    // A text must reach the same terminal. It also gives the read below something to return.
    const Ran version =
        RunChart(scratch.path(), {"--version"}, {"LANG=C"}, {"", false, screen, ""});
    EXPECT_EQ(version.status, 0);
    // The terminal got the version and nothing of a picture.
    std::string shown(4096, '\0');
    // This end returns what the runs wrote, in order. Bytes of a picture from the loop above would
    // stand before the version and make the comparison fail.
    const ssize_t size = read(terminal, shown.data(), shown.size());
    ASSERT_GT(size, 0);
    shown.resize(static_cast<std::size_t>(size));
    // The terminal turns the program's line feed into CR and LF.
    EXPECT_EQ(shown, "kalvinty-chart " KALVINTY_VERSION "\r\n");
    close(terminal);
}

// A date written as ISO 8601 gives the bytes of the same date written D.M.YYYY, in every
// format that is no picture (the pictures are compared in exporter_qt_tests); a calendar's
// time stamps aside.
TEST(Program, WritesTheSameBytesForADateInEitherForm) {
    Scratch scratch;
    const auto run = [&](const std::vector<std::string>& args) {
        const Ran ran = RunChart(scratch.path(), args, {"LANG=pl_PL.UTF-8"});
        EXPECT_EQ(ran.status, 0) << ran.err;
        std::string kept;
        for (const std::string& line : Lines(ran.out)) {
            // Two runs can fall in different seconds, so this line may differ between them. Other
            // carriage returns and contents stay in the comparison, as the lines are split at the
            // line feed alone.
            if (!line.starts_with("DTSTAMP:")) {
                kept += line + '\n';
            }
        }
        return kept;
    };
    // In these dates the day and the month are both below 13, so a reader that swapped them would
    // get another valid date, and the outputs would differ.
    const std::vector<std::string> dotted = {"--birth",  "7.5.1975",  "--date",
                                             "5.3.2001", "--compare", "12.3.1980"};
    const std::vector<std::string> iso = {"--birth",    "1975-05-07", "--date",
                                          "2001-03-05", "--compare",  "1980-03-12"};
    for (const char* format : {"text", "json", "csv"}) {
        std::vector<std::string> a = dotted;
        std::vector<std::string> b = iso;
        a.insert(a.end(), {"--format", format});
        b.insert(b.end(), {"--format", format});
        EXPECT_EQ(run(b), run(a)) << format;
        // Two empty outputs would be equal too; the size shows that there was something to
        // compare.
        EXPECT_GT(run(a).size(), 1000u) << format;
    }
    for (const char* format : {"text", "json", "csv", "ics"}) {
        EXPECT_EQ(run({"--birth", "1975-05-07", "--critical", "--from", "2001-01-01", "--to",
                       "2001-12-31", "--format", format}),
                  run({"--birth", "7.5.1975", "--critical", "--from", "1.1.2001", "--to",
                       "31.12.2001", "--format", format}))
            << format;
    }
}

TEST(Program, RefusesABadListAndWritesNoFile) {
    Scratch scratch;
    // From 2000 to 2200 are 73049 days, twice the limit and more.
    const Ran ran = RunChart(scratch.path(), {"--birth", "7.5.1975", "--critical", "--from",
                                              "1.1.2000", "--to", "1.1.2200", "-o", "days.ics"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err,
              "kalvinty-chart: --to lies more than 36525 days (100 years) after --from: "
              "1.1.2200\nTry 'kalvinty-chart --help' for more information.\n");
    EXPECT_EQ(ran.out, "");
    // The request is refused before its output is opened, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(scratch.path() / "days.ics"));
}

TEST(Program, SaysWhyWhenStandardOutputIsFull) {
    Scratch scratch;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"--version"},
                                               {"--birth", "7.5.1975"},
                                               {"--birth", "7.5.1975", "--format", "json"}}) {
        // Every write to /dev/full fails for lack of space. Output that is buffered may not fail
        // until it is flushed, so even the one line of --version has to be flushed and checked
        // before the program can report success.
        const Ran ran = RunChart(scratch.path(), args, {"LANG=C"}, {"", false, "/dev/full", ""});
        EXPECT_EQ(ran.status, 1) << args[0];
        EXPECT_EQ(ran.err, "kalvinty-chart: cannot write to standard output\n") << args[0];
    }
}

// Writes a batch of charts and lists of critical days into FILE.
void WriteBatch(const fs::path& file) {
    // The lines hold what a reader of batches has to cope with: a comment, an empty line, a CRLF
    // end, both kinds of quotes, a blank in a file name and a last line without its line end. Five
    // of them name an output. The stream is closed at the end of the statement, so the file is
    // complete for the run that follows.
    std::ofstream(file) << "# a batch\n"
                           "--birth 7.5.1975 --hour 14 --date 5.3.2001 -o a.json\n"
                           "\n"
                           "--birth 7.5.1975 --date 5.3.2001 --name 'Anna Maria' -o b.csv\r\n"
                           "--birth 1.1.2000 --date 5.3.2001 -o \"c d.txt\"\n"
                           "--birth 1.1.2000 --critical --from 1.1.2001 --to 1.1.2002 -o e.csv\n"
                           "--birth 1.1.2000 --compare 12.3.1980 --date 5.3.2001 -o f.json";
}

// Returns every file of a folder with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Keyed by the bare file name, so that the files of two folders can be compared.
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

TEST(Program, ABatchThroughAPipeWritesWhatTheSameFileWrites) {
    Scratch scratch;
    WriteBatch(scratch.path() / "batch.txt");
    fs::create_directories(scratch.path() / "file");
    fs::create_directories(scratch.path() / "pipe");
    // An absolute path, since the two runs have different working folders.
    const std::string batch = (scratch.path() / "batch.txt").string();
    const Ran fromFile = RunChart(scratch.path() / "file", {"--batch", batch});
    const Ran fromPipe =
        RunChart(scratch.path() / "pipe", {"--batch", "-"}, {"LANG=C"}, {batch, true, "", ""});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
    const auto written = FilesIn(scratch.path() / "file");
    // One file for each request; a temporary file left behind would raise the count.
    EXPECT_EQ(written.size(), 5u);
    EXPECT_EQ(FilesIn(scratch.path() / "pipe"), written);
}

// Between the check of a batch and its writing, a line holds a few bytes, whatever its
// length: from 10^4 lines to 10^5, the peak memory grows by at most 64 bytes a line, from a
// file as through a pipe. Each line's file goes into a folder that is not there, so that
// both readings go through every line, and none is written.
TEST(Program, ABatchsMemoryHardlyGrowsWithItsLines) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' allocator pads every block and keeps freed ones a while";
#endif
    Scratch scratch;
    const auto batch = [&](int lines) {
        const fs::path file = scratch.path() / ("batch" + std::to_string(lines) + ".txt");
        std::ofstream out(file);
        for (int i = 0; i < lines; ++i) {
            out << "--birth 7.5.1975 --critical --from 1.1.2000 --to 2.1.2000 -o none/" << i
                << ".csv\n";
        }
        // The stream is closed when the lambda returns, so the whole batch is on disk before a run
        // reads it.
        return file.string();
    };
    constexpr int kFew = 10'000;
    // The 90,000 lines added have five-digit numbers and take 76 bytes each with the line end, so
    // a program that kept their text would already exceed the limit of 64.
    constexpr int kMany = 100'000;
    const std::string few = batch(kFew);
    const std::string many = batch(kMany);
    for (const bool piped : {false, true}) {
        const auto run = [&](const std::string& file, int lines) {
            // The same file is either named as the batch or fed to standard input through a pipe,
            // which cannot be read a second time.
            const Ran ran = RunChart(scratch.path(), {"--batch", piped ? "-" : file}, {"LANG=C"},
                                     {piped ? file : "", piped, "", ""});
            EXPECT_EQ(ran.status, 1);
            const std::vector<std::string> errors = Lines(ran.err);
            EXPECT_EQ(errors.size(), static_cast<std::size_t>(lines));
            EXPECT_EQ(errors.empty() ? "" : errors.back(),
                      "kalvinty-chart: line " + std::to_string(lines) + ": cannot write none/" +
                          std::to_string(lines - 1) + ".csv: No such file or directory");
            return ran.peakKilobytes;
        };
        // The difference of the two peaks takes out what the program needs for any batch.
        const long grown = run(many, kMany) - run(few, kFew);
        // KiB are turned into bytes for each line added: 5000 KiB more would be 5120000 / 90000,
        // or 56 in whole bytes, and pass. A smaller peak for the longer batch passes too.
        EXPECT_LE(grown * 1024 / (kMany - kFew), 64)
            << (piped ? "through a pipe: " : "from a file: ") << grown << " KiB more";
    }
}

}  // namespace
}  // namespace kalvinty::exporter
