// The command as a user meets it: exit codes, the one line on stderr, and files that are
// written whole or left alone. Pictures come from a stand-in renderer; the real one is
// tested with Qt.
#include "exporter/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

constexpr CalendarDate kToday{5, 3, 2001};

class StandInRenderer final : public PictureRenderer {
public:
    std::variant<std::string, RenderError> Render(const ChartReport& report) override {
        ++calls;
        if (fail) {
            return RenderError{"no paint"};
        }
        return "picture " + std::string(FormatName(report.request.format)) + " of " +
               std::to_string(report.lifeDays);
    }
    std::optional<ChartSize> DialogChartSize() override { return ChartSize{700, 200}; }
    int calls = 0;
    bool fail = false;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class Command : public testing::Test {
protected:
    Command() {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("kalvinty-chart-test-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    ~Command() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    int Run(std::vector<std::string> args, const std::string& input = {}) {
        std::istringstream in(input);
        out_.str({});
        err_.str({});
        return RunCommand(args, kToday, renderer_, {in, out_, err_});
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The names in the directory, so that a stray temporary shows.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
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
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.dat"), "--format", "svg"}),
              kExitSuccess);
    EXPECT_EQ(Files(), (std::vector<std::string>{"chart.csv", "chart.dat", "chart.png"}));
    EXPECT_TRUE(ReadFile(dir_ / "chart.csv").starts_with("date,column,n,"));
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "picture png of 9435");
    EXPECT_EQ(ReadFile(dir_ / "chart.dat"), "picture svg of 9435");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Command, ShowsHelpAndVersionOnStandardOutput) {
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("Usage: kalvinty-chart")) << out_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Run({"--version"}), kExitSuccess);
    EXPECT_EQ(out_.str(), VersionText());
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Command, SizeDialogTakesTheRenderersDialogChart) {
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--size", "dialog", "--format", "json"}), kExitSuccess);
    const auto json = test::JsonReader::Read(out_.str());
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["frame"]["W"].Int(), 700);
    EXPECT_EQ((*json)["frame"]["H"].Int(), 200);
}

class BadInput : public Command, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BadInput, ExitsWithTwoAndOneLineAndLeavesTheFileAlone) {
    WriteFile(dir_ / "chart.png", "an earlier chart");
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args) {
        if (arg == "OUT") {
            arg = Path("chart.png");
        }
    }
    EXPECT_EQ(Run(args), kExitBadUsage);
    const std::string err = err_.str();
    EXPECT_TRUE(err.starts_with("kalvinty-chart: ")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.ends_with("\n"));
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(renderer_.calls, 0);
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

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
        std::vector<std::string>{"-o", "OUT"}));

TEST_F(Command, NamesTheFirstProblemExactly) {
    EXPECT_EQ(Run({"--birth", "31.2.2001", "--format", "json"}), kExitBadUsage);
    EXPECT_EQ(err_.str(), "kalvinty-chart: no such date: 31.2.2001\n");
}

TEST_F(Command, AFailedPictureLeavesTheOldFileAndExitsWithOne) {
    WriteFile(dir_ / "chart.png", "an earlier chart");
    renderer_.fail = true;
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("chart.png")}), kExitOutputFailed);
    EXPECT_EQ(err_.str(), "kalvinty-chart: cannot draw " + Path("chart.png") + ": no paint\n");
    EXPECT_EQ(ReadFile(dir_ / "chart.png"), "an earlier chart");
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.png"});
}

TEST_F(Command, AnUnwritableFileIsReportedWithItsReason) {
    const std::string missing = Path("no-such-dir/chart.json");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", missing}), kExitOutputFailed);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot write " + missing + ": No such file or directory\n");
    fs::create_directory(dir_ / "taken");
    EXPECT_EQ(Run({"--birth", "7.5.1975", "-o", Path("taken")}), kExitBadUsage)
        << "a name without an extension has no format";
    EXPECT_EQ(Run({"--birth", "7.5.1975", "--format", "csv", "-o", Path("taken")}),
              kExitOutputFailed);
    EXPECT_EQ(Files(), std::vector<std::string>{"taken"}) << "no temporary is left behind";
}

TEST_F(Command, ABatchWritesEveryLinesFile) {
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
}

TEST_F(Command, AMissingBatchFileIsBadInput) {
    EXPECT_EQ(Run({"--batch", Path("none.txt")}), kExitBadUsage);
    EXPECT_EQ(err_.str(),
              "kalvinty-chart: cannot read " + Path("none.txt") + ": No such file or directory\n");
}

}  // namespace
}  // namespace kalvinty::exporter
