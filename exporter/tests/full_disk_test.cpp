// kalvinty-chart -o into a file on a full disk: a file with a second name is written in place,
// and the room for the new content is reserved before any old byte is overwritten, so the
// program exits 1 with its message and leaves the old file byte for byte under both names.
// The disk is a small tmpfs that the test mounts, which only root may do; elsewhere the test
// is skipped with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chart_program.h"
#include "tests/support/small_disk.h"

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

using test::Ran;
using test::ReadFile;
using test::RunChart;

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
    test::Streams ErrOffTheDisk() const {
        test::Streams streams;
        streams.err = Err().string();
        return streams;
    }

    fs::path dir_;
    std::optional<kalvinty::test::SmallDisk> disk_;
};

TEST_F(FullDisk, AHardLinkedOutputKeepsItsOldContentByteForByte) {
    // An earlier output of under a page: the chart's JSON needs three more.
    const std::vector<std::string> critical = {"--birth",    "7.5.1975", "--date",    "5.3.2001",
                                               "--critical", "-o",       "chart.json"};
    ASSERT_EQ(RunChart(dir_, critical, {"LANG=C"}, ErrOffTheDisk()).status, 0);
    const std::string old = ReadFile(dir_ / "chart.json");
    fs::create_hard_link(dir_ / "chart.json", dir_ / "second name.json");
    ASSERT_TRUE(disk_->FillUp());

    const std::vector<std::string> chart = {"--birth",  "7.5.1975", "--date",
                                            "5.3.2001", "-o",       "chart.json"};
    const Ran ran = RunChart(dir_, chart, {"LANG=C"}, ErrOffTheDisk());
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "kalvinty-chart: cannot write chart.json: No space left on device\n");
    EXPECT_EQ(ReadFile(dir_ / "chart.json"), old);
    EXPECT_EQ(ReadFile(dir_ / "second name.json"), old);

    // With room again, the same request goes through, in place.
    fs::remove(dir_ / "filler");
    EXPECT_EQ(RunChart(dir_, chart, {"LANG=C"}, ErrOffTheDisk()).status, 0);
    EXPECT_GT(ReadFile(dir_ / "chart.json").size(), 3 * 4096u);
    EXPECT_EQ(ReadFile(dir_ / "second name.json"), ReadFile(dir_ / "chart.json"));
}

}  // namespace
}  // namespace kalvinty::exporter
