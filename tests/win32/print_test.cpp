// "Wydrukuj" end to end on Windows: the common print dialog answered with OK, the page
// printed by Wine's PostScript driver into a file, which check_dialog_printout.cmake then
// renders with Ghostscript; and the screen chart brought back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/driver.h"
#include "platform/win32/tests/test_printer.h"
#include "platform/win32/tests/win32_testing.h"
#include "res/resource.h"
#include "win32/dialog_driver.h"

namespace kalvinty::test {
namespace {

using Messages = std::vector<std::string>;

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

    void SetUp() override { ASSERT_EQ(installError_, ""); }

    // Sends the printout to a fresh file; in the build directory, since the test runs in a
    // scratch directory of its own.
    void UseOutput(std::wstring path) {
        output_ = std::move(path);
        DeleteFileW(output_.c_str());
        printers.PrintInto(output_);
    }

    // Types the form with a name, presses "Wydrukuj", answers the print dialog with the
    // button, and the message boxes that follow with OK.
    void Print(DialogDriver& d, int button) {
        bool printDialog = true;
        d.Click(IDC_PRINT, [&](HWND box) {
            if (!std::exchange(printDialog, false)) {
                d.AnswerMessageBox(box);
                return;
            }
            ++printDialogs;
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    }

    static void TypeForm(DialogDriver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_NAME, "Anna");
    }

    inline static std::string installError_;
    std::wstring output_;
    const ScratchDirectory scratch;
    plat::win32::FilePrinterChooser printers;
    ProgramDialog program{printers};
    int printDialogs = 0;
};

// The page that check_dialog_printout.cmake reads: the header line, the grid and the curves.
TEST_F(KalvintyPrintout, PrintsThePageAndBringsTheScreenChartBack) {
    UseOutput(KALVINTY_DIALOG_PRINTOUT);
    audit::Pixels chart;
    program.Run([&](DialogDriver& d) {
        TypeForm(d);
        // Printing before any compute also brings the chart onto the screen.
        Print(d, IDOK);
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kWorkedExampleDays);
        chart = d.ChartPixels();
        d.Click(IDCANCEL);
    });

    EXPECT_EQ(printDialogs, 1);
    const std::string ps = ReadFile(output_);
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u) << "no PostScript in the printout";
    EXPECT_NE(ps.find("%%Title: Kalvinty"), std::string::npos);
    EXPECT_EQ(Count(ps, "\nshowpage"), 1) << "one page";

    // The screen chart is back, in screen coordinates: the double target line.
    ASSERT_GT(chart.width, 40);
    const int target = 10 * chart.width / 40;
    EXPECT_EQ(chart.At(target, 1), 0x000000u);
    EXPECT_EQ(chart.At(target + 1, 1), 0x000000u);
    EXPECT_EQ(chart.At(target + 2, 1), 0xFFFFFFu);
}

// The printer's file cannot be made: the user is told, and the chart comes back on the
// screen all the same. Wine's spooler finds out at the document's end, after the page.
TEST_F(KalvintyPrintout, AFileThatCannotBeMadeIsReportedAndTheChartStillShows) {
    UseOutput(std::wstring(KALVINTY_DIALOG_PRINTOUT) + L".missing\\printout.ps");
    audit::Pixels chart;
    program.Run([&](DialogDriver& d) {
        TypeForm(d);
        Print(d, IDOK);
        EXPECT_EQ(d.TakeMessages(), Messages{"Nie udało się wydrukować strony."});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kWorkedExampleDays);
        chart = d.ChartPixels();
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(Exists(output_));
    ASSERT_GT(chart.width, 40);
    const int target = 10 * chart.width / 40;
    EXPECT_EQ(chart.At(target, 1), 0x000000u);
    EXPECT_EQ(chart.At(target + 1, 1), 0x000000u);
}

TEST_F(KalvintyPrintout, CancelPrintsNothingAndTransfersNothing) {
    UseOutput(std::wstring(KALVINTY_DIALOG_PRINTOUT) + L".cancelled");
    program.Run([this](DialogDriver& d) {
        TypeForm(d);
        d.SetText(IDC_HOUR, "99");
        Print(d, IDCANCEL);
        // Each print asks afresh.
        Print(d, IDCANCEL);
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_EQ(d.Text(IDC_HOUR), "99");
        EXPECT_EQ(d.Text(IDC_NAME), "Anna");
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "0");
        EXPECT_TRUE(AllWhite(d.ChartPixels()));
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(printDialogs, 2);
    EXPECT_FALSE(Exists(output_));
}

TEST_F(KalvintyPrintout, PrintsAnImpossibleDateNowhere) {
    UseOutput(std::wstring(KALVINTY_DIALOG_PRINTOUT) + L".impossible");
    program.Run([this](DialogDriver& d) {
        TypeForm(d);
        d.SetText(IDC_DAY, "31");
        d.SetText(IDC_MONTH, "4");
        Print(d, IDOK);
        EXPECT_EQ(d.TakeMessages(), Messages{"Nie ma takiej daty: 31.04.2001."});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "");
        EXPECT_TRUE(AllWhite(d.ChartPixels()));
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(Exists(output_));
}

}  // namespace
}  // namespace kalvinty::test
