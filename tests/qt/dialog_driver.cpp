/*
 * Runs a modal Qt dialog under test: the script is queued first, DoModal then starts the event
 * loop, and the script works the real widgets from inside that loop. Clicks, key presses, menu
 * choices and closing pass through one helper, whose timer answers a modal window while the action
 * that opened it is still blocked. Box texts from such actions and box texts from after the script
 * go into separate lists, each emptied by its own Take method. The free functions run shell
 * commands and turn images and window surfaces into plain pixel values.
 */
#include "qt/dialog_driver.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/app.h"
#include "platform/qt/session_qt.h"
#include "platform/qt/tests/qt_testing.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {

// An empty result stands both for a pipe that could not be opened and for a command that printed
// nothing; the exit status is not reported.
std::string RunCommand(const std::string& command) {
    std::string out;
    // The deleter runs pclose on every way out, which also waits for the command to end; a null
    // pipe is never passed to it.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    // fread gives 0 at the end of the output or on an error, and either ends the loop. The last
    // block is usually short, so n bytes are appended, not the whole buffer.
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) {
        out.append(buffer, n);
    }
    return out;
}

audit::Pixels PixelsOf(const QImage& image) {
    // One known format makes the pixel values comparable whatever format the source image had.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    audit::Pixels pixels{rgb.width(), rgb.height(), {}};
    pixels.rgb.reserve(static_cast<std::size_t>(rgb.width() * rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask drops the alpha byte: opaque red, 0xFFFF0000, is stored as 0xFF0000.
            pixels.rgb.push_back(rgb.pixel(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

audit::Pixels OnScreen(QWidget* window) {
    // On a scaled screen the offscreen platform's grab stops at the window's size in layout
    // pixels; the surface itself holds every pixel of the screen's.
    if (window->devicePixelRatioF() != 1.0) {
        QBackingStore* store = window->backingStore();
        QPaintDevice* surface = store != nullptr ? store->paintDevice() : nullptr;
        // The cast below holds only for a surface that is a QImage, so another kind falls through
        // to the grab.
        if (surface != nullptr && surface->devType() == QInternal::Image) {
            return PixelsOf(*static_cast<QImage*>(surface));
        }
    }
    return PixelsOf(window->screen()->grabWindow(window->winId()).toImage());
}

namespace {

// The program's application object as the tests have it: its name, and its main window.
class Program final : public plat::Application {
public:
    Program() : plat::Application("kalvinty") {}
    bool InitInstance() override { return false; }
};

}  // namespace

DialogEnd RunMainDialogToItsEnd(const std::function<void(Driver&)>& script,
                                plat::PrinterChooser& printers) {
    // As the start-up and the application object run the dialog.
    Program app;
    const plat::qt::SessionWatch session;
    CKalvintyDlg dlg(nullptr, printers);
    app.SetMainWindow(&dlg);
    DialogDriver driver(dlg);
    DialogEnd end;
    end.code = driver.Run([&script](DialogDriver& d) { script(d); });
    end.messages = driver.TakeEndMessages();
    // The dialog is destroyed before app, being declared after it, so its pointer is withdrawn
    // while it still exists.
    app.SetMainWindow(nullptr);
    return end;
}

int DialogDriver::Run(const std::function<void(DialogDriver&)>& script) {
    endMessages_.clear();
    QTimer endWatch;
    endWatch.setInterval(5);
    QObject::connect(&endWatch, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            endMessages_.push_back(box->text().toStdString());
            box->accept();
        }
    });
    // DoModal blocks, so the script has to be queued before it; the shot fires once an event loop
    // runs. endWatch can be captured by reference because this frame lasts as long as that call.
    QTimer::singleShot(0, [this, script, &endWatch] {
        QWidget* window = Widget();
        if (window == nullptr) {
            ADD_FAILURE() << "the dialog did not open";
            return;
        }
        // Commands wait for the first paint, which measures the chart.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        script(*this);
        // A script that forgot to close the dialog must not leave the test hanging.
        if (IsOpen()) {
            ADD_FAILURE() << "the script left the dialog open";
            CloseWindow();
        }
        // Started only now, so that boxes opened by the script's own actions land in messages_ and
        // not here.
        endWatch.start();
    });
    return dialog_.DoModal();
}

std::vector<std::string> DialogDriver::TakeEndMessages() {
    std::vector<std::string> out;
    out.swap(endMessages_);
    return out;
}

void DialogDriver::EndSession() {
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    // The signal reaches the dialog through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !IsOpen(); }, 5000))
        << "the dialog is still open 5 s after SIGTERM";
}

QWidget* DialogDriver::Widget() const {
    return plat::qt::DialogWidget(dialog_);
}

bool DialogDriver::IsOpen() const {
    return Widget() != nullptr && Widget()->isVisible();
}

void DialogDriver::SetText(int id, std::string_view utf8) {
    auto* edit = qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dialog_, id));
    ASSERT_NE(edit, nullptr) << "no edit field " << id;
    // setText replaces the whole text and bypasses a validator, unlike the paste below.
    edit->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void DialogDriver::Paste(int id, std::string_view utf8) {
    auto* edit = qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dialog_, id));
    ASSERT_NE(edit, nullptr) << "no edit field " << id;
    QApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // With everything selected the paste replaces the old text: "7" pasted over "12" gives "7",
    // not "127".
    edit->selectAll();
    edit->paste();
}

std::string DialogDriver::Text(int id) const {
    return dialog_.GetItemText(id);
}

int DialogDriver::FocusedId() {
    // The window's own focus widget: a window just back from a message box may not be
    // active yet, and then the application has no focus widget at all.
    QWidget* window = Widget();
    QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    // Searches ids 1 to 1999 for the focused widget; 0 means no focus or no match in that range.
    for (int id = 1; id < 2000 && focus != nullptr; ++id) {
        if (plat::qt::ControlWidget(dialog_, id) == focus) {
            return id;
        }
    }
    return 0;
}

QImage DialogDriver::ChartImage() const {
    return plat::qt::ControlImage(dialog_, IDC_CHART);
}

audit::Pixels DialogDriver::ChartPixels() {
    QWidget* window = Widget();
    QWidget* chart = plat::qt::ControlWidget(dialog_, IDC_CHART);
    if (window == nullptr || chart == nullptr) {
        ADD_FAILURE() << "no chart on the screen";
        return {};
    }
    // The repaint that the command asked for.
    QApplication::processEvents();
    // The client area lies inside the control's frame, centred.
    const QSize client = ChartImage().size();
    // Half of the size difference is the frame on each side: a 200 by 100 control with a 196 by 96
    // client area starts 2 pixels in and 2 down.
    const QPoint origin = chart->mapTo(window, QPoint((chart->width() - client.width()) / 2,
                                                      (chart->height() - client.height()) / 2));
    const audit::Pixels screen = OnScreen(window);
    audit::Pixels pixels{client.width(), client.height(), {}};
    for (int y = origin.y(); y < origin.y() + client.height(); ++y) {
        for (int x = origin.x(); x < origin.x() + client.width(); ++x) {
            // Points past the right or lower edge of the grab count as 0, so the result keeps the
            // client area's full size.
            pixels.rgb.push_back(x < screen.width && y < screen.height ? screen.At(x, y) : 0);
        }
    }
    return pixels;
}

void DialogDriver::WithModalHandler(const ModalHandler& onModal,
                                    const std::function<void()>& action) {
    QWidget* const owner = Widget();
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The driven dialog is itself modal, so without the owner test the watcher would close it.
        if (modal == nullptr || modal == owner || !modal->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_.push_back(box->text().toStdString());
            box->accept();
        } else if (onModal) {
            // The watcher keeps ticking, so a handler that leaves its window open is called again.
            onModal(modal);
        } else {
            ADD_FAILURE() << "a window nobody expected: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watcher.start();
    // A modal window opened here runs a nested event loop, in which the watcher still fires; the
    // action returns once that window is answered.
    action();
    watcher.stop();
}

void DialogDriver::Click(int id, const ModalHandler& onModal) {
    auto* button = qobject_cast<QPushButton*>(plat::qt::ControlWidget(dialog_, id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    WithModalHandler(onModal, [button] { button->click(); });
}

void DialogDriver::PressKey(int id, int qtKey, const ModalHandler& onModal) {
    QWidget* control = plat::qt::ControlWidget(dialog_, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    control->setFocus();
    WithModalHandler(onModal, [control, qtKey] {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        // sendEvent delivers at once, so the event can live on the stack. It carries no text, so a
        // letter key would type nothing into an edit field.
        QApplication::sendEvent(control, &press);
    });
}

void DialogDriver::ChooseSystemMenuItem(unsigned commandId, const ModalHandler& onModal) {
    auto* menu = Widget()->findChild<QMenu*>(QStringLiteral("systemMenu"));
    ASSERT_NE(menu, nullptr) << "the dialog has no system menu";
    for (QAction* action : menu->actions()) {
        // Separators are skipped because an action without data reads as 0 and would match a
        // command id of 0.
        if (!action->isSeparator() && action->data().toUInt() == commandId) {
            WithModalHandler(onModal, [action] { action->trigger(); });
            return;
        }
    }
    ADD_FAILURE() << "no system menu item " << commandId;
}

void DialogDriver::CloseWindow(const ModalHandler& onModal) {
    QWidget* window = Widget();
    ASSERT_NE(window, nullptr);
    WithModalHandler(onModal, [window] { window->close(); });
}

std::vector<std::string> DialogDriver::TakeMessages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

}  // namespace kalvinty::test
