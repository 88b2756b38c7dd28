// The dialog's end while another program holds "kalvint.txt", as the tests of both builds
// run it, each with its platform's hold (qt/file_in_use_test.cpp: a lock on the whole file;
// win32/file_in_use_test.cpp: a handle that shares the file with nobody). New birth data
// counted cannot be kept, and the end says so once the dialog has gone; a count of what the
// file already gives loses nothing and says nothing. Either way the file keeps its record.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/driver.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::test {

// What "kalvint.txt" holds when the dialog starts.
inline constexpr BirthData kRecordInUse{7, 5, 1975, 14};
inline const std::string kFileInUse =
    "Nie udało się zapisać kalvint.txt: plik jest zablokowany lub używany przez inny program.";

// When the other program takes hold of the file.
enum class HeldFrom { TheStart, TheLoad };

// The fixture of the tests: the record in the file of a scratch folder.
class HeldFileTest : public testing::Test {
protected:
    HeldFileTest() { scratch_.Write(kBirthDataFileName, OnDisk(kRecordInUse)); }
    std::string Stored() const { return scratch_.Read(kBirthDataFileName); }

    // Runs the dialog with the file held by a Hold, made before the dialog starts or once it
    // has read the file and ended once the dialog has gone: the worked example counted, with
    // the birth day 8, which the file does not give, when newBirthDay, and "Koniec" pressed.
    // The end must say that the file is in use when there was new data, and nothing else.
    template <class Hold>
    void ExpectTheEndWhileHeld(HeldFrom from, bool newBirthDay) {
        std::optional<Hold> held;
        if (from == HeldFrom::TheStart) {
            held.emplace();
        }
        const DialogEnd end = RunMainDialogToItsEnd([&](Driver& d) {
            EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "7");
            if (!held) {
                held.emplace();
            }
            d.TypeWorkedExample();
            if (newBirthDay) {
                d.SetText(IDC_BIRTH_DAY, "8");
            }
            d.Click(IDC_COMPUTE);
            d.Click(plat::kIdCancel);
        });
        held.reset();
        EXPECT_EQ(end.code, plat::kIdCancel);
        EXPECT_EQ(end.messages,
                  newBirthDay ? std::vector<std::string>{kFileInUse} : std::vector<std::string>{});
        EXPECT_EQ(Stored(), OnDisk(kRecordInUse));
    }

    ScratchDirectory scratch_;
};

}  // namespace kalvinty::test
