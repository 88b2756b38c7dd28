// The command line and the batch lines of kalvinty-chart: what they mean, and the one-line
// message for everything they may get wrong.
#include "exporter/command_line/request.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/help.h"
#include "exporter/command_line/values.h"

namespace kalvinty::exporter {
namespace {

constexpr CalendarDate kToday{24, 12, 2024};
constexpr ChartSize kDialogChart{722, 228};

const RequestContext kContext{kToday, [] { return std::optional<ChartSize>(kDialogChart); }};

Command Parse(std::vector<std::string> args) {
    return ParseCommandLine(args, kContext);
}

ChartRequest ParseGood(std::vector<std::string> args) {
    Command command = Parse(args);
    if (const auto* error = std::get_if<UsageError>(&command)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    EXPECT_TRUE(std::holds_alternative<ChartRequest>(command));
    return std::holds_alternative<ChartRequest>(command) ? std::get<ChartRequest>(command)
                                                         : ChartRequest{};
}

// A request of a birth date and the given options.
std::vector<std::string> Drawing(std::vector<std::string> args) {
    std::vector<std::string> all = {"--birth", "7.5.1975"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

TEST(CommandLine, DefaultsToTodaysScreenChartOfTheDialogsSize) {
    const ChartRequest r = ParseGood({"--birth", "7.5.1975", "-o", "chart.json"});
    EXPECT_EQ(r.person.birth.date, (CalendarDate{7, 5, 1975}));
    EXPECT_EQ(r.target, kToday);
    EXPECT_EQ(r.person.birth.hour, 0);
    EXPECT_EQ(r.person.name, "");
    EXPECT_EQ(r.layout.kind, Layout::Screen);
    EXPECT_EQ(r.layout.frame.W, 620);
    EXPECT_EQ(r.layout.frame.H, 230);
    EXPECT_EQ(r.format, Format::Json);
    EXPECT_EQ(r.output, "chart.json");
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    const ChartRequest r = ParseGood({"--birth=07.05.1975", "--hour", "14", "--date=5.3.2001",
                                      "--name", "Zażółć \"gęślą\" %s", "--layout", "page",
                                      "--dpi=300", "--format", "PDF", "--output", "chart.bin"});
    EXPECT_EQ(r.person.birth.date, (CalendarDate{7, 5, 1975}));
    EXPECT_EQ(r.person.birth.hour, 14);
    EXPECT_EQ(r.target, (CalendarDate{5, 3, 2001}));
    EXPECT_EQ(r.person.name, "Zażółć \"gęślą\" %s");
    EXPECT_EQ(r.layout.kind, Layout::Page);
    EXPECT_EQ(r.layout.printerDpi, 300);
    EXPECT_EQ(r.format, Format::Pdf);
    EXPECT_EQ(r.output, "chart.bin");

    const ChartRequest s = ParseGood({"--birth", "1.1.2000", "--size", "800X300", "--format", "csv",
                                      "--name=a=b", "--hour=24", "--date", "1.1.100", "-o", "-"});
    EXPECT_EQ(s.layout.frame.W, 800);
    EXPECT_EQ(s.layout.frame.H, 300);
    EXPECT_EQ(s.format, Format::Csv);
    EXPECT_EQ(s.output, "") << "-o -: standard output";
    EXPECT_EQ(s.person.name, "a=b");
    EXPECT_EQ(s.person.birth.hour, 24);
    EXPECT_EQ(s.target, (CalendarDate{1, 1, 100}));
}

TEST(CommandLine, TakesValuesInEveryFormTheParserKnows) {
    for (const std::vector<std::string>& output : {std::vector<std::string>{"-o", "chart.json"},
                                                   {"-o=chart.json"},
                                                   {"-ochart.json"},
                                                   {"--output", "chart.json"},
                                                   {"--output=chart.json"}}) {
        std::vector<std::string> args = {"--birth", "1.1.2000"};
        args.insert(args.end(), output.begin(), output.end());
        EXPECT_EQ(ParseGood(args).output, "chart.json") << output[0];
    }
    // A value may look like an option: the word after one that takes a value is its value.
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "--name", "--x", "-o", "a.json"}).person.name,
              "--x");
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "--name", "-", "-o", "a.json"}).person.name, "-");
    // Bytes that are not UTF-8 reach a file name unchanged.
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "-o", "\xe6\xb3.json"}).output, "\xe6\xb3.json");
}

TEST(CommandLine, TakesANameOfTheLongestLengthInAnyLetters) {
    std::string longest;
    for (std::size_t i = 0; i < kMaxNameCharacters; ++i) {
        longest += "ż";  // two bytes, one character
    }
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "--name", longest, "-o", "a.json"}).person.name,
              longest);
}

// The characters on each side of the noncharacters are letters of a name like any other.
TEST(CommandLine, TakesTheCharactersBesideTheNoncharacters) {
    for (const std::string name : {"\xef\xb7\x8f",         // U+FDCF
                                   "\xef\xb7\xb0",         // U+FDF0
                                   "\xef\xbf\xbd",         // U+FFFD
                                   "\xf0\x90\x80\x80",     // U+10000
                                   "\xf0\x9f\xbf\xbd",     // U+1FFFD
                                   "\xf4\x8f\xbf\xbd"}) {  // U+10FFFD
        EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "--name", name, "-o", "a.json"}).person.name,
                  name);
    }
}

TEST(CommandLine, SizeDialogIsTheDialogsOwnChart) {
    const ChartRequest r = ParseGood({"--birth", "1.1.2000", "--size", "dialog", "-o", "a.png"});
    EXPECT_EQ(r.layout.frame.W, kDialogChart.width);
    EXPECT_EQ(r.layout.frame.H, kDialogChart.height);

    bool asked = false;
    const RequestContext unknown{kToday, [&asked] {
                                     asked = true;
                                     return std::optional<ChartSize>();
                                 }};
    std::vector<std::string> args = {"--birth", "1.1.2000", "-o", "a.png"};
    EXPECT_TRUE(std::holds_alternative<ChartRequest>(ParseCommandLine(args, unknown)));
    EXPECT_FALSE(asked) << "only --size dialog asks for the dialog's layout";
    args.insert(args.end(), {"--size", "dialog"});
    const Command command = ParseCommandLine(args, unknown);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command));
    EXPECT_EQ(std::get<UsageError>(command).message,
              "the dialog's chart has no size from 1 to 20000 on this machine");
}

struct FormatCase {
    std::string output;
    Format format;
};

class FormatFromExtension : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFromExtension, FollowsTheFileName) {
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "-o", GetParam().output}).format,
              GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FormatFromExtension,
    testing::Values(FormatCase{"a.png", Format::Png}, FormatCase{"dir.d/A.SVG", Format::Svg},
                    FormatCase{"/tmp/x.y.pdf", Format::Pdf}, FormatCase{"out.json", Format::Json},
                    FormatCase{"days.Csv", Format::Csv}, FormatCase{"days.txt", Format::Text},
                    FormatCase{"DAYS.TXT", Format::Text}, FormatCase{"days.text", Format::Text}));

TEST(CommandLine, StandardOutputGetsTheTextTableUnlessAFormatIsNamed) {
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", "-"}}) {
        const ChartRequest r = ParseGood(Drawing(output));
        EXPECT_EQ(r.format, Format::Text);
        EXPECT_EQ(r.output, "");
        EXPECT_FALSE(r.critical);
        EXPECT_FALSE(r.compare);
    }
    EXPECT_EQ(ParseGood(Drawing({"--format", "json"})).format, Format::Json);
    EXPECT_EQ(ParseGood(Drawing({"--critical"})).format, Format::Text);
}

TEST(CommandLine, CriticalListsTheWindowOrTheSpanOfFromAndTo) {
    const ChartRequest window = ParseGood(Drawing({"--critical", "--date", "5.3.2001"}));
    EXPECT_TRUE(window.critical);
    EXPECT_FALSE(window.span) << "the chart's 40 days around the target";
    EXPECT_EQ(window.target, (CalendarDate{5, 3, 2001}));

    // 1.1.2000 to 1.1.2100: 36525 days after it, the longest span.
    const ChartRequest longest = ParseGood(
        Drawing({"--critical", "--from", "1.1.2000", "--to=1.1.2100", "--format", "ICS"}));
    ASSERT_TRUE(longest.span);
    EXPECT_EQ(longest.span->from, (CalendarDate{1, 1, 2000}));
    EXPECT_EQ(longest.span->to, (CalendarDate{1, 1, 2100}));
    EXPECT_EQ(longest.format, Format::Ics);

    const ChartRequest oneDay =
        ParseGood(Drawing({"--critical", "--from", "9.9.1999", "--to", "9.9.1999", "-o", "a.ics"}));
    ASSERT_TRUE(oneDay.span);
    EXPECT_EQ(oneDay.span->from, oneDay.span->to);
    EXPECT_EQ(oneDay.format, Format::Ics) << "the extension names the format";
}

TEST(CommandLine, CompareReadsTheSecondBirthDateAndHour) {
    const ChartRequest r =
        ParseGood(Drawing({"--compare", "12.3.1980", "--hour2=18", "-o", "a.csv"}));
    ASSERT_TRUE(r.compare);
    EXPECT_EQ(r.compare->date, (CalendarDate{12, 3, 1980}));
    EXPECT_EQ(r.compare->hour, 18);
    EXPECT_EQ(r.person.birth.hour, 0) << "the first person's hour is their own";
    EXPECT_EQ(ParseGood(Drawing({"--compare", "12.3.1980"})).compare->hour, 0);
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--birth", "31.2.2001", "-h"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--version", "--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowVersion>(Parse({"--version"})));
    EXPECT_TRUE(std::holds_alternative<ShowVersion>(Parse({"--birth", "31.2.2001", "--version"})));
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProjectsVersion) {
    for (const char* option : {"--birth D.M.YYYY",
                               "--hour H",
                               "--date D.M.YYYY",
                               "--name TEXT",
                               "--layout screen|page",
                               "--size WxH|dialog",
                               "--dpi N",
                               "--format F",
                               "-o, --output FILE",
                               "--batch FILE",
                               "-h, --help",
                               "--version",
                               "4096 characters",
                               "--critical",
                               "--from D.M.YYYY",
                               "--to D.M.YYYY",
                               "--compare D.M.YYYY",
                               "--hour2 H",
                               "36525 days",
                               "100 x (1 - d / (P / 2))",
                               "rounded half away from zero",
                               "LC_MESSAGES"}) {
        EXPECT_NE(HelpText().find(option), std::string_view::npos) << option;
    }
    // Every limit and default has been filled in.
    EXPECT_EQ(HelpText().find_first_of("{}"), std::string_view::npos) << HelpText();
    EXPECT_EQ(VersionText(), "kalvinty-chart " KALVINTY_VERSION "\n");
}

TEST(CommandLine, BatchStandsAlone) {
    const Command command = Parse({"--batch", "requests.txt"});
    ASSERT_TRUE(std::holds_alternative<RunBatch>(command));
    EXPECT_EQ(std::get<RunBatch>(command).path, "requests.txt");
}

struct BadCase {
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    // A long argument shows as its start and its length, so that listing the tests stays short.
    for (const std::string& arg : c.args) {
        *os << arg.substr(0, 40)
            << (arg.size() > 40 ? "... (" + std::to_string(arg.size()) + " bytes)" : "") << ' ';
    }
}

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrongInOneLine) {
    const Command command = Parse(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command));
    const std::string& message = std::get<UsageError>(command).message;
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// A request of the given options that is good apart from them.
std::vector<std::string> With(std::vector<std::string> args) {
    std::vector<std::string> all = {"--birth", "7.5.1975", "-o", "x.json"};
    if (!args.empty() && args[0] == "--birth") {
        all.erase(all.begin(), all.begin() + 2);
    }
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, BadCommandLine,
    testing::Values(BadCase{{"-o", "x.json"}, "missing --birth D.M.YYYY"},
                    BadCase{With({"--birth", "31.2.2001"}), "no such date: 31.2.2001"},
                    BadCase{With({"--birth", "1.13.2000"}), "no such date: 1.13.2000"},
                    BadCase{With({"--birth", "0.1.2000"}), "no such date: 0.1.2000"},
                    BadCase{With({"--birth", "29.2.1900"}), "no such date: 29.2.1900"},
                    BadCase{With({"--birth", "31.12.99"}), "no such date: 31.12.99"},
                    BadCase{With({"--birth", "1.1.10000"}), "no such date: 1.1.10000"},
                    BadCase{With({"--birth", "1.1.99999999999"}), "no such date: 1.1.99999999999"},
                    BadCase{With({"--date", "31.4.2001"}), "no such date: 31.4.2001"},
                    BadCase{With({"--birth", "7/5/1975"}), "not a date (D.M.YYYY): 7/5/1975"},
                    BadCase{With({"--birth", "7.5"}), "not a date (D.M.YYYY): 7.5"},
                    BadCase{With({"--birth", "7.5.1975.1"}), "not a date (D.M.YYYY): 7.5.1975.1"},
                    BadCase{With({"--birth", "-7.5.1975"}), "not a date (D.M.YYYY): -7.5.1975"},
                    BadCase{With({"--birth", "7..1975"}), "not a date (D.M.YYYY): 7..1975"},
                    BadCase{With({"--date", "today"}), "not a date (D.M.YYYY): today"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, BadCommandLine,
    testing::Values(
        BadCase{With({"--hour", "25"}), "hour must be a whole number from 0 to 24: 25"},
        BadCase{With({"--hour", "-1"}), "hour must be a whole number from 0 to 24: -1"},
        BadCase{With({"--hour", "1.5"}), "hour must be a whole number from 0 to 24: 1.5"},
        BadCase{With({"--hour="}), "hour must be a whole number from 0 to 24: "},
        BadCase{With({"--size", "0x230"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 0x230"},
        BadCase{With({"--size", "620x-5"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620x-5"},
        BadCase{With({"--size", "20001x10"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 20001x10"},
        BadCase{With({"--size", "620"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620"},
        BadCase{With({"--size", "620x230x1"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620x230x1"},
        BadCase{With({"--size", "Dialog"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: Dialog"},
        BadCase{With({"--size", "dialog", "--layout", "page"}),
                "--size is for --layout screen; the page's size follows --dpi"},
        BadCase{With({"--layout", "page", "--dpi", "0"}),
                "dpi must be a whole number from 1 to 2400: 0"},
        BadCase{With({"--layout", "page", "--dpi", "-600"}),
                "dpi must be a whole number from 1 to 2400: -600"},
        BadCase{With({"--layout", "page", "--dpi", "2401"}),
                "dpi must be a whole number from 1 to 2400: 2401"},
        BadCase{With({"--size", "620x230", "--layout", "page"}),
                "--size is for --layout screen; the page's size follows --dpi"},
        BadCase{With({"--dpi", "600"}),
                "--dpi is for --layout page; the screen's size follows --size"},
        BadCase{Drawing({"--size", "20000x20000", "-o", "big.png"}),
                "image too large: 20000x20036 pixels, at most 100000000 (SVG and PDF have no "
                "limit)"},
        BadCase{Drawing({"--layout", "page", "--dpi", "2400", "-o", "big.png"}),
                "image too large: 18240x7680 pixels, at most 100000000 (SVG and PDF have no "
                "limit)"}));

INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLine,
    testing::Values(
        BadCase{With({"--layout", "diagram"}), "unknown layout (screen or page): diagram"},
        BadCase{With({"--format", "gif"}),
                "unknown format (png, svg, pdf, json, csv, text or ics): gif"},
        BadCase{Drawing({"-o", "out.dat"}),
                "unknown format, give --format png, svg, pdf, json, csv, text or ics for out.dat"},
        BadCase{Drawing({"-o", "png"}),
                "unknown format, give --format png, svg, pdf, json, csv, text or ics for png"},
        BadCase{Drawing({"--format", "png"}), "png goes to a file: give -o FILE"},
        BadCase{Drawing({"-o", "-", "--format", "svg"}), "svg goes to a file: give -o FILE"},
        BadCase{Drawing({"-o", ""}), "empty file name for -o"},
        BadCase{With({"--frobnicate"}), "unknown option: --frobnicate"},
        BadCase{With({"--frobnicate=3"}), "unknown option: --frobnicate"},
        BadCase{With({"--x"}), "unknown option: --x"}, BadCase{With({"-x"}), "unknown option: -x"},
        BadCase{With({"stray"}), "unexpected argument: stray"},
        BadCase{With({"-"}), "unexpected argument: -"},
        BadCase{With({"--", "--hour"}), "unexpected argument: --hour"},
        BadCase{{"--birth"}, "missing value for --birth"},
        BadCase{{"--birth", "1.1.2000", "-o"}, "missing value for -o"},
        BadCase{{"--birth", "--hour", "3"}, "unexpected argument: 3"},
        BadCase{With({"--birth", "1.1.2000", "--birth", "2.1.2000"}), "duplicate option: --birth"},
        BadCase{With({"--output", "y.json"}), "duplicate option: --output"},
        BadCase{With({"-o=y.json"}), "duplicate option: --output"},
        BadCase{With({"--help=yes"}), "--help takes no value"},
        BadCase{With({"--version=1"}), "--version takes no value"},
        BadCase{Drawing({"-o", std::string("a\0b.png", 7)}),
                "the file name for -o contains a NUL byte"}));

INSTANTIATE_TEST_SUITE_P(
    Names, BadCommandLine,
    testing::Values(
        BadCase{With({"--name", "\xff"}), "the name is not valid UTF-8"},
        BadCase{With({"--name", "\xc0\xaf"}), "the name is not valid UTF-8"},
        BadCase{With({"--name", "\xed\xa0\x80"}), "the name is not valid UTF-8"},
        BadCase{With({"--name", "ab\xe2\x82"}), "the name is not valid UTF-8"},
        BadCase{With({"--name", "Anna\nMaria"}), "the name contains the control character U+000A"},
        BadCase{With({"--name", "\tAnna"}), "the name contains the control character U+0009"},
        BadCase{With({"--name", "Anna\r"}), "the name contains the control character U+000D"},
        BadCase{With({"--name", "An\x1b[2Jna"}), "the name contains the control character U+001B"},
        BadCase{With({"--name", "Anna\x7f"}), "the name contains the control character U+007F"},
        BadCase{With({"--name", "Anna\xc2\x85"}), "the name contains the control character U+0085"},
        BadCase{With({"--name", std::string("An\0na", 5)}),
                "the name contains the control character U+0000"},
        // Noncharacters: XML can carry U+FFFE and U+FFFF in no form, and none is meant for text.
        BadCase{With({"--name", "Anna\xef\xbf\xbe"}), "the name contains the noncharacter U+FFFE"},
        BadCase{With({"--name", "\xef\xbf\xbf"}), "the name contains the noncharacter U+FFFF"},
        BadCase{With({"--name", "An\xef\xb7\x90na"}), "the name contains the noncharacter U+FDD0"},
        BadCase{With({"--name", "An\xef\xb7\xafna"}), "the name contains the noncharacter U+FDEF"},
        BadCase{With({"--name", "Anna\xf0\x9f\xbf\xbe"}),
                "the name contains the noncharacter U+1FFFE"},
        BadCase{With({"--name", "Anna\xf4\x8f\xbf\xbf"}),
                "the name contains the noncharacter U+10FFFF"},
        BadCase{With({"--name", std::string(kMaxNameCharacters + 1, 'a')}),
                "the name has 4097 characters, at most 4096"},
        BadCase{With({"--name", std::string(50'000'000, 'a')}),
                "the name has 50000000 characters, at most 4096"}));

INSTANTIATE_TEST_SUITE_P(
    Lists, BadCommandLine,
    testing::Values(
        BadCase{With({"--critical", "--from", "1.1.2001"}),
                "--from and --to go together: give both"},
        BadCase{With({"--critical", "--to", "1.1.2001"}), "--from and --to go together: give both"},
        BadCase{With({"--from", "1.1.2001", "--to", "2.1.2001"}),
                "--from and --to are for --critical"},
        BadCase{
            With({"--critical", "--date", "1.1.2001", "--from", "1.1.2001", "--to", "2.1.2001"}),
            "--from and --to replace --date: give one or the other"},
        BadCase{With({"--critical", "--from", "2.1.2001", "--to", "1.1.2001"}),
                "--to lies before --from: 1.1.2001"},
        BadCase{With({"--critical", "--from", "1.1.2000", "--to", "2.1.2100"}),
                "--to lies more than 36525 days (100 years) after --from: 2.1.2100"},
        BadCase{With({"--critical", "--from", "1.1.100", "--to", "31.12.9999"}),
                "--to lies more than 36525 days (100 years) after --from: 31.12.9999"},
        BadCase{With({"--critical", "--from", "30.2.2001", "--to", "1.3.2001"}),
                "no such date: 30.2.2001"},
        BadCase{With({"--critical", "--from", "1.2.2001", "--to", "1.2"}),
                "not a date (D.M.YYYY): 1.2"},
        BadCase{With({"--critical=yes"}), "--critical takes no value"},
        BadCase{Drawing({"--critical", "-o", "days.png"}),
                "--critical lists days as text, json, csv or ics, not png"},
        BadCase{Drawing({"-o", "days.ics"}), "ics holds critical days: add --critical"},
        BadCase{Drawing({"--format", "ics"}), "ics holds critical days: add --critical"},
        BadCase{Drawing({"--critical", "--size", "dialog"}),
                "--size is for charts in png, svg, pdf, json or csv; --critical has no frame"},
        BadCase{Drawing({"--critical", "--layout", "screen", "--format", "json"}),
                "--layout is for charts in png, svg, pdf, json or csv; --critical has no frame"},
        BadCase{Drawing({"--layout", "page"}),
                "--layout is for charts in png, svg, pdf, json or csv; the text table has no "
                "frame"},
        BadCase{Drawing({"--dpi", "300", "-o", "days.txt"}),
                "--dpi is for charts in png, svg, pdf, json or csv; the text table has no frame"}));

INSTANTIATE_TEST_SUITE_P(
    Comparisons, BadCommandLine,
    testing::Values(BadCase{With({"--hour2", "3"}), "--hour2 is for --compare"},
                    BadCase{With({"--compare", "1.1.2000", "--hour2", "25"}),
                            "hour2 must be a whole number from 0 to 24: 25"},
                    BadCase{With({"--compare", "1.1.2000", "--hour2", "x"}),
                            "hour2 must be a whole number from 0 to 24: x"},
                    BadCase{With({"--compare", "31.4.2001"}), "no such date: 31.4.2001"},
                    BadCase{With({"--compare", "today"}), "not a date (D.M.YYYY): today"},
                    BadCase{With({"--compare", "1.1.2000", "--compare", "2.1.2000"}),
                            "duplicate option: --compare"},
                    BadCase{{"--birth", "1.1.2000", "--compare"}, "missing value for --compare"},
                    BadCase{With({"--compare", "1.1.2000", "--critical"}),
                            "--critical and --compare are separate reports: give one of them"},
                    BadCase{Drawing({"--compare", "1.1.2000", "-o", "both.pdf"}),
                            "--compare gives numbers as text, json or csv, not pdf"}));

INSTANTIATE_TEST_SUITE_P(
    Batch, BadCommandLine,
    testing::Values(
        BadCase{{"--batch", "b.txt", "--hour", "3"},
                "--batch takes no other options but --jobs: put them on the batch's lines"},
        BadCase{{"--batch", "b.txt", "--jobs", "2", "--hour", "3"},
                "--batch takes no other options but --jobs: put them on the batch's lines"},
        BadCase{{"--jobs", "2", "--birth", "1.1.2000"}, "--jobs is for --batch"},
        BadCase{{"--batch", "b.txt", "--jobs", "0"},
                "jobs must be a whole number from 1 to 256: 0"},
        BadCase{{"--batch", "b.txt", "--jobs", "257"},
                "jobs must be a whole number from 1 to 256: 257"},
        BadCase{{"--batch", "b.txt", "--jobs", "two"},
                "jobs must be a whole number from 1 to 256: two"},
        BadCase{{"--batch", "b.txt", "--jobs", "2", "--jobs", "3"}, "duplicate option: --jobs"},
        BadCase{{"--batch", "b.txt", "--jobs"}, "missing value for --jobs"}));

TEST(CommandLine, JobsGoWithABatch) {
    const RequestContext context{{5, 3, 2001}, {}};
    const struct {
        std::vector<std::string> args;
        std::optional<int> jobs;
    } cases[] = {
        {{"--batch", "b.txt"}, std::nullopt},
        {{"--batch", "b.txt", "--jobs", "1"}, 1},
        {{"--jobs=256", "--batch", "b.txt"}, 256},
        {{"--batch=-", "--jobs", "7"}, 7},
    };
    for (const auto& c : cases) {
        const Command command = ParseCommandLine(c.args, context);
        const auto* batch = std::get_if<RunBatch>(&command);
        ASSERT_NE(batch, nullptr) << c.args.back();
        EXPECT_EQ(batch->jobs, c.jobs) << c.args.back();
    }
}

TEST(CommandLine, LargePicturesAreFineWithoutPixels) {
    EXPECT_EQ(ParseGood(Drawing({"--size", "20000x20000", "-o", "big.svg"})).layout.frame.W, 20000);
    EXPECT_EQ(ParseGood(Drawing({"--layout", "page", "--dpi", "2400", "-o", "big.pdf"}))
                  .layout.printerDpi,
              2400);
}

// Screen against page, decided once: the frame and its y rule, the units, the resolution and
// the picture, the control on the screen and the printed content on the page.
TEST(Layout, IsTheControlOnTheScreenAndThePrintedContentOnThePage) {
    const ChartLayout screen = ChartRequest().layout;
    EXPECT_EQ(screen.kind, Layout::Screen);
    EXPECT_EQ(screen.variant, ChartVariant::Screen);
    EXPECT_EQ(screen.frame, (ChartFrame{620, 230, 0, 0}));
    EXPECT_EQ(screen.dotsPerInch, 96);
    EXPECT_EQ(screen.printerDpi, std::nullopt);
    EXPECT_EQ(screen.canvas, (CanvasSize{620, 266}));

    const ChartLayout page = PageLayout(600);
    EXPECT_EQ(page.kind, Layout::Page);
    EXPECT_EQ(page.variant, ChartVariant::Page);
    EXPECT_EQ(page.frame, (ChartFrame{4320, 1440, 120, 120}));
    EXPECT_EQ(page.units.ux, 240.0f);
    EXPECT_EQ(page.dotsPerInch, 600);
    EXPECT_EQ(page.printerDpi, 600);
    EXPECT_EQ(page.canvas, (CanvasSize{4320 + 2 * 120, 1920}));
    // ux = 38.4 as a float, a hair above.
    EXPECT_EQ(PageLayout(96).canvas, (CanvasSize{691 + 2 * 19, 307}));
}

struct SplitCase {
    std::string line;
    std::vector<std::string> words;
};

class BatchLineWords : public testing::TestWithParam<SplitCase> {};

TEST_P(BatchLineWords, SplitAsAShellWould) {
    const auto words = SplitBatchLine(GetParam().line);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(words));
    EXPECT_EQ(std::get<std::vector<std::string>>(words), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchLineWords,
    testing::Values(SplitCase{"", {}}, SplitCase{" \t--birth  1.1.2000\r", {"--birth", "1.1.2000"}},
                    SplitCase{"--name \"Anna Maria\" -o 'a b.png'",
                              {"--name", "Anna Maria", "-o", "a b.png"}},
                    SplitCase{R"(--name a\ b"c\"d"'e\f')", {"--name", R"(a bc"de\f)"}},
                    SplitCase{"--name ''", {"--name", ""}}));

TEST(BatchLine, RejectsBrokenQuotingAndWhatOnlyTheCommandLineMayHold) {
    const auto quote = SplitBatchLine("--name \"Anna");
    ASSERT_TRUE(std::holds_alternative<UsageError>(quote));
    EXPECT_EQ(std::get<UsageError>(quote).message, "unterminated \" quote");
    const auto escape = SplitBatchLine("--name Anna\\");
    ASSERT_TRUE(std::holds_alternative<UsageError>(escape));
    EXPECT_EQ(std::get<UsageError>(escape).message, "a backslash ends the line");

    const std::pair<std::string, std::string> cases[] = {
        {"--birth 1.1.2000 --format json", "a batch line needs -o FILE"},
        {"--birth 1.1.2000 -o - --format json", "a batch line needs -o FILE"},
        {"--batch other.txt", "--batch is not allowed on a batch line"},
        {"--birth 1.1.2000 -o a.png --help", "--help is not allowed on a batch line"},
        {"--birth 1.1.2000 -o a.png --version", "--version is not allowed on a batch line"},
        {"--birth 1.1.2000 -o a.png --jobs 2", "--jobs is not allowed on a batch line"},
        {"--birth 30.2.2000 -o a.png", "no such date: 30.2.2000"},
        {"--birth 1.1.2000 --name \"Anna\tMaria\" -o a.png",
         "the name contains the control character U+0009"},
        {std::string("--birth 1.1.2000 -o 'a\0b.png'", 29),
         "the file name for -o contains a NUL byte"},
        {"--birth 1.1.2000 -o a.png --name", "missing value for --name"},
    };
    for (const auto& [line, message] : cases) {
        const BatchLine parsed = ParseBatchLine(line, kContext);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << line;
        EXPECT_EQ(std::get<UsageError>(parsed).message, message) << line;
    }
    const BatchLine good =
        ParseBatchLine("--birth 1.1.2000 --name 'Jan Maria' -o=a.png --size dialog", kContext);
    ASSERT_TRUE(std::holds_alternative<ChartRequest>(good));
    EXPECT_EQ(std::get<ChartRequest>(good).person.name, "Jan Maria");
    EXPECT_EQ(std::get<ChartRequest>(good).output, "a.png");
    EXPECT_EQ(std::get<ChartRequest>(good).format, Format::Png);
    EXPECT_EQ(std::get<ChartRequest>(good).layout.frame.W, kDialogChart.width);
}

// One reader reads a whole batch: each line means what it means alone, whatever the lines
// before it gave or got wrong.
TEST(BatchLine, ReadInTurnMeansWhatItMeansAlone) {
    const std::vector<std::string> lines = {
        "--birth 1.1.2000 --name Anna --critical -o a.json",
        "--birth 1.1.2000 --bogus -o b.json",
        "--birth 1.1.2000 -o c.png --layout page --dpi 300",
        "--birth 1.1.2000 -o d.json --name",
        "--birth 2.2.2002 -o e.csv",
        "--birth 1.1.2000 --hour 3 --hour 4 -o f.json",
        "--birth 3.3.2003 --compare 4.4.2004 -o g.json",
        "--birth 1.1.2000 -o h.svg",
    };
    BatchReader reader(kContext);
    for (const std::string& line : lines) {
        const BatchLine inTurn = reader.Read(line);
        const BatchLine alone = ParseBatchLine(line, kContext);
        ASSERT_EQ(inTurn.index(), alone.index()) << line;
        if (const auto* error = std::get_if<UsageError>(&alone)) {
            EXPECT_EQ(std::get<UsageError>(inTurn).message, error->message) << line;
            continue;
        }
        const auto& a = std::get<ChartRequest>(alone);
        const auto& b = std::get<ChartRequest>(inTurn);
        EXPECT_EQ(b.person.name, a.person.name) << line;
        EXPECT_EQ(b.critical, a.critical) << line;
        EXPECT_EQ(b.layout, a.layout) << line;
        EXPECT_EQ(b.format, a.format) << line;
        EXPECT_EQ(b.output, a.output) << line;
        EXPECT_EQ(b.compare.has_value(), a.compare.has_value()) << line;
        EXPECT_EQ(b.person.birth.date.year, a.person.birth.date.year) << line;
    }
}

TEST(BatchLine, BlankLinesAndCommentsCarryNoRequest) {
    for (const char* line : {"", "   ", "\r", "# a comment", "  \t# indented"}) {
        EXPECT_TRUE(IsBlankBatchLine(line)) << '"' << line << '"';
    }
    EXPECT_FALSE(IsBlankBatchLine("--birth 1.1.2000 -o a.png # not a comment"));
}

}  // namespace
}  // namespace kalvinty::exporter
