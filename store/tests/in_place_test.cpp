// Saves that meet other saves of the same file, or a kill at a random moment. Two processes
// saving different records at once leave one whole record in every route
// (store/tests/save_routes.h): the rename needs no lock, and saves in place take turns on
// the file's lock; a save killed at any moment leaves the old or the new record. A lock that
// another program holds longer than a save waits makes the save fail as "in use" and leaves the
// file as it was; one that goes within the wait only delays it. A file system that cannot reserve
// room still takes a save in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "store/tests/save_routes.h"
#include "store/tests/whole_record.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty {
namespace {

namespace chr = std::chrono;
using test::kLong;
using test::kShort;
using test::OnDisk;
using test::SaveRoute;

// Each route set up over the short record.
class RacedSave : public test::RouteTest, public testing::WithParamInterface<SaveRoute> {
protected:
    void SetUp() override { Arrange(GetParam(), OnDisk(kShort)); }
};

// Starts a process that saves record the given times as the route's saver once the start
// pipe closes. Returns its id.
pid_t StartSaver(const SaveRoute& route, const std::string& file, const BirthData& record,
                 int saves, const int start[2]) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        close(start[1]);
        if (route.saver == test::As::Nobody && !test::BecomeNobody()) {
            _exit(2);
        }
        char ignored;
        // Returns at end of file, when the parent closes its end: both start together.
        (void)!read(start[0], &ignored, 1);
        bool all = true;
        for (int i = 0; i < saves; ++i) {
            all = SaveBirthData(file, record) && all;
        }
        _exit(all ? 0 : 1);
    }
    return child;
}

TEST_P(RacedSave, TwoProcessesSavingAtOnceLeaveOneWholeRecord) {
    const SaveRoute& route = GetParam();

    constexpr int kRounds = 150;
    constexpr int kSaves = 2;
    int lastLong = 0;
    for (int round = 0; round < kRounds; ++round) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        const pid_t a = StartSaver(route, file_, kLong, kSaves, start);
        const pid_t b = StartSaver(route, file_, kShort, kSaves, start);
        close(start[0]);
        close(start[1]);
        for (const pid_t child : {a, b}) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a save failed in round " << round << "; status " << status;
        }
        const std::string bytes = test::ReadBytes(file_);
        ASSERT_TRUE(bytes == OnDisk(kLong) || bytes == OnDisk(kShort))
            << "round " << round << ": " << testing::PrintToString(bytes);
        for (const std::string& other : others_) {
            ASSERT_EQ(test::ReadBytes(other), bytes) << other << ", round " << round;
        }
        lastLong += bytes == OnDisk(kLong) ? 1 : 0;
    }
    std::cout << route.name << ": " << kRounds
              << " rounds of two savers, the longer record last in " << lastLong << "\n";
}

// Each round lets a process save the two records in turn as fast as it can and kills it at
// a random moment, which may fall inside a call as well as between two.
TEST_P(RacedSave, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewRecord) {
    const SaveRoute& route = GetParam();

    std::mt19937 random(20010305);
    std::uniform_int_distribution<int> microseconds(100, 5000);
    constexpr int kRounds = 200;
    int padded = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (route.saver == test::As::Nobody && !test::BecomeNobody()) {
                _exit(2);
            }
            for (unsigned i = 0;; ++i) {
                SaveBirthData(file_, i % 2 == 0 ? kLong : kShort);
            }
        }
        std::this_thread::sleep_for(chr::microseconds(microseconds(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string bytes = test::ReadBytes(file_);
        // Either record may be the old one: the last save began over the other.
        ASSERT_TRUE(test::OldOrNew(bytes, kLong, kShort) || test::OldOrNew(bytes, kShort, kLong))
            << "round " << round;
        for (const std::string& other : others_) {
            ASSERT_EQ(test::ReadBytes(other), bytes) << other << ", round " << round;
        }
        padded += bytes != OnDisk(kLong) && bytes != OnDisk(kShort) ? 1 : 0;
    }
    std::cout << route.name << ": " << kRounds << " saves killed at random moments, " << padded
              << " left the new record followed by spaces\n";
}

INSTANTIATE_TEST_SUITE_P(Routes, RacedSave, testing::ValuesIn(test::SaveRoutes()),
                         [](const testing::TestParamInfo<SaveRoute>& param) {
                             return param.param.name;
                         });

// Another program's lock on a file: a process that takes a write lock on it as lockf and
// fcntl take one, and keeps it until it is ended or the time is up.
class LockHolder {
public:
    LockHolder(const std::string& file, chr::milliseconds hold) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        holder_ = fork();
        if (holder_ == 0) {
            alarm(20);
            close(ready[0]);
            const int fd = open(file.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) {
                _exit(2);
            }
            close(ready[1]);
            std::this_thread::sleep_for(hold);
            _exit(0);
        }
        close(ready[1]);
        char ignored;
        // The end of file: the lock is taken, or the holder gave up.
        (void)!read(ready[0], &ignored, 1);
        close(ready[0]);
    }
    ~LockHolder() {
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t holder_ = -1;
};

class LockedFile : public testing::Test {
protected:
    // Puts the old record in place, with a second name when the save is to go in place.
    void Arrange(bool inPlace) {
        test::RouteFolder::Write(file_, OnDisk(kShort));
        if (inPlace) {
            std::filesystem::create_hard_link(file_, scratch_.File("second name.txt"));
        }
    }

    test::ScratchDirectory scratch_;
    const std::string file_ = scratch_.File(kBirthDataFileName);
};

TEST_F(LockedFile, ALockHeldLongerThanASaveWaitsFailsTheSaveAsInUse) {
    Arrange(true);
    const LockHolder holder(file_, chr::seconds(10));

    test::ExpectAWriteToGiveUpOnTheLock(file_);
    SaveBirthData(file_, kLong);
    EXPECT_EQ(test::ReadBytes(file_), OnDisk(kShort));
    EXPECT_EQ(test::ReadBytes(scratch_.File("second name.txt")), OnDisk(kShort));
}

TEST_F(LockedFile, ALockThatGoesWithinTheWaitOnlyDelaysTheSave) {
    Arrange(true);
    const LockHolder holder(file_, chr::milliseconds(500));

    const auto started = chr::steady_clock::now();
    EXPECT_TRUE(SaveBirthData(file_, kLong));
    EXPECT_GE(chr::steady_clock::now() - started, chr::milliseconds(400));
    EXPECT_EQ(test::ReadBytes(file_), OnDisk(kLong));
    EXPECT_EQ(test::ReadBytes(scratch_.File("second name.txt")), OnDisk(kLong));
}

// The rename replaces the file whole: it neither takes nor waits for the old one's lock.
TEST_F(LockedFile, TheRenameRouteDoesNotWaitForALock) {
    Arrange(false);
    const LockHolder holder(file_, chr::seconds(10));

    const auto started = chr::steady_clock::now();
    EXPECT_TRUE(SaveBirthData(file_, kLong));
    EXPECT_LT(chr::steady_clock::now() - started, chr::seconds(1));
    EXPECT_EQ(test::ReadBytes(file_), OnDisk(kLong));
}

// ramfs reserves no room (fallocate answers EOPNOTSUPP): the save in place goes on without.
TEST(NoRoomToReserve, AFileSystemThatCannotReserveStillTakesASaveInPlace) {
    const test::ScratchDirectory scratch;
    if (mount("ramfs", scratch.path().c_str(), "ramfs", 0, nullptr) != 0) {
        GTEST_SKIP() << "cannot mount a ramfs (" << std::strerror(errno) << "); that needs root";
    }
    const std::string file = scratch.File(kBirthDataFileName);
    test::RouteFolder::Write(file, OnDisk(kShort));
    std::filesystem::create_hard_link(file, scratch.File("second name.txt"));
    const int fd = open(file.c_str(), O_WRONLY);
    EXPECT_NE(fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096), 0);
    EXPECT_EQ(errno, EOPNOTSUPP);
    close(fd);

    EXPECT_TRUE(SaveBirthData(file, kLong));
    EXPECT_EQ(test::ReadBytes(file), OnDisk(kLong));
    EXPECT_EQ(test::ReadBytes(scratch.File("second name.txt")), OnDisk(kLong));
    EXPECT_EQ(umount2(scratch.path().c_str(), MNT_DETACH), 0) << std::strerror(errno);
}

}  // namespace
}  // namespace kalvinty
