// The command as a user meets it: exit codes, the one line on stderr, and files that are
// written whole or left alone. Pictures come from a stand-in renderer; the real one is
// tested with Qt.
#include "exporter/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "json_reader.h"
#include "tests/support/scratch_directory.h"

#ifndef _WIN32
#include <fcntl.h>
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

// Runs without --date use this day, so it decides the expected counts. A birth on 7.5.1975 gives
// day 9435 when no hour is passed and 9434 with --hour 14.
constexpr CalendarDate kToday{5, 3, 2001};
constexpr std::int64_t kNow = 983795696;  // 5 March 2001, 12:34:56 UTC

// Replaces drawing with a short predictable text, so a test can tell from a file's content which
// format and day count reached the renderer. The tests set fail to force an error and read calls
// to see how often a picture was asked for.
class StandInRenderer final : public PictureRenderer {
public:
    std::variant<std::string, RenderError> Render(const ChartReport& report) override {
        // Counted before the failure check, so a refused picture counts as a call too.
        ++calls;
        if (fail) {
            return RenderError{"no paint"};
        }
        // A PNG for day 9435 becomes "picture png of 9435", which the tests compare with the whole
        // file.
        return "picture " + std::string(FormatName(report.request.format)) + " of " +
               std::to_string(report.lifeDays);
    }
    // A fixed size that the --size dialog test looks for again in the JSON frame.
    std::optional<ChartSize> DialogChartSize() override { return ChartSize{700, 200}; }
    int calls = 0;
    bool fail = false;
};

// Binary mode keeps line endings as they are on disk, which the check for \r\n in the calendar
// file needs. A file that cannot be opened reads as an empty string, so a comparison with expected
// content fails instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The temporary stream is destroyed at the end of the statement, so
// the file is flushed and closed before the command under test looks at it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test drives RunCommand through Run, then inspects the exit code, out_, err_ and the scratch
// directory. GoogleTest builds a new fixture for each test, so the call count, the failure flag
// and the environment never carry over to the next one.
class Command : public testing::Test {
protected:
    // The input argument plays the part of standard input, which "--batch -" reads. Both output
    // buffers are emptied first, so after several runs in one test out_ and err_ hold only what
    // the last run wrote. The renderer's call count is not reset and adds up over the runs.
    int Run(std::vector<std::string> args, const std::string& input = {}) {
        std::istringstream in(input);
        out_.str({});
        err_.str({});
        return RunCommand(args, environment_, renderer_, {in, out_, err_});
    }

    std::string Path(const std::string& name) const { return scratch_.File(name); }

    // The names in the directory, so that a stray temporary shows.
    std::vector<std::string> Files() const { return scratch_.Names(); }

    kalvinty::test::ScratchDirectory scratch_;
    // Initialised from scratch_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path dir_ = scratch_.path();
    // English in ASCII by default. A test that wants another language changes environment_.text
    // before it calls Run.
    Environment environment_{kToday, kNow, {Language::English, false}};
    StandInRenderer renderer_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(Command, WritesJsonToStandardOutput) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14", "--format", "json"}), kExitSuccess);
    EXPECT_EQ(err_.str(), "");
    const auto json = test::JsonReader::Read(out_.str());
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["lifeDays"].Int(), 9434) << "the target defaults to today";
}

TEST_F(Command, WritesEachFormatToItsFileAndNothingElse) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.csv")}), kExitSuccess);
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitSuccess);
    // The name ends in .dat, so this run shows --format deciding what is written: the content
    // below must be the SVG picture.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.dat"), "--format", "svg"}),
              kExitSuccess);
    // The names are expected in alphabetical order, not in the order of the three runs. The exact
    // list also fails if a temporary file stays behind.
    EXPECT_EQ(Files(), (std::vector<std::string>{"chart.csv", "chart.dat", "chart.png"}));
    EXPECT_TRUE(ReadFile(dir_ / "chart.csv").starts_with("date,column,n,"));
    // No --hour is given here, so the count is 9435, one more than in the JSON test with hour 14.
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "picture png of 9435");
    EXPECT_EQ(ReadFile(dir_ / "chart.dat"), "picture svg of 9435");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Command, WritesTheTextTableToStandardOutputInTheEnvironmentsLanguage) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14"}), kExitSuccess);
    EXPECT_EQ(err_.str(), "");
    EXPECT_TRUE(
        out_.str().starts_with("Born 7 May 1975, hour 14\n"
                               "5 March 2001 is day 9434 of life\n"))
        << out_.str();
    environment_.text = {Language::Polish, true};
    // "-" as the output name means standard output, so no file called "-" is made and the text
    // arrives in out_.
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--hour", "14", "-o", "-"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("Data urodzenia 7 Maj 1975, godzina 14\n")) << out_.str();
    // The target day carries the UTF-8 arrow because this environment allows UTF-8; the space
    // before 5 is the padding of a two-character day column.
    EXPECT_NE(out_.str().find("\u25B6 Pn  5 Marzec"), std::string::npos) << out_.str();
}

TEST_F(Command, WritesCriticalDaysInEveryFormatOfLists) {
    for (const char* file : {"days.txt", "days.json", "days.csv", "days.ics"}) {
        EXPECT_EQ(Run({"--birth", "7.5.1975", "--critical", "--from", "1.1.2001", "--to",
                       "31.12.2001", "-o", Path(file)}),
                  kExitSuccess)
            << file << ": " << err_.str();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"days.csv", "days.ics", "days.json", "days.txt"}));
    EXPECT_TRUE(ReadFile(dir_ / "days.txt").starts_with("Born 7 May 1975, hour 0\n"));
    EXPECT_TRUE(ReadFile(dir_ / "days.csv").starts_with("date,n,critical,critical_cycles\n"));
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "days.json"));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["to"].text, "2001-12-31");
    const std::string calendar = ReadFile(dir_ / "days.ics");
    EXPECT_TRUE(calendar.starts_with("BEGIN:VCALENDAR\r\n")) << calendar.substr(0, 100);
    // The stamp is kNow written in UTC. The line breaks on both sides make the match cover a whole
    // calendar line, ended by \r\n.
    EXPECT_NE(calendar.find("\r\nDTSTAMP:20010305T123456Z\r\n"), std::string::npos)
        << "the environment's time";
    // Lists are text in all four formats, so the renderer must not be asked for anything.
    EXPECT_EQ(renderer_.calls, 0);
}

TEST_F(Command, ABatchTakesListsAndComparisons) {
    // The second argument is the batch itself, handed over as standard input because the batch
    // name is "-". Each line carries its own -o and gets its format from that name's extension.
    EXPECT_EQ(Run({"--batch", "-"}, "--birth 7.5.1975 --critical -o " + Path("a.ics") + "\n" +
                                        "--birth 7.5.1975 --compare 12.3.1980 --hour2 18 -o " +
                                        Path("b.json") + "\n"),
              kExitSuccess)
        << err_.str();
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.ics", "b.json"}));
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "b.json"));
    ASSERT_TRUE(json.has_value());
    // The second person's own count up to kToday. Hour 18 gives 7663, where a birth at hour 0
    // would give 7664.
    EXPECT_EQ((*json)["compare"]["lifeDays"].Int(), 7663);
}

TEST_F(Command, ShowsHelpAndVersionOnStandardOutput) {
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("Usage: kalvinty-chart")) << out_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Run({"--version"}), kExitSuccess);
    EXPECT_EQ(out_.str(), VersionText());
    EXPECT_EQ(err_.str(), "");
}

// JSON is used because it exposes the frame as numbers. The 700 and 200 can only match if the
// command asked the renderer for its dialog size, even though no picture is drawn.
TEST_F(Command, SizeDialogTakesTheRenderersDialogChart) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--size", "dialog", "--format", "json"}), kExitSuccess);
    const auto json = test::JsonReader::Read(out_.str());
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["frame"]["W"].Int(), 700);
    EXPECT_EQ((*json)["frame"]["H"].Int(), 200);
}

// Command already derives from testing::Test, so only the parameter interface is added.
// testing::TestWithParam would bring in a second Test base.
class BadInput : public Command, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BadInput, ExitsWithTwoAndOneLineAndLeavesTheFileAlone) {
    WriteFile(dir_ / "chart.png", "an earlier chart");
    // A copy, because parameters are const. They are also created before any fixture exists, when
    // the scratch path is not yet known, so they hold the word OUT and the real path is filled in
    // here.
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args) {
        if (arg == "OUT") {
            arg = Path("chart.png");
        }
    }
    EXPECT_EQ(Run(args), kExitBadUsage);
    const std::string err = err_.str();
    EXPECT_TRUE(err.starts_with("kalvinty-chart: ")) << err;
    // Exactly one line break, even when an argument contains one itself, as the
    // "</desc>\n<script>" name does. Such input must not split the message into two lines.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.ends_with("\n"));
    EXPECT_EQ(out_.str(), "");
    // Bad input has to be found before any drawing starts.
    EXPECT_EQ(renderer_.calls, 0);
    // The earlier content proves that the file was neither truncated nor replaced, and the list of
    // names after it that nothing else was created.
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

// OUT becomes chart.png, so a row without --format asks for a picture. That makes the row with
// --critical alone an error, since a list of days has no picture, and "--format ics" is the
// reverse: a calendar without --critical. The span from 1.1.2000 to 2.1.2100 is one day longer
// than a century, and the next row has its ends the wrong way round. Give each new row a single
// mistake, or the test no longer shows which rule refused it.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadInput,
    testing::Values(
        std::vector<std::string>{"--birth", "31.2.2001", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--hour", "25", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--size", "0x5", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "-o", "OUT", "--format", "bmp"},
        std::vector<std::string>{"--birth", "7.5.1975", "-o", "OUT", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "-o", "OUT", "--size", "20000x20000"},
        std::vector<std::string>{"--birth", "7.5.1975", "-o", "OUT", "--name", "</desc>\n<script>"},
        std::vector<std::string>{"--birth", "7.5.1975", "-o", "OUT", "--name",
                                 std::string(5000, 'x')},
        std::vector<std::string>{"-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--critical", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--format", "ics", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--critical", "--format", "ics", "--from",
                                 "1.1.2000", "--to", "2.1.2100", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--critical", "--format", "csv", "--from",
                                 "2.1.2000", "--to", "1.1.2000", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--compare", "1.1.2000", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--compare", "1.1.2000", "--hour2", "25",
                                 "--format", "json", "-o", "OUT"},
        std::vector<std::string>{"--birth", "7.5.1975", "--format", "text", "--dpi", "300", "-o",
                                 "OUT"}));

TEST_F(Command, NamesTheFirstProblemExactly) {
    // The other error tests check only the shape of the message; this one fixes its wording, with
    // the date repeated as it was typed.
    EXPECT_EQ(Run({"--birth", "31.2.2001", "--format", "json"}), kExitBadUsage);
    EXPECT_EQ(err_.str(), "kalvinty-chart: no such date: 31.2.2001\n");
}

TEST_F(Command, AFailedPictureLeavesTheOldFileAndExitsWithOne) {
    WriteFile(dir_ / "chart.png", "an earlier chart");
    // The arguments are valid, so the failure appears only while drawing. That is why the exit
    // code differs from the one for bad usage.
    renderer_.fail = true;
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: cannot draw " + Path("chart.png") + ": no paint\n");
    // The picture has to be complete before the target is touched, otherwise the earlier chart
    // would be lost here.
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

TEST_F(Command, AnUnwritableFileIsReportedWithItsReason) {
    // The directory does not exist, so the path is well formed but cannot be created. The message
    // ends with the system's own reason.
    const std::string missing = Path("no-such-dir/chart.json");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", missing}), kExitOutputFailed);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot write " + missing + ": No such file or directory\n");
    // A directory occupies the output name. Without --format the run already stops as bad usage;
    // with csv named it gets as far as writing and fails there, so the two runs return different
    // codes for the same path.
    fs::create_directory(dir_ / "taken");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("taken")}), kExitBadUsage)
        << "a name without an extension has no format";
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", "csv", "-o", Path("taken")}),
              kExitOutputFailed);
    EXPECT_EQ(Files(), std::vector<std::string>{"taken"}) << "no temporary is left behind";
}

TEST_F(Command, ABatchWritesEveryLinesFile) {
    // One batch covers the syntax a line may use: a comment, an empty line, single and double
    // quotes around spaces, "--birth=" with an equals sign, and a line ending in \r\n. The \r must
    // not become part of the name b.png, which the list of files below would show.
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
    // Only the PNG and the PDF go through the renderer; the JSON chart does not.
    EXPECT_EQ(renderer_.calls, 2);
    const auto json = test::JsonReader::Read(ReadFile(dir_ / "a.json"));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["lifeDays"].Int(), 9434);
    // Day 9435 shows that --hour 14 from the first chart's line did not carry over to this one.
    EXPECT_EQ(ReadFile(dir_ / "b.png"), "picture png of 9435");
}

TEST_F(Command, ABatchWithABadLineWritesNothingAndNamesEveryBadLine) {
    WriteFile(dir_ / "a.json", "an earlier chart");
    const std::string batch =
        "--birth 7.5.1975 -o " + Path("a.json") + "\n" + "# a comment\n" + "--birth 31.2.2001 -o " +
        Path("b.png") + "\n" + "--birth 7.5.1975 -o " + Path("c.png") + "\n" +
        "--birth 7.5.1975 -o " + Path("a.json") + "\n" + "--birth 7.5.1975 --format json\n";
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitBadUsage);
    // All three problems are reported in one run, in the order of the lines, each with its own
    // prefix.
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

// A bad line stops a batch before it starts, but a failed write does not stop the lines after it.
// Here b.json is still written, and the exit code reports the failure all the same.
TEST_F(Command, ABatchGoesOnPastAFileThatCannotBeWritten) {
    const std::string batch = "--birth 7.5.1975 -o " + Path("gone/a.json") + "\n" +
                              "--birth 7.5.1975 -o " + Path("b.json") + "\n";
    EXPECT_EQ(Run({"--batch", "-"}, batch), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: line 1: cannot write " + Path("gone/a.json") +
                              ": No such file or directory\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"b.json"});
}

TEST_F(Command, ABatchCountsTwoSpellingsOfOneFileAsOneOutput) {
    // The directory has to exist for "sub/../dup.json" to lead anywhere.
    fs::create_directory(dir_ / "sub");
    // The link's target is relative to the directory of the link and does not exist yet, so the
    // comparison must work for a file that is still to be created.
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
    EXPECT_EQ(Files(), (std::vector<std::string>{"alias.json", "sub"}));
}

#ifndef _WIN32

// What -o meets on the disk. Each case sets up its target, the command writes a JSON chart
// there, and the case then looks at what the user would find.
class OutputTarget;

// One row of the table: arrange prepares the disk and returns the -o path, the command runs as
// writer, and exit and problem are compared before check looks at the result. An empty problem
// means that stderr must stay empty.
struct TargetCase {
    std::string name;
    std::string needsRoot;  // why the case needs root, or empty
    // Sets the target up; returns the path for -o.
    std::function<std::string(OutputTarget&)> arrange;
    kalvinty::test::As writer;
    int exit;
    std::string problem;  // what stderr says after "cannot write PATH: ", or empty
    std::function<void(OutputTarget&)> check;
};

// Lets GoogleTest print a case by its name; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.name;
}

// Adds to Command a background reader for targets that are streams, not files. The using
// declarations make two protected members public, since the arrange and check lambdas are not
// members of the class.
class OutputTarget : public Command, public testing::WithParamInterface<TargetCase> {
public:
    using Command::Files;
    using Command::Path;
    fs::path Dir() const { return dir_; }

    // Reads in a thread from the descriptor that open returns until its end of file.
    void ReadInBackground(std::function<int()> open) {
        // open is called inside the thread because opening a FIFO for reading blocks until a
        // writer appears; on the test's own thread the command would never get to run. The lambda
        // keeps a copy of open, as the thread outlives this call.
        reader_ = std::thread([this, open] {
            const int fd = open();
            char block[4096];
            // Zero means that every writing end is closed, and a negative value is an error; both
            // end the loop. A block may hold only part of the chart, so the pieces are appended.
            for (ssize_t size; (size = read(fd, block, sizeof block)) > 0;) {
                received_.append(block, static_cast<std::size_t>(size));
            }
            close(fd);
        });
    }

    // Makes a pipe that the background reader reads. Returns the path of its writing end.
    std::string PipeThroughProc() {
        // pipe puts the reading end in ends[0] and the writing end in ends[1]. The writing end
        // stays open in this process, because the returned path names that very descriptor.
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        writer_ = ends[1];
        ReadInBackground([fd = ends[0]] { return fd; });
        return "/proc/self/fd/" + std::to_string(writer_);
    }

    // Returns what the background reader got, once the writing end is closed.
    std::string Received() {
        // Must come before the join: while this process holds a writing end, the reader sees no
        // end of file and join would wait forever. Setting -1 afterwards keeps a second call from
        // closing a number that may by then belong to another file.
        if (writer_ >= 0) {
            close(writer_);
            writer_ = -1;
        }
        // False when no reader was started or when it has been joined already, so Received may be
        // called more than once.
        if (reader_.joinable()) {
            reader_.join();
        }
        // Reading received_ without a lock is correct only after the join, since the thread
        // appends to it until then.
        return received_;
    }

    // A std::thread that is destroyed while still joinable ends the program. Joining here covers
    // tests that fail before their check has called Received.
    ~OutputTarget() override { Received(); }

private:
    std::thread reader_;
    std::string received_;
    int writer_ = -1;
};

// The rows pass no --hour, so the expected count is 9435. Half a document would not parse, so this
// also shows that the chart arrived whole.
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
    // An ASSERT inside a helper such as GiveToWriter returns only from that helper. This line
    // stops the test too, so the command does not run on a half-prepared target.
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> args{"--birth",  "7.5.1975", "--date", "5.3.2001",
                                        "--format", "json",     "-o",     output};
    const std::string err =
        c.problem.empty() ? "" : "kalvinty-chart: cannot write " + output + ": " + c.problem + "\n";
    if (c.writer == kalvinty::test::As::Nobody) {
        // What Run stores in err_ in a child process does not reach this one, so exit code and
        // message are compared inside the lambda and only the verdict comes back.
        EXPECT_EQ(kalvinty::test::RunInChild(
                      [&] { return Run(args) == c.exit && err_.str() == err; }, c.writer),
                  0);
    } else {
        EXPECT_EQ(Run(args), c.exit);
        EXPECT_EQ(err_.str(), err);
    }
    c.check(*this);
}

// Root hands the file to the unprivileged writer, who is then its owner and lacks nothing but the
// write permission. Without root the file already belongs to the user running the test. lchown
// would change a link itself, not its target.
void GiveToWriter(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path.c_str(), kalvinty::test::kNobody, kalvinty::test::kNobody), 0)
            << std::strerror(errno);
    }
}

// lstat reports on a link itself, not on what it points to. A missing path gives 0, which matches
// none of the file types tested below.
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
                       // Sets 0600 explicitly, a mode that a newly created file would not normally
                       // get, so losing it shows.
                       fs::permissions(f.Path("out.json"),
                                       fs::perms::owner_read | fs::perms::owner_write);
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path("out.json"))));
                       // The mask removes the file type bits and leaves the permissions.
                       EXPECT_EQ(ModeOf(f.Path("out.json")) & 07777, 0600u);
                       EXPECT_EQ(f.Files(), std::vector<std::string>{"out.json"});
                   }},
        TargetCase{"LinkStaysALink", "",
                   [](OutputTarget& f) {
                       fs::create_directory(f.Dir() / "real");
                       WriteFile(f.Dir() / "real" / "out.json", "old");
                       fs::create_symlink("real/out.json", f.Path("out.json"));
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       // Replacing the link by a new file would fail here, and the next line
                       // checks that the chart reached the file behind it.
                       EXPECT_TRUE(fs::is_symlink(f.Path("out.json")));
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Dir() / "real" / "out.json")));
                       EXPECT_EQ(f.Files(), (std::vector<std::string>{"out.json", "real"}));
                   }},
        TargetCase{"WriteProtectedFileIsLeftAlone", "",
                   [](OutputTarget& f) {
                       WriteFile(f.Path("out.json"), "old");
                       // Ownership changes before the mode, so that owner_read applies to the user
                       // who will write. Root itself would pass over the missing write permission,
                       // which is why this row runs as Nobody.
                       GiveToWriter(f.Path("out.json"));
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
                       // Received waits for the reader to reach end of file, which happens once
                       // the command has closed its end of the FIFO.
                       EXPECT_TRUE(IsJsonChart(f.Received()));
                       EXPECT_TRUE(S_ISFIFO(ModeOf(f.Path("pipe"))));
                   }},
        TargetCase{"ProcSelfFd", "", [](OutputTarget& f) { return f.PipeThroughProc(); },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       EXPECT_TRUE(IsJsonChart(f.Received()));
                       // The pipe has no name in the scratch directory, so even one entry would be
                       // a leftover.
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
                       EXPECT_TRUE(S_ISCHR(ModeOf(f.Path("null"))));
                       EXPECT_EQ(f.Files(), std::vector<std::string>{"null"});
                   }},
        TargetCase{"HardLinkedFile", "",
                   [](OutputTarget& f) {
                       WriteFile(f.Path("out.json"), "old");
                       fs::create_hard_link(f.Path("out.json"), f.Path("second.json"));
                       return f.Path("out.json");
                   },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       // Both names must still lead to the same file. Had out.json been replaced
                       // by a new file, second.json would still hold "old".
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path("second.json"))));
                       EXPECT_EQ(f.Files(), (std::vector<std::string>{"out.json", "second.json"}));
                   }},
        // The longest name the file system takes: a temporary name must not be longer.
        TargetCase{"NameOf255Bytes", "",
                   [](OutputTarget& f) { return f.Path(std::string(250, 'n') + ".json"); },
                   kalvinty::test::As::ThisUser, kExitSuccess, "",
                   [](OutputTarget& f) {
                       const std::string name = std::string(250, 'n') + ".json";
                       EXPECT_TRUE(IsJsonChart(ReadFile(f.Path(name))));
                       EXPECT_EQ(f.Files(), std::vector<std::string>{name});
                   }}),
    [](const testing::TestParamInfo<TargetCase>& param) { return param.param.name; });

#endif  // _WIN32

// A batch that cannot be read counts as bad usage, unlike an output that cannot be written, which
// gives kExitOutputFailed.
TEST_F(Command, AMissingBatchFileIsBadInput) {
    EXPECT_EQ(Run({"--batch", Path("none.txt")}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot read " + Path("none.txt") + ": No such file or directory\n");
}

}  // namespace
}  // namespace kalvinty::exporter
