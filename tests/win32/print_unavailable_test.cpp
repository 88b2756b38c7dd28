// "Wydrukuj" on a system whose common dialogs cannot be loaded: Wine runs this program with
// comdlg32 disabled (see CMakeLists.txt). The program loads comdlg32 on the first print
// only, so it still starts, and the command then ends as a cancelled print dialog would.
#include <gtest/gtest.h>

#include "common/cross_platform_cases.h"
#include "platform/app.h"
#include "ui/kalvintyDlg.h"
#include "win32/dialog_steps.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::testing::Click;
using plat::win32::testing::FrontBox;
using plat::win32::testing::Inspect;
using plat::win32::testing::RunWith;
using plat::win32::testing::TypeInto;

class TestApplication : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

TEST(PrintWithoutCommonDialogs, EndsAsACancelledPrintAndTheDialogKeepsWorking) {
    TestApplication app;
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    app.SetMainWindow(&dlg);
    std::vector<std::string> messages;
    std::vector<std::string> countMessages;
    std::vector<Step> steps = TypeForm(dlg, cases::kBaseline);
    steps.push_back(TypeInto(dlg, IDC_HOUR, "99"));
    // Twice: a failed load is not taken for a loaded one the second time.
    for (int print = 0; print < 2; ++print) {
        steps.push_back(Click(dlg, IDC_PRINT));
        steps.push_back(AnswerMessages(dlg, messages));
        steps.push_back(Inspect(dlg, [&dlg](HWND window) {
            EXPECT_EQ(FrontBox(window), nullptr);
            // Nothing transferred: the hour out of range has not been reported.
            EXPECT_EQ(dlg.GetItemText(IDC_HOUR), "99");
            EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "0");
            EXPECT_TRUE(Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)).AllWhite());
        }));
    }
    steps.push_back(TypeInto(dlg, IDC_HOUR, "14"));
    steps.push_back(Click(dlg, IDC_COMPUTE));
    steps.push_back(AnswerMessages(dlg, countMessages));
    steps.push_back(Inspect(
        dlg, [&dlg](HWND) { EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), cases::kBaselineDays); }));
    steps.push_back(Click(dlg, plat::kIdCancel));
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    app.SetMainWindow(nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(countMessages, std::vector<std::string>{});
    // The case holds only while Wine really kept comdlg32 out.
    EXPECT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr);
}

}  // namespace
}  // namespace kalvinty::win32test
