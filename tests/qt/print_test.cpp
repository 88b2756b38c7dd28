// "Wydrukuj" end to end, with a printer that writes a PDF file in place of the print dialog,
// and once through Qt's own print dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>

#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

class Printout : public testing::Test {
protected:
    void SetUp() override { pdf = scratch.path() / "chart.pdf"; }

    static void FillAnna(DialogDriver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_NAME, "Anna");
    }

    ScratchDirectory scratch;
    fs::path pdf;
    bool accept = true;
    int dialogsShown = 0;
    plat::qt::PrinterFactory printers{[this](QPrinter& printer) {
        ++dialogsShown;
        if (!accept) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setResolution(600);
        return true;
    }};
    CKalvintyDlg dlg{nullptr, printers};
    DialogDriver driver{dlg};
};

TEST_F(Printout, PrintsOnePageWithHeaderLegendAndCurves) {
    QImage chart;
    driver.Run([&](DialogDriver& d) {
        FillAnna(d);
        // Printing before any compute also brings the chart onto the screen.
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        chart = d.ChartImage();
        d.Click(plat::kIdCancel);
    });
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(dialogsShown, 1);
    const std::string info = RunCommand("pdfinfo '" + pdf.string() + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find("05 Marzec 2001 Anna 9434"), std::string::npos) << text;
    for (const char* legend : {"Fiz", "Ps", "Int"}) {
        EXPECT_NE(text.find(legend), std::string::npos) << legend;
    }

    RunCommand("pdftoppm -png -r 200 -singlefile '" + pdf.string() + "' '" +
               (scratch.path() / "page").string() + "'");
    const QImage page(QString::fromStdString((scratch.path() / "page.png").string()));
    ASSERT_FALSE(page.isNull());
    int green = 0;
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Thin lines come out blended with the paper, so look for the hue.
            green += c.green() > c.red() + 80 && c.green() > c.blue() + 80;
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);

    // The screen chart is back, in screen coordinates.
    ASSERT_FALSE(chart.isNull());
    const int target = 10 * chart.width() / 40;
    EXPECT_EQ(chart.pixel(target, 1), qRgb(0, 0, 0));
    EXPECT_EQ(chart.pixel(target + 1, 1), qRgb(0, 0, 0));
}

// The PDF printer's file cannot be made: the user is told, and the chart comes back on the
// screen all the same.
TEST_F(Printout, APdfThatCannotBeMadeIsReportedAndTheChartStillShows) {
    pdf = scratch.path() / "no such folder" / "chart.pdf";
    QImage chart;
    driver.Run([&](DialogDriver& d) {
        FillAnna(d);
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Nie udało się rozpocząć wydruku."});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        chart = d.ChartImage();
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_FALSE(fs::exists(pdf));
    ASSERT_FALSE(chart.isNull());
    const int target = 10 * chart.width() / 40;
    EXPECT_EQ(chart.pixel(target, 1), qRgb(0, 0, 0));
    EXPECT_EQ(chart.pixel(target + 1, 1), qRgb(0, 0, 0));
}

TEST_F(Printout, CancelPrintsNothingAndTransfersNothing) {
    accept = false;
    driver.Run([](DialogDriver& d) {
        FillAnna(d);
        d.SetText(IDC_HOUR, "99");
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_HOUR), "99");
        EXPECT_EQ(d.Text(IDC_NAME), "Anna");
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "0");
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_FALSE(fs::exists(pdf));
}

// A print takes the four birth values from the fields as "Licz kalvint" does: a
// "kalvint.txt" that gave no number at the start is then replaced at the end; a print
// cancelled in its dialog takes nothing, and the file keeps its bytes.
TEST_F(Printout, TakesTheBirthValuesOverAFileThatGaveNoNumber) {
    for (const bool printed : {false, true}) {
        accept = printed;
        scratch.Write(kBirthDataFileName, "no number");
        CKalvintyDlg dialog{nullptr, printers};
        DialogDriver(dialog).Run([](DialogDriver& d) {
            FillAnna(d);
            d.Click(IDC_PRINT);
            d.Click(plat::kIdCancel);
        });
        EXPECT_EQ(scratch.Read(kBirthDataFileName),
                  printed ? OnDisk({7, 5, 1975, 14}) : std::string("no number"))
            << (printed ? "printed" : "cancelled");
    }
}

TEST_F(Printout, EachPrintAsksAfresh) {
    driver.Run([](DialogDriver& d) {
        FillAnna(d);
        d.Click(IDC_PRINT);
        d.Click(IDC_PRINT);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialogsShown, 2);
}

TEST_F(Printout, PrintsAnImpossibleDateNowhere) {
    driver.Run([](DialogDriver& d) {
        FillAnna(d);
        d.SetText(IDC_DAY, "31");
        d.SetText(IDC_MONTH, "4");
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Nie ma takiej daty: 31.04.2001."});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "");
        d.Click(plat::kIdCancel);
    });
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(Printout, PrintsTheNameAsText) {
    driver.Run([](DialogDriver& d) {
        FillAnna(d);
        d.SetText(IDC_NAME, "%s%n%d Żółć");
        d.Click(IDC_PRINT);
        d.Click(plat::kIdCancel);
    });
    const std::string text = RunCommand("pdftotext '" + pdf.string() + "' -");
    EXPECT_NE(text.find("05 Marzec 2001 %s%n%d Żółć 9434"), std::string::npos) << text;
}

// Qt's print dialog opens with Kalvinty.pdf in the folder the program runs in, where
// kalvint.txt is, in its file field; its OK prints there.
TEST(PrintDialog, OffersKalvintyPdfInTheFolderOfTheBirthData) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    std::string offered;
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_PRINT, [&](QWidget* modal) {
            if (const auto* file = modal->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                offered = file->text().toStdString();
            }
            static_cast<QDialog*>(modal)->accept();
        });
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(offered, scratch.File("Kalvinty.pdf"));
    const std::string text =
        RunCommand("pdftotext -layout '" + scratch.File("Kalvinty.pdf") + "' -");
    EXPECT_TRUE(std::regex_search(text, std::regex("05 Marzec 2001 +9434"))) << text;
    EXPECT_TRUE(fs::exists(scratch.path() / "kalvint.txt"));
}

}  // namespace
}  // namespace kalvinty::test
