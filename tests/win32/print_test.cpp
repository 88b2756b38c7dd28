// "Wydrukuj" end to end on Windows: the common print dialog answered with OK, the page
// printed by Wine's PostScript driver into a file, which check_dialog_printout.cmake then
// renders with Ghostscript; and the screen chart brought back afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/cross_platform_cases.h"
#include "platform/app.h"
#include "platform/win32/tests/test_printer.h"
#include "platform/win32/tests/win32_testing.h"
#include "ui/kalvintyDlg.h"
#include "win32/dialog_steps.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::testing::Click;
using plat::win32::testing::Inspect;
using plat::win32::testing::RunWith;
using plat::win32::testing::TypeInto;

class TestApplication : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Counts the occurrences of text in s.
int Count(const std::string& s, const std::string& text) {
    int count = 0;
    for (auto at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) {
        ++count;
    }
    return count;
}

class KalvintyPrintout : public testing::Test {
protected:
    static void SetUpTestSuite() { installError_ = plat::win32::testing::InstallTestPrinter(); }

    KalvintyPrintout() { app.SetMainWindow(&dlg); }
    ~KalvintyPrintout() override { app.SetMainWindow(nullptr); }

    void SetUp() override { ASSERT_EQ(installError_, ""); }

    // Sends the printout to a fresh file; in the build directory, since the test runs in a
    // scratch directory of its own.
    void UseOutput(std::wstring path) {
        output_ = std::move(path);
        DeleteFileW(output_.c_str());
        printers.PrintInto(output_);
    }

    // Presses "Wydrukuj", answers the print dialog with the button, and waits until the
    // command has ended, answering its messages.
    void Print(std::vector<Step>& steps, int button, std::vector<std::string>& messages) {
        steps.push_back(Click(dlg, IDC_PRINT));
        steps.push_back(AnswerModal(dlg, [this, button](HWND box) {
            ++printDialogs;
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        }));
        steps.push_back(AnswerMessages(dlg, messages));
    }

    inline static std::string installError_;
    std::wstring output_;
    TestApplication app;
    ScratchDirectory scratch;
    plat::win32::FilePrinterChooser printers;
    CKalvintyDlg dlg{nullptr, printers};
    int printDialogs = 0;
};

// The page that check_dialog_printout.cmake reads: the header line, the grid and the curves.
TEST_F(KalvintyPrintout, PrintsThePageAndBringsTheScreenChartBack) {
    UseOutput(KALVINTY_DIALOG_PRINTOUT);
    std::vector<std::string> messages;
    std::vector<Step> steps = TypeForm(dlg, cases::kBaseline);
    // Printing before any compute also brings the chart onto the screen.
    Print(steps, IDOK, messages);
    std::optional<Snapshot> chart;
    steps.push_back(Inspect(dlg, [&](HWND window) {
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), cases::kBaselineDays);
        chart = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
    }));
    steps.push_back(Click(dlg, IDCANCEL));
    RunWith(dlg, steps);

    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(messages, std::vector<std::string>{});
    const std::string ps = ReadFile(output_);
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u) << "no PostScript in the printout";
    EXPECT_NE(ps.find("%%Title: Kalvinty"), std::string::npos);
    EXPECT_EQ(Count(ps, "\nshowpage"), 1) << "one page";

    // The screen chart is back, in screen coordinates: the double target line.
    ASSERT_TRUE(chart.has_value());
    ASSERT_GT(chart->width(), 40);
    const int target = 10 * chart->width() / 40;
    EXPECT_EQ(chart->At(target, 1), kBlackPixel);
    EXPECT_EQ(chart->At(target + 1, 1), kBlackPixel);
    EXPECT_EQ(chart->At(target + 2, 1), kWhitePixel);
}

TEST_F(KalvintyPrintout, CancelPrintsNothingAndTransfersNothing) {
    UseOutput(std::wstring(KALVINTY_DIALOG_PRINTOUT) + L".cancelled");
    std::vector<std::string> messages;
    std::vector<Step> steps = TypeForm(dlg, cases::kBaseline);
    steps.push_back(TypeInto(dlg, IDC_HOUR, "99"));
    Print(steps, IDCANCEL, messages);
    // Each print asks afresh.
    Print(steps, IDCANCEL, messages);
    steps.push_back(Inspect(dlg, [this](HWND window) {
        EXPECT_EQ(dlg.GetItemText(IDC_HOUR), "99");
        EXPECT_EQ(dlg.GetItemText(IDC_NAME), "Anna");
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "0");
        EXPECT_TRUE(Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)).AllWhite());
    }));
    steps.push_back(Click(dlg, IDCANCEL));
    RunWith(dlg, steps);
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_FALSE(Exists(output_));
}

TEST_F(KalvintyPrintout, PrintsAnImpossibleDateNowhere) {
    UseOutput(std::wstring(KALVINTY_DIALOG_PRINTOUT) + L".impossible");
    std::vector<std::string> messages;
    std::vector<Step> steps = TypeForm(dlg, cases::kBaseline);
    steps.push_back(TypeInto(dlg, IDC_DAY, "31"));
    steps.push_back(TypeInto(dlg, IDC_MONTH, "4"));
    Print(steps, IDOK, messages);
    steps.push_back(Inspect(dlg, [this](HWND window) {
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "");
        EXPECT_TRUE(Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)).AllWhite());
    }));
    steps.push_back(Click(dlg, IDCANCEL));
    RunWith(dlg, steps);
    EXPECT_EQ(messages, std::vector<std::string>{"Nie ma takiej daty: 31.04.2001."});
    EXPECT_FALSE(Exists(output_));
}

}  // namespace
}  // namespace kalvinty::win32test
