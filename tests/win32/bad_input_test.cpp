// Bad input that only this backend meets as it does: a pasted line break, which a Windows
// edit field cuts off. The table of common/dialog_cases.h has the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dialog_cases.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "win32/dialog_driver.h"

namespace kalvinty::test {
namespace {

// Unlike the Qt field, a single-line edit control keeps a pasted text only up to its first
// line break, so the rest never reaches the transfer; a text set whole keeps the line break
// and is no integer, as the table has it.
TEST(PastedInput, ALineBreakCutsTheTextAndTheRestIsLost) {
    const ScratchDirectory scratch;
    scratch.Write(kBirthDataFileName, OnDisk(kBaseBirth));
    ProgramDialog program;
    program.Run([](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Paste(IDC_BIRTH_MONTH, "2\r\n1999");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "2");
        // Born 7 February 1975, 89 days before the base form's 7 May.
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9523");
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(scratch.Read(kBirthDataFileName), OnDisk({7, 2, 1975, 14}));
}

}  // namespace
}  // namespace kalvinty::test
