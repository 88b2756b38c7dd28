// The dialog's end on Linux while another program holds a lock on "kalvint.txt": a hard-linked
// file is saved in place, under the lock that keeps two saves from tearing it, and a lock that
// is not given up in time makes the save fail as "in use". The cases are those of
// common/file_in_use.h, which Windows runs with its file held without sharing
// (win32/file_in_use_test.cpp); what else both builds share is in common/dialog_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/file_in_use.h"
#include "store/birth_data.h"

namespace kalvinty::test {
namespace {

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

class FileInUse : public HeldFileTest {
protected:
    // A second name keeps the save in place, where the lock is taken.
    FileInUse() { std::filesystem::create_hard_link(kBirthDataFileName, "second-name.txt"); }
};

// The lock is taken before the dialog starts, and the load reads past it.
TEST_F(FileInUse, ALockHeldAtTheEndIsToldWhenDataIsLost) {
    ExpectTheEndWhileHeld<LockedFile>(HeldFrom::TheStart, true);
}

TEST_F(FileInUse, ALockHeldAtTheEndLosesNothingWhenTheFileGivesWhatIsHeld) {
    ExpectTheEndWhileHeld<LockedFile>(HeldFrom::TheStart, false);
}

}  // namespace
}  // namespace kalvinty::test
