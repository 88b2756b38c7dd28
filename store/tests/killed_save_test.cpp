// Saves killed at each system call they make, in every route a save takes
// (store/tests/save_routes.h), over an old record longer and one shorter than the new. The
// save runs in the program store_save_once under strace, which kills it on entering the
// chosen call (the n-th call of that name); the file must then hold the old record or the
// new one, followed by spaces where it was written in place, under each of its names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "store/tests/save_routes.h"
#include "store/tests/whole_record.h"
#include "tests/support/birth_data_on_disk.h"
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

// One system call of the save: its name, and which call of that name it is in the process,
// as strace counts them for an injection.
struct Call {
    std::string name;
    int ordinal;
};

// Seconds that one traced save may take before strace is ended.
constexpr unsigned kRunSeconds = 20;

// Runs the command, its output thrown away, ended by an alarm after kRunSeconds. Returns its
// wait status, or -1 when it could not be waited for.
int RunCommand(const std::vector<std::string>& words) {
    const pid_t child = fork();
    if (child == 0) {
        // An alarm outlives the exec.
        alarm(kRunSeconds);
        std::vector<char*> argv;
        for (const std::string& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

// Returns the calls of strace's log from the first that names file (the program's start
// aside), with their ordinals counted from the process's start.
std::vector<Call> CallsOfTheSave(const std::string& log, const std::string& file) {
    std::ifstream in(log);
    std::map<std::string, int> seen;
    std::vector<Call> calls;
    for (std::string line; std::getline(in, line);) {
        // "PID name(arguments) = result"; strace's own notes start otherwise.
        std::size_t start = line.find_first_not_of("0123456789");
        start = line.find_first_not_of(' ', start);
        const std::size_t open = line.find('(', start);
        if (start == std::string::npos || open == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(start, open - start);
        if (name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            continue;
        }
        const int ordinal = ++seen[name];
        if (calls.empty() && (name == "execve" || line.find('"' + file + '"') == line.npos)) {
            continue;
        }
        calls.push_back({name, ordinal});
    }
    return calls;
}

class KilledSave : public test::RouteTest,
                   public testing::WithParamInterface<std::tuple<SaveRoute, Lengths>> {
protected:
    static void SetUpTestSuite() {
        // The leak check stops the world with ptrace, which strace already holds.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string more = std::string(options != nullptr ? options : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", more.c_str(), 1);
    }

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
    std::vector<std::string> traced = {"strace", "-f", "-qq", "-o", log};
    traced.insert(traced.end(), save.begin(), save.end());
    const int status = RunCommand(traced);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the save failed or strace did not run (scripts/setup-debian.sh installs it); "
        << "status " << status;
    for (const std::string& name : names) {
        EXPECT_EQ(test::ReadBytes(name), OnDisk(now)) << name;
    }
    EXPECT_FALSE(test::HasTemporaries(scratch_.path()));
    const std::vector<Call> calls = CallsOfTheSave(log, file_);
    fs::remove(log);
    ASSERT_GE(calls.size(), 10u) << "the save's calls were not found in strace's log";

    test::EndedSaves ended(lengths);
    for (const Call& call : calls) {
        folder_.Write(file_, OnDisk(lengths.old));
        test::RemoveTemporaries(scratch_.path());
        std::vector<std::string> killed = {
            "strace",
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-e",
            "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.ordinal)};
        killed.insert(killed.end(), save.begin(), save.end());
        const std::string where = call.name + " #" + std::to_string(call.ordinal);
        const int killedStatus = RunCommand(killed);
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
