// Printing through the common print dialog onto Wine's PostScript driver, with the
// document sent to a file instead of the printer's port.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "form_dialog.h"
#include "platform/app.h"
#include "platform/printing.h"
#include "platform/win32/tests/win32_testing.h"
#include "scripted_user.h"
#include "test_printer.h"

namespace plat::win32::testing {
namespace {

// kPdReturnDc asks for a device context of the chosen printer, which TakePrinterContext then hands
// over.
constexpr std::uint32_t kFlags = kPdAllPages | kPdNoSelection | kPdNoPageNums | kPdReturnDc |
                                 kPdUseDevModeCopies | kPdHidePrintToFile;

class Printing : public ::testing::Test {
protected:
    // Runs once for the whole suite. The error is kept and asserted in SetUp, so a failed
    // installation fails each test with its text before the body starts.
    static void SetUpTestSuite() { installError_ = InstallTestPrinter(); }

    void SetUp() override { ASSERT_EQ(installError_, ""); }

    // Runs the print dialog and answers it with the button.
    static bool RunPrintDialog(PrintDialog& dialog, int button, std::string* caption = nullptr) {
        // The user has to exist before DoModal, which blocks until the box is answered. The step
        // returns false as long as no box is there and true once the answer is posted.
        ScriptedUser user({[button, caption] {
            const HWND box = FrontBox(nullptr);
            if (box == nullptr) {
                return false;
            }
            // Read before the answer is posted, since the box may be gone afterwards.
            if (caption != nullptr) {
                *caption = WindowText(box);
            }
            // Posting returns at once, so the step does not wait inside the closing of the box.
            // The high word of the parameter is 0, which is how a button's click arrives.
            return PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0) != FALSE;
        }});
        const bool accepted = dialog.DoModal();
        EXPECT_TRUE(user.Done()) << "no print dialog appeared";
        return accepted;
    }

    // A file that cannot be opened reads as an empty string, so searches in it find nothing.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    inline static std::string installError_;
};

TEST_F(Printing, CancelledDialogGivesNoPrinter) {
    PrintDialog dialog(kFlags);
    EXPECT_FALSE(RunPrintDialog(dialog, IDCANCEL));
    EXPECT_EQ(dialog.TakePrinterContext(), nullptr);
}

TEST_F(Printing, AcceptedDialogGivesThePrintersContext) {
    PrintDialog dialog(kFlags);
    dialog.Options().copies = 1;
    dialog.Options().maxPage = 1;
    dialog.Options().minPage = 1;
    ASSERT_TRUE(RunPrintDialog(dialog, IDOK));
    std::unique_ptr<PrinterContext> printer = dialog.TakePrinterContext();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->DotsPerInchX(), 600);
    EXPECT_EQ(printer->DotsPerInchY(), 600);
    // The first call moved the ownership to the caller, so a second one has nothing left to give.
    EXPECT_EQ(dialog.TakePrinterContext(), nullptr);
    EXPECT_EQ(dialog.Options().copies, 1);
}

class TestApplication : public Application {
public:
    bool InitInstance() override { return false; }
};

// The print dialog is modal over the program's window, so that the buttons of the main
// dialog cannot start a second printout while the first one is being chosen.
TEST_F(Printing, DialogIsModalOverTheMainWindow) {
    TestApplication app;
    FormDialog main;
    app.SetMainWindow(&main);
    // True here and mainEnabled as TRUE below are the opposite of what is expected, so a run in
    // which the print dialog never opens fails.
    bool accepted = true;
    main.onCompute = [&accepted](FormDialog&) {
        PrintDialog dialog(kFlags);
        accepted = dialog.DoModal();
    };
    HWND mainWindow = nullptr;
    HWND owner = nullptr;
    BOOL mainEnabled = TRUE;
    const std::vector<Step> steps = {
        Click(main, IDC_COMPUTE),
        [&] {
            // Fetched on every try and before the search, because FrontBox looks for the box by
            // this window.
            mainWindow = DialogWindow(main);
            const HWND box = FrontBox(mainWindow);
            if (box == nullptr) {
                return false;
            }
            owner = GetWindow(box, GW_OWNER);
            mainEnabled = IsWindowEnabled(mainWindow);
            return PostMessageW(box, WM_COMMAND, IDCANCEL, 0) != FALSE;
        },
        Click(main, IDCANCEL),
    };
    RunWith(main, steps);
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_EQ(owner, mainWindow);
    EXPECT_FALSE(mainEnabled);
    EXPECT_FALSE(accepted);
}

// The page that check_printout.cmake renders with Ghostscript: a header line and one long
// line in each dashed style, whose dashes must come out as long as on the screen.
TEST_F(Printing, DocumentGoesToTheFileWithTheScreensDashLengths) {
    const std::string path = "win32_printout.ps";
    DeleteFileA(path.c_str());
    FilePrinterChooser printers(std::wstring(path.begin(), path.end()));
    PrintDialog dialog(kFlags, printers);
    ASSERT_TRUE(RunPrintDialog(dialog, IDOK));
    {
        std::unique_ptr<PrinterContext> printer = dialog.TakePrinterContext();
        ASSERT_NE(printer, nullptr);
        ASSERT_TRUE(printer->BeginDocument("Kalvinty"));
        ASSERT_TRUE(printer->BeginPage());
        printer->SetTextAlign(TextAlign::LeftTop);
        printer->TextAt(480, 0, "05 Grudzien 2001 Anna 9000");
        printer->MoveTo(120, 840);
        printer->LineTo(4440, 840);
        const struct {
            PenStyle style;
            Color color;
            std::int32_t y;
        } lines[] = {{PenStyle::Dash, kGreen, 1800},
                     {PenStyle::Dot, kRed, 2000},
                     {PenStyle::DashDot, Color{0, 0, 255}, 2200}};
        for (const auto& line : lines) {
            const PenId pen = printer->CreatePen(line.style, 1, line.color);
            const PenId previous = printer->SelectPen(pen);
            printer->MoveTo(120, line.y);
            printer->LineTo(4440, line.y);
            printer->SelectPen(previous);
            printer->DeletePen(pen);
        }
        EXPECT_TRUE(printer->EndPage());
        EXPECT_TRUE(printer->EndDocument());
        EXPECT_FALSE(printer->EndDocument()) << "a document ended twice";
        EXPECT_FALSE(printer->BeginPage()) << "a page outside a document";
    }
    const std::string ps = ReadFile(path);
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("%%Title: Kalvinty"), std::string::npos);
    // 18 on, 6 off and so on at 96 dpi, in dots of 600 dpi.
    EXPECT_NE(ps.find("[113 38] 0 setdash"), std::string::npos);
    EXPECT_NE(ps.find("[19 19] 0 setdash"), std::string::npos);
    EXPECT_NE(ps.find("[56 38 19 38] 0 setdash"), std::string::npos);
    EXPECT_NE(ps.find("showpage"), std::string::npos);
}

TEST_F(Printing, ContextDeletedInsideADocumentPrintsNothing) {
    const std::string path = "win32_aborted.ps";
    DeleteFileA(path.c_str());
    FilePrinterChooser printers(std::wstring(path.begin(), path.end()));
    PrintDialog dialog(kFlags, printers);
    ASSERT_TRUE(RunPrintDialog(dialog, IDOK));
    {
        std::unique_ptr<PrinterContext> printer = dialog.TakePrinterContext();
        ASSERT_NE(printer, nullptr);
        ASSERT_TRUE(printer->BeginDocument("Kalvinty"));
        ASSERT_TRUE(printer->BeginPage());
        printer->MoveTo(0, 0);
        printer->LineTo(100, 100);
    }
    EXPECT_EQ(ReadFile(path).find("showpage"), std::string::npos);
}

// A file that cannot be made is not taken for printed. Wine's spooler takes the document and
// its page and finds out at the document's end, when it writes the file.
TEST_F(Printing, AFileThatCannotBeMadeFailsTheDocumentsEnd) {
    FilePrinterChooser printers(L"no such folder\\win32_unprinted.ps");
    PrintDialog dialog(kFlags, printers);
    ASSERT_TRUE(RunPrintDialog(dialog, IDOK));
    std::unique_ptr<PrinterContext> printer = dialog.TakePrinterContext();
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->BeginDocument("Kalvinty"));
    ASSERT_TRUE(printer->BeginPage());
    printer->MoveTo(0, 0);
    printer->LineTo(100, 100);
    EXPECT_TRUE(printer->EndPage());
    EXPECT_FALSE(printer->EndDocument());
}

}  // namespace
}  // namespace plat::win32::testing
