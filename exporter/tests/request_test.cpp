// The command line and the batch lines of kalvinty-chart: what they mean, and the one-line
// message for everything they may get wrong.
#include "exporter/command_line/request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/help.h"
#include "exporter/command_line/values.h"
#include "lines.h"

namespace kalvinty::exporter {
namespace {

// A fixed day in place of the clock, so that the default target can be compared with a known date.
constexpr CalendarDate kToday{24, 12, 2024};
// The flag tells whether the output can hold letters beyond ASCII. English needs none, so it is
// tested without them, and Polish is tested both ways because its text then loses its diacritics.
constexpr TextLocale kEnglish{Language::English, false};
constexpr TextLocale kPolish{Language::Polish, true};
constexpr TextLocale kPolishAscii{Language::Polish, false};
// Differs from the default of 620 by 230 in both directions, so a test can tell the dialog's size
// from the default one.
constexpr ChartSize kDialogChart{722, 228};

// The size is given as a function and not as a value, so that it is looked up just when a request
// asks for the dialog's chart. The function may also answer that there is no size.
const RequestContext kContext{kToday, [] { return std::optional<ChartSize>(kDialogChart); }};

Command Parse(std::vector<std::string> args) {
    return ParseCommandLine(args, kContext);
}

// For command lines that should give a chart. A usage error is reported with its English text, and
// help, version or a batch fails the second check. In either case a default request comes back, so
// the caller's own checks still run and std::get cannot throw on the wrong alternative.
ChartRequest ParseGood(std::vector<std::string> args) {
    Command command = Parse(args);
    if (const auto* error = std::get_if<UsageError>(&command)) {
        ADD_FAILURE() << TextOf(error->message, kEnglish);
        return {};
    }
    EXPECT_TRUE(std::holds_alternative<ChartRequest>(command));
    return std::holds_alternative<ChartRequest>(command) ? std::get<ChartRequest>(command)
                                                         : ChartRequest{};
}

// A request of a birth date and the given options.
std::vector<std::string> Drawing(std::vector<std::string> args) {
    // Leaves out -o, unlike With further down, so the request goes to standard output as a text
    // table until the given options say otherwise. Tests that need another format or a file must
    // add it themselves.
    std::vector<std::string> all = {"--birth", "7.5.1975"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// A birth date and a file name are enough: the target falls back to the context's day, the hour to
// 0, the name to empty, and the format follows from the extension .json.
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
    // Mixes "--option value" with "--option=value" and adds forms that must be tolerated: leading
    // zeros in a date and a format in capitals. The extension .bin names no format, so the result
    // shows that --format decides. The %s must stay plain text in the name.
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

    // The second set covers the edges: a capital X in the size, hour 24, the calendar's first day
    // as the target, and a value with an '=' of its own. The word is split at its first '=', so
    // the name is "a=b".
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

// The short option takes its value as the next word, after an '=' or joined to the letter; the
// long one as the next word or after an '='. The five forms must give the same file name.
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
    // A lone dash means standard output just as the value of -o. As a name it is an ordinary
    // character.
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "--name", "-", "-o", "a.json"}).person.name, "-");
    // Bytes that are not UTF-8 reach a file name unchanged.
    EXPECT_EQ(ParseGood({"--birth", "1.1.2000", "-o", "\xe6\xb3.json"}).output, "\xe6\xb3.json");
}

// The limit counts characters, not bytes: 4096 letters of two bytes each make 8192 bytes and still
// pass. The Names cases below show that one character more is refused.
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
    // The strings are the UTF-8 of the code points next to the refused ones. U+FDCF and U+FDF0
    // enclose the block U+FDD0 to U+FDEF, U+FFFD and U+10000 enclose U+FFFE and U+FFFF, and the
    // last two come just before the pair that ends their plane.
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
    // A context whose dialog has no usable size. It also notes that it was asked, which shows that
    // a request without --size dialog is complete without a lookup. The same arguments with the
    // option added then turn into a usage error, not into a chart of the default size.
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
    EXPECT_EQ(TextOf(std::get<UsageError>(command).message, kEnglish),
              "the dialog's chart has no size from 1 to 20000 on this machine");
    EXPECT_EQ(TextOf(std::get<UsageError>(command).message, kPolish),
              "wykres okna programu nie ma na tym komputerze rozmiaru od 1 do 20000");
}

struct FormatCase {
    std::string output;
    Format format;
};

class FormatFromExtension : public testing::TestWithParam<FormatCase> {};

// The text after the last dot decides, in capitals or not. In "dir.d/A.SVG" the dot of the
// directory does not count, and "/tmp/x.y.pdf" is a PDF. A name with no dot, such as "png", has no
// extension and is refused among the Usage cases.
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

// Leaving out -o and writing "-o -" mean the same: an empty output name, which stands for standard
// output. With no extension to go by, the format is text unless --format names another, and a list
// of critical days follows the same rule.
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
    // Without --from and --to the span stays empty and the list covers the chart's own window,
    // from ten days before the target to 29 days after it. That is why --date is still of use
    // here.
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

    // Both ends belong to the span, so equal dates are a list of one day and no error.
    const ChartRequest oneDay =
        ParseGood(Drawing({"--critical", "--from", "9.9.1999", "--to", "9.9.1999", "-o", "a.ics"}));
    ASSERT_TRUE(oneDay.span);
    EXPECT_EQ(oneDay.span->from, oneDay.span->to);
    EXPECT_EQ(oneDay.format, Format::Ics) << "the extension names the format";
}

// The second person has a date and an hour of their own, and --hour2 does not reach the first
// person. Left out, the second hour is 0, as the first one is.
TEST(CommandLine, CompareReadsTheSecondBirthDateAndHour) {
    const ChartRequest r =
        ParseGood(Drawing({"--compare", "12.3.1980", "--hour2=18", "-o", "a.csv"}));
    ASSERT_TRUE(r.compare);
    EXPECT_EQ(r.compare->date, (CalendarDate{12, 3, 1980}));
    EXPECT_EQ(r.compare->hour, 18);
    EXPECT_EQ(r.person.birth.hour, 0) << "the first person's hour is their own";
    EXPECT_EQ(ParseGood(Drawing({"--compare", "12.3.1980"})).compare->hour, 0);
}

// A picture may go to standard output: whether that is a terminal is the command's to see.
TEST(CommandLine, APictureMayGoToStandardOutput) {
    // The parser leaves the output name empty and raises no error for a picture. The third case
    // adds the page layout, which is open to a picture without a file name too.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--format", "png"},
                                                 {"-o", "-", "--format", "svg"},
                                                 {"--format", "pdf", "--layout", "page"}}) {
        const ChartRequest r = ParseGood(Drawing(args));
        EXPECT_TRUE(IsPicture(r.format)) << args[1];
        EXPECT_EQ(r.output, "") << args[1];
    }
}

// 31.2.2001 does not exist, yet help and version still win, so values have to be checked after
// these two options are looked for. Help also wins over version when it comes second. Mistakes in
// the form of the words, such as --help=yes, are still errors.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--birth", "31.2.2001", "-h"})));
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(Parse({"--version", "--help"})));
    EXPECT_TRUE(std::holds_alternative<ShowVersion>(Parse({"--version"})));
    EXPECT_TRUE(std::holds_alternative<ShowVersion>(Parse({"--birth", "31.2.2001", "--version"})));
}

// The options of a help's option lines, as they start them: "-o, --output" for
// "  -o, --output FILE  the file to write", the value's name left out, which each language
// names in its own words.
std::vector<std::string> OptionLines(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : test::Lines(help)) {
        if (line.starts_with("  -")) {
            // The search for the end starts at the long name. Started at the beginning it would
            // stop at the space after "-o," and lose "--output". The substring skips the two
            // spaces of the indent, and a line that ends with the name gives all the rest.
            const std::size_t end = line.find_first_of(" =", line.find("--"));
            options.push_back(line.substr(2, end - 2));
        }
    }
    return options;
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProjectsVersion) {
    const std::string help = HelpText(kEnglish);
    // Pieces of text that have to occur somewhere in the English help: the options with the names
    // of their values, the date forms, the limits and the environment variables. A changed wording
    // in the help has to be changed here as well.
    for (const char* option : {"--birth DATE",
                               "--hour H",
                               "--date DATE",
                               "--name TEXT",
                               "--layout screen|page",
                               "--size WxH|dialog",
                               "--dpi N",
                               "--format F",
                               "-o, --output FILE",
                               "--batch FILE",
                               "-h, --help",
                               "--version",
                               "D.M.YYYY (7.5.1975) or YYYY-MM-DD (1975-05-07)",
                               "4096 characters",
                               "--critical",
                               "--from DATE",
                               "--to DATE",
                               "--compare DATE",
                               "--hour2 H",
                               "rounded half away from zero",
                               "LC_MESSAGES",
                               "LC_CTYPE",
                               "TMPDIR"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The version is joined into the literal when the test is compiled, so the test has to be
    // built with the same KALVINTY_VERSION as the program.
    EXPECT_EQ(VersionText(), "kalvinty-chart " KALVINTY_VERSION "\n");
}

// What the help says of the span, the comparison's average and the calendar's summaries is
// what the program does: the list of the longest span holds one day more than the days
// between its ends, the text's average is the rounded mean of the unrounded percentages,
// and a single critical day's summary names no multiplicity (formats/text_locale.cpp).
TEST(CommandLine, HelpSaysWhatTheProgramDoes) {
    // The statements contain the help's own line breaks and indents, so reflowing a paragraph
    // fails here even when its words stay the same. The list has 36526 days because both ends
    // count: a span of 0 days already lists one.
    const std::string help = HelpText(kEnglish);
    for (const char* statement :
         {"at most 36525 days\n                        after --from, so that a list holds up to "
          "36526 days",
          "100 x (1 - d / (P / 2))", "the\n  average the mean of the three unrounded ones, rounded",
          "its\n  summary naming the cycles and, on a double or treble critical day, that\n  "
          "multiplicity",
          "takes pictures too, unless it is a terminal"}) {
        EXPECT_NE(help.find(statement), std::string::npos) << statement;
    }
    const std::string polish = HelpText(kPolish);
    for (const char* statement :
         {"najwyżej 36525 dni po\n                        --from, więc lista "
          "obejmuje do 36526 dni",
          "średnią jako zaokrągloną\n  średnią z trzech niezaokrąglonych"}) {
        EXPECT_NE(polish.find(statement), std::string::npos) << statement;
    }
}

// Each language has the same option lines, every limit filled in, every line within 80
// columns and, last, where to read more; Polish without its letters in ASCII.
TEST(CommandLine, HelpFitsTheTerminalInBothLanguages) {
    const std::string english = HelpText(kEnglish);
    for (const TextLocale locale : {kEnglish, kPolish, kPolishAscii}) {
        const std::string help = HelpText(locale);
        // A brace left in the text would be a placeholder for a limit that was not filled in.
        EXPECT_EQ(help.find_first_of("{}"), std::string::npos) << help;
        EXPECT_EQ(OptionLines(help), OptionLines(english));
        const std::vector<std::string> lines = test::Lines(help);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            // Counts the bytes that do not continue a UTF-8 character, those whose top two bits
            // are not 10. A Polish letter such as "ż" has two bytes and counts as one column;
            // counting bytes would make Polish lines look too long.
            const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            EXPECT_LE(columns, 80) << line;
        }
        EXPECT_TRUE(lines.back().ends_with(": man kalvinty-chart")) << lines.back();
        // Exactly one line break at the end: the text closes its last line and leaves no blank
        // line after it.
        EXPECT_EQ(help.ends_with("\n") && !help.ends_with("\n\n"), true);
    }
    // Ties the help to the Option enumeration: an option added there without a line in the help,
    // or the other way round, breaks the equality.
    EXPECT_EQ(OptionLines(english).size(), static_cast<std::size_t>(Option::kCount));
    EXPECT_TRUE(std::all_of(english.begin(), english.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const std::string ascii = HelpText(kPolishAscii);
    EXPECT_TRUE(std::all_of(ascii.begin(), ascii.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    // The ASCII help must be the Polish one converted, not a second text that could drift from it.
    // In the first line "Użycie" becomes "Uzycie".
    EXPECT_EQ(ascii, InCharset(HelpText(kPolish), kPolishAscii));
    EXPECT_TRUE(ascii.starts_with("Uzycie: kalvinty-chart --birth DATA")) << ascii;
}

TEST(CommandLine, BatchStandsAlone) {
    const Command command = Parse({"--batch", "requests.txt"});
    ASSERT_TRUE(std::holds_alternative<RunBatch>(command));
    EXPECT_EQ(std::get<RunBatch>(command).path, "requests.txt");
}

// The words of a command line that must be refused and the message expected in each language. The
// Polish text is written with its letters; the ASCII form is derived from it in the test.
struct BadCase {
    std::vector<std::string> args;
    std::string english;
    std::string polish;
};

// It has to stand in the namespace of BadCase, where googletest finds it by argument-dependent
// lookup when it prints a parameter.
void PrintTo(const BadCase& c, std::ostream* os) {
    // A long argument shows as its start and its length, so that listing the tests stays short.
    for (const std::string& arg : c.args) {
        *os << arg.substr(0, 40)
            << (arg.size() > 40 ? "... (" + std::to_string(arg.size()) + " bytes)" : "") << ' ';
    }
}

// One fixture for the groups of cases below, from Dates to Batch. The groups just sort the
// messages by subject; they pass through the same checks.
class BadCommandLine : public testing::TestWithParam<BadCase> {};

// In both languages, and in Polish without its letters where the charset is ASCII.
TEST_P(BadCommandLine, SaysWhatIsWrongInOneLine) {
    // The parser returns a message and not a finished string, so one parse can be put into words
    // three times. The ASCII form is compared with the expected Polish text after the same
    // conversion the program uses.
    const Command command = Parse(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command));
    const Message& message = std::get<UsageError>(command).message;
    EXPECT_EQ(TextOf(message, kEnglish), GetParam().english);
    EXPECT_EQ(TextOf(message, kPolish), GetParam().polish);
    EXPECT_EQ(TextOf(message, kPolishAscii), InCharset(GetParam().polish, kPolishAscii));
    EXPECT_EQ(TextOf(message, kEnglish).find('\n'), std::string::npos);
    EXPECT_EQ(TextOf(message, kPolish).find('\n'), std::string::npos);
}

// A request of the given options that is good apart from them.
std::vector<std::string> With(std::vector<std::string> args) {
    // Starts from a good request that writes x.json. When the given options begin with --birth,
    // the default birth date is dropped, or the result would be a duplicate option. This looks at
    // the first word alone, so a birth date must come first. The output stays, so a further -o or
    // --output is a duplicate, which the Usage cases rely on.
    std::vector<std::string> all = {"--birth", "7.5.1975", "-o", "x.json"};
    if (!args.empty() && args[0] == "--birth") {
        all.erase(all.begin(), all.begin() + 2);
    }
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// ISO 8601's dates mean what the same dates written D.M.YYYY mean, wherever a date is
// taken, on the calendar's first and last days too.
TEST(CommandLine, TakesIsoDatesWhereverADateIsTaken) {
    const std::vector<std::pair<std::string, std::string>> dates = {{"1975-05-07", "7.5.1975"},
                                                                    {"0100-01-01", "1.1.100"},
                                                                    {"9999-12-31", "31.12.9999"},
                                                                    {"2000-02-29", "29.2.2000"}};
    // Each pair is the same day in both notations, with the calendar's first and last day and a
    // leap day among them. Both go through the same three options, and the two requests must agree
    // in birth, target and comparison, whichever of them the option sets.
    for (const auto& [iso, dotted] : dates) {
        for (const std::string option : {"--birth", "--date", "--compare"}) {
            const ChartRequest a = ParseGood(With({option, iso}));
            const ChartRequest b = ParseGood(With({option, dotted}));
            EXPECT_EQ(a.person.birth.date, b.person.birth.date) << option << ' ' << iso;
            EXPECT_EQ(a.target, b.target) << option << ' ' << iso;
            EXPECT_EQ(a.compare.has_value(), b.compare.has_value());
            // An absent comparison stands in as a default date on both sides, so the optional is
            // not read when it is empty.
            EXPECT_EQ(a.compare ? a.compare->date : CalendarDate{},
                      b.compare ? b.compare->date : CalendarDate{});
        }
    }
    // --from and --to need --critical and each other, so they cannot join the loop above, which
    // sets one option at a time.
    const ChartRequest span =
        ParseGood(Drawing({"--critical", "--from=2001-01-01", "--to", "2001-12-31"}));
    ASSERT_TRUE(span.span);
    EXPECT_EQ(span.span->from, (CalendarDate{1, 1, 2001}));
    EXPECT_EQ(span.span->to, (CalendarDate{31, 12, 2001}));
    EXPECT_EQ(ParseGood(Drawing({"--date", "2001-03-05"})).target, (CalendarDate{5, 3, 2001}));
}

// Two messages share the work. Text of the right shape that names no day is "no such date":
// 29.2.1900, because 1900 was no leap year, or the year 99, before the calendar begins. Other text
// is "not a date". ISO needs exactly four, two and two digits, so 10000-01-01 has the wrong shape
// while 1.1.10000 is merely out of range. A year too large for an int is still "no such date".
INSTANTIATE_TEST_SUITE_P(
    Dates, BadCommandLine,
    testing::Values(
        BadCase{{"-o", "x.json"}, "missing --birth DATE", "brak --birth DATA"},
        BadCase{With({"--birth", "31.2.2001"}), "no such date: 31.2.2001",
                "nie ma takiej daty: 31.2.2001"},
        BadCase{With({"--birth", "1.13.2000"}), "no such date: 1.13.2000",
                "nie ma takiej daty: 1.13.2000"},
        BadCase{With({"--birth", "0.1.2000"}), "no such date: 0.1.2000",
                "nie ma takiej daty: 0.1.2000"},
        BadCase{With({"--birth", "29.2.1900"}), "no such date: 29.2.1900",
                "nie ma takiej daty: 29.2.1900"},
        BadCase{With({"--birth", "31.12.99"}), "no such date: 31.12.99",
                "nie ma takiej daty: 31.12.99"},
        BadCase{With({"--birth", "1.1.10000"}), "no such date: 1.1.10000",
                "nie ma takiej daty: 1.1.10000"},
        BadCase{With({"--birth", "1.1.99999999999"}), "no such date: 1.1.99999999999",
                "nie ma takiej daty: 1.1.99999999999"},
        BadCase{With({"--date", "31.4.2001"}), "no such date: 31.4.2001",
                "nie ma takiej daty: 31.4.2001"},
        BadCase{With({"--birth", "7/5/1975"}), "not a date (D.M.YYYY or YYYY-MM-DD): 7/5/1975",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 7/5/1975"},
        BadCase{With({"--birth", "7.5"}), "not a date (D.M.YYYY or YYYY-MM-DD): 7.5",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 7.5"},
        BadCase{With({"--birth", "7.5.1975.1"}), "not a date (D.M.YYYY or YYYY-MM-DD): 7.5.1975.1",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 7.5.1975.1"},
        BadCase{With({"--birth", "-7.5.1975"}), "not a date (D.M.YYYY or YYYY-MM-DD): -7.5.1975",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): -7.5.1975"},
        BadCase{With({"--birth", "7..1975"}), "not a date (D.M.YYYY or YYYY-MM-DD): 7..1975",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 7..1975"},
        BadCase{With({"--date", "today"}), "not a date (D.M.YYYY or YYYY-MM-DD): today",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): today"},
        BadCase{With({"--birth", "1975-02-29"}), "no such date: 1975-02-29",
                "nie ma takiej daty: 1975-02-29"},
        BadCase{With({"--birth", "1975-13-01"}), "no such date: 1975-13-01",
                "nie ma takiej daty: 1975-13-01"},
        BadCase{With({"--date", "0099-12-31"}), "no such date: 0099-12-31",
                "nie ma takiej daty: 0099-12-31"},
        BadCase{With({"--compare", "2001-04-31"}), "no such date: 2001-04-31",
                "nie ma takiej daty: 2001-04-31"},
        BadCase{With({"--birth", "1975-5-7"}), "not a date (D.M.YYYY or YYYY-MM-DD): 1975-5-7",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 1975-5-7"},
        BadCase{With({"--birth", "75-05-07"}), "not a date (D.M.YYYY or YYYY-MM-DD): 75-05-07",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 75-05-07"},
        BadCase{With({"--birth", "10000-01-01"}),
                "not a date (D.M.YYYY or YYYY-MM-DD): 10000-01-01",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 10000-01-01"},
        BadCase{With({"--birth", "1975-05-07T12"}),
                "not a date (D.M.YYYY or YYYY-MM-DD): 1975-05-07T12",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 1975-05-07T12"},
        BadCase{With({"--birth", "1975/05/07"}), "not a date (D.M.YYYY or YYYY-MM-DD): 1975/05/07",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 1975/05/07"},
        BadCase{With({"--birth", "1975-+5-07"}), "not a date (D.M.YYYY or YYYY-MM-DD): 1975-+5-07",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 1975-+5-07"},
        BadCase{With({"--birth", "19750507"}), "not a date (D.M.YYYY or YYYY-MM-DD): 19750507",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 19750507"}));

// Values just outside a range, such as 25 for the hour, 20001 for a width and 2401 for the dpi,
// stand beside text that is no whole number. An empty value after "--hour=" is wrong too and does
// not mean 0. The word dialog must be in small letters. An option of the other layout is refused
// and not passed over, even where its value is good.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BadCommandLine,
    testing::Values(
        BadCase{With({"--hour", "25"}), "hour must be a whole number from 0 to 24: 25",
                "opcja --hour musi być liczbą całkowitą od 0 do 24: 25"},
        BadCase{With({"--hour", "-1"}), "hour must be a whole number from 0 to 24: -1",
                "opcja --hour musi być liczbą całkowitą od 0 do 24: -1"},
        BadCase{With({"--hour", "1.5"}), "hour must be a whole number from 0 to 24: 1.5",
                "opcja --hour musi być liczbą całkowitą od 0 do 24: 1.5"},
        BadCase{With({"--hour="}), "hour must be a whole number from 0 to 24: ",
                "opcja --hour musi być liczbą całkowitą od 0 do 24: "},
        BadCase{With({"--size", "0x230"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 0x230",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 0x230"},
        BadCase{With({"--size", "620x-5"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620x-5",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 620x-5"},
        BadCase{With({"--size", "20001x10"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 20001x10",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 20001x10"},
        BadCase{With({"--size", "620"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 620"},
        BadCase{With({"--size", "620x230x1"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: 620x230x1",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 620x230x1"},
        BadCase{With({"--size", "Dialog"}),
                "size must be WxH with W and H from 1 to 20000, or dialog: Dialog",
                "rozmiar to WxH, W i H od 1 do 20000, albo dialog: Dialog"},
        BadCase{With({"--size", "dialog", "--layout", "page"}),
                "--size is for --layout screen; the page's size follows --dpi",
                "--size jest dla --layout screen; rozmiar strony wynika z --dpi"},
        BadCase{With({"--layout", "page", "--dpi", "0"}),
                "dpi must be a whole number from 1 to 2400: 0",
                "opcja --dpi musi być liczbą całkowitą od 1 do 2400: 0"},
        BadCase{With({"--layout", "page", "--dpi", "-600"}),
                "dpi must be a whole number from 1 to 2400: -600",
                "opcja --dpi musi być liczbą całkowitą od 1 do 2400: -600"},
        BadCase{With({"--layout", "page", "--dpi", "2401"}),
                "dpi must be a whole number from 1 to 2400: 2401",
                "opcja --dpi musi być liczbą całkowitą od 1 do 2400: 2401"},
        BadCase{With({"--size", "620x230", "--layout", "page"}),
                "--size is for --layout screen; the page's size follows --dpi",
                "--size jest dla --layout screen; rozmiar strony wynika z --dpi"},
        BadCase{With({"--dpi", "600"}),
                "--dpi is for --layout page; the screen's size follows --size",
                "--dpi jest dla --layout page; rozmiar ekranu wynika z --size"},
        BadCase{Drawing({"--size", "20000x20000", "-o", "big.png"}),
                "image too large: 20000x20036 pixels, at most 100000000 (SVG and PDF have no "
                "limit)",
                "obraz za duży: 20000x20036 pikseli, najwyżej 100000000 (SVG i PDF nie mają "
                "ograniczenia)"},
        BadCase{Drawing({"--layout", "page", "--dpi", "2400", "-o", "big.png"}),
                "image too large: 18240x7680 pixels, at most 100000000 (SVG and PDF have no "
                "limit)",
                "obraz za duży: 18240x7680 pikseli, najwyżej 100000000 (SVG i PDF nie mają "
                "ograniczenia)"}));

// The messages for the words themselves and for the format. In "--birth --hour 3" the word --hour
// becomes the value of --birth, so the 3 is left over and is reported ahead of the bad date. A
// duplicate is named by its long form even when typed as -o, while a missing value is named as
// typed. The string with a NUL is built with its length, or it would end after the "a".
INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLine,
    testing::Values(
        BadCase{With({"--layout", "diagram"}), "unknown layout (screen or page): diagram",
                "nieznany układ (screen albo page): diagram"},
        BadCase{With({"--format", "gif"}),
                "unknown format (png, svg, pdf, json, csv, text or ics): gif",
                "nieznany format (png, svg, pdf, json, csv, text albo ics): gif"},
        BadCase{
            Drawing({"-o", "out.dat"}),
            "unknown format, give --format png, svg, pdf, json, csv, text or ics for out.dat",
            "nieznany format, podaj --format png, svg, pdf, json, csv, text albo ics dla out.dat"},
        BadCase{Drawing({"-o", "png"}),
                "unknown format, give --format png, svg, pdf, json, csv, text or ics for png",
                "nieznany format, podaj --format png, svg, pdf, json, csv, text albo ics dla png"},
        BadCase{Drawing({"-o", ""}), "empty file name for -o", "pusta nazwa pliku w -o"},
        BadCase{With({"--frobnicate"}), "unknown option: --frobnicate",
                "nieznana opcja: --frobnicate"},
        BadCase{With({"--frobnicate=3"}), "unknown option: --frobnicate",
                "nieznana opcja: --frobnicate"},
        BadCase{With({"--x"}), "unknown option: --x", "nieznana opcja: --x"},
        BadCase{With({"-x"}), "unknown option: -x", "nieznana opcja: -x"},
        BadCase{With({"stray"}), "unexpected argument: stray", "nieoczekiwany argument: stray"},
        BadCase{With({"-"}), "unexpected argument: -", "nieoczekiwany argument: -"},
        BadCase{With({"--", "--hour"}), "unexpected argument: --hour",
                "nieoczekiwany argument: --hour"},
        BadCase{{"--birth"}, "missing value for --birth", "brak wartości opcji --birth"},
        BadCase{{"--birth", "1.1.2000", "-o"}, "missing value for -o", "brak wartości opcji -o"},
        BadCase{{"--birth", "--hour", "3"}, "unexpected argument: 3", "nieoczekiwany argument: 3"},
        BadCase{With({"--birth", "1.1.2000", "--birth", "2.1.2000"}), "duplicate option: --birth",
                "powtórzona opcja: --birth"},
        BadCase{With({"--output", "y.json"}), "duplicate option: --output",
                "powtórzona opcja: --output"},
        BadCase{With({"-o=y.json"}), "duplicate option: --output", "powtórzona opcja: --output"},
        BadCase{With({"--help=yes"}), "--help takes no value",
                "opcja --help nie przyjmuje wartości"},
        BadCase{With({"--version=1"}), "--version takes no value",
                "opcja --version nie przyjmuje wartości"},
        BadCase{Drawing({"-o", std::string("a\0b.png", 7)}),
                "the file name for -o contains a NUL byte", "nazwa pliku w -o zawiera bajt NUL"}));

// A name is refused for broken UTF-8, control characters, noncharacters or its length. The broken
// ones are a byte that starts nothing, an overlong form, a surrogate and a sequence cut short.
// Control characters include U+007F and U+0085, the latter two bytes long in UTF-8. The message
// gives the code point and not the character, so it stays on one line. The last case gives a name
// far over the limit and still expects its exact length.
INSTANTIATE_TEST_SUITE_P(
    Names, BadCommandLine,
    testing::Values(
        BadCase{With({"--name", "\xff"}), "the name is not valid UTF-8",
                "imię nie jest poprawnym UTF-8"},
        BadCase{With({"--name", "\xc0\xaf"}), "the name is not valid UTF-8",
                "imię nie jest poprawnym UTF-8"},
        BadCase{With({"--name", "\xed\xa0\x80"}), "the name is not valid UTF-8",
                "imię nie jest poprawnym UTF-8"},
        BadCase{With({"--name", "ab\xe2\x82"}), "the name is not valid UTF-8",
                "imię nie jest poprawnym UTF-8"},
        BadCase{With({"--name", "Anna\nMaria"}), "the name contains the control character U+000A",
                "imię zawiera znak sterujący U+000A"},
        BadCase{With({"--name", "\tAnna"}), "the name contains the control character U+0009",
                "imię zawiera znak sterujący U+0009"},
        BadCase{With({"--name", "Anna\r"}), "the name contains the control character U+000D",
                "imię zawiera znak sterujący U+000D"},
        BadCase{With({"--name", "An\x1b[2Jna"}), "the name contains the control character U+001B",
                "imię zawiera znak sterujący U+001B"},
        BadCase{With({"--name", "Anna\x7f"}), "the name contains the control character U+007F",
                "imię zawiera znak sterujący U+007F"},
        BadCase{With({"--name", "Anna\xc2\x85"}), "the name contains the control character U+0085",
                "imię zawiera znak sterujący U+0085"},
        BadCase{With({"--name", std::string("An\0na", 5)}),
                "the name contains the control character U+0000",
                "imię zawiera znak sterujący U+0000"},
        // Noncharacters: XML can carry U+FFFE and U+FFFF in no form, and none is meant for text.
        BadCase{With({"--name", "Anna\xef\xbf\xbe"}), "the name contains the noncharacter U+FFFE",
                "imię zawiera kod, który nie jest znakiem: U+FFFE"},
        BadCase{With({"--name", "\xef\xbf\xbf"}), "the name contains the noncharacter U+FFFF",
                "imię zawiera kod, który nie jest znakiem: U+FFFF"},
        BadCase{With({"--name", "An\xef\xb7\x90na"}), "the name contains the noncharacter U+FDD0",
                "imię zawiera kod, który nie jest znakiem: U+FDD0"},
        BadCase{With({"--name", "An\xef\xb7\xafna"}), "the name contains the noncharacter U+FDEF",
                "imię zawiera kod, który nie jest znakiem: U+FDEF"},
        BadCase{With({"--name", "Anna\xf0\x9f\xbf\xbe"}),
                "the name contains the noncharacter U+1FFFE",
                "imię zawiera kod, który nie jest znakiem: U+1FFFE"},
        BadCase{With({"--name", "Anna\xf4\x8f\xbf\xbf"}),
                "the name contains the noncharacter U+10FFFF",
                "imię zawiera kod, który nie jest znakiem: U+10FFFF"},
        BadCase{With({"--name", std::string(kMaxNameCharacters + 1, 'a')}),
                "the name has 4097 characters, at most 4096",
                "imię ma za dużo znaków: 4097, najwyżej 4096"},
        BadCase{With({"--name", std::string(50'000'000, 'a')}),
                "the name has 50000000 characters, at most 4096",
                "imię ma za dużo znaków: 50000000, najwyżej 4096"}));

INSTANTIATE_TEST_SUITE_P(
    Lists, BadCommandLine,
    testing::Values(
        BadCase{With({"--critical", "--from", "1.1.2001"}),
                "--from and --to go together: give both", "--from i --to idą w parze: podaj obie"},
        BadCase{With({"--critical", "--to", "1.1.2001"}), "--from and --to go together: give both",
                "--from i --to idą w parze: podaj obie"},
        BadCase{With({"--from", "1.1.2001", "--to", "2.1.2001"}),
                "--from and --to are for --critical", "--from i --to są dla --critical"},
        BadCase{
            With({"--critical", "--date", "1.1.2001", "--from", "1.1.2001", "--to", "2.1.2001"}),
            "--from and --to replace --date: give one or the other",
            "--from i --to zastępują --date: podaj jedno albo drugie"},
        BadCase{With({"--critical", "--from", "2.1.2001", "--to", "1.1.2001"}),
                "--to lies before --from: 1.1.2001", "--to wypada przed --from: 1.1.2001"},
        BadCase{With({"--critical", "--from", "1.1.2000", "--to", "2.1.2100"}),
                "--to lies more than 36525 days (100 years) after --from: 2.1.2100",
                "--to wypada ponad 36525 dni (100 lat) po --from: 2.1.2100"},
        BadCase{With({"--critical", "--from", "1.1.100", "--to", "31.12.9999"}),
                "--to lies more than 36525 days (100 years) after --from: 31.12.9999",
                "--to wypada ponad 36525 dni (100 lat) po --from: 31.12.9999"},
        BadCase{With({"--critical", "--from", "30.2.2001", "--to", "1.3.2001"}),
                "no such date: 30.2.2001", "nie ma takiej daty: 30.2.2001"},
        BadCase{With({"--critical", "--from", "1.2.2001", "--to", "1.2"}),
                "not a date (D.M.YYYY or YYYY-MM-DD): 1.2",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): 1.2"},
        BadCase{With({"--critical=yes"}), "--critical takes no value",
                "opcja --critical nie przyjmuje wartości"},
        BadCase{Drawing({"--critical", "-o", "days.png"}),
                "--critical lists days as text, json, csv or ics, not png",
                "--critical podaje dni jako text, json, csv albo ics, nie png"},
        BadCase{Drawing({"-o", "days.ics"}), "ics holds critical days: add --critical",
                "ics zawiera dni krytyczne: dodaj --critical"},
        BadCase{Drawing({"--format", "ics"}), "ics holds critical days: add --critical",
                "ics zawiera dni krytyczne: dodaj --critical"},
        BadCase{Drawing({"--critical", "--size", "dialog"}),
                "--size is for charts in png, svg, pdf, json or csv; --critical has no frame",
                "--size jest dla wykresów w png, svg, pdf, json albo csv; --critical nie ma ramki"},
        BadCase{
            Drawing({"--critical", "--layout", "screen", "--format", "json"}),
            "--layout is for charts in png, svg, pdf, json or csv; --critical has no frame",
            "--layout jest dla wykresów w png, svg, pdf, json albo csv; --critical nie ma ramki"},
        BadCase{Drawing({"--layout", "page"}),
                "--layout is for charts in png, svg, pdf, json or csv; the text table has no "
                "frame",
                "--layout jest dla wykresów w png, svg, pdf, json albo csv; tabela tekstowa nie ma "
                "ramki"},
        BadCase{Drawing({"--dpi", "300", "-o", "days.txt"}),
                "--dpi is for charts in png, svg, pdf, json or csv; the text table has no frame",
                "--dpi jest dla wykresów w png, svg, pdf, json albo csv; tabela tekstowa nie ma "
                "ramki"}));

// --hour2 has no meaning without a second birth date, and the second date and hour follow the same
// rules as the first. A comparison and a list of critical days exclude each other, and a
// comparison has no picture, so -o both.pdf is refused because of its extension.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, BadCommandLine,
    testing::Values(
        BadCase{With({"--hour2", "3"}), "--hour2 is for --compare", "--hour2 jest dla --compare"},
        BadCase{With({"--compare", "1.1.2000", "--hour2", "25"}),
                "hour2 must be a whole number from 0 to 24: 25",
                "opcja --hour2 musi być liczbą całkowitą od 0 do 24: 25"},
        BadCase{With({"--compare", "1.1.2000", "--hour2", "x"}),
                "hour2 must be a whole number from 0 to 24: x",
                "opcja --hour2 musi być liczbą całkowitą od 0 do 24: x"},
        BadCase{With({"--compare", "31.4.2001"}), "no such date: 31.4.2001",
                "nie ma takiej daty: 31.4.2001"},
        BadCase{With({"--compare", "today"}), "not a date (D.M.YYYY or YYYY-MM-DD): today",
                "to nie jest data (D.M.RRRR albo RRRR-MM-DD): today"},
        BadCase{With({"--compare", "1.1.2000", "--compare", "2.1.2000"}),
                "duplicate option: --compare", "powtórzona opcja: --compare"},
        BadCase{{"--birth", "1.1.2000", "--compare"},
                "missing value for --compare",
                "brak wartości opcji --compare"},
        BadCase{With({"--compare", "1.1.2000", "--critical"}),
                "--critical and --compare are separate reports: give one of them",
                "--critical i --compare to osobne zestawienia: podaj jedno z nich"},
        BadCase{Drawing({"--compare", "1.1.2000", "-o", "both.pdf"}),
                "--compare gives numbers as text, json or csv, not pdf",
                "--compare podaje liczby jako text, json albo csv, nie pdf"}));

// With --batch, the options of a chart belong on the lines of the batch, and --jobs is the one
// companion allowed. The second case shows that --jobs does not open the way for others. The
// number of jobs runs from 1 to 256, with 0 and 257 just outside.
INSTANTIATE_TEST_SUITE_P(
    Batch, BadCommandLine,
    testing::Values(
        BadCase{{"--batch", "b.txt", "--hour", "3"},
                "--batch takes no other options but --jobs: put them on the batch's lines",
                "--batch nie przyjmuje innych opcji poza --jobs: podaj je w wierszach wsadu"},
        BadCase{{"--batch", "b.txt", "--jobs", "2", "--hour", "3"},
                "--batch takes no other options but --jobs: put them on the batch's lines",
                "--batch nie przyjmuje innych opcji poza --jobs: podaj je w wierszach wsadu"},
        BadCase{{"--jobs", "2", "--birth", "1.1.2000"}, "--jobs is for --batch",
                "--jobs jest dla --batch"},
        BadCase{{"--batch", "b.txt", "--jobs", "0"}, "jobs must be a whole number from 1 to 256: 0",
                "opcja --jobs musi być liczbą całkowitą od 1 do 256: 0"},
        BadCase{{"--batch", "b.txt", "--jobs", "257"},
                "jobs must be a whole number from 1 to 256: 257",
                "opcja --jobs musi być liczbą całkowitą od 1 do 256: 257"},
        BadCase{{"--batch", "b.txt", "--jobs", "two"},
                "jobs must be a whole number from 1 to 256: two",
                "opcja --jobs musi być liczbą całkowitą od 1 do 256: two"},
        BadCase{{"--batch", "b.txt", "--jobs", "2", "--jobs", "3"}, "duplicate option: --jobs",
                "powtórzona opcja: --jobs"},
        BadCase{{"--batch", "b.txt", "--jobs"}, "missing value for --jobs",
                "brak wartości opcji --jobs"}));

TEST(CommandLine, JobsGoWithABatch) {
    // The context has no function for the dialog's size, as a batch command on its own describes
    // no chart that could ask for it.
    const RequestContext context{{5, 3, 2001}, {}};
    const struct {
        std::vector<std::string> args;
        // Empty when --jobs was not given, so the caller can tell "no choice made" from an
        // explicit 1. The order of the two options makes no difference.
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

// The scan's conventions, as the command line has always kept them: short options share a
// dash, the first that takes a value takes the rest of the word (after an '=') or the next
// word, a value is taken whatever it looks like, "--" ends the options.
TEST(CommandLine, ScansWordsByItsConventions) {
    // These cases test the scanner by itself, before values are judged. So "-o=" gives an empty
    // file name here, though the parser refuses it later, and "-o -" still holds the dash. Errors
    // follow the order of the words: in "--formt=x -o" the unknown option is reported and not the
    // missing value. "-birth" is read letter by letter and fails at the b.
    const struct {
        std::vector<std::string> args;
        std::string output;  // the value of -o when the words are good
        std::string error;   // otherwise the message
    } cases[] = {
        {{"-o=a.json"}, "a.json", ""},
        {{"-oa.json"}, "a.json", ""},
        {{"-o", "-"}, "-", ""},
        {{"-o", "--help"}, "--help", ""},
        {{"-o="}, "", ""},
        {{"-ho", "x.json"}, "x.json", ""},
        {{"--output=b=c.json"}, "b=c.json", ""},
        {{"-ho"}, "", "Missing value after '-ho'."},
        {{"-o"}, "", "missing value for -o"},
        {{"-h=1"}, "", "--help takes no value"},
        {{"--critical=yes"}, "", "--critical takes no value"},
        {{"-hx"}, "", "unknown option: -x"},
        {{"-birth", "1.1.2000"}, "", "unknown option: -b"},
        {{"--=x"}, "", "unknown option: --"},
        {{"-=x"}, "", "unknown option: -="},
        {{"--x", "--y"}, "", "unknown option: --x"},
        {{"--formt=x", "-o"}, "", "unknown option: --formt"},
        {{"--", "--help"}, "", "unexpected argument: --help"},
        {{"-"}, "", "unexpected argument: -"},
        {{"-ox", "-oy"}, "", "duplicate option: --output"},
    };
    for (const auto& c : cases) {
        auto scanned = OptionScanner().Scan(c.args);
        // An empty error marks a case that should succeed. The expected output cannot serve for
        // that, since "-o=" succeeds with an empty one.
        if (c.error.empty()) {
            ASSERT_TRUE(std::holds_alternative<Arguments>(scanned)) << c.args.front();
            EXPECT_EQ(std::get<Arguments>(scanned)[Option::Output], c.output) << c.args.front();
        } else {
            ASSERT_TRUE(std::holds_alternative<UsageError>(scanned)) << c.args.front();
            EXPECT_EQ(TextOf(std::get<UsageError>(scanned).message, kEnglish), c.error)
                << c.args.front();
        }
    }
    // The word after --name is its value although it looks like an option, and scanning goes on
    // behind it, so -h still counts as an option of its own.
    auto named = OptionScanner().Scan(std::vector<std::string>{"--name", "-x", "-h"});
    ASSERT_TRUE(std::holds_alternative<Arguments>(named));
    EXPECT_EQ(std::get<Arguments>(named)[Option::Name], "-x");
    EXPECT_TRUE(std::get<Arguments>(named).Has(Option::Help));
}

// The limit of 100000000 pixels concerns the PNG. The same two sizes that the Numbers cases refuse
// for big.png pass here as SVG and PDF. Those refusals count the whole picture: 20000 by 20036
// with the legend strip, and 18240 by 7680 for the page.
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
    // The screen has a fixed resolution of 96 for drawing but no printer resolution, which is why
    // the JSON shows null for its dpi. The picture is 36 pixels higher than the frame, room for
    // the legend strip.
    EXPECT_EQ(screen.dotsPerInch, 96);
    EXPECT_EQ(screen.printerDpi, std::nullopt);
    EXPECT_EQ(screen.canvas, (CanvasSize{620, 266}));

    const ChartLayout page = PageLayout(600);
    EXPECT_EQ(page.kind, Layout::Page);
    EXPECT_EQ(page.variant, ChartVariant::Page);
    // At 600 dpi a unit is 240 pixels: the frame is 18 units by 6, half a unit from the left and
    // the top. The picture adds that margin on both sides and is 8 units high, 1920 pixels.
    EXPECT_EQ(page.frame, (ChartFrame{4320, 1440, 120, 120}));
    EXPECT_EQ(page.units.ux, 240.0f);
    EXPECT_EQ(page.dotsPerInch, 600);
    EXPECT_EQ(page.printerDpi, 600);
    EXPECT_EQ(page.canvas, (CanvasSize{4320 + 2 * 120, 1920}));
    // ux = 38.4 as a float, a hair above.
    EXPECT_EQ(PageLayout(96).canvas, (CanvasSize{691 + 2 * 19, 307}));
}

// One line of a batch file and the words it must split into.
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
    // Splitting fails before an option is looked at: a quote must be closed and a backslash needs
    // a character after it on the same line. Both languages are checked, since these messages come
    // from the splitter and not from the parser.
    const auto quote = SplitBatchLine("--name \"Anna");
    ASSERT_TRUE(std::holds_alternative<UsageError>(quote));
    EXPECT_EQ(TextOf(std::get<UsageError>(quote).message, kEnglish), "unterminated \" quote");
    EXPECT_EQ(TextOf(std::get<UsageError>(quote).message, kPolish), "niezamknięty cudzysłów \"");
    const auto escape = SplitBatchLine("--name Anna\\");
    ASSERT_TRUE(std::holds_alternative<UsageError>(escape));
    EXPECT_EQ(TextOf(std::get<UsageError>(escape).message, kEnglish), "a backslash ends the line");
    EXPECT_EQ(TextOf(std::get<UsageError>(escape).message, kPolish),
              "wiersz kończy się ukośnikiem wstecznym");

    struct LineCase {
        std::string line;
        std::string english;
        std::string polish;
    };
    // A batch line must name a file, and "-o -" does not count as one. Options for the program as
    // a whole, such as --help or --jobs, are refused with a message of their own, not as unknown
    // options. The other mistakes give the same messages as on the command line. The line with a
    // NUL is built from its length, 29 bytes, to get past the zero.
    const LineCase cases[] = {
        {"--birth 1.1.2000 --format json", "a batch line needs -o FILE",
         "wiersz wsadu wymaga -o PLIK"},
        {"--birth 1.1.2000 -o - --format json", "a batch line needs -o FILE",
         "wiersz wsadu wymaga -o PLIK"},
        {"--batch other.txt", "--batch is not allowed on a batch line",
         "opcja --batch jest niedozwolona w wierszu wsadu"},
        {"--birth 1.1.2000 -o a.png --help", "--help is not allowed on a batch line",
         "opcja --help jest niedozwolona w wierszu wsadu"},
        {"--birth 1.1.2000 -o a.png --version", "--version is not allowed on a batch line",
         "opcja --version jest niedozwolona w wierszu wsadu"},
        {"--birth 1.1.2000 -o a.png --jobs 2", "--jobs is not allowed on a batch line",
         "opcja --jobs jest niedozwolona w wierszu wsadu"},
        {"--birth 30.2.2000 -o a.png", "no such date: 30.2.2000", "nie ma takiej daty: 30.2.2000"},
        {"--birth 1.1.2000 --name \"Anna\tMaria\" -o a.png",
         "the name contains the control character U+0009", "imię zawiera znak sterujący U+0009"},
        {std::string("--birth 1.1.2000 -o 'a\0b.png'", 29),
         "the file name for -o contains a NUL byte", "nazwa pliku w -o zawiera bajt NUL"},
        {"--birth 1.1.2000 -o a.png --name", "missing value for --name",
         "brak wartości opcji --name"},
    };
    for (const LineCase& c : cases) {
        const BatchLine parsed = ParseBatchLine(c.line, kContext);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.line;
        EXPECT_EQ(TextOf(std::get<UsageError>(parsed).message, kEnglish), c.english) << c.line;
        EXPECT_EQ(TextOf(std::get<UsageError>(parsed).message, kPolish), c.polish) << c.line;
    }
    // A good line has the same powers as the command line: quoted names, the joined form -o=a.png,
    // the format from the extension and the dialog's size from the context.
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
    // The order matters. Good lines with many options come before plain ones, and failing lines
    // stand between them, so that an option left over from an earlier line would show: --critical
    // from the first, the page layout from the third, the comparison from the seventh. The line
    // that fails at its missing name is followed by one that gives no name.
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
    // This reader lives through the whole list, while ParseBatchLine reads the line on its own and
    // gives the result to compare with.
    BatchReader reader(kContext);
    for (const std::string& line : lines) {
        const BatchLine inTurn = reader.Read(line);
        const BatchLine alone = ParseBatchLine(line, kContext);
        // Both must end in the same alternative, a request or an error. This has to be a fatal
        // check, because the std::get calls below would throw if the two differed.
        ASSERT_EQ(inTurn.index(), alone.index()) << line;
        if (const auto* error = std::get_if<UsageError>(&alone)) {
            EXPECT_EQ(TextOf(std::get<UsageError>(inTurn).message, kEnglish),
                      TextOf(error->message, kEnglish))
                << line;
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

// A '#' starts a comment just where it is the first character after the blanks. Further along the
// line it is ordinary text, so the last case is a request and its remaining words go to the
// parser.
TEST(BatchLine, BlankLinesAndCommentsCarryNoRequest) {
    for (const char* line : {"", "   ", "\r", "# a comment", "  \t# indented"}) {
        EXPECT_TRUE(IsBlankBatchLine(line)) << '"' << line << '"';
    }
    EXPECT_FALSE(IsBlankBatchLine("--birth 1.1.2000 -o a.png # not a comment"));
}

}  // namespace
}  // namespace kalvinty::exporter
