// The dialog's end on a full disk and on a read-only medium: a small tmpfs that the test
// mounts as the current directory, which only root may do (the cases are skipped, with the
// reason, for any other user). A save that fails on a full disk is told in a box once the
// dialog has gone, unless the file still gives what the dialog holds; a read-only medium is
// as silent as a CD.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/driver.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/small_disk.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

enum class Medium { Full, ReadOnly };

struct MediumCase {
    std::string name;
    Medium medium;
    std::optional<BirthData> stored;  // nothing: no file
    bool counted;                     // a new birth date counted before "Koniec"
    std::vector<std::string> messages;

    friend void PrintTo(const MediumCase& c, std::ostream* out) { *out << c.name; }
};

const std::string kNoSpace = "Nie udało się zapisać kalvint.txt: brak miejsca na dysku.";
constexpr BirthData kOld{7, 5, 1975, 14};

class EndOnAMedium : public testing::TestWithParam<MediumCase> {
protected:
    void SetUp() override {
        fs::create_directory(medium_);
        disk_.emplace(medium_);
        if (!disk_->Mounted()) {
            GTEST_SKIP() << disk_->Refusal() << "; the media need root";
        }
        fs::current_path(medium_);
    }

    void TearDown() override {
        if (disk_ && disk_->Mounted()) {
            fs::current_path(scratch_.path());
            EXPECT_TRUE(disk_->Unmount()) << std::strerror(errno);
        }
    }

    std::optional<std::string> Stored() const {
        if (!fs::exists(medium_ / kBirthDataFileName)) {
            return std::nullopt;
        }
        std::ifstream in(medium_ / kBirthDataFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchDirectory scratch_;
    const fs::path medium_ = scratch_.path() / "medium";
    std::optional<SmallDisk> disk_;
};

TEST_P(EndOnAMedium, TellsAFailedSaveOnlyWhenDataIsLost) {
    const MediumCase& c = GetParam();
    if (c.stored) {
        std::ofstream(medium_ / kBirthDataFileName, std::ios::binary) << OnDisk(*c.stored);
    }
    ASSERT_TRUE(c.medium == Medium::Full ? disk_->FillUp() : disk_->Remount(MS_RDONLY))
        << std::strerror(errno);
    const std::optional<std::string> before = Stored();

    const DialogEnd end = RunMainDialogToItsEnd([&c](Driver& d) {
        if (c.counted) {
            d.TypeWorkedExample();
            d.SetText(IDC_BIRTH_DAY, "8");
            d.Click(IDC_COMPUTE);
        }
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, c.messages);
    EXPECT_EQ(Stored(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOnAMedium,
    testing::Values(MediumCase{"FullDisk_NewData", Medium::Full, kOld, true, {kNoSpace}},
                    MediumCase{"FullDisk_TheDataTheFileGives", Medium::Full, kOld, false, {}},
                    MediumCase{"FullDisk_NoFile", Medium::Full, std::nullopt, false, {kNoSpace}},
                    MediumCase{"ReadOnly_NewData", Medium::ReadOnly, kOld, true, {}},
                    MediumCase{"ReadOnly_NoFile", Medium::ReadOnly, std::nullopt, true, {}}),
    [](const testing::TestParamInfo<MediumCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kalvinty::test
