// "Wydrukuj" on a system whose common dialogs cannot be loaded: Wine runs this program with
// comdlg32 disabled (see CMakeLists.txt). The program loads comdlg32 on the first print
// only, so it still starts, and the command then ends as a cancelled print dialog would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/driver.h"
#include "res/resource.h"
#include "win32/dialog_driver.h"

namespace kalvinty::test {
namespace {

TEST(PrintWithoutCommonDialogs, EndsAsACancelledPrintAndTheDialogKeepsWorking) {
    const ScratchDirectory scratch;
    ProgramDialog program;
    int windows = 0;
    EXPECT_EQ(program.Run([&windows](DialogDriver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_NAME, "Anna");
        d.SetText(IDC_HOUR, "99");
        // Twice: a failed load is not taken for a loaded one the second time.
        for (int print = 0; print < 2; ++print) {
            d.Click(IDC_PRINT, [&windows](HWND box) {
                ++windows;
                PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            });
            // Nothing transferred: the hour out of range has not been reported.
            EXPECT_EQ(d.Text(IDC_HOUR), "99");
            EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "0");
            EXPECT_TRUE(AllWhite(d.ChartPixels()));
        }
        d.SetText(IDC_HOUR, "14");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kWorkedExampleDays);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        d.Click(plat::kIdCancel);
    }),
              plat::kIdCancel);
    EXPECT_EQ(windows, 0) << "a window opened over the dialog";
    // The case holds only while Wine really kept comdlg32 out.
    EXPECT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr);
}

}  // namespace
}  // namespace kalvinty::test
