// kalvinty-chart -o into a file on a full disk: a file with a second name is written in place,
// and the room for the new content is reserved before any old byte is overwritten, so the
// program exits 1 with its message and leaves the old file byte for byte under both names.
// The disk is a small tmpfs that the test mounts, which only root may do; elsewhere the test
// is skipped with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/small_disk.h"

#ifndef KALVINTY_CHART_PROGRAM
#error "KALVINTY_CHART_PROGRAM must name the kalvinty-chart program"
#endif

extern char** environ;

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Ran {
    int status = -1;
    std::string err;
};

// Runs the program with the arguments in the folder, its standard error kept in errFile.
Ran RunChart(const fs::path& dir, const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<std::string> words = {KALVINTY_CHART_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    Ran ran;
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        ran.status = WEXITSTATUS(status);
    }
    ran.err = ReadFile(errFile);
    return ran;
}

class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("kalvinty-full-disk-" + std::to_string(random()));
        fs::create_directories(dir_);
        disk_.emplace(dir_);
        if (!disk_->Mounted()) {
            GTEST_SKIP() << disk_->Refusal() << "; the full disk needs root";
        }
    }

    void TearDown() override {
        if (disk_ && disk_->Mounted()) {
            EXPECT_TRUE(disk_->Unmount()) << std::strerror(errno);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        fs::remove(Err(), ignored);
    }

    // Standard error, kept off the full disk.
    fs::path Err() const { return dir_.string() + ".err"; }

    fs::path dir_;
    std::optional<test::SmallDisk> disk_;
};

TEST_F(FullDisk, AHardLinkedOutputKeepsItsOldContentByteForByte) {
    // An earlier output of under a page: the chart's JSON needs three more.
    const std::vector<std::string> critical = {"--birth",    "7.5.1975", "--date",    "5.3.2001",
                                               "--critical", "-o",       "chart.json"};
    ASSERT_EQ(RunChart(dir_, critical, Err()).status, 0);
    const std::string old = ReadFile(dir_ / "chart.json");
    fs::create_hard_link(dir_ / "chart.json", dir_ / "second name.json");
    ASSERT_TRUE(disk_->FillUp());

    const std::vector<std::string> chart = {"--birth",  "7.5.1975", "--date",
                                            "5.3.2001", "-o",       "chart.json"};
    const Ran ran = RunChart(dir_, chart, Err());
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "kalvinty-chart: cannot write chart.json: No space left on device\n");
    EXPECT_EQ(ReadFile(dir_ / "chart.json"), old);
    EXPECT_EQ(ReadFile(dir_ / "second name.json"), old);

    // With room again, the same request goes through, in place.
    fs::remove(dir_ / "filler");
    EXPECT_EQ(RunChart(dir_, chart, Err()).status, 0);
    EXPECT_GT(ReadFile(dir_ / "chart.json").size(), 3 * 4096u);
    EXPECT_EQ(ReadFile(dir_ / "second name.json"), ReadFile(dir_ / "chart.json"));
}

}  // namespace
}  // namespace kalvinty::exporter
