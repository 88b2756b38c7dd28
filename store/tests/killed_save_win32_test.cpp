// Windows under Wine: saves ended at each Win32 file call they make, in every route a save
// takes there: the move, and the writes in place of a hard-linked file and of a file in a
// folder where no file may be created (made on the Linux side by
// store/tests/locked_folder_fixture.cmake). store_save_once links the counting calls of
// store/tests/ending_calls.cpp and ends itself with TerminateProcess on entering the call it
// is told, as a kill would; the file must then hold the old record, or the new one followed by
// spaces where it was written in place, under each of its names.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "store/tests/ending_calls.h"
#include "store/tests/whole_record.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

#ifndef KALVINTY_SAVE_PROGRAM
#error "KALVINTY_SAVE_PROGRAM must name the store_save_once program"
#endif
#ifndef KALVINTY_LOCKED_FOLDER_FIXTURE
#error "KALVINTY_LOCKED_FOLDER_FIXTURE must name the folders that the fixture locks"
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;
using test::Lengths;
using test::OnDisk;

// The folder a route's file lies in, and the other names the file has there.
struct Arranged {
    fs::path dir;
    std::vector<std::string> others;
    std::string skipped;  // why the route cannot be set up here, or empty
};

struct Route {
    std::string name;
    bool inPlace;
    // Puts the old bytes in place as "kalvint.txt" in the scratch folder or a folder of the
    // fixture's, the lengths' name telling two cases' folders apart.
    std::function<Arranged(const fs::path& scratch, const std::string& old,
                           const std::string& lengths)>
        arrange;
};

std::ostream& operator<<(std::ostream& out, const Route& route) {
    return out << route.name;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const Route kRoutes[] = {
    Route{"Move", false,
          [](const fs::path& scratch, const std::string& old, const std::string&) {
              WriteBytes(scratch / kBirthDataFileName, old);
              return Arranged{scratch, {}, ""};
          }},
    Route{"HardLink", true,
          [](const fs::path& scratch, const std::string& old, const std::string&) {
              WriteBytes(scratch / kBirthDataFileName, old);
              const fs::path second = scratch / "second name.txt";
              EXPECT_TRUE(
                  CreateHardLinkW(second.c_str(), (scratch / kBirthDataFileName).c_str(), nullptr));
              return Arranged{scratch, {second.string()}, ""};
          }},
    // The move's new file is refused there (ERROR_ACCESS_DENIED); the file itself may be
    // written.
    Route{"FolderWithoutCreateRights", true,
          [](const fs::path&, const std::string& old, const std::string& lengths) {
              const fs::path dir = fs::path(KALVINTY_LOCKED_FOLDER_FIXTURE) / lengths;
              const fs::path probe = dir / "probe.txt";
              const HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
              if (made != INVALID_HANDLE_VALUE) {
                  CloseHandle(made);
                  DeleteFileW(probe.c_str());
                  return Arranged{dir,
                                  {},
                                  "the fixture could not lock the folder (chattr +i "
                                  "needs root)"};
              }
              if (!fs::exists(dir / kBirthDataFileName)) {
                  return Arranged{dir, {}, "no folder at " + dir.string() + "; ctest makes it"};
              }
              WriteBytes(dir / kBirthDataFileName, old);
              return Arranged{dir, {}, ""};
          }},
};

// Seconds that one save may take before the test gives up on it.
constexpr DWORD kRunMilliseconds = 20000;

struct Ran {
    DWORD exitCode = 0;
    std::string out;
};

// Runs the save program with the arguments, its standard output kept in outFile.
Ran RunSave(const std::wstring& arguments, const fs::path& outFile) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE out = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = L"\"" + std::wstring(KALVINTY_SAVE_PROGRAM) + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    Ran ran;
    ran.exitCode = ~DWORD{0};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        if (WaitForSingleObject(process.hProcess, kRunMilliseconds) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &ran.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(out);
    ran.out = test::ReadBytes(outFile.string());
    return ran;
}

class KilledSave : public testing::TestWithParam<std::tuple<Route, Lengths>> {
protected:
    test::ScratchDirectory scratch_;
};

TEST_P(KilledSave, AtEachFileCallLeavesTheOldOrTheNewRecord) {
    const auto& [route, lengths] = GetParam();
    const std::string old = OnDisk(lengths.old);
    const Arranged arranged = route.arrange(scratch_.path(), old, lengths.name);
    if (!arranged.skipped.empty()) {
        GTEST_SKIP() << arranged.skipped;
    }
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = (arranged.dir / kBirthDataFileName).string();
    const fs::path outFile = scratch_.previous() / (route.name + lengths.name + ".out");
    const BirthData& now = lengths.now;
    const std::string record = std::to_string(now.day) + " " + std::to_string(now.month) + " " +
                               std::to_string(now.year) + " " + std::to_string(now.hour);
    const std::wstring save = L"\"" + fs::path(file).wstring() + L"\" " +
                              std::wstring(record.begin(), record.end()) + L" ";

    // The save as it runs to its end, counting its calls.
    const Ran whole = RunSave(save + L"0", outFile);
    ASSERT_EQ(whole.exitCode, 0u) << "the save failed";
    EXPECT_EQ(test::ReadBytes(file), OnDisk(now));
    for (const std::string& other : arranged.others) {
        EXPECT_EQ(test::ReadBytes(other), OnDisk(now)) << other;
    }
    const long calls = std::stol(whole.out);
    ASSERT_GE(calls, 8) << "the save made too few file calls to have been counted";

    test::EndedSaves ended(lengths);
    for (long call = 1; call <= calls; ++call) {
        WriteBytes(file, old);
        test::RemoveTemporaries(arranged.dir);
        const Ran run = RunSave(save + std::to_wstring(call), outFile);
        EXPECT_EQ(run.exitCode, test::kEndedAtCall) << "not ended at call " << call;
        ended.Check(file, arranged.others, "ended at call " + std::to_string(call));
    }
    test::RemoveTemporaries(arranged.dir);
    fs::remove(outFile);
    ended.ExpectAll(route.name, route.inPlace, "file calls");
}

INSTANTIATE_TEST_SUITE_P(Routes, KilledSave,
                         testing::Combine(testing::ValuesIn(kRoutes),
                                          testing::ValuesIn(test::kLengths)),
                         [](const testing::TestParamInfo<std::tuple<Route, Lengths>>& param) {
                             return std::get<0>(param.param).name + "_" +
                                    std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace kalvinty
