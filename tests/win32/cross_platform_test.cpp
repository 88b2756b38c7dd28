// The dialog cases of the shared table on the Win32 dialog manager; the Linux tests run the
// same table through the Qt backend.
#include <gtest/gtest.h>

#include "common/cross_platform_cases.h"
#include "platform/app.h"
#include "ui/kalvintyDlg.h"
#include "win32/dialog_steps.h"

namespace kalvinty::cases {
namespace {

using plat::win32::testing::Click;
using plat::win32::testing::Inspect;
using plat::win32::testing::RunWith;
using plat::win32::testing::Step;
using win32test::AnswerMessages;
using win32test::Append;
using win32test::TypeForm;

class TestApplication : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

// The table's message slots may be empty; those are skipped, so slots "A", "" give just {"A"},
// which can be compared directly with the texts collected from the boxes.
std::vector<std::string> ExpectedMessages(const DialogCase& c) {
    std::vector<std::string> out;
    for (const std::string_view message : c.messages) {
        if (!message.empty()) {
            out.emplace_back(message);
        }
    }
    return out;
}

class CrossPlatformDialog : public testing::TestWithParam<DialogCase> {
protected:
    CrossPlatformDialog() { app.SetMainWindow(&dlg); }
    // Runs before the members are destroyed, so the application never keeps a pointer to a dead
    // dialog.
    ~CrossPlatformDialog() override { app.SetMainWindow(nullptr); }

    TestApplication app;
    // Declared before dlg: the scratch directory is current before the dialog is constructed and
    // is removed only after the dialog is destroyed.
    win32test::ScratchDirectory scratch;
    CKalvintyDlg dlg;
};

// The steps are only queued here and run inside RunWith, filling the two vectors by reference. The
// baseline is computed first, so a case expecting an empty count must see the earlier result
// cleared.
TEST_P(CrossPlatformDialog, ComputeShowsTheCountTheMessagesAndTheFields) {
    const DialogCase& c = GetParam();
    std::vector<std::string> baselineMessages;
    std::vector<std::string> messages;
    std::vector<Step> steps = TypeForm(dlg, kBaseline);
    steps.push_back(Click(dlg, IDC_COMPUTE));
    steps.push_back(AnswerMessages(dlg, baselineMessages));
    steps.push_back(
        Inspect(dlg, [this](HWND) { EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), kBaselineDays); }));
    Append(steps, TypeForm(dlg, c.typed));
    steps.push_back(Click(dlg, IDC_COMPUTE));
    steps.push_back(AnswerMessages(dlg, messages));
    // A focus of 0 means the case makes no claim about it.
    if (c.focus != 0) {
        steps.push_back(plat::win32::testing::WaitForFocus(dlg));
    }
    steps.push_back(Inspect(dlg, [this, &c](HWND window) {
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), c.lifeDays);
        if (c.focus != 0) {
            EXPECT_EQ(win32test::FocusedId(window), c.focus);
        }
        for (const Field& field : kFields) {
            // A field without a shown value must still hold exactly what was typed.
            const std::string_view shown = (c.shown.*field.shown).value_or(c.typed.*field.typed);
            EXPECT_EQ(dlg.GetItemText(field.id), shown) << "field " << field.id;
        }
        // The chart must be blank exactly when no day count is expected.
        const auto chart = win32test::Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
        EXPECT_EQ(chart.AllWhite(), c.lifeDays.empty());
    }));
    steps.push_back(Click(dlg, plat::kIdCancel));
    RunWith(dlg, steps);
    EXPECT_EQ(baselineMessages, std::vector<std::string>{});
    EXPECT_EQ(messages, ExpectedMessages(c));
}

// The case names become test names, so they must be unique and valid for GoogleTest.
INSTANTIATE_TEST_SUITE_P(Table, CrossPlatformDialog, testing::ValuesIn(kDialogCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvinty::cases
