// The dialog cases of the shared table on the Qt backend; the Windows tests run the same
// table through the Win32 dialog manager.
#include <gtest/gtest.h>

#include <QImage>

#include "common/cross_platform_cases.h"
#include "qt/dialog_driver.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::cases {
namespace {

using test::AllWhite;
using test::DialogDriver;

// Each table entry pairs a control id with a pointer to the Form member that holds its text, so a
// new field needs a table entry and no change here.
void Fill(DialogDriver& d, const Form& form) {
    for (const Field& field : kFields) {
        d.SetText(field.id, form.*field.typed);
    }
}

// Empty slots in the table's message list stand for no message and are dropped; a row with nothing
// but empty slots expects an empty list.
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
    test::ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver{dlg};
};

// A valid baseline is computed first, so the case starts from a known count and a drawn chart, and
// old values that come back can be told from typed ones. A failed ASSERT leaves just the script;
// Run then closes the dialog.
TEST_P(CrossPlatformDialog, ComputeShowsTheCountTheMessagesAndTheFields) {
    const DialogCase& c = GetParam();
    driver.Run([&c](DialogDriver& d) {
        Fill(d, kBaseline);
        d.Click(IDC_COMPUTE);
        ASSERT_EQ(d.TakeMessages(), std::vector<std::string>{});
        ASSERT_EQ(d.Text(IDC_LIFE_DAYS), kBaselineDays);

        Fill(d, c.typed);
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), ExpectedMessages(c));
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), c.lifeDays);
        // A focus of 0 means that the case does not check it.
        if (c.focus != 0) {
            EXPECT_EQ(d.FocusedId(), c.focus);
        }
        for (const Field& field : kFields) {
            // A field with no shown value in the table must still read as it was typed.
            const std::string_view shown = (c.shown.*field.shown).value_or(c.typed.*field.typed);
            EXPECT_EQ(d.Text(field.id), shown) << "field " << field.id;
        }
        // The chart must be blank exactly when the case expects an empty count.
        EXPECT_EQ(AllWhite(d.ChartImage()), c.lifeDays.empty());
        d.Click(plat::kIdCancel);
    });
}

INSTANTIATE_TEST_SUITE_P(Table, CrossPlatformDialog, testing::ValuesIn(kDialogCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvinty::cases
