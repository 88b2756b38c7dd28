// A batch of kalvinty-chart killed while it writes its files: at each system call of its
// writing (strace kills it on entering the n-th call of that name), and at random moments
// with several jobs over several chunks. Every output must then hold its old content or its
// new one, a new output be missing or whole, and a run that ends by itself leave none of its
// temporary files behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exporter/output.h"
#include "tests/support/killed_at_each_call.h"
#include "tests/support/scratch_directory.h"

#ifndef KALVINTY_CHART_PROGRAM
#error "KALVINTY_CHART_PROGRAM must name the kalvinty-chart program"
#endif

namespace kalvinty::exporter {
namespace {

namespace fs = std::filesystem;

using test::CallsFrom;
using test::KilledAt;
using test::RunQuietly;
using test::StartQuietly;
using test::Traced;
using test::TracedCall;
using test::WaitFor;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of outputs, half of them there already with an old content, and the batch that
// replaces them all; the new contents are learnt from a run into a folder of their own.
class KilledBatch : public testing::Test {
protected:
    static void SetUpTestSuite() { test::LeaveLeaksUncheckedUnderStrace(); }

    // Makes a batch of count JSON and CSV outputs into out/, and learns their new contents.
    void Arrange(int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            const std::string name = "c" + std::to_string(i) + (i % 2 == 0 ? ".json" : ".csv");
            names_.push_back(name);
            lines += "--birth " + std::to_string(i % 28 + 1) + ".6.1971 --date 5.3.2001 -o " +
                     "$DIR/" + name + "\n";
        }
        for (const char* folder : {"out", "new"}) {
            std::string batch = lines;
            for (std::size_t at; (at = batch.find("$DIR")) != std::string::npos;) {
                batch.replace(at, 4, folder);
            }
            WriteFile(dir_ / (std::string(folder) + ".txt"), batch);
        }
        fs::create_directory(dir_ / "new");
        ASSERT_EQ(RunQuietly({KALVINTY_CHART_PROGRAM, "--batch", "new.txt"}, dir_), 0);
        for (const std::string& name : names_) {
            fresh_.push_back(ReadFile(dir_ / "new" / name));
            ASSERT_FALSE(fresh_.back().empty()) << name;
        }
        Reset();
    }

    // Puts out/ back as it was before any run: every other output there with an old content
    // of its own, the others missing, and no temporary file.
    void Reset() {
        fs::remove_all(dir_ / "out");
        fs::create_directory(dir_ / "out");
        for (std::size_t i = 0; i < names_.size(); i += 2) {
            WriteFile(dir_ / "out" / names_[i], Old(i));
        }
    }

    static std::string Old(std::size_t i) { return "old " + std::string(i * 37 % 500, 'x') + "\n"; }

    // Checks that every output holds its old content or its new one; returns how many hold
    // the new.
    int CheckOldOrNew(const std::string& where) const {
        int renewed = 0;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const fs::path path = dir_ / "out" / names_[i];
            const bool there = fs::exists(path);
            const std::string bytes = ReadFile(path);
            if (there && bytes == fresh_[i]) {
                ++renewed;
                continue;
            }
            if (i % 2 == 0) {
                EXPECT_EQ(bytes, Old(i)) << names_[i] << ", killed " << where;
            } else {
                EXPECT_FALSE(there)
                    << names_[i] << " holds " << bytes.size() << " bytes, killed " << where;
            }
        }
        return renewed;
    }

    // The temporary files of outputs in out/.
    int Temporaries() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
            count += entry.path().filename().string().starts_with(kOutputTemporaryPrefix) ? 1 : 0;
        }
        return count;
    }

    test::ScratchDirectory scratch_;
    const fs::path dir_ = scratch_.path();
    std::vector<std::string> names_;
    std::vector<std::string> fresh_;
};

// One job: the calls come in one order, so that each kill falls at a known point. The writing
// of the files, their flush, the renames and the folder's flush are the same whatever the jobs.
TEST_F(KilledBatch, AtEachSystemCallOfItsWritingLeavesEachFileOldOrNew) {
    Arrange(8);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> batch = {KALVINTY_CHART_PROGRAM, "--batch", "out.txt", "--jobs",
                                            "1"};
    const std::string log = dir_.string() + "/strace.log";
    ASSERT_EQ(RunQuietly(Traced(log, batch), dir_), 0)
        << "the batch failed or strace did not run (scripts/setup-debian.sh installs it)";
    EXPECT_EQ(CheckOldOrNew("never"), 8);
    EXPECT_EQ(Temporaries(), 0);
    // The writing begins at the first call that names a temporary file of an output.
    const std::vector<TracedCall> calls =
        CallsFrom(log, [](const std::string&, const std::string& line) {
            return line.find(kOutputTemporaryPrefix) != std::string::npos;
        });
    ASSERT_GE(calls.size(), 40u) << "the writing's calls were not found in strace's log";

    int leftOld = 0;
    int leftNew = 0;
    for (const TracedCall& call : calls) {
        Reset();
        const std::string where = "at " + call.name + " #" + std::to_string(call.ordinal);
        const int status = RunQuietly(KilledAt(call, batch), dir_);
        if (call.name == "exit_group") {
            EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "not killed " << where << "; status " << status;
        }
        const int renewed = CheckOldOrNew(where);
        leftOld += renewed == 0 ? 1 : 0;
        leftNew += renewed == 8 ? 1 : 0;
        // A run that ends by itself afterwards writes every file and leaves no temporary of
        // its own.
        const int before = Temporaries();
        ASSERT_EQ(RunQuietly(batch, dir_), 0) << where;
        EXPECT_EQ(CheckOldOrNew(where + ", then run again"), 8);
        EXPECT_EQ(Temporaries(), before) << where;
    }
    EXPECT_GE(leftOld, 1);
    EXPECT_GE(leftNew, 1);
    std::cout << calls.size() << " system calls; killed at each, " << leftOld
              << " left every file old, " << leftNew << " every file new\n";
}

// Many jobs and several chunks, killed at a random moment of the run.
TEST_F(KilledBatch, AtRandomMomentsLeavesEachFileOldOrNew) {
    const int count = 3 * static_cast<int>(kOutputsFlushedTogether) + 11;
    Arrange(count);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> batch = {KALVINTY_CHART_PROGRAM, "--batch", "out.txt", "--jobs",
                                            "4"};
    // How long a whole run takes, to spread the kills over it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunQuietly(batch, dir_), 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_EQ(CheckOldOrNew("never"), count);
    EXPECT_EQ(Temporaries(), 0);

    std::mt19937 random(20270101);
    std::uniform_int_distribution<long> moment(0, length.count() * 3 / 2);
    int partly = 0;
    for (int round = 0; round < 60; ++round) {
        Reset();
        const pid_t child = StartQuietly(batch, dir_);
        const long after = moment(random);
        std::this_thread::sleep_for(std::chrono::microseconds(after));
        kill(child, SIGKILL);
        WaitFor(child);
        const int renewed = CheckOldOrNew("after " + std::to_string(after) + " us");
        partly += renewed > 0 && renewed < count ? 1 : 0;
    }
    std::cout << "a run takes " << length.count() << " us; " << partly
              << " of 60 kills fell amid the writing\n";
}

}  // namespace
}  // namespace kalvinty::exporter
