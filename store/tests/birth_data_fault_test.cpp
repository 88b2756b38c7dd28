// The birth-data file under faults: damaged or huge content, things in the way, missing
// rights, a read-only or full medium, and saves that die midway or race each other. Whatever
// happens, a load assigns only the numbers the file holds, and "kalvint.txt" holds either the
// old complete record or the new one, never a truncated or mixed one.
#include "store/birth_data.h"

#include <gtest/gtest.h>

#include "store/safe_file.h"
#include "store/tests/file_test.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<sys/wait.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/tests/child_process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#define KALVINTY_HAVE_POSIX 1
#endif
#if defined(__linux__) && __has_include(<sys/mount.h>)
#include <sys/mount.h>

#include <optional>

#include "tests/support/small_disk.h"
#define KALVINTY_HAVE_MOUNT 1
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

using FaultTest = StoreFileTest;

struct ContentCase {
    std::string name;
    std::string bytes;
    BirthData loaded;
};

std::ostream& operator<<(std::ostream& out, const ContentCase& c) {
    return out << c.name;
}

class DamagedContent : public FaultTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(DamagedContent, LoadsWhatTheScanReadsAndNothingElse) {
    Write(GetParam().bytes);
    EXPECT_EQ(Load(), GetParam().loaded);
    // A load never writes.
    EXPECT_EQ(Bytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedContent,
    testing::Values(
        ContentCase{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17), kHeld},
        ContentCase{"Utf16",
                    std::string("\xff\xfe"
                                "7\0\n\0"
                                "5\0",
                                8),
                    kHeld},
        // The scan stops at the NUL as at any other character that is no number.
        ContentCase{"NulInTheMiddle", std::string("7\n5\0\n1975\n14", 12), {7, 5, 1988, 6}},
        ContentCase{"LoneCarriageReturns", "7\r5\r1975\r14", kOld},
        ContentCase{"MixedLineEnds", "7\r\n5\n1975\r14\r\n\r\n", kOld},
        // A byte-order mark is no number: nothing is read, and the file is kept until all
        // four values are given (MayReplace).
        ContentCase{"ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "7\n5\n1975\n14",
                    kHeld},
        // 2^32 + 1975 would read as 1975 if the scan wrapped.
        ContentCase{"YearPast32Bits", "7\n5\n4294969271\n14", {7, 5, 1988, 6}},
        ContentCase{"HourPast32Bits", "7\n5\n1975\n-4294967282", {7, 5, 1975, 6}},
        ContentCase{"EmptyFile", "", kHeld}, ContentCase{"OnlyLineEnds", "\r\n\r\n\n\r", kHeld}),
    [](const testing::TestParamInfo<ContentCase>& param) { return param.param.name; });

TEST_F(FaultTest, TenMegabytesOfWhitespaceBeforeTheNumbersAreSkipped) {
    Write(std::string(10 << 20, ' ') + "\n7\n5\n1975\n14");
    EXPECT_EQ(Load(), kOld);
}

TEST_F(FaultTest, ANumberTenMegabytesLongIsNoNumber) {
    Write("7 " + std::string(10 << 20, '9') + " 1975 14");
    EXPECT_EQ(Load(), (BirthData{7, 9, 1988, 6}));
}

TEST_F(FaultTest, ADirectoryNamedLikeTheFileLoadsNothing) {
    fs::create_directory(file_);
    EXPECT_EQ(Load(), kHeld);
    EXPECT_TRUE(fs::is_directory(file_));
}

// What a save killed between writing its temporary file and renaming it leaves behind.
TEST_F(FaultTest, ALeftoverTemporaryFileDisturbsNeitherLoadNorSave) {
    Write(FormatBirthData(kOld));
    const fs::path leftover = dir_ / (std::string(kBirthDataFileName) + ".0123456789abcdef.tmp");
    std::ofstream(leftover, std::ios::binary) << FormatBirthData(kNew);

    EXPECT_EQ(Load(), kOld);
    ASSERT_TRUE(SaveBirthData(file_, kHeld));
    EXPECT_EQ(Load(), kHeld);
    EXPECT_TRUE(fs::exists(leftover));
}

#ifdef KALVINTY_HAVE_POSIX

// Runs check as "nobody" when the tests run as root; see store/tests/child_process.h.
int InChildWithoutPrivileges(const std::function<bool()>& check) {
    return test::RunInChild(check, test::As::Nobody);
}

// Saves one after another in one process, a batch's thousand outputs among them, each take
// a name no save before them took.
TEST(TemporaryName, DiffersFromOneCallToTheNext) {
    std::string previous = files::TemporaryName();
    for (int i = 0; i < 100; ++i) {
        const std::string name = files::TemporaryName();
        EXPECT_NE(name, previous);
        EXPECT_TRUE(name.starts_with(".kalvinty-") && name.ends_with(".tmp")) << name;
        previous = name;
    }
}

// The run that could not read the file keeps it, however its end comes, until all four
// values have been replaced; then the save replaces it, permissions kept.
TEST_F(FaultTest, AFileWithoutReadPermissionLoadsNothingAndIsKeptUntilAllFourAreReplaced) {
    fs::permissions(dir_, fs::perms::all);
    Write(FormatBirthData(kOld));
    const auto endOfRun = [this](bool allReplaced) {
        return InChildWithoutPrivileges([this, allReplaced] {
            fs::permissions(file_, fs::perms::owner_write);
            BirthData data = kHeld;
            const LoadResult found = LoadBirthData(file_, data);
            if (data != kHeld || found != LoadResult{true, 0}) {
                return false;
            }
            return MayReplace(found, allReplaced) == allReplaced &&
                   (!allReplaced || SaveBirthData(file_, kNew));
        });
    };
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file_.c_str(), test::kNobody, test::kNobody), 0);
    }
    EXPECT_EQ(endOfRun(false), 0);
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_write);
    fs::permissions(file_, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(Bytes(), FormatBirthData(kOld));

    EXPECT_EQ(endOfRun(true), 0);
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_write);
    // Readable again for a test that does not run as root.
    fs::permissions(file_, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(Bytes(), FormatBirthData(kNew));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

TEST_F(FaultTest, AWriteProtectedFileIsLoadedAndLeftAsItIs) {
    fs::permissions(dir_, fs::perms::all);
    const int result = InChildWithoutPrivileges([this] {
        Write(FormatBirthData(kOld));
        fs::permissions(file_, fs::perms::owner_read);
        return Load() == kOld && SaveBirthData(file_, kNew).outcome == SaveOutcome::NotAllowed;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(), FormatBirthData(kOld));
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read);
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

// No file is made where the user may not make one: the save is not allowed, as on a
// read-only medium, and says so apart from the failures that lose data.
TEST_F(FaultTest, NoFileIsMadeInAFolderTheUserMayNotWrite) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const int result = InChildWithoutPrivileges(
        [this] { return SaveBirthData(file_, kNew).outcome == SaveOutcome::NotAllowed; });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Names().empty());
}

TEST_F(FaultTest, ASaveKeepsTheFilesPermissions) {
    Write(FormatBirthData(kOld));
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SaveBirthData(file_, kNew));
    EXPECT_EQ(Bytes(), FormatBirthData(kNew));
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The saver's own file in a current directory that it may not write: as the plain "wt"
// write would, the save rewrites the file in place, through the overloads without a path.
TEST_F(FaultTest, AReadOnlyCurrentDirectoryTakesTheSaveInPlace) {
    Write(FormatBirthData(kOld));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file_.c_str(), test::kNobody, test::kNobody), 0);
    }
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const int result = InChildWithoutPrivileges([this] {
        fs::current_path(dir_);
        BirthData loaded = kHeld;
        LoadBirthData(loaded);
        SaveBirthData(kNew);
        return loaded == kOld;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(), FormatBirthData(kNew));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

// Each round lets a process save two records of different lengths in turn as fast as it
// can and kills it at a random moment: before, during or after the write of its temporary
// file, or between that write and the rename.
TEST_F(FaultTest, SavesKilledAtRandomMomentsLeaveACompleteRecord) {
    ASSERT_TRUE(SaveBirthData(file_, kOld));
    std::mt19937 random(20010305);
    std::uniform_int_distribution<int> microseconds(100, 5000);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i) {
                SaveBirthData(file_, i % 2 == 0 ? kNew : kOld);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        BirthData loaded;
        ASSERT_EQ(ParseBirthData(Bytes(), loaded), 4) << "round " << round;
        EXPECT_TRUE(loaded == kOld || loaded == kNew) << "round " << round;
        EXPECT_EQ(Bytes(), FormatBirthData(loaded)) << "round " << round;
    }
    ASSERT_TRUE(SaveBirthData(file_, kHeld));
    EXPECT_EQ(Load(), kHeld);
}

// Two instances of the program closing at once are two processes, each with a temporary
// file name of its own.
TEST_F(FaultTest, TwoProcessesSavingAtOnceLeaveOneCompleteRecord) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (const BirthData& record : {kOld, kNew}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(start[1]);
            char ignored;
            // Returns at end of file, when the parent closes its end: both start together.
            (void)!read(start[0], &ignored, 1);
            bool all = true;
            for (int i = 0; i < 300; ++i) {
                all = SaveBirthData(file_, record) && all;
            }
            _exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    BirthData loaded;
    ASSERT_EQ(ParseBirthData(Bytes(), loaded), 4);
    EXPECT_TRUE(loaded == kOld || loaded == kNew);
    EXPECT_EQ(Bytes(), FormatBirthData(loaded));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

#endif  // KALVINTY_HAVE_POSIX

#ifdef KALVINTY_HAVE_MOUNT

// The directory is a small tmpfs of its own, which only root may mount; it is unmounted
// again when the test ends, however it ends.
class MountedFaultTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        disk_.emplace(dir_);
        if (!disk_->Mounted()) {
            GTEST_SKIP() << disk_->Refusal() << "; the medium faults need root";
        }
    }

    void TearDown() override {
        if (disk_ && disk_->Mounted()) {
            fs::current_path(scratch_.previous());
            EXPECT_TRUE(disk_->Unmount()) << std::strerror(errno);
        }
        FaultTest::TearDown();
    }

    std::optional<test::SmallDisk> disk_;
};

TEST_F(MountedFaultTest, AFullDiskKeepsTheOldFile) {
    ASSERT_TRUE(SaveBirthData(file_, kOld));
    ASSERT_TRUE(disk_->FillUp());

    const SaveResult saved = SaveBirthData(file_, kNew);
    EXPECT_EQ(saved.outcome, SaveOutcome::Failed);
    EXPECT_EQ(saved.cause, files::FailureCause::NoSpace);
    EXPECT_EQ(Bytes(), FormatBirthData(kOld));
    EXPECT_EQ(Load(), kOld);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", kBirthDataFileName}));

    // Once there is room again, the next save goes through.
    fs::remove(dir_ / "filler");
    EXPECT_TRUE(SaveBirthData(file_, kNew));
    EXPECT_EQ(Load(), kNew);
}

// A hard-linked file is written in place: the room for the new content is reserved before
// any old byte is overwritten, so that a content that needs more room than is left fails
// whole, and a record that fits where the old one lay is still saved.
TEST_F(MountedFaultTest, AFullDiskKeepsTheOldFileWrittenInPlace) {
    ASSERT_TRUE(SaveBirthData(file_, kOld));
    fs::create_hard_link(file_, dir_ / "second name.txt");
    ASSERT_TRUE(disk_->FillUp());

    const files::WriteResult result = files::WriteFile(file_, std::string(16 << 10, '7'), {});
    EXPECT_EQ(result.outcome, files::WriteOutcome::Failed);
    EXPECT_EQ(files::CauseOf(result.error), files::FailureCause::NoSpace) << result.error.message();
    EXPECT_EQ(Bytes(), FormatBirthData(kOld));

    EXPECT_TRUE(SaveBirthData(file_, kNew));
    EXPECT_EQ(Bytes(), FormatBirthData(kNew));
    EXPECT_EQ(scratch_.Read("second name.txt"), FormatBirthData(kNew));
}

// Root writes into read-only directories but not onto a read-only medium.
TEST_F(MountedFaultTest, AReadOnlyMediumKeepsTheOldFile) {
    ASSERT_TRUE(SaveBirthData(file_, kOld));
    ASSERT_TRUE(disk_->Remount(MS_RDONLY)) << std::strerror(errno);
    fs::current_path(dir_);

    EXPECT_EQ(SaveBirthData(kNew).outcome, SaveOutcome::NotAllowed);
    EXPECT_EQ(SaveBirthData(file_, kNew).outcome, SaveOutcome::NotAllowed);
    BirthData loaded = kHeld;
    LoadBirthData(loaded);
    EXPECT_EQ(loaded, kOld);
    EXPECT_EQ(Bytes(), FormatBirthData(kOld));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

// A program started from a CD with no file beside it.
TEST_F(MountedFaultTest, NoFileIsMadeOnAReadOnlyMedium) {
    ASSERT_TRUE(disk_->Remount(MS_RDONLY)) << std::strerror(errno);
    EXPECT_EQ(SaveBirthData(file_, kNew).outcome, SaveOutcome::NotAllowed);
    EXPECT_TRUE(Names().empty());
}

#endif  // KALVINTY_HAVE_MOUNT

}  // namespace
}  // namespace kalvinty
