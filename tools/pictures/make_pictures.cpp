// Makes the README's pictures from the real program: the dialog after "Licz kalvint" and
// the page that "Wydrukuj" prints, as a PDF that scripts/make-pictures.sh renders.
// Usage: kalvinty_pictures DIALOG.png PRINTOUT.pdf
#include <cstdio>
#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/tests/qt_testing.h"
#include "res/embedded.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace {

// Works only for an id whose control is a QLineEdit, since qobject_cast gives null for a widget of
// another class.
void SetField(const plat::Dialog& dlg, int id, const char* text) {
    qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, id))->setText(QString::fromUtf8(text));
}

// The click runs its command before it returns, so the steps in main follow one another without
// waiting.
void Click(const plat::Dialog& dlg, int id) {
    qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, id))->click();
}

}  // namespace

// Exits with 0 when the screenshot was saved, 1 when it was not and 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalvinty_pictures DIALOG.png PRINTOUT.pdf\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
    const QString screenshot = QString::fromLocal8Bit(argv[1]);
    const QString pdf = QString::fromLocal8Bit(argv[2]);
    // The dialog saves its birth data on closing; keep it away from the caller's folder.
    const auto scratch = std::filesystem::temp_directory_path() / "kalvinty-pictures";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);

    // Fixes the output to the PDF at 600 dots per inch. The lambda holds pdf by reference, so pdf
    // must outlive the factory.
    plat::qt::PrinterFactory printers([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        return true;
    });
    bool saved = false;
    CKalvintyDlg dlg(nullptr, printers);
    // DoModal blocks until the dialog closes, so the steps are queued first and run inside its
    // event loop.
    QTimer::singleShot(0, [&] {
        // Lets the dialog paint once: OnCompute does nothing until a paint has measured the chart.
        QApplication::processEvents();
        SetField(dlg, IDC_BIRTH_DAY, "7");
        SetField(dlg, IDC_BIRTH_MONTH, "5");
        SetField(dlg, IDC_BIRTH_YEAR, "1975");
        SetField(dlg, IDC_HOUR, "14");
        SetField(dlg, IDC_DAY, "5");
        SetField(dlg, IDC_MONTH, "3");
        SetField(dlg, IDC_YEAR, "2001");
        SetField(dlg, IDC_NAME, "Anna");
        // One click serves both pictures, because OnPrint ends by calling OnCompute, which redraws
        // the screen chart.
        Click(dlg, IDC_PRINT);
        QApplication::processEvents();
        saved = plat::qt::DialogWidget(dlg)->grab().save(screenshot);
        // Closes the dialog after the grab; without it DoModal would not return.
        Click(dlg, plat::kIdCancel);
    });
    dlg.DoModal();
    return saved ? 0 : 1;
}
