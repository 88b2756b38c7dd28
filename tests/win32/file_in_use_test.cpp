// What only Windows has of the dialog's end: a "kalvint.txt" that another program holds open
// without sharing it, at the start or at the end; a session whose end is called off; a file
// with the read-only attribute. The file held at the end is run as common/file_in_use.h
// has it, as the Linux build runs it with a lock; what else both builds share is in
// common/dialog_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/driver.h"
#include "common/file_in_use.h"
#include "platform/dialog.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"
#include "win32/dialog_driver.h"

namespace kalvinty::test {
namespace {

using Messages = std::vector<std::string>;

// The file held open by "another program", which shares it with nobody, until released.
class HeldFile {
public:
    HeldFile()
        : handle_(CreateFileW(L"kalvint.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    void Release() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE handle_;
};

class FileInUse : public HeldFileTest {};

// The program read nothing and was given nothing: the file, free again by the end, keeps
// the data that the program never saw.
TEST_F(FileInUse, AFileHeldAtTheStartIsKeptAtTheEnd) {
    HeldFile held;
    const int code = RunMainDialog([&held](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        held.Release();
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(Stored(), OnDisk(kRecordInUse));
}

// New birth data counted while another program holds the file: the end says so. The file
// is taken once the dialog has read it.
TEST_F(FileInUse, AFileHeldAtTheEndIsToldWhenDataIsLost) {
    ExpectTheEndWhileHeld<HeldFile>(HeldFrom::TheLoad, true);
}

TEST_F(FileInUse, AFileHeldAtTheEndThatGivesWhatIsHeldLosesNothing) {
    ExpectTheEndWhileHeld<HeldFile>(HeldFrom::TheLoad, false);
}

// A read-only file is as silent as a CD, whatever was typed.
TEST_F(FileInUse, AReadOnlyFileIsLeftWithoutAWord) {
    ASSERT_TRUE(SetFileAttributesW(L"kalvint.txt", FILE_ATTRIBUTE_READONLY));
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_BIRTH_DAY, "8");
        d.Click(IDC_COMPUTE);
        d.Click(plat::kIdCancel);
    });
    SetFileAttributesW(L"kalvint.txt", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(end.messages, Messages{});
    EXPECT_EQ(Stored(), OnDisk(kRecordInUse));
}

// WM_ENDSESSION with FALSE: the session goes on, and so does the dialog, which saves only
// at its own end.
TEST_F(FileInUse, ASessionEndCalledOffChangesNothing) {
    ProgramDialog program;
    const int code = program.Run([this](DialogDriver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_BIRTH_DAY, "8");
        d.Click(IDC_COMPUTE);
        EXPECT_NE(SendMessageW(d.Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
        SendMessageW(d.Window(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        d.Pump();
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(Stored(), OnDisk(kRecordInUse));
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(program.TakeEndMessages(), Messages{});
    EXPECT_EQ(Stored(), OnDisk({8, 5, 1975, 14}));
}

}  // namespace
}  // namespace kalvinty::test
