// The print dialog and the printer context on Qt.
//
// Every command gets a fresh QPrinter and QPrintDialog, so nothing chosen for one printout
// is offered to the next. The dialog's flags map to Qt's options where Qt has the choice:
// no selection, no page range. Qt's "Print to File (PDF)" entry stays: on Linux it plays the
// part of a PDF printer, and Qt offers no separate print-to-file box to hide (dropping the
// PrintToFile option would drop that printer). Its file is set before the dialog opens:
// given none, Qt's dialog proposes a name of its own on X11 and the home folder itself
// elsewhere, which it then refuses as a folder.
#include "platform/qt/print_qt.h"

#include <memory>
#include <string>

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QString>

#include "platform/qt/drawing_qt.h"

namespace plat::qt {

namespace {

// Gives the printer the file it writes should the PDF printer be chosen. Qt takes a name
// ending in .pdf as a choice of its PDF printer; a system printer that the dialog would
// offer first stays the one offered, and the dialog clears the file when it is chosen.
void OfferFile(QPrinter& printer, const std::string& name) {
    if (name.empty()) {
        return;
    }
    const QPrinter::OutputFormat offered = printer.outputFormat();
    printer.setOutputFileName(QDir::current().absoluteFilePath(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    printer.setOutputFormat(offered);
}

// Returns whether the options offer a range of pages.
bool HasPages(const PrintOptions& options) {
    return options.minPage > 0 && options.maxPage >= options.minPage;
}

// The printer and the painter on it, made before the drawing context that paints with it
// and gone after it.
struct PrinterPainter {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
};

// A printer page: the painter starts with the document and ends with it; coordinates are
// dots from the top-left corner of the printable area, Qt's default for a printer. The
// drawing is the painter context's.
class QtPrinterContext final : private PrinterPainter,
                               public PrinterContext,
                               public PainterContext {
public:
    explicit QtPrinterContext(std::unique_ptr<QPrinter> chosen)
        : PrinterPainter{std::move(chosen), {}},
          PainterContext(PrinterPainter::painter, printer->logicalDpiX()) {}

    ~QtPrinterContext() override {
        if (PrinterPainter::painter.isActive()) {
            PrinterPainter::painter.end();
        }
    }

    int DotsPerInchX() const override { return printer->logicalDpiX(); }
    int DotsPerInchY() const override { return printer->logicalDpiY(); }

    // The painter does not start when the printer cannot be opened: a PDF file that cannot
    // be made, a printer that is gone.
    bool BeginDocument(std::string_view name) override {
        printer->setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        pagesBegun_ = 0;
        return PrinterPainter::painter.begin(printer.get());
    }

    bool BeginPage() override {
        if (!PrinterPainter::painter.isActive()) {
            return false;
        }
        // The painter's start is the first page's; every later one needs a new sheet.
        return pagesBegun_++ == 0 || printer->newPage();
    }

    bool EndPage() override { return PrinterPainter::painter.isActive(); }

    bool EndDocument() override {
        if (!PrinterPainter::painter.isActive()) {
            return false;
        }
        return PrinterPainter::painter.end() && printer->printerState() != QPrinter::Error;
    }

private:
    int pagesBegun_ = 0;
};

// Qt's print dialog, fresh for every choice.
class QtPrintDialogChooser final : public PrinterChooser {
public:
    bool Choose(std::uint32_t flags, PrintOptions& options,
                std::unique_ptr<PrinterContext>& chosen) override {
        std::unique_ptr<QPrinter> printer = NewPrinter(options);
        QPrintDialog dialog(printer.get(), nullptr);
        // Qt's setMinMax switches the page range on, so it goes before the options.
        if (HasPages(options)) {
            dialog.setMinMax(options.minPage, options.maxPage);
        }
        QAbstractPrintDialog::PrintDialogOptions shown = dialog.options();
        shown.setFlag(QAbstractPrintDialog::PrintSelection, (flags & kPdNoSelection) == 0);
        shown.setFlag(QAbstractPrintDialog::PrintPageRange, (flags & kPdNoPageNums) == 0);
        shown.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOptions(shown);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        chosen = PrinterContextOn(std::move(printer));
        return true;
    }
};

}  // namespace

std::unique_ptr<QPrinter> NewPrinter(const PrintOptions& options) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(options.copies);
    if (HasPages(options)) {
        printer->setFromTo(options.minPage, options.maxPage);
    }
    OfferFile(*printer, options.fileName);
    return printer;
}

std::unique_ptr<PrinterContext> PrinterContextOn(std::unique_ptr<QPrinter> printer) {
    return std::make_unique<QtPrinterContext>(std::move(printer));
}

}  // namespace plat::qt

namespace plat {

PrinterChooser& SystemPrinterChooser() {
    static qt::QtPrintDialogChooser chooser;
    return chooser;
}

}  // namespace plat
