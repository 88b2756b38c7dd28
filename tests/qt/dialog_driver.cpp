#include "qt/dialog_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/qt/tests/qt_testing.h"
#include "res/resource.h"

namespace kalvinty::test {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RunCommand(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) {
        out.append(buffer, n);
    }
    return out;
}

bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                return false;
            }
        }
    }
    return !image.isNull();
}

void DialogDriver::TypeWorkedExample() {
    SetText(IDC_BIRTH_DAY, "7");
    SetText(IDC_BIRTH_MONTH, "5");
    SetText(IDC_BIRTH_YEAR, "1975");
    SetText(IDC_HOUR, "14");
    SetText(IDC_DAY, "5");
    SetText(IDC_MONTH, "3");
    SetText(IDC_YEAR, "2001");
}

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("kalvinty-test-" + std::to_string(random()));
    fs::create_directories(path_);
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

int DialogDriver::Run(const std::function<void(DialogDriver&)>& script) {
    QTimer::singleShot(0, [this, script] {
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
        if (Widget() != nullptr && Widget()->isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            CloseWindow();
        }
    });
    return dialog_.DoModal();
}

QWidget* DialogDriver::Widget() const {
    return plat::qt::DialogWidget(dialog_);
}

void DialogDriver::SetText(int id, std::string_view utf8) {
    auto* edit = qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dialog_, id));
    ASSERT_NE(edit, nullptr) << "no edit field " << id;
    edit->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string DialogDriver::Text(int id) const {
    return dialog_.GetItemText(id);
}

int DialogDriver::FocusedId() const {
    // The window's own focus widget: a window just back from a message box may not be
    // active yet, and then the application has no focus widget at all.
    QWidget* window = Widget();
    QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    for (int id = 0; id < 2000; ++id) {
        if (focus != nullptr && plat::qt::ControlWidget(dialog_, id) == focus) {
            return id;
        }
    }
    return -1;
}

QImage DialogDriver::ChartImage() const {
    return plat::qt::ControlImage(dialog_, 1012);
}

void DialogDriver::WithModalHandler(const ModalHandler& onModal,
                                    const std::function<void()>& action) {
    QWidget* const owner = Widget();
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == owner || !modal->isVisible()) {
            return;
        }
        if (onModal) {
            onModal(modal);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_.push_back(box->text().toStdString());
            box->accept();
        }
    });
    watcher.start();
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
        QApplication::sendEvent(control, &press);
    });
}

void DialogDriver::ChooseSystemMenuItem(unsigned commandId, const ModalHandler& onModal) {
    auto* menu = Widget()->findChild<QMenu*>(QStringLiteral("systemMenu"));
    ASSERT_NE(menu, nullptr) << "the dialog has no system menu";
    for (QAction* action : menu->actions()) {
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
