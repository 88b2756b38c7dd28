// Start-up probes: the real main dialog, and an empty Qt dialog (with or without one label)
// for comparison. Each starts,
// shows its dialog, quits as soon as the dialog has painted once, and prints its peak
// resident set size in kilobytes. bench/startup.sh times whole runs of both.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_testing.h"
#include "ui/kalvintyDlg.h"

namespace {

// Calls quit once the watched widget has been painted.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* watched, std::function<void()> quit) : quit_(std::move(quit)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && quit_) {
            QTimer::singleShot(0, std::exchange(quit_, nullptr));
        }
        return QObject::eventFilter(object, event);
    }

private:
    std::function<void()> quit_;
};

void PrintPeakRss() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak-rss-kb %ld\n", usage.ru_maxrss);
}

int RunKalvinty() {
    CKalvintyDlg dlg;
    std::unique_ptr<FirstPaint> watch;
    QTimer::singleShot(0, [&] {
        watch = std::make_unique<FirstPaint>(plat::qt::DialogWidget(dlg), [&] {
            qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, plat::kIdCancel))->click();
        });
    });
    dlg.DoModal();
    return 0;
}

// withText adds one label, which makes Qt load its font database as every dialog with text
// must: that alone is most of the difference between an empty dialog and a real one.
int RunEmpty(bool withText) {
    QDialog dialog;
    dialog.resize(834, 343);
    QLabel label(withText ? "Data urodzenia" : "", &dialog);
    FirstPaint watch(&dialog, [&] { dialog.reject(); });
    dialog.exec();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const int code = empty || label ? RunEmpty(label) : RunKalvinty();
    PrintPeakRss();
    return code;
}
