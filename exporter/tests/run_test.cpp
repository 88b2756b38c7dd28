// The command as a user meets it: exit codes, the one line on stderr, and files that are
// written whole or left alone. Pictures come from a stand-in renderer; the real one is
// tested with Qt.
#include "exporter/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/help.h"
#include "exporter/output.h"
#include "json_reader.h"
#include "tests/support/scratch_directory.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/tests/child_process.h"
#endif

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

// The date the command takes as today. It lies 9434 days after 7 May 1975, the birth date of most
// tests, which is where the 9434 and 9435 in the expected results come from.
constexpr CalendarDate kToday{5, 3, 2001};
// The same day as kToday with a time added. The calendar test finds it again as
// DTSTAMP:20010305T123456Z, so the two constants have to change together.
constexpr std::int64_t kNow = 983795696;  // 5 March 2001, 12:34:56 UTC

// Draws nothing and returns a short text made of the format and the day count, so a test can
// compare a picture byte for byte. A test sets fail or whileDrawing before a run and reads calls
// after it.
class StandInRenderer final : public PictureRenderer {
public:
    std::variant<std::string, RenderError> Render(const ChartReport& report,
                                                  Format format) override {
        // Counted before anything else, so a drawing that fails counts too and a count of 0 means
        // the renderer was not asked at all.
        ++calls;
        // The hook runs before the result is made, at a moment when the command waits for a
        // picture and has checked its request or batch.
        if (whileDrawing) {
            whileDrawing();
        }
        if (fail) {
            return RenderError{MessageOf(MessageId::NoMemoryForImage)};
        }
        // For a png of a birth on 7.5.1975 without an hour this gives "picture png of 9435".
        return "picture " + std::string(FormatName(format)) + " of " +
               std::to_string(report.lifeDays);
    }
    std::optional<ChartSize> DialogChartSize() override { return ChartSize{700, 200}; }
    // A helper draws as this one does, and counts its own calls.
    std::unique_ptr<PictureRenderer> Helper() override {
        // The helper gets the fail flag but not whileDrawing, so the hook runs for pictures drawn
        // by this object and not for those of a helper.
        auto helper = std::make_unique<StandInRenderer>();
        helper->fail = fail;
        return helper;
    }
    int calls = 0;
    bool fail = false;
    std::function<void()> whileDrawing;  // what else happens while a picture is drawn
};

// Returns the bytes as they are on the disk; binary mode keeps the \r\n of a calendar. A file that
// cannot be opened reads as an empty text, so tests that care compare with real content or look at
// the folder listing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// next line runs the command. An existing file is cut and refilled in place, not replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A stream buffer that takes no byte, as a full disk or a closed pipe takes none.
class RefusingOutput final : public std::streambuf {
protected:
    // With no buffer set, a single character written to the stream comes here; the end-of-file
    // value makes the ostream set its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Taking 0 of the bytes offered is a short write, which the ostream also turns into badbit.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Sets TMPDIR for the life of the object, and puts the old value back.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& folder) {
        // The value is copied into old_ before Set runs, because setenv may overwrite or free the
        // text that getenv points to.
        if (const char* old = std::getenv("TMPDIR")) {
            old_ = old;
        }
        Set(folder);
    }
    // Objects may nest: a test's own TemporaryFolder ends before the fixture's, so each one puts
    // back what it found. When TMPDIR was not set, old_ is empty and the variable is removed
    // again.
    ~TemporaryFolder() { Set(old_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    static void Set(const std::optional<std::string>& folder) {
#ifdef _WIN32
        _putenv_s("TMPDIR", folder ? folder->c_str() : "");
#else
        if (folder) {
            // The last argument asks setenv to overwrite. With 0, a second object inside a test
            // would leave the fixture's folder in place.
            setenv("TMPDIR", folder->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
#endif
    }
    std::optional<std::string> old_;
};

// Runs the command inside the test process with streams, date, language and renderer of the test's
// choice. googletest makes a new fixture for each test, so nothing carries over between tests, but
// within one test the folder, environment_ and renderer_.calls live on from run to run. Several
// tests write a file under dir_ and then name it without a folder, so they count on dir_ being the
// working directory.
class Command : public testing::Test {
protected:
    // The input text plays standard input, and what the command prints ends up in out_ and err_.
    int Run(std::vector<std::string> args, const std::string& input = {}) {
        std::istringstream in(input);
        return RunWith(std::move(args), in, out_);
    }

    int RunWith(std::vector<std::string> args, std::istream& in, std::ostream& out) {
        // Both texts are emptied first, so a check after a run sees that run alone. out_ is
        // emptied even when the caller passes another stream for the output.
        out_.str({});
        err_.str({});
        // renderer_ is passed as it stands and is not reset, so its count adds up over the runs of
        // one test.
        return RunCommand(args, environment_, renderer_, {in, out, err_});
    }

    std::string Path(const std::string& name) const { return scratch_.File(name); }

    // The names in the directory, so that a stray temporary shows.
    std::vector<std::string> Files() const { return scratch_.Names(); }

    // The order of these members matters: dir_ is read from scratch_, and temporaryFolder_ is made
    // from dir_. In the reverse order of destruction TMPDIR is put back before the folder object
    // goes.
    kalvinty::test::ScratchDirectory scratch_;
    const fs::path dir_ = scratch_.path();
    // A batch copies what it cannot read twice into the test's own folder, where a copy
    // left behind would show among the files.
    const TemporaryFolder temporaryFolder_{dir_.string()};
    // Starts each test in English with the second member of the text locale false, which keeps the
    // output to plain letters. Tests change text, terminalOutput and processors between runs.
    Environment environment_{kToday, kNow, {Language::English, false}};
    StandInRenderer renderer_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(Command, WritesJsonToStandardOutput) {
    // No --date and no -o: the date comes from kToday and the chart goes to out_. With hour 14 the
    // result is the plain day difference, 9434; without an hour it is 9435.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14", "--format", "json"}), kExitSuccess);
    EXPECT_EQ(err_.str(), "");
    const auto json = test::JsonReader::Read(out_.str());
    // An ASSERT ends the test here, as reading through an empty optional on the next line would be
    // undefined. The other JSON checks do the same.
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["lifeDays"].Int(), 9434) << "the target defaults to today";
}

TEST_F(Command, WritesEachFormatToItsFileAndNothingElse) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.csv")}), kExitSuccess);
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitSuccess);
    // The first two runs take the format from the file's extension. Here the name ends in .dat and
    // --format decides.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.dat"), "--format", "svg"}),
              kExitSuccess);
    // The expected list is in name order, not in the order of writing: chart.png was written
    // before chart.dat. The exact comparison also catches a leftover temporary file.
    EXPECT_EQ(Files(), (std::vector<std::string>{"chart.csv", "chart.dat", "chart.png"}));
    EXPECT_TRUE(ReadFile(dir_ / "chart.csv").starts_with("date,column,n,"));
    // Born at hour 0, the default, the person is one day further on than with hour 14, hence 9435
    // and not 9434.
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "picture png of 9435");
    EXPECT_EQ(ReadFile(dir_ / "chart.dat"), "picture svg of 9435");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Command, WritesTheTextTableToStandardOutputInTheEnvironmentsLanguage) {
    // With neither --format nor -o the command writes the text table.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14"}), kExitSuccess);
    EXPECT_EQ(err_.str(), "");
    EXPECT_TRUE(
        out_.str().starts_with("Born 7 May 1975, hour 14\n"
                               "5 March 2001 is day 9434 of life\n"))
        << out_.str();
    // The true allows letters and signs outside ASCII, which the marker looked for below needs.
    environment_.text = {Language::Polish, true};
    // An output named "-" means standard output, the same as leaving -o out.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14", "-o", "-"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("Data urodzenia 7 maja 1975, godzina 14\n")) << out_.str();
    // The marked row is the target day: 5 March 2001 was a Monday, "Pn" in Polish. The row is
    // searched for because its place in the table is not what this test is about.
    EXPECT_NE(out_.str().find("\u25B6 Pn  5 marca"), std::string::npos) << out_.str();
}

TEST_F(Command, WritesCriticalDaysInEveryFormatOfLists) {
    // No --format is given, so each list format has to follow from its extension, .txt for text
    // among them.
    for (const char* file : {"days.txt", "days.json", "days.csv", "days.ics"}) {
        EXPECT_EQ(Run({"--birth", "7.5.1975", "--critical", "--from", "1.1.2001", "--to",
                       "31.12.2001", "-o", Path(file)}),
                  kExitSuccess)
            << file << ": " << err_.str();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"days.csv", "days.ics", "days.json", "days.txt"}));
    EXPECT_TRUE(ReadFile(dir_ / "days.txt").starts_with("Born 7 May 1975, hour 0\n"));
    // The header differs from that of a chart, which starts with date,column,n, so this shows that
    // --critical chose another table and not just another file.
    EXPECT_TRUE(ReadFile(dir_ / "days.csv").starts_with("date,n,critical,critical_cycles\n"));
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "days.json"));
    ASSERT_TRUE(json.has_value());
    // The date was given as 31.12.2001 and comes back in year-month-day form.
    EXPECT_EQ((*json)["to"].text, "2001-12-31");
    const std::string calendar = ReadFile(dir_ / "days.ics");
    EXPECT_TRUE(calendar.starts_with("BEGIN:VCALENDAR\r\n")) << calendar.substr(0, 100);
    // The line ends on both sides make sure that DTSTAMP is a line of its own. The time is kNow,
    // not the clock, so the bytes can be foretold.
    EXPECT_NE(calendar.find("\r\nDTSTAMP:20010305T123456Z\r\n"), std::string::npos)
        << "the environment's time";
    // Lists are text, so the renderer must stay out of it; this covers the four runs together.
    EXPECT_EQ(renderer_.calls, 0);
}

TEST_F(Command, ABatchTakesListsAndComparisons) {
    // A batch of "-" reads its lines from standard input, and each line takes the options of a
    // command of its own.
    EXPECT_EQ(Run({"--batch", "-"}, "--birth 7.5.1975 --critical -o " + Path("a.ics") + "\n" +
                                        "--birth 7.5.1975 --compare 12.3.1980 --hour2 18 -o " +
                                        Path("b.json") + "\n"),
              kExitSuccess)
        << err_.str();
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.ics", "b.json"}));
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "b.json"));
    ASSERT_TRUE(json.has_value());
    // From 12 March 1980 to 12 March 2000 are 7305 days, and 358 more lead to 5 March 2001: 7663.
    EXPECT_EQ((*json)["compare"]["lifeDays"].Int(), 7663);
}

TEST_F(Command, ShowsHelpAndVersionOnStandardOutput) {
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("Usage: kalvinty-chart")) << out_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Run({"--version"}), kExitSuccess);
    // The version is compared whole, the help by its beginning, so the help text can grow without
    // touching this test.
    EXPECT_EQ(out_.str(), VersionText());
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Command, SaysWhyWhenStandardOutputTakesNothing) {
    // Each kind of text that goes to standard output has its turn: help, version, table, JSON, a
    // list of critical days and a comparison. A writer that does not look at the stream after
    // writing would end with success here.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"},
             {"--version"},
             {"--birth", "7.5.1975"},
             {"--birth", "7.5.1975", "--format", "json"},
             {"--birth", "7.5.1975", "--critical", "-o", "-"},
             {"--birth", "7.5.1975", "--compare", "12.3.1980", "--format", "csv"}}) {
        // The buffer and its stream are new for each case, because a stream that has failed once
        // stays failed and would refuse the next case without trying. The buffer comes first, as
        // the stream keeps a pointer to it.
        RefusingOutput refusing;
        std::ostream full(&refusing);
        std::istringstream none;
        EXPECT_EQ(RunWith(args, none, full), kExitOutputFailed) << args[0];
        // One line and no pointer to --help, since the request itself was in order.
        EXPECT_EQ(err_.str(), "kalvinty-chart: cannot write to standard output\n") << args[0];
    }
}

TEST_F(Command, SizeDialogTakesTheRenderersDialogChart) {
    // The word dialog stands in place of WxH, and the size then comes from the renderer's
    // DialogChartSize, 700 by 200 in this file.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--size", "dialog", "--format", "json"}), kExitSuccess);
    const auto json = test::JsonReader::Read(out_.str());
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["frame"]["W"].Int(), 700);
    EXPECT_EQ((*json)["frame"]["H"].Int(), 200);
}

// A request the command refuses, and what it says in each language.
struct BadRequest {
    std::vector<std::string> args;  // OUT names an earlier chart
    // The message alone. BadInput adds the program name in front and the line about --help behind.
    std::string english;
    std::string polish;
};

// googletest finds this by its name when it describes a parameter. Cutting each argument at 40
// characters keeps the name of 5000 characters out of the test log.
void PrintTo(const BadRequest& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << arg.substr(0, 40) << ' ';
    }
}

// Joins the fixture with the table of requests below, so each request is a test with its own
// folder.
class BadInput : public Command, public testing::WithParamInterface<BadRequest> {};

// The error, then the line that points to --help, in English, in Polish, and in Polish
// without its letters; nothing on standard output, nothing drawn or written.
TEST_P(BadInput, ExitsWithTwoAndTwoLinesAndLeavesTheFileAlone) {
    WriteFile(dir_ / "chart.png", "an earlier chart");
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        // An argument is replaced when it is exactly OUT. The path of the scratch folder is not
        // known when the table is built, which is why the table holds a word in its place.
        if (arg == "OUT") {
            arg = Path("chart.png");
        }
    }
    const std::string english = "kalvinty-chart: " + GetParam().english +
                                "\nTry 'kalvinty-chart --help' for more information.\n";
    const std::string polish = "kalvinty-chart: " + GetParam().polish +
                               "\nWięcej informacji da polecenie 'kalvinty-chart --help'.\n";
    // Each request runs three times. The third expectation is put through InCharset, the program's
    // own conversion, so it proves that the conversion is applied, not what it yields;
    // NamesTheFirstProblemExactly spells the result out.
    for (const auto& [locale, err] : {std::pair{TextLocale{Language::English, false}, english},
                                      std::pair{TextLocale{Language::Polish, true}, polish},
                                      std::pair{TextLocale{Language::Polish, false},
                                                InCharset(polish, {Language::Polish, false})}}) {
        environment_.text = locale;
        EXPECT_EQ(Run(args), kExitBadUsage);
        EXPECT_EQ(err_.str(), err);
        EXPECT_EQ(out_.str(), "");
    }
    // calls has added up over the three runs, so one check covers them all.
    EXPECT_EQ(renderer_.calls, 0);
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

// Many cases sit just past a limit. Hour 25 is one above the highest. 1.1.2000 to 1.1.2100 is
// exactly 36525 days, so 2.1.2100 is the first date refused. A size of 20000x20000 becomes
// 20000x20036 pixels, about 400 million against the 100 million allowed. Where --format is
// missing, the .png of OUT decides, which is why some messages end in "not png".
INSTANTIATE_TEST_SUITE_P(
    Errors, BadInput,
    testing::Values(
        BadRequest{{"--birth", "31.2.2001", "-o", "OUT"},
                   "no such date: 31.2.2001",
                   "nie ma takiej daty: 31.2.2001"},
        BadRequest{{"--birth", "1975-02-30", "-o", "OUT"},
                   "no such date: 1975-02-30",
                   "nie ma takiej daty: 1975-02-30"},
        BadRequest{{"--birth", "7.5.1975", "--hour", "25", "-o", "OUT"},
                   "hour must be a whole number from 0 to 24: 25",
                   "opcja --hour musi być liczbą całkowitą od 0 do 24: 25"},
        BadRequest{{"--birth", "7.5.1975", "--size", "0x5", "-o", "OUT"},
                   "size must be WxH with W and H from 1 to 20000, or dialog: 0x5",
                   "rozmiar to WxH, W i H od 1 do 20000, albo dialog: 0x5"},
        BadRequest{{"--birth", "7.5.1975", "-o", "OUT", "--format", "bmp"},
                   "unknown format (png, svg, pdf, json, csv, text or ics): bmp",
                   "nieznany format (png, svg, pdf, json, csv, text albo ics): bmp"},
        BadRequest{{"--birth", "7.5.1975", "-o", "OUT", "-o", "OUT"},
                   "duplicate option: --output",
                   "powtórzona opcja: --output"},
        BadRequest{
            {"--birth", "7.5.1975", "-o", "OUT", "--size", "20000x20000"},
            "image too large: 20000x20036 pixels, at most 100000000 (SVG and PDF have no limit)",
            "obraz za duży: 20000x20036 pikseli, najwyżej 100000000 (SVG i PDF nie mają "
            "ograniczenia)"},
        BadRequest{{"--birth", "7.5.1975", "-o", "OUT", "--name", "</desc>\n<script>"},
                   "the name contains the control character U+000A",
                   "imię zawiera znak sterujący U+000A"},
        BadRequest{{"--birth", "7.5.1975", "-o", "OUT", "--name", std::string(5000, 'x')},
                   "the name has 5000 characters, at most 4096",
                   "imię ma za dużo znaków: 5000, najwyżej 4096"},
        BadRequest{{"-o", "OUT"}, "missing --birth DATE", "brak --birth DATA"},
        BadRequest{{"--birth", "7.5.1975", "--critical", "-o", "OUT"},
                   "--critical lists days as text, json, csv or ics, not png",
                   "--critical podaje dni jako text, json, csv albo ics, nie png"},
        BadRequest{{"--birth", "7.5.1975", "--format", "ics", "-o", "OUT"},
                   "ics holds critical days: add --critical",
                   "ics zawiera dni krytyczne: dodaj --critical"},
        BadRequest{{"--birth", "7.5.1975", "--critical", "--format", "ics", "--from", "1.1.2000",
                    "--to", "2.1.2100", "-o", "OUT"},
                   "--to lies more than 36525 days (100 years) after --from: 2.1.2100",
                   "--to wypada ponad 36525 dni (100 lat) po --from: 2.1.2100"},
        BadRequest{{"--birth", "7.5.1975", "--critical", "--format", "csv", "--from", "2.1.2000",
                    "--to", "1.1.2000", "-o", "OUT"},
                   "--to lies before --from: 1.1.2000",
                   "--to wypada przed --from: 1.1.2000"},
        BadRequest{{"--birth", "7.5.1975", "--compare", "1.1.2000", "-o", "OUT"},
                   "--compare gives numbers as text, json or csv, not png",
                   "--compare podaje liczby jako text, json albo csv, nie png"},
        BadRequest{{"--birth", "7.5.1975", "--compare", "1.1.2000", "--hour2", "25", "--format",
                    "json", "-o", "OUT"},
                   "hour2 must be a whole number from 0 to 24: 25",
                   "opcja --hour2 musi być liczbą całkowitą od 0 do 24: 25"},
        BadRequest{
            {"--birth", "7.5.1975", "--format", "text", "--dpi", "300", "-o", "OUT"},
            "--dpi is for charts in png, svg, pdf, json or csv; the text table has no frame",
            "--dpi jest dla wykresów w png, svg, pdf, json albo csv; tabela tekstowa nie ma ramki"},
        BadRequest{{"--birth", "7.5.1975", "--formt", "png", "-o", "OUT"},
                   "unknown option: --formt",
                   "nieznana opcja: --formt"}));

// Unlike the table above, the expected texts are written out in full, with the hint line in both
// spellings.
TEST_F(Command, NamesTheFirstProblemExactly) {
    EXPECT_EQ(Run({"--birth", "31.2.2001", "--format", "json"}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: no such date: 31.2.2001\n"
              "Try 'kalvinty-chart --help' for more information.\n");
    environment_.text = {Language::Polish, true};
    // The request also lacks --birth, yet the unknown option is what gets named.
    EXPECT_EQ(Run({"--formt", "json"}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: nieznana opcja: --formt\n"
              "Więcej informacji da polecenie 'kalvinty-chart --help'.\n");
    // Without letters outside ASCII "Więcej" has to arrive as "Wiecej".
    environment_.text = {Language::Polish, false};
    EXPECT_EQ(Run({"--formt", "json"}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: nieznana opcja: --formt\n"
              "Wiecej informacji da polecenie 'kalvinty-chart --help'.\n");
}

// A picture goes to standard output where a program or a file takes it, and is refused in
// one line, before anything is drawn, where standard output is a terminal.
TEST_F(Command, WritesAPictureToStandardOutputUnlessItIsATerminal) {
    // Each format goes through both ways of naming standard output, without -o and with "-".
    for (const char* format : {"png", "svg", "pdf"}) {
        EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", format}), kExitSuccess) << format;
        EXPECT_EQ(out_.str(), "picture " + std::string(format) + " of 9435");
        EXPECT_EQ(err_.str(), "");
        EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", "-", "--format", format}), kExitSuccess);
        EXPECT_EQ(out_.str(), "picture " + std::string(format) + " of 9435");
    }
    // The command learns about the terminal from its environment and not from the stream, so a
    // string stream can play one.
    environment_.terminalOutput = true;
    // The six runs above have already drawn, so the refusals are checked against this count and
    // not against 0.
    const int drawn = renderer_.calls;
    // The exit code is that of bad usage, but the message already tells what to do, so the hint
    // about --help does not follow.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", "png"}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: a png picture does not go to a terminal: give -o FILE or a pipe\n");
    EXPECT_EQ(out_.str(), "");
    environment_.text = {Language::Polish, true};
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", "-", "--format", "svg", "--layout", "page"}),
              kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: obraz svg nie trafi na terminal: podaj -o PLIK albo potok\n");
    EXPECT_EQ(renderer_.calls, drawn) << "nothing is drawn";
    // The texts still go to the terminal, and a picture to a file.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", "json"}), kExitSuccess);
    // The rule is about the destination: with a file as output the same picture is drawn although
    // standard output is a terminal.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitSuccess);
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

TEST_F(Command, AFailedPictureLeavesTheOldFileAndExitsWithOne) {
    // The old content must survive, so the command may not open or cut the output before the
    // picture is ready.
    WriteFile(dir_ / "chart.png", "an earlier chart");
    renderer_.fail = true;
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: cannot draw " + Path("chart.png") +
                              ": not enough memory for the image\n");
    // The renderer returns the same kind of error as before, and the message is worded in the
    // language of the environment, down to the reason after the colon.
    environment_.text = {Language::Polish, true};
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: nie można narysować " + Path("chart.png") +
                              ": za mało pamięci na obraz\n");
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

TEST_F(Command, AnUnwritableFileIsReportedWithItsReason) {
    // The folder is missing and the request is valid, so the failure comes up at writing time and
    // has the exit code of a failed output, not of bad usage.
    const std::string missing = Path("no-such-dir/chart.json");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", missing}), kExitOutputFailed);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot write " + missing + ": No such file or directory\n");
    environment_.text = {Language::Polish, true};
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", missing}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: nie można zapisać " + missing +
                              ": Nie ma takiego pliku ani katalogu\n");
    // The reason has no special letters in Polish, but "można zapisać" has, and must turn into
    // "mozna zapisac".
    environment_.text = {Language::Polish, false};
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", missing}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: nie mozna zapisac " + missing +
                              ": Nie ma takiego pliku ani katalogu\n");
    environment_.text = {Language::English, false};
    // A folder with the name of the output serves two checks: first the missing format is found
    // without looking at the disk, then, with a format given, the writing fails because a file
    // cannot take the folder's place.
    fs::create_directory(dir_ / "taken");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("taken")}), kExitBadUsage)
        << "a name without an extension has no format";
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", "csv", "-o", Path("taken")}),
              kExitOutputFailed);
    EXPECT_EQ(Files(), std::vector<std::string>{"taken"}) << "no temporary is left behind";
}

TEST_F(Command, ABatchWritesEveryLinesFile) {
    // The lines mix what a batch may contain: a comment, an empty line, single and double quotes
    // around blanks, a \r\n line end, and an option written with an equals sign.
    WriteFile(dir_ / "batch.txt",
              "# three charts\n"
              "--birth 7.5.1975 --hour 14 --date 5.3.2001 -o " +
                  Path("a.json") +
                  "\n"
                  "\n"
                  "--birth 7.5.1975 --name 'Anna Maria' -o " +
                  Path("b.png") +
                  "\r\n"
                  "--birth=1.1.2000 --layout page -o \"" +
                  Path("c d.pdf") + "\"\n");
    EXPECT_EQ(Run({"--batch", Path("batch.txt")}), kExitSuccess) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.json", "b.png", "batch.txt", "c d.pdf"}));
    // The png and the pdf; the JSON file needs no drawing. Helpers keep counts of their own, so a
    // 2 here also means that renderer_ drew both pictures itself.
    EXPECT_EQ(renderer_.calls, 2);
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "a.json"));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["lifeDays"].Int(), 9434);
    EXPECT_EQ(ReadFile(dir_ / "b.png"), "picture png of 9435");
}

TEST_F(Command, ABatchWithABadLineWritesNothingAndNamesEveryBadLine) {
    WriteFile(dir_ / "a.json", "an earlier chart");
    const std::string batch =
        "--birth 7.5.1975 -o " + Path("a.json") + "\n" + "# a comment\n" + "--birth 31.2.2001 -o " +
        Path("b.png") + "\n" + "--birth 7.5.1975 -o " + Path("c.png") + "\n" +
        "--birth 7.5.1975 -o " + Path("a.json") + "\n" + "--birth 7.5.1975 --format json\n";
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: line 3: no such date: 31.2.2001\n"
              "kalvinty-chart: line 5: " +
                  Path("a.json") +
                  " is written by line 1\n"
                  "kalvinty-chart: line 6: a batch line needs -o FILE\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"a.json"});
    EXPECT_EQ(ReadFile(dir_ / "a.json"), "an earlier chart");
    EXPECT_EQ(renderer_.calls, 0);
}

TEST_F(Command, ABatchGoesOnPastAFileThatCannotBeWritten) {
    const std::string batch = "--birth 7.5.1975 -o " + Path("gone/a.json") + "\n" +
                              "--birth 7.5.1975 -o " + Path("b.json") + "\n";
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: line 1: cannot write " + Path("gone/a.json") +
                              ": No such file or directory\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"b.json"});
    environment_.text = {Language::Polish, true};
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: wiersz 1: nie można zapisać " + Path("gone/a.json") +
                              ": Nie ma takiego pliku ani katalogu\n");
}

// Whatever the number of jobs, a batch writes the same files and tells the same lines, in
// line order: over more lines than one flush takes, with lines that cannot be written among
// them (a missing folder, a folder in the way) and files there already.
TEST_F(Command, ABatchWritesTheSameWhateverItsJobs) {
    std::string batch;
    // Two full groups of kOutputsFlushedTogether and a part of a third, so both the change from
    // group to group and an unfinished last group take place.
    constexpr int kLines = 2 * static_cast<int>(kOutputsFlushedTogether) + 37;
    int bad = 0;
    for (int i = 0; i < kLines; ++i) {
        static constexpr const char* kExtensions[] = {"json", "png", "csv", "txt", "svg"};
        std::string output = "out/" + std::to_string(i % 3) + "/c" + std::to_string(i) + "." +
                             kExtensions[i % 5];
        if (i % 61 == 7) {
            output = "out/missing/c" + std::to_string(i) + ".json";
        } else if (i % 97 == 11) {
            output = "out/folder" + std::to_string(i) + ".json";
        }
        // Counts the lines that must fail by the words in their paths; the ordinary paths contain
        // neither word.
        bad += output.find("folder") != std::string::npos || output.find("missing") != std::string::npos
                   ? 1
                   : 0;
        // Days stay at 28 or below, so each date exists in its month, years run from 1940 to 1999
        // and hours from 0 to 24. For i = 3 this gives --birth 4.4.1943 --hour 3 --critical
        // --format json -o out/0/c3.txt. The lists name their format because --critical would
        // refuse a png or svg extension.
        batch += "--birth " + std::to_string(i % 28 + 1) + "." + std::to_string(i % 12 + 1) +
                 ".19" + std::to_string(40 + i % 60) + " --hour " + std::to_string(i % 25) +
                 (i % 7 == 3 ? " --critical --format json" : "") + " -o " + output + "\n";
        if (i % 13 == 0) {
            batch += "# not a line to make\n";
        }
    }
    WriteFile(dir_ / "batch.txt", batch);
    // The files of a run: each output's bytes, by name.
    const auto run = [&](std::vector<std::string> args, int processors) {
        // Each run starts from the same folders and old files, so a difference between two results
        // can come from the jobs alone.
        fs::remove_all(dir_ / "out");
        for (const char* folder : {"out/0", "out/1", "out/2"}) {
            fs::create_directories(dir_ / folder);
        }
        // The same rows as i % 97 == 11 above; the two places have to change together.
        for (int i = 11; i < kLines; i += 97) {
            fs::create_directory(dir_ / ("out/folder" + std::to_string(i) + ".json"));
        }
        // Some files are there already, to be replaced.
        for (int i = 0; i < kLines; i += 10) {
            // These lines write to the missing folder, so an old file made here would never be
            // replaced and would upset the count of files.
            if (i % 61 == 7) {
                continue;
            }
            WriteFile(dir_ / ("out/" + std::to_string(i % 3) + "/c" + std::to_string(i) + ".json"),
                      "old");
        }
        environment_.processors = processors;
        // The batch is a file, so std::cin is handed over without being needed. Each run contains
        // lines that fail, which makes a failed output the right exit code.
        EXPECT_EQ(RunWith(std::move(args), std::cin, out_), kExitOutputFailed);
        std::map<std::string, std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(dir_ / "out")) {
            // Skips the folders, among them the folderN.json ones that block an output.
            if (entry.is_regular_file()) {
                written[fs::relative(entry.path(), dir_).string()] = ReadFile(entry.path());
            }
        }
        // The messages are copied out, because the next run empties err_.
        return std::pair(written, err_.str());
    };
    // One job on one processor gives the files and messages that the other runs are measured by.
    const auto [files, messages] = run({"--batch", "batch.txt", "--jobs", "1"}, 1);
    // Each good line must leave exactly one file.
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kLines - bad)) << messages;
    for (const auto& [name, bytes] : files) {
        EXPECT_FALSE(fs::path(name).filename().string().starts_with(kOutputTemporaryPrefix))
            << name;
        // A file that was there before must hold the new bytes.
        EXPECT_NE(bytes, "old") << name;
    }
    // The messages name the lines in order.
    std::istringstream lines(messages);
    int previous = 0;
    int told = 0;
    for (std::string line; std::getline(lines, line); ++told) {
        // The number starts five characters after the "l" of "line ". Strictly rising numbers rule
        // out both a wrong order and a line told twice.
        const int number = std::stoi(line.substr(line.find("line ") + 5));
        EXPECT_LT(previous, number) << messages;
        previous = number;
    }
    EXPECT_EQ(told, bad) << messages;
    // Jobs below and far above the number of processors, the option before and after --batch and
    // with an equals sign, and one run without --jobs that gives five processors instead.
    const struct {
        std::vector<std::string> args;
        int processors;
    } runs[] = {
        {{"--batch", "batch.txt", "--jobs", "2"}, 1},
        {{"--batch", "batch.txt", "--jobs", "3"}, 1},
        {{"--batch", "batch.txt", "--jobs=16"}, 1},
        {{"--batch", "batch.txt"}, 5},
        {{"--jobs", "256", "--batch", "batch.txt"}, 1},
    };
    for (const auto& c : runs) {
        const auto [other, said] = run(c.args, c.processors);
        EXPECT_EQ(said, messages) << c.args.back();
        // Compared inside EXPECT_TRUE, so a difference does not print every file of both runs into
        // the log.
        EXPECT_TRUE(other == files) << c.args.back();
    }
}

TEST_F(Command, ABatchCountsTwoSpellingsOfOneFileAsOneOutput) {
    fs::create_directory(dir_ / "sub");
    // The link points to a file that does not exist yet. Nothing on the disk can be compared at
    // this point, so the command has to find out where each path would end up.
    fs::create_symlink("dup.json", dir_ / "alias.json");
    const int status = Run({"--batch", "-"},
                           "--birth 7.5.1975 -o dup.json\n"
                           "--birth 7.5.1975 -o ./dup.json\n"
                           "--birth 7.5.1975 -o sub/../dup.json\n"
                           "--birth 7.5.1975 -o " +
                               Path("alias.json") + "\n");
    EXPECT_EQ(status, kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: line 2: ./dup.json is written by line 1\n"
              "kalvinty-chart: line 3: sub/../dup.json is written by line 1\n"
              "kalvinty-chart: line 4: " +
                  Path("alias.json") + " is written by line 1\n");
    // alias.json is the link itself. dup.json is missing, since the batch was refused before
    // writing.
    EXPECT_EQ(Files(), (std::vector<std::string>{"alias.json", "sub"}));
}

TEST_F(Command, ABatchCountsTwoNamesOfAFileThereAsOneOutput) {
    WriteFile(dir_ / "one.json", "old");
    // one.json and two.json are now one file under two names, which no comparison of paths can
    // show; the identity of the file itself must count.
    fs::create_hard_link(dir_ / "one.json", dir_ / "two.json");
    fs::create_symlink("two.json", dir_ / "link.json");
    // here leads back to its own folder, so here/two.json is an existing file reached by another
    // way, and here/three.json is a new file whose folder alone can be compared.
    fs::create_directory_symlink(".", dir_ / "here");
    const int status = Run({"--batch", "-"},
                           "--birth 7.5.1975 -o one.json\n"
                           "--birth 7.5.1975 -o three.json\n"
                           "--birth 7.5.1975 -o two.json\n"
                           "--birth 7.5.1975 -o link.json\n"
                           "--birth 7.5.1975 -o here/two.json\n"
                           "--birth 7.5.1975 -o here/three.json\n");
    EXPECT_EQ(status, kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: line 3: two.json is written by line 1\n"
              "kalvinty-chart: line 4: link.json is written by line 1\n"
              "kalvinty-chart: line 5: here/two.json is written by line 1\n"
              "kalvinty-chart: line 6: here/three.json is written by line 2\n");
    EXPECT_EQ(ReadFile(dir_ / "one.json"), "old");
    EXPECT_EQ(Files(), (std::vector<std::string>{"here", "link.json", "one.json", "two.json"}));
}

// A batch line may hold kMaxBatchLineBytes bytes, blanks included, and not one more: the line
// that runs past them is named, and nothing is written.
TEST_F(Command, ABatchLineHoldsAtMost64KiB) {
    const auto batch = [](std::size_t length) {
        std::string second = "--birth 7.5.1975 -o b.json";
        // Fills the line up with blanks. The request takes 26 bytes, so 65510 blanks bring it to
        // the limit of 65536; the line end added below is not counted.
        second.resize(length, ' ');
        return "--birth 7.5.1975 -o a.json\n" + second + "\n";
    };
    WriteFile(dir_ / "longest.txt", batch(kMaxBatchLineBytes));
    WriteFile(dir_ / "longer.txt", batch(kMaxBatchLineBytes + 1));
    const std::string refusal =
        "kalvinty-chart: line 2: longer than 64 KiB (65536 bytes), the most a batch line may "
        "hold\n";
    // Both ways of reading are tried, because a file is read directly and standard input goes
    // through a copy.
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "from a file" : "from standard input");
        EXPECT_EQ(fromFile ? Run({"--batch", "longer.txt"})
                           : Run({"--batch", "-"}, batch(kMaxBatchLineBytes + 1)),
                  kExitBadUsage);
        EXPECT_EQ(err_.str(), refusal);
        // The good first line has written no a.json.
        EXPECT_EQ(Files(), (std::vector<std::string>{"longer.txt", "longest.txt"}));

        EXPECT_EQ(fromFile ? Run({"--batch", "longest.txt"})
                           : Run({"--batch", "-"}, batch(kMaxBatchLineBytes)),
                  kExitSuccess)
            << err_.str();
        EXPECT_EQ(Files(),
                  (std::vector<std::string>{"a.json", "b.json", "longer.txt", "longest.txt"}));
        // The outputs are removed so that the refusal in the second round again finds the two
        // batch files alone.
        fs::remove(dir_ / "a.json");
        fs::remove(dir_ / "b.json");
    }
}

// A batch file that loses lines while its results are written (another program cut it
// short) is read no further, and the run says so instead of ending as if it were done.
TEST_F(Command, ABatchFileCutShortWhileItIsWrittenEndsWithOne) {
    // The first output is a picture because the hook that cuts the file hangs on the renderer, and
    // JSON lines do not reach it.
    std::string batch = "--birth 7.5.1975 -o first.png\n";
    // The file must be long enough that its last lines are still unread when it is cut, or
    // 1999.json would be written after all.
    for (int i = 0; i < 2000; ++i) {
        batch += "--birth 7.5.1975 -o " + std::to_string(i) + ".json\n";
    }
    WriteFile(dir_ / "batch.txt", batch);
    // When the first picture is drawn the lines have been checked, so the cut falls between the
    // two readings of the file.
    renderer_.whileDrawing = [this] { fs::resize_file(dir_ / "batch.txt", 0); };
    EXPECT_EQ(Run({"--batch", "batch.txt"}), kExitOutputFailed);
    // The line where the reading was cut, read as far as it got, may be named before.
    const std::string err = err_.str();
    EXPECT_TRUE(err.starts_with("kalvinty-chart: line ")) << err;
    EXPECT_TRUE(err.ends_with(": batch.txt changed since its lines were checked\n")) << err;
    // At most two lines: perhaps one for a request cut in the middle, and the one that says the
    // file changed.
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_TRUE(fs::exists(dir_ / "first.png"));
    // The file written before the cut stays, the last one of the batch is not made.
    EXPECT_FALSE(fs::exists(dir_ / "1999.json"));
}

TEST_F(Command, ABatchThatMustBeCopiedNeedsATemporaryFolder) {
    // Points TMPDIR at a folder that does not exist. The fixture's folder is in force again when
    // this object ends.
    const TemporaryFolder missing((dir_ / "none").string());
    // The lines are gone through twice, once to check and once to write, and standard input gives
    // them once; hence the copy. Its failure comes before any output and counts as bad input.
    EXPECT_EQ(Run({"--batch", "-"}, "--birth 7.5.1975 -o a.json\n"), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot copy - to a temporary file: No such file or directory\n");
    EXPECT_EQ(Files(), std::vector<std::string>{});
    // A regular file is read twice and needs no copy.
    WriteFile(dir_ / "batch.txt", "--birth 7.5.1975 -o a.json\n");
    EXPECT_EQ(Run({"--batch", "batch.txt"}), kExitSuccess) << err_.str();
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.json", "batch.txt"}));
}

#ifndef _WIN32

// Writes bytes into a pipe from a thread of its own and closes it, as the program before a
// shell's "|" does.
class PipeWriter {
public:
    // open returns the descriptor to write, and may wait for the reader.
    PipeWriter(std::function<int()> open, std::string bytes)
        : thread_([open = std::move(open), bytes = std::move(bytes)] {
              // Called on the new thread, because opening a FIFO for writing waits until somebody
              // opens it for reading, and that somebody is the thread of the test.
              const int fd = open();
              // One write may take fewer bytes than offered, so the loop goes on with the rest.
              for (std::string_view rest = bytes; !rest.empty();) {
                  const ssize_t written = write(fd, rest.data(), rest.size());
                  if (written <= 0) {
                      break;
                  }
                  rest.remove_prefix(static_cast<std::size_t>(written));
              }
              // The reader sees the end of its input when this end is closed.
              close(fd);
          }) {}
    // Waits until the bytes are written and the descriptor is closed, so the reader must have had
    // its turn before this object ends.
    ~PipeWriter() { thread_.join(); }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    std::thread thread_;
};

// The ways a batch can arrive. The order is that of kNames below, which is indexed by the value.
enum class Source { File, StandardInput, Fifo, Pipe };

// Used for the names of the tests, and so limited to letters, as googletest wants them.
std::ostream& operator<<(std::ostream& out, Source source) {
    constexpr const char* kNames[] = {"File", "StandardInput", "Fifo", "Pipe"};
    return out << kNames[static_cast<int>(source)];
}

class BatchSource : public Command, public testing::WithParamInterface<Source> {
protected:
    // Runs the batch read from the source.
    int RunBatch(const std::string& batch) {
        switch (GetParam()) {
            case Source::File:
                WriteFile(dir_ / "batch.txt", batch);
                return Run({"--batch", "batch.txt"});
            case Source::StandardInput:
                return Run({"--batch", "-"}, batch);
            case Source::Fifo: {
                EXPECT_EQ(mkfifo(Path("batch.fifo").c_str(), 0600), 0);
                // The writer lives until the command has returned, as the return value is computed
                // before the local objects end.
                const PipeWriter writer(
                    [fifo = Path("batch.fifo")] { return open(fifo.c_str(), O_WRONLY); }, batch);
                return Run({"--batch", "batch.fifo"});
            }
            case Source::Pipe: {
                int ends[2];
                EXPECT_EQ(pipe(ends), 0);
                // The inner function ends the writer, and with it the writing end, before the
                // reading end is closed below. The path under /proc/self/fd lets the command open
                // an unnamed pipe by name.
                const int status = [&] {
                    const PipeWriter writer([fd = ends[1]] { return fd; }, batch);
                    return Run({"--batch", "/proc/self/fd/" + std::to_string(ends[0])});
                }();
                close(ends[0]);
                return status;
            }
        }
        // Reached by no value of the enum; -1 matches none of the exit codes expected here.
        return -1;
    }

    // The names of the folder but the batch's own.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names = Files();
        // Drops batch.txt or batch.fifo, so the tests can expect the same list for each source. No
        // output of theirs begins with "batch.".
        std::erase_if(names, [](const std::string& n) { return n.starts_with("batch."); });
        return names;
    }
};

TEST_P(BatchSource, WritesWhatTheSameLinesInAFileWrite) {
    // The last line has no line end and must still be carried out; the line before ends in \r\n,
    // and the \r must not become part of b.png.
    const std::string batch =
        "# three charts\n"
        "--birth 7.5.1975 --hour 14 --date 5.3.2001 -o a.json\n"
        "\n"
        "--birth 7.5.1975 --name 'Anna Maria' -o b.png\r\n"
        "--birth=1.1.2000 --critical -o \"c d.csv\"";
    EXPECT_EQ(RunBatch(batch), kExitSuccess) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a.json", "b.png", "c d.csv"}))
        << "nothing else, and no copy left in TMPDIR";
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "a.json"));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["lifeDays"].Int(), 9434);
    EXPECT_EQ(ReadFile(dir_ / "b.png"), "picture png of 9435");
    EXPECT_TRUE(ReadFile(dir_ / "c d.csv").starts_with("date,n,critical,critical_cycles\n"));
}

TEST_P(BatchSource, WritesNothingWhenALineIsBad) {
    // The first line is good, but with a pipe as with a file it may not be written before the
    // second has been read.
    EXPECT_EQ(RunBatch("--birth 7.5.1975 -o a.json\n--birth 31.2.2001 -o b.json\n"), kExitBadUsage);
    EXPECT_EQ(err_.str(), "kalvinty-chart: line 2: no such date: 31.2.2001\n");
    EXPECT_EQ(Outputs(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Inputs, BatchSource,
                         testing::Values(Source::File, Source::StandardInput, Source::Fifo,
                                         Source::Pipe),
                         [](const testing::TestParamInfo<Source>& param) {
                             // The stream operator above supplies the name, for example Fifo.
                             std::ostringstream name;
                             name << param.param;
                             return name.str();
                         });

// Standard input that never ends and holds no line end.
class EndlessInput final : public std::streambuf {
protected:
    // Offers the same block again each time it is used up and never reports an end, so a reader
    // that looks for a line end goes on for ever.
    int_type underflow() override {
        block_.fill('x');
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type('x');
    }

private:
    std::array<char, 4096> block_{};
};

// A pipe, named or not, that holds bytes and whose writing end stays open, so that its reader
// gets the bytes and then would wait for ever.
class HeldPipe {
public:
    // Makes a FIFO at fifo, or an unnamed pipe when fifo is empty.
    HeldPipe(const std::string& bytes, const std::string& fifo) : fifo_(fifo) {
        if (fifo.empty()) {
            EXPECT_EQ(pipe(ends_), 0);
        } else {
            EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            // Open for reading and writing, a FIFO opens without waiting for a reader.
            ends_[0] = ends_[1] = open(fifo.c_str(), O_RDWR);
        }
        // The test writes the bytes before anybody reads, so the pipe has to hold them all or the
        // write below would wait for ever. The batch used here has 65663 bytes, just over the
        // 65536 that a Linux pipe holds by default; the call returns the size it set.
        EXPECT_GE(fcntl(ends_[1], F_SETPIPE_SZ, 1 << 20), static_cast<int>(bytes.size()));
        EXPECT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~HeldPipe() {
        close(ends_[0]);
        // For a FIFO both entries hold the same descriptor, which may be closed once only.
        if (ends_[1] != ends_[0]) {
            close(ends_[1]);
        }
    }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    // The path that reads it.
    std::string Path() const {
        // An unnamed pipe is reached through its reading descriptor under /proc/self/fd.
        return fifo_.empty() ? "/proc/self/fd/" + std::to_string(ends_[0]) : fifo_;
    }

private:
    std::string fifo_;
    int ends_[2] = {-1, -1};
};

// An input without line ends, or with a line that never ends, is refused at the first byte
// past the limit: without waiting for more, and in little memory. Each runs in a child
// process under an alarm, which the reading of an endless line would set off.
TEST_F(Command, AnEndlessLineIsRefusedAtOnceInLittleMemory) {
    // 16384 kilobytes, 16 MiB: far above the line limit of 64 KiB, and soon passed by a reader
    // that collects an endless line.
    constexpr long kLittleMemoryKilobytes = 16 << 10;
    const std::string overLong =
        "--birth 7.5.1975 -o a.json\n" + std::string(kMaxBatchLineBytes + 100, 'x');
    const std::string refusal =
        " longer than 64 KiB (65536 bytes), the most a batch line may hold\n";
    // Both pipes stay open to the end of the test, so a command that reads on for more bytes would
    // hang until the alarm.
    const HeldPipe fifo(overLong, Path("batch.fifo"));
    const HeldPipe pipe(overLong, "");
    struct Case {
        std::string name;
        std::string batch;
        std::string err;
    };
    for (const Case& c : {Case{"/dev/zero", "/dev/zero", "kalvinty-chart: line 1:" + refusal},
                          Case{"a FIFO", fifo.Path(), "kalvinty-chart: line 2:" + refusal},
                          Case{"a pipe", pipe.Path(), "kalvinty-chart: line 2:" + refusal},
                          Case{"standard input", "-", "kalvinty-chart: line 1:" + refusal}}) {
        // What the child changes in memory does not come back, so the checks are made inside it
        // and the test sees just its result.
        EXPECT_EQ(kalvinty::test::RunInChild(
                      [&] {
                          // Made for each case, but read when the batch is "-"; the other cases
                          // open their own path.
                          EndlessInput endless;
                          std::istream in(&endless);
                          // Differs from the exit code wanted, so a run that does not finish
                          // cannot pass by chance.
                          int status = -1;
                          const long grown = kalvinty::test::PeakMemoryGrowthKilobytes([&] {
                              status = RunWith({"--batch", c.batch}, in, out_);
                          });
                          return status == kExitBadUsage && err_.str() == c.err &&
                                 grown < kLittleMemoryKilobytes;
                      },
                      kalvinty::test::As::ThisUser, 10),
                  0)
            << c.name;
    }
    // The copies made of these inputs must be gone as well, since TMPDIR is this folder.
    EXPECT_EQ(Files(), std::vector<std::string>{"batch.fifo"});
}

// The copy of a batch that cannot be read twice takes room in TMPDIR; when there is none, the
// batch writes nothing and says why. The folder is a small tmpfs, which only root may mount.
TEST_F(Command, ABatchWhoseCopyFindsNoRoomWritesNothing) {
    const fs::path small = dir_ / "small";
    fs::create_directory(small);
    // The file system holds 64 KiB. Where it cannot be mounted the test is skipped, not failed.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs on " << small << " (" << std::strerror(errno)
                     << "); a full temporary folder needs root";
    }
    const TemporaryFolder full(small.string());
    std::string batch;
    for (int i = 0; i < 100; ++i) {
        std::string line = "--birth 7.5.1975 -o " + std::to_string(i) + ".json";
        // With its line end each line takes 2001 bytes, together 200100, about three times the
        // room there is. A single line stays far below the limit for lines, so lack of room is the
        // one thing that can go wrong.
        line.resize(2000, ' ');
        batch += line + "\n";
    }
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot copy - to a temporary file: No space left on device\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"small"});
    // The part that was copied before the room ran out has been removed.
    EXPECT_TRUE(fs::is_empty(small));
    // Detaches the folder even if something still uses it, so that the scratch folder can be
    // removed. The checks above do not end the test on failure, so this line is reached.
    EXPECT_EQ(umount2(small.c_str(), MNT_DETACH), 0) << std::strerror(errno);
}

// What -o meets on the disk. Each case sets up its target, the command writes a JSON chart
// there, and the case then looks at what the user would find.
class OutputTarget;

struct TargetCase {
    std::string name;
    std::string needsRoot;  // why the case needs root, or empty
    // Sets the target up; returns the path for -o.
    std::function<std::string(OutputTarget&)> arrange;
    // Nobody makes the test run the command in a child process under that user; root would pass
    // over the file's permissions.
    kalvinty::test::As writer;
    int exit;
    std::string problem;  // what stderr says after "cannot write PATH: ", or empty
    std::function<void(OutputTarget&)> check;
};

// Lets googletest show a case by its name, as the functions in it cannot be printed.
std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.name;
}

// The case functions are not members, so the names they use are made public here. Some cases need
// a reader at the other end of the output: a thread fills received_, and Received waits for that
// thread before it hands the bytes out.
class OutputTarget : public Command, public testing::WithParamInterface<TargetCase> {
public:
    using Command::Files;
    using Command::Path;
    fs::path Dir() const { return dir_; }

    // Reads in a thread from the descriptor that open returns until its end of file.
    void ReadInBackground(std::function<int()> open) {
        // The opening happens on the thread, as it may wait for the command to open the other end.
        reader_ = std::thread([this, open] {
            const int fd = open();
            char block[4096];
            // Ends at 0, when the last writing end is closed, or at an error.
            for (ssize_t size; (size = read(fd, block, sizeof block)) > 0;) {
                received_.append(block, static_cast<std::size_t>(size));
            }
            close(fd);
        });
    }

    // Makes a pipe that the background reader reads. Returns the path of its writing end.
    std::string PipeThroughProc() {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        // This end stays open while the command opens the pipe again by its path. The reader would
        // wait for ever if it were not closed later, which Received does.
        writer_ = ends[1];
        ReadInBackground([fd = ends[0]] { return fd; });
        return "/proc/self/fd/" + std::to_string(writer_);
    }

    // Returns what the background reader got, once the writing end is closed.
    std::string Received() {
        // Closing comes before joining: the reader stops at the end of file, and that needs this
        // end closed. A second call finds nothing to close or join and returns the same bytes.
        if (writer_ >= 0) {
            close(writer_);
            writer_ = -1;
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        return received_;
    }

    // Covers a test that stops before its check. Destroying a thread that is still joinable would
    // end the whole program.
    ~OutputTarget() override { Received(); }

private:
    std::thread reader_;
    std::string received_;
    int writer_ = -1;
};

// 9435 is the day count for hour 0 on 5.3.2001, the request that the test below sends.
bool IsJsonChart(const std::string& bytes) {
    const auto json = test::JsonReader::Read(bytes);
    return json.has_value() && (*json)["lifeDays"].Int() == 9435;
}

TEST_P(OutputTarget, IsWrittenAsTheFileRulesSay) {
    const TargetCase& c = GetParam();
    if (!c.needsRoot.empty() && geteuid() != 0) {
        GTEST_SKIP() << c.needsRoot;
    }
    const std::string output = c.arrange(*this);
    // An ASSERT inside a helper such as GiveToWriter leaves that helper only, so the test has to
    // ask here whether the target was set up.
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> args{"--birth",  "7.5.1975", "--date", "5.3.2001",
                                        "--format", "json",     "-o",     output};
    // An empty problem means that nothing at all may appear on stderr.
    const std::string err =
        c.problem.empty() ? "" : "kalvinty-chart: cannot write " + output + ": " + c.problem + "\n";
    // As another user the command runs in a child, whose err_ is out of reach from here, so code
    // and message are compared inside it.
    if (c.writer == kalvinty::test::As::Nobody) {
        EXPECT_EQ(kalvinty::test::RunInChild(
                      [&] { return Run(args) == c.exit && err_.str() == err; }, c.writer),
                  0);
    } else {
        EXPECT_EQ(Run(args), c.exit);
        EXPECT_EQ(err_.str(), err);
    }
    // Looks at the disk after the run, in this process also when a child did the writing.
    c.check(*this);
}

// Root alone may give a file away, so for other users it stays their own. lchown would change a
// link itself and not the file behind it.
void GiveToWriter(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path.c_str(), kalvinty::test::kNobody, kalvinty::test::kNobody), 0)
            << std::strerror(errno);
    }
}

// lstat does not follow links, so a link shows as a link. A path that is not there gives 0, which
// matches no file type.
mode_t ModeOf(const fs::path& path) {
    struct stat seen {};
    return lstat(path.c_str(), &seen) == 0 ? seen.st_mode : 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputTarget,
    testing::Values(
        TargetCase{"ExistingFileKeepsItsMode", "",
                   [](OutputTarget& f) {
                       WriteFile(f.Path("out.json"), "old");
                       // 0600 differs from what a new file gets under the usual umask, so the
                       // check notices a replacement that forgot the old mode.
                       fs::permissions(f.Path("out.json"),
                                       fs::perms::owner_read | fs::perms::owner_write);
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path("out.json"))));
                       // The mask drops the file type and keeps the permission bits.
                       EXPECT_EQ(ModeOf(f.Path("out.json")) & 07777, 0600u);
                       EXPECT_EQ(f.Files(), std::vector<std::string>{"out.json"});
                   }},
        TargetCase{"LinkStaysALink", "",
                   [](OutputTarget& f) {
                       // The link leads into another folder. The command has to write the file
                       // behind it, as replacing the link would leave the old text in
                       // real/out.json.
                       fs::create_directory(f.Dir() / "real");
                       WriteFile(f.Dir() / "real" / "out.json", "old");
                       fs::create_symlink("real/out.json", f.Path("out.json"));
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(fs::is_symlink(f.Path("out.json")));
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Dir() / "real" / "out.json")));
                       EXPECT_EQ(f.Files(), (std::vector<std::string>{"out.json", "real"}));
                   }},
        TargetCase{"WriteProtectedFileIsLeftAlone", "",
                   [](OutputTarget& f) {
                       WriteFile(f.Path("out.json"), "old");
                       GiveToWriter(f.Path("out.json"));
                       // The protection comes last, since the file must be filled first. Putting a
                       // new file in its place asks for rights on the folder and not on the file,
                       // so the file's own mode has to be respected on purpose.
                       fs::permissions(f.Path("out.json"), fs::perms::owner_read);
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::Nobody, kExitOutputFailed,
                   "the file is write-protected and was left as it is",
                   [](OutputTarget& f) {
                       EXPECT_EQ(ReadFile(f.Path("out.json")), "old");
                       EXPECT_EQ(f.Files(), std::vector<std::string>{"out.json"});
                   }},
        // Its reader gets the chart, and the FIFO stays one.
        TargetCase{"Fifo", "",
                   [](OutputTarget& f) {
                       EXPECT_EQ(mkfifo(f.Path("pipe").c_str(), 0600), 0);
                       // The reader's open waits for the writer's, and the writer's for it.
                       f.ReadInBackground(
                           [path = f.Path("pipe")] { return open(path.c_str(), O_RDONLY); });
                       return f.Path("pipe");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       // There is no writing end to close in this case; the reader finishes when
                       // the command closes the FIFO.
                       EXPECT_TRUE(IsJsonChart(f.Received()));
                       EXPECT_TRUE(S_ISFIFO(ModeOf(f.Path("pipe"))));
                   }},
        TargetCase{"ProcSelfFd", "", [](OutputTarget& f) { return f.PipeThroughProc(); },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(IsJsonChart(f.Received()));
                       // The pipe has no name in the folder, so neither a chart nor a temporary
                       // file may show up there.
                       EXPECT_EQ(f.Files(), std::vector<std::string>{});
                   }},
        // As root, "-o /dev/null" must not replace /dev/null; a device node of the test's
        // own stands in for it.
        TargetCase{"DeviceNode", "only root can make a device node",
                   [](OutputTarget& f) {
                       EXPECT_EQ(mknod(f.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
                           << std::strerror(errno);
                       return f.Path("null");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       // A command that put a regular file in its place would fail here.
                       EXPECT_TRUE(S_ISCHR(ModeOf(f.Path("null"))));
                       EXPECT_EQ(f.Files(), std::vector<std::string>{"null"});
                   }},
        TargetCase{"HardLinkedFile", "",
                   [](OutputTarget& f) {
                       WriteFile(f.Path("out.json"), "old");
                       // Two names for one file. Replacing out.json by a new file would leave
                       // second.json with the old text, so the bytes have to go into the file that
                       // is there.
                       fs::create_hard_link(f.Path("out.json"), f.Path("second.json"));
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path("second.json"))));
                       EXPECT_EQ(f.Files(), (std::vector<std::string>{"out.json", "second.json"}));
                   }},
        // The longest name the file system takes: a temporary name must not be longer.
        TargetCase{"NameOf255Bytes", "",
                   [](OutputTarget& f) { return f.Path(std::string(250, 'n') + ".json"); },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       // 250 letters and the five of ".json" make 255.
                       const std::string name = std::string(250, 'n') + ".json";
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path(name))));
                       EXPECT_EQ(f.Files(), std::vector<std::string>{name});
                   }}),
    [](const testing::TestParamInfo<TargetCase>& param) { return param.param.name; });

#endif  // _WIN32

TEST_F(Command, AMissingBatchFileIsBadInput) {
    // A batch that cannot be read counts as bad input, while an output that cannot be written has
    // the other exit code; the reason after the colon has the same wording in both.
    EXPECT_EQ(Run({"--batch", Path("none.txt")}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot read " + Path("none.txt") + ": No such file or directory\n");
}

}  // namespace
}  // namespace kalvinty::exporter
