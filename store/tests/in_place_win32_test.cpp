// Windows under Wine: saves in place of a hard-linked file that meet other saves of it. Two
// savers at once take turns on the file's lock and leave one whole record; a lock that
// another handle holds longer than a save waits makes the save fail as "in use" and leaves
// the file as it was. (Windows ties a lock to its handle, so two handles of one process
// shut each other out as two processes do.)
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "store/tests/whole_record.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty {
namespace {

using test::kLong;
using test::kShort;
using test::OnDisk;

class InPlace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SaveBirthData(file_, kShort));
        ASSERT_TRUE(CreateHardLinkA(second_.c_str(), file_.c_str(), nullptr));
    }

    test::ScratchDirectory scratch_;
    const std::string file_ = scratch_.File(kBirthDataFileName);
    const std::string second_ = scratch_.File("second name.txt");
};

TEST_F(InPlace, TwoSaversAtOnceLeaveOneWholeRecord) {
    constexpr int kRounds = 100;
    constexpr int kSaves = 5;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        int failedLong = 0;
        int failedShort = 0;
        std::thread a([&] {
            for (int i = 0; i < kSaves; ++i) {
                failedLong += SaveBirthData(file_, kLong) ? 0 : 1;
            }
        });
        std::thread b([&] {
            for (int i = 0; i < kSaves; ++i) {
                failedShort += SaveBirthData(file_, kShort) ? 0 : 1;
            }
        });
        a.join();
        b.join();
        failures += failedLong + failedShort;
        const std::string bytes = test::ReadBytes(file_);
        ASSERT_TRUE(bytes == OnDisk(kLong) || bytes == OnDisk(kShort))
            << "round " << round << ": " << testing::PrintToString(bytes);
        ASSERT_EQ(test::ReadBytes(second_), bytes) << "round " << round;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(InPlace, ALockHeldLongerThanASaveWaitsFailsTheSaveAsInUse) {
    const HANDLE other = CreateFileA(file_.c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                           MAXDWORD, &whole));

    test::ExpectAWriteToGiveUpOnTheLock(file_);
    EXPECT_EQ(test::ReadBytes(file_), OnDisk(kShort));

    UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(other);
    EXPECT_TRUE(SaveBirthData(file_, kLong));
    EXPECT_EQ(test::ReadBytes(second_), OnDisk(kLong));
}

}  // namespace
}  // namespace kalvinty
