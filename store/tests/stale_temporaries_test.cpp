// The temporary files that killed saves leave beside the birth-data file: a save removes
// those of this user that are older than ten minutes, named exactly as a save names them,
// in the folder where the file lives (a link's target's). It keeps everything else: fresh
// ones, which a save running now may still rename, other names, folders, links and what they
// lead to, FIFOs, other users' files and other folders' temporaries.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "store/birth_data.h"
#include "store/tests/file_test.h"
#include "tests/support/birth_data_on_disk.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/tests/child_process.h"
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;

constexpr const char* kName = ".kalvinty-0123abcd.tmp";

// Sets the time that the file at path was last written to age ago, the link itself where
// path is a link.
void Age(const fs::path& path, minutes age) {
#ifdef _WIN32
    // Opened as a folder opens too.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER then{};
    then.LowPart = now.dwLowDateTime;
    then.HighPart = now.dwHighDateTime;
    then.QuadPart -= static_cast<ULONGLONG>(age.count()) * 60 * 10'000'000;
    const FILETIME written{then.LowPart, then.HighPart};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
#else
    const timespec times[2] = {{time(nullptr) - age.count() * 60, 0},
                               {time(nullptr) - age.count() * 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path << ": " << std::strerror(errno);
#endif
}

// Makes a regular file at path last written age ago.
void MakeFile(const fs::path& path, minutes age) {
    std::ofstream(path) << "7\n5\n1975\n14";
    Age(path, age);
}

struct StaleCase {
    std::string name;
    // Why the case needs root, or empty.
    std::string needsRoot;
    // Makes the entry in dir, where "kalvint.txt" is; returns the paths that the save is to
    // remove, or to keep.
    std::function<std::vector<fs::path>(const fs::path& dir)> arrange;
    bool removed;
};

std::ostream& operator<<(std::ostream& out, const StaleCase& c) {
    return out << c.name;
}

class StaleTemporary : public StoreFileTest, public testing::WithParamInterface<StaleCase> {};

TEST_P(StaleTemporary, ASaveRemovesOnlyItsOwnStaleTemporaries) {
    const StaleCase& c = GetParam();
#ifndef _WIN32
    if (!c.needsRoot.empty() && geteuid() != 0) {
        GTEST_SKIP() << c.needsRoot;
    }
#endif
    Write(test::OnDisk(kOld));
    const std::vector<fs::path> made = c.arrange(dir_);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_TRUE(SaveBirthData(file_, kNew));

    for (const fs::path& path : made) {
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed) << path;
    }
    BirthData loaded;
    LoadBirthData(file_, loaded);
    EXPECT_EQ(loaded, kNew);
}

// A file named as a save names its temporaries, of the given age.
StaleCase Named(std::string caseName, std::string fileName, minutes age, bool removed) {
    return {std::move(caseName), "",
            [fileName, age](const fs::path& dir) {
                MakeFile(dir / fileName, age);
                return std::vector<fs::path>{dir / fileName};
            },
            removed};
}

const minutes kElevenMinutes{11};
const minutes kADay{24 * 60};

std::vector<StaleCase> Cases() {
    std::vector<StaleCase> cases = {
        Named("ElevenMinutesOld", kName, kElevenMinutes, true),
        Named("ADayOld", ".kalvinty-01234567.tmp", kADay, true),
        Named("NineMinutesOld", kName, minutes(9), false),
        Named("UppercaseDigits", ".kalvinty-0123ABCD.tmp", kADay, false),
        Named("SevenDigits", ".kalvinty-0123abc.tmp", kADay, false),
        Named("NineDigits", ".kalvinty-0123abcde.tmp", kADay, false),
        Named("NotHexadecimal", ".kalvinty-0123abcg.tmp", kADay, false),
        Named("WithoutTheDot", "kalvinty-0123abcd.tmp", kADay, false),
        Named("AnotherEnding", ".kalvinty-0123abcd.tmp.bak", kADay, false),
        Named("AnotherProgramsTemporary", ".other-0123abcd.tmp", kADay, false),
        Named("TheFilesNameWithASuffix", "kalvint.txt.0123456789abcdef.tmp", kADay, false),
        StaleCase{"Folder", "",
                  [](const fs::path& dir) {
                      fs::create_directory(dir / kName);
                      Age(dir / kName, kADay);
                      return std::vector<fs::path>{dir / kName};
                  },
                  false},
        StaleCase{"InASubfolder", "",
                  [](const fs::path& dir) {
                      fs::create_directory(dir / "sub");
                      MakeFile(dir / "sub" / kName, kADay);
                      return std::vector<fs::path>{dir / "sub" / kName};
                  },
                  false},
    };
#ifndef _WIN32
    const std::vector<StaleCase> posix = {
        StaleCase{"LinkToAStaleTemporary", "",
                  [](const fs::path& dir) {
                      fs::create_directory(dir / "sub");
                      MakeFile(dir / "sub" / kName, kADay);
                      fs::create_symlink("sub/" + std::string(kName), dir / kName);
                      Age(dir / kName, kADay);
                      return std::vector<fs::path>{dir / kName, dir / "sub" / kName};
                  },
                  false},
        StaleCase{"LinkToNothing", "",
                  [](const fs::path& dir) {
                      fs::create_symlink("nothing", dir / kName);
                      Age(dir / kName, kADay);
                      return std::vector<fs::path>{dir / kName};
                  },
                  false},
        StaleCase{"Fifo", "",
                  [](const fs::path& dir) {
                      EXPECT_EQ(mkfifo((dir / kName).c_str(), 0600), 0);
                      Age(dir / kName, kADay);
                      return std::vector<fs::path>{dir / kName};
                  },
                  false},
        StaleCase{"AnotherUsers", "only root can give a file to another user",
                  [](const fs::path& dir) {
                      MakeFile(dir / kName, kADay);
                      EXPECT_EQ(lchown((dir / kName).c_str(), test::kNobody, test::kNobody), 0);
                      return std::vector<fs::path>{dir / kName};
                  },
                  false},
        // Beside the file is beside the link's target: a save makes its temporaries there.
        StaleCase{"BesideALinksTarget", "",
                  [](const fs::path& dir) {
                      fs::create_directory(dir / "synced");
                      fs::rename(dir / kBirthDataFileName, dir / "synced" / kBirthDataFileName);
                      fs::create_symlink(fs::path("synced") / kBirthDataFileName,
                                         dir / kBirthDataFileName);
                      MakeFile(dir / "synced" / kName, kADay);
                      return std::vector<fs::path>{dir / "synced" / kName};
                  },
                  true},
        StaleCase{"BesideALinkToTheFile", "",
                  [](const fs::path& dir) {
                      fs::create_directory(dir / "synced");
                      fs::rename(dir / kBirthDataFileName, dir / "synced" / kBirthDataFileName);
                      fs::create_symlink(fs::path("synced") / kBirthDataFileName,
                                         dir / kBirthDataFileName);
                      MakeFile(dir / kName, kADay);
                      return std::vector<fs::path>{dir / kName};
                  },
                  false},
    };
    cases.insert(cases.end(), posix.begin(), posix.end());
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleTemporary, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<StaleCase>& param) {
                             return param.param.name;
                         });

// Many stale temporaries, as 300 killed saves leave them: one save removes them all.
TEST_F(StoreFileTest, OneSaveRemovesAllStaleTemporaries) {
    Write(test::OnDisk(kOld));
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, ".kalvinty-%08x.tmp", static_cast<unsigned>(i * 7919));
        MakeFile(dir_ / name, kADay);
    }
    ASSERT_EQ(Names().size(), 301u);
    EXPECT_TRUE(SaveBirthData(file_, kNew));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

}  // namespace
}  // namespace kalvinty
