// Bad input that only this backend meets as it does: a pasted line break, which a Qt field
// keeps, and a printout of a huge name. The table of common/dialog_cases.h has the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QPrinter>

#include "common/dialog_cases.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

// A single-line field of this backend keeps a pasted line break; the text is then no
// integer, as it is when set whole into a field of either backend. The Windows field keeps
// the text only up to the line break (win32/bad_input_test.cpp).
TEST(PastedInput, ALineBreakMakesTheTextNoInteger) {
    const ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        d.Paste(IDC_BIRTH_MONTH, "2\r\n1999");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{kNotAnInteger});
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_MONTH);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
        d.Click(plat::kIdCancel);
    });
}

// The header line runs off the page, but what it shows is the name as typed.
TEST(PrintedInput, AMegabyteNamePrintsAsItIs) {
    const ScratchDirectory scratch;
    const fs::path pdf = scratch.path() / "chart.pdf";
    plat::qt::PrinterFactory printers([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setResolution(600);
        return true;
    });
    const std::string name = MegabyteName();
    CKalvintyDlg dlg(nullptr, printers);
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_NAME, name);
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
        d.Click(plat::kIdCancel);
    });
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = RunCommand("pdftotext '" + pdf.string() + "' -");
    // The first line is the header as far as the page shows it.
    const std::string shown = text.substr(0, text.find('\n'));
    const std::string header = "05 Marzec 2001 " + name + " 9434";
    EXPECT_GT(shown.size(), 100u) << text.substr(0, 400);
    EXPECT_EQ(shown, header.substr(0, shown.size()));
}

}  // namespace
}  // namespace kalvinty::test
