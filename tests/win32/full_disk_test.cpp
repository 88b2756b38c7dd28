// A full disk under Wine: ctest mounts a small tmpfs and fills it before this test
// (full_disk_fixture.cmake); where it cannot (not root), the test skips. New birth data
// counted there cannot be saved, and the dialog's end says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/driver.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "store/birth_data.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FullDisk, ASaveThatFindsNoRoomIsToldAndKeepsTheOldFile) {
    const fs::path disk = KALVINTY_FULL_DISK;
    if (!fs::exists(disk / "filler")) {
        GTEST_SKIP() << "no full disk at " << disk << ": mounting a tmpfs needs root";
    }
    const fs::path previous = fs::current_path();
    fs::current_path(disk);
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "7");
        d.TypeWorkedExample();
        d.SetText(IDC_BIRTH_DAY, "8");
        d.Click(IDC_COMPUTE);
        d.Click(plat::kIdCancel);
    });
    fs::current_path(previous);
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, std::vector<std::string>{
                                "Nie udało się zapisać kalvint.txt: brak miejsca na dysku."});
    EXPECT_EQ(Read(disk / kBirthDataFileName), "7\r\n5\r\n1975\r\n14");
}

}  // namespace
}  // namespace kalvinty::test
