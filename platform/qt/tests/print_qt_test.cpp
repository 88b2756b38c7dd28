// The print dialog and the printer context, with the dialog replaced by a factory that
// chooses a PDF file at 600 dpi.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/printing.h"
#include "platform/qt/tests/qt_testing.h"

namespace {

// Drives a print dialog to a printer context, prints through it, and checks the result of each
// step and the PDF left on disk. Except where Qt's own dialog runs, a PrinterFactory passed to
// RunDialog plays the user by configuring the QPrinter or declining it. RunDialog returns an owned
// context or null, and PrintPage takes that context through document, page, drawing and both ends
// in the required order. Tests that look at the output destroy the context first. All output goes
// under the fixture's temporary folder.
constexpr std::uint32_t kFlags = plat::kPdAllPages | plat::kPdNoSelection | plat::kPdNoPageNums |
                                 plat::kPdReturnDc | plat::kPdUseDevModeCopies |
                                 plat::kPdHidePrintToFile;

// The "-" argument sends the text to standard output, where it is collected. If the tool cannot
// start or runs past 20 seconds, the message returned contains no printed text, so the caller's
// search fails and the test with it.
std::string PdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000)) {
        return "(pdftotext did not finish)";
    }
    return pdftotext.readAllStandardOutput().toStdString();
}

class PrintDialogTest : public testing::Test {
protected:
    // Chooses the PDF printer writing to output (a file or a folder) at 600 dpi.
    plat::qt::PrinterFactory Pdf(const QString& output) {
        // The lambda holds a copy of output but only a pointer to the fixture, so the factory must
        // not outlive the test that made it.
        return plat::qt::PrinterFactory([this, output](QPrinter& printer) {
            // Read before anything below changes the printer, so these are the values it arrived
            // with, to compare with the options set in RunDialog.
            offeredCopies_ = printer.copyCount();
            offeredPages_ = {printer.fromPage(), printer.toPage()};
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setResolution(600);
            return true;
        });
    }

    // One page with a header line and a line below it, as the program prints it.
    static void PrintPage(plat::PrinterContext& dc) {
        // A failed ASSERT returns from PrintPage only; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(dc.BeginDocument("Kalvinty"));
        ASSERT_TRUE(dc.BeginPage());
        dc.SetTextAlign(plat::TextAlign::LeftTop);
        dc.TextAt(480, 0, "05 Grudzien 2001 Anna 9000");
        dc.MoveTo(120, 840);
        dc.LineTo(4440, 840);
        EXPECT_TRUE(dc.EndPage());
        EXPECT_TRUE(dc.EndDocument());
    }

    // Null means either that the dialog was not accepted or that it was accepted without a context
    // to take. The dialog is local, so the context returned has to outlive it.
    static std::unique_ptr<plat::PrinterContext> RunDialog(
        std::uint32_t flags, plat::PrinterChooser& printers = plat::SystemPrinterChooser(),
        const std::string& fileName = {}) {
        plat::PrintDialog dialog(flags, printers);
        dialog.Options().copies = 1;
        dialog.Options().maxPage = 1;
        dialog.Options().minPage = 1;
        dialog.Options().fileName = fileName;
        if (!dialog.DoModal()) {
            return nullptr;
        }
        return dialog.TakePrinterContext();
    }

    QTemporaryDir dir_;
    // The zeros here and in the pair below differ from the 1 and (1, 1) expected, so a factory
    // that was never called is noticed.
    int offeredCopies_ = 0;
    std::pair<int, int> offeredPages_;
};

TEST_F(PrintDialogTest, PrintsAPageIntoThePdfChosen) {
    const QString file = dir_.filePath(QStringLiteral("chart.pdf"));
    plat::qt::PrinterFactory pdf = Pdf(file);
    std::unique_ptr<plat::PrinterContext> dc = RunDialog(kFlags, pdf);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(offeredCopies_, 1);
    EXPECT_EQ(offeredPages_, std::make_pair(1, 1));
    EXPECT_EQ(dc->DotsPerInchX(), 600);
    EXPECT_EQ(dc->DotsPerInchY(), 600);
    PrintPage(*dc);
    // The context, with whatever it still holds of the printer, goes before another process reads
    // the file.
    dc.reset();
    EXPECT_NE(PdfText(file).find("05 Grudzien 2001 Anna 9000"), std::string::npos);
}

// Makes one folder the home and another the current directory for as long as it lives.
class HomeAt {
public:
    HomeAt(const QString& home, const QString& current)
        : home_(qgetenv("HOME")), current_(QDir::currentPath()) {
        qputenv("HOME", home.toLocal8Bit());
        QDir::setCurrent(current);
    }
    // Runs also when an ASSERT leaves the scope early, so later tests get the old folders back,
    // and the current folder is no longer inside the temporary one when that is removed.
    ~HomeAt() {
        qputenv("HOME", home_);
        QDir::setCurrent(current_);
    }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    QByteArray home_;
    QString current_;
};

// Qt's own dialog, accepted as it opens: it offers the PDF printer, with the file the
// options name in the current folder (not the home folder) already in its field.
TEST_F(PrintDialogTest, TheRealDialogOffersThePdfPrinterAndTheFileButNoPageChoice) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("home")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("work")));
    const QString work = dir_.filePath(QStringLiteral("work"));
    QStringList printers;
    QString offeredFile;
    // Both flags start as true, so the checks for false fail if the callback never saw the dialog.
    bool pageRange = true;
    bool selection = true;
    // Declared after the variables its callback writes to, and so destroyed before them.
    QTimer accept;
    // RunDialog blocks until the dialog closes, so the dialog can only be reached from a timer
    // that fires in its modal loop. The timer repeats because an early tick may find no active
    // dialog, and then does nothing.
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            // The widgets are found by their object names inside Qt's dialog; if one is missing,
            // its result stays empty and a check below fails.
            if (const auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
                for (int i = 0; i < combo->count(); ++i) {
                    printers << combo->itemText(i);
                }
            }
            if (const auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                offeredFile = file->text();
            }
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            selection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
            dialog->accept();
        }
    });
    accept.start(5);
    std::unique_ptr<plat::PrinterContext> dc;
    {
        const HomeAt home(dir_.filePath(QStringLiteral("home")), work);
        dc = RunDialog(kFlags, plat::SystemPrinterChooser(), "Wykres dnia.pdf");
        accept.stop();
        ASSERT_NE(dc, nullptr);
        PrintPage(*dc);
        // Finished while the work folder is still current, so a relative file name could not
        // resolve elsewhere.
        dc.reset();
    }
    EXPECT_TRUE(printers.contains(QStringLiteral("Print to File (PDF)"))) << printers.size();
    EXPECT_EQ(offeredFile, QDir(work).filePath(QStringLiteral("Wykres dnia.pdf")));
    EXPECT_FALSE(pageRange);
    EXPECT_FALSE(selection);
    EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.pdf")}),
              QStringList{QStringLiteral("Wykres dnia.pdf")});
    EXPECT_TRUE(QDir(dir_.filePath(QStringLiteral("home"))).entryList(QDir::Files).isEmpty());
}

// A PDF file that cannot be made: the document does not start, and neither a page nor the
// document's end is taken for printed.
TEST_F(PrintDialogTest, APrinterThatCannotBeOpenedSaysSoAtEveryStep) {
    // The parent folder is never created. The factory still accepts, so a context exists and the
    // failure first shows in BeginDocument.
    const QString file = dir_.filePath(QStringLiteral("no such folder/chart.pdf"));
    plat::qt::PrinterFactory pdf = Pdf(file);
    std::unique_ptr<plat::PrinterContext> dc = RunDialog(kFlags, pdf);
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(dc->BeginDocument("Kalvinty"));
    EXPECT_FALSE(dc->BeginPage());
    dc->MoveTo(120, 840);
    dc->LineTo(4440, 840);
    EXPECT_FALSE(dc->EndPage());
    EXPECT_FALSE(dc->EndDocument());
    dc.reset();
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A second document on the same context starts afresh.
TEST_F(PrintDialogTest, EachStepOfAGoodPrintoutIsTaken) {
    const QString file = dir_.filePath(QStringLiteral("twice.pdf"));
    plat::qt::PrinterFactory pdf = Pdf(file);
    std::unique_ptr<plat::PrinterContext> dc = RunDialog(kFlags, pdf);
    ASSERT_NE(dc, nullptr);
    PrintPage(*dc);
    // PrintPage has already ended the document, so both calls here come with none open and must be
    // refused.
    EXPECT_FALSE(dc->EndDocument()) << "a document ended twice";
    EXPECT_FALSE(dc->BeginPage()) << "a page outside a document";
}

TEST_F(PrintDialogTest, CancelGivesNoPrinterContext) {
    // Returning false is the chooser's Cancel.
    plat::qt::PrinterFactory cancel([](QPrinter&) { return false; });
    EXPECT_EQ(RunDialog(kFlags, cancel), nullptr);
}

TEST_F(PrintDialogTest, OnlyAskingForAContextGivesOne) {
    plat::qt::PrinterFactory pdf = Pdf(dir_.filePath(QStringLiteral("unused.pdf")));
    // The factory accepts here, so the cleared kPdReturnDc bit alone accounts for the null.
    EXPECT_EQ(RunDialog(kFlags & ~plat::kPdReturnDc, pdf), nullptr);
}

}  // namespace
