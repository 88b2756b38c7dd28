// Saves killed at each system call they make, in every route a save takes
// (store/tests/save_routes.h), over an old record longer and one shorter than the new. The
// save runs in the program store_save_once under strace, which kills it on entering the
// chosen call (the n-th call of that name); the file must then hold the old record or the
// new one, followed by spaces where it was written in place, under each of its names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "store/tests/save_routes.h"
#include "store/tests/whole_record.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/killed_at_each_call.h"
#include "tests/support/scratch_directory.h"

#ifndef KALVINTY_SAVE_PROGRAM
#error "KALVINTY_SAVE_PROGRAM must name the store_save_once program"
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

using test::Lengths;
using test::OnDisk;
using test::SaveRoute;
using test::TracedCall;

class KilledSave : public test::RouteTest,
                   public testing::WithParamInterface<std::tuple<SaveRoute, Lengths>> {
protected:
    static void SetUpTestSuite() { test::LeaveLeaksUncheckedUnderStrace(); }

    void SetUp() override {
        const auto& [route, lengths] = GetParam();
        Arrange(route, OnDisk(lengths.old));
    }
};

TEST_P(KilledSave, AtEachSystemCallLeavesTheOldOrTheNewRecord) {
    const auto& [route, lengths] = GetParam();
    std::vector<std::string> names = others_;
    names.insert(names.begin(), file_);

    const BirthData& now = lengths.now;
    std::vector<std::string> save = {KALVINTY_SAVE_PROGRAM,    file_,
                                     std::to_string(now.day),  std::to_string(now.month),
                                     std::to_string(now.year), std::to_string(now.hour)};
    if (route.saver == test::As::Nobody) {
        save.push_back("nobody");
    }

    // The save as it runs to its end, traced once to learn its calls.
    const std::string log = scratch_.path().string() + ".strace.log";
    const int status = test::RunQuietly(test::Traced(log, save), scratch_.path());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the save failed or strace did not run (scripts/setup-debian.sh installs it); "
        << "status " << status;
    for (const std::string& name : names) {
        EXPECT_EQ(test::ReadBytes(name), OnDisk(now)) << name;
    }
    EXPECT_FALSE(test::HasTemporaries(scratch_.path()));
    // The save begins at the first call that names the file, the program's start aside.
    const std::vector<TracedCall> calls =
        test::CallsFrom(log, [this](const std::string& name, const std::string& line) {
            return name != "execve" && line.find('"' + file_ + '"') != std::string::npos;
        });
    fs::remove(log);
    ASSERT_GE(calls.size(), 10u) << "the save's calls were not found in strace's log";

    test::EndedSaves ended(lengths);
    for (const TracedCall& call : calls) {
        folder_.Write(file_, OnDisk(lengths.old));
        test::RemoveTemporaries(scratch_.path());
        const std::string where = call.name + " #" + std::to_string(call.ordinal);
        const int killedStatus = test::RunQuietly(test::KilledAt(call, save), scratch_.path());
        EXPECT_TRUE(WIFSIGNALED(killedStatus) && WTERMSIG(killedStatus) == SIGKILL)
            << "not killed at " << where << "; status " << killedStatus;
        ended.Check(file_, others_, "killed at " + where);
    }
    ended.ExpectAll(route.name, route.inPlace, "system calls");
}

INSTANTIATE_TEST_SUITE_P(Routes, KilledSave,
                         testing::Combine(testing::ValuesIn(test::SaveRoutes()),
                                          testing::ValuesIn(test::kLengths)),
                         [](const testing::TestParamInfo<std::tuple<SaveRoute, Lengths>>& param) {
                             return std::get<0>(param.param).name + "_" +
                                    std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace kalvinty
