// The print dialog and the printer context on Qt.
//
// Every command gets a fresh QPrinter and QPrintDialog, so nothing chosen for one printout
// is offered to the next. The dialog's flags map to Qt's options where Qt has the choice:
// no selection, no page range. Qt's "Print to File (PDF)" entry stays: on Linux it plays the
// part of a PDF printer, and Qt offers no separate print-to-file box to hide (dropping the
// PrintToFile option would drop that printer). A PDF choice always ends up with a file to
// write: off X11 the dialog proposes the current folder itself as the file name.
#include <functional>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

#include "platform/printing.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/qt_testing.h"

namespace plat {

namespace {

std::function<bool(QPrinter&)>& PrinterFactory() {
    static std::function<bool(QPrinter&)> factory;
    return factory;
}

// The file name the PDF printer writes: the folder the dialog proposed, or the current
// one, gets a file in it.
void EnsurePdfFile(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        return;
    }
    const QString name = printer.outputFileName();
    if (name.isEmpty() || QFileInfo(name).isDir()) {
        printer.setOutputFileName(QDir(name.isEmpty() ? QDir::currentPath() : name)
                                      .filePath(QStringLiteral("print.pdf")));
    }
}

// A printer page: the painter starts with the document and ends with it; coordinates are
// dots from the top-left corner of the printable area, Qt's default for a printer.
class QtPrinterContext final : public PrinterContext {
public:
    explicit QtPrinterContext(std::unique_ptr<QPrinter> printer)
        : printer_(std::move(printer)), page_(painter_, printer_->logicalDpiX()) {}

    ~QtPrinterContext() override {
        if (painter_.isActive()) {
            painter_.end();
        }
    }

    int DotsPerInchX() const override { return printer_->logicalDpiX(); }
    int DotsPerInchY() const override { return printer_->logicalDpiY(); }

    void BeginDocument(std::string_view name) override {
        printer_->setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        painter_.begin(printer_.get());
        pagesBegun_ = 0;
    }

    void BeginPage() override {
        // The painter's start is the first page's; every later one needs a new sheet.
        if (pagesBegun_++ > 0 && painter_.isActive()) {
            printer_->newPage();
        }
    }

    void EndPage() override {}

    void EndDocument() override {
        if (painter_.isActive()) {
            painter_.end();
        }
    }

    void FillRect(const Rect& rect, Color color) override { page_.FillRect(rect, color); }
    void MoveTo(std::int32_t x, std::int32_t y) override { page_.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { page_.LineTo(x, y); }
    void Polyline(std::span<const Point> points) override { page_.Polyline(points); }
    void SetTextAlign(TextAlign align) override { page_.SetTextAlign(align); }
    void SetTextColor(Color color) override { page_.SetTextColor(color); }
    void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        page_.TextAt(x, y, utf8);
    }
    PenId CreatePen(PenStyle style, int width, Color color) override {
        return page_.CreatePen(style, width, color);
    }
    PenId SelectPen(PenId pen) override { return page_.SelectPen(pen); }
    void DeletePen(PenId pen) override { page_.DeletePen(pen); }
    void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) override {
        page_.DrawIcon(x, y, icon);
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    qt::PainterContext page_;
    int pagesBegun_ = 0;
};

}  // namespace

struct PrintDialog::Impl {
    std::unique_ptr<QPrinter> printer;
};

PrintDialog::PrintDialog(std::uint32_t flags) : flags_(flags), impl_(std::make_unique<Impl>()) {}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::DoModal() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(options_.copies);
    const bool hasPages = options_.minPage > 0 && options_.maxPage >= options_.minPage;
    if (hasPages) {
        printer->setFromTo(options_.minPage, options_.maxPage);
    }

    bool accepted = false;
    if (const auto& factory = PrinterFactory()) {
        accepted = factory(*printer);
    } else {
        QPrintDialog dialog(printer.get(), nullptr);
        // Qt's setMinMax switches the page range on, so it goes before the options.
        if (hasPages) {
            dialog.setMinMax(options_.minPage, options_.maxPage);
        }
        QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
        options.setFlag(QAbstractPrintDialog::PrintSelection, (flags_ & kPdNoSelection) == 0);
        options.setFlag(QAbstractPrintDialog::PrintPageRange, (flags_ & kPdNoPageNums) == 0);
        options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOptions(options);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) {
        impl_->printer.reset();
        return false;
    }
    EnsurePdfFile(*printer);
    impl_->printer = std::move(printer);
    return true;
}

std::unique_ptr<PrinterContext> PrintDialog::TakePrinterContext() {
    if ((flags_ & kPdReturnDc) == 0 || !impl_->printer) {
        return nullptr;
    }
    return std::make_unique<QtPrinterContext>(std::move(impl_->printer));
}

void qt::SetPrinterFactoryForTests(std::function<bool(QPrinter&)> factory) {
    PrinterFactory() = std::move(factory);
}

}  // namespace plat
