// The dialog's end on Linux while another program holds a lock on "kalvint.txt": a hard-linked
// file is saved in place, under the lock that keeps two saves from tearing it, and a lock that
// is not given up in time makes the save fail as "in use". What both builds share is in
// common/dialog_test.cpp; Windows' file held without sharing is in win32/file_in_use_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/driver.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::test {
namespace {

using Messages = std::vector<std::string>;

constexpr BirthData kOld{7, 5, 1975, 14};
const std::string kInUse =
    "Nie udało się zapisać kalvint.txt: plik jest zablokowany lub używany przez inny program.";

// A write lock on the whole file through a description of its own, as another program's
// lock would be: the save's own lock conflicts with it although both are in this process.
class LockedFile {
public:
    LockedFile() : fd_(open("kalvint.txt", O_RDWR | O_CLOEXEC)) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        EXPECT_EQ(fcntl(fd_, F_OFD_SETLK, &whole), 0) << std::strerror(errno);
    }
    ~LockedFile() { close(fd_); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

private:
    int fd_;
};

class FileInUse : public testing::Test {
protected:
    FileInUse() {
        scratch_.Write(kBirthDataFileName, OnDisk(kOld));
        // A second name keeps the save in place, where the lock is taken.
        std::filesystem::create_hard_link(kBirthDataFileName, "second-name.txt");
    }
    std::string Stored() const { return scratch_.Read(kBirthDataFileName); }

    ScratchDirectory scratch_;
};

TEST_F(FileInUse, ALockHeldAtTheEndIsToldWhenDataIsLost) {
    const LockedFile locked;
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_BIRTH_DAY, "8");
        d.Click(IDC_COMPUTE);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, Messages{kInUse});
    EXPECT_EQ(Stored(), OnDisk(kOld));
}

TEST_F(FileInUse, ALockHeldAtTheEndLosesNothingWhenTheFileGivesWhatIsHeld) {
    const LockedFile locked;
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(end.messages, Messages{});
    EXPECT_EQ(Stored(), OnDisk(kOld));
}

}  // namespace
}  // namespace kalvinty::test
