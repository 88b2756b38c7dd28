// Preloaded into a Qt Widgets program (LD_PRELOAD), ends the process as soon as its first
// window has been painted, so that a program run as it ships can be timed from start to
// first painted dialog without a line of test code in it. bench/startup.sh preloads it into
// Kalvinty and into the dialogs it is measured against alike, so all end the same way.
//
// The first paint event of a window is followed by the paint of its children and the flush
// of the frame within the same update; a zero timer fires after that, and ends the process
// at once (_exit), as closing the dialog would only add the teardown to the figure.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class ExitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!armed_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            armed_ = true;
            QTimer::singleShot(0, [] { _exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool armed_ = false;
};

// Runs while the application object is being constructed.
void WatchApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new ExitAfterFirstPaint(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchApplication)
