// The Qt build's driver of a running dialog (common/driver.h): it types into the real
// widgets, clicks them, presses keys and answers the modal windows that open on the way,
// offscreen. Tests of what only this backend has (its system-menu stand-in, its print
// dialog, its accessibility interface) use the extras below.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "common/driver.h"
#include "platform/dialog.h"
#include "tests/support/scratch_directory.h"

class QWidget;

namespace kalvinty::test {

// Returns what a shell command printed on its standard output.
std::string RunCommand(const std::string& command);

// Returns the pixels of an image as 0xRRGGBB.
audit::Pixels PixelsOf(const QImage& image);
// Returns what the screen shows of a window: the surface the platform composes it on.
audit::Pixels OnScreen(QWidget* window);

class DialogDriver final : public Driver {
public:
    // Answers a modal window other than a message box (those are answered with OK) that
    // opened during an action; with none, such a window fails the test and is closed.
    using ModalHandler = std::function<void(QWidget* modal)>;

    explicit DialogDriver(plat::Dialog& dialog) : dialog_(dialog) {}

    // Runs the dialog modally; script runs once it shows. Returns the dialog's end code.
    // The message boxes that open after the script (the dialog's end) are answered with OK
    // and their texts kept (TakeEndMessages).
    int Run(const std::function<void(DialogDriver&)>& script);
    std::vector<std::string> TakeEndMessages();

    void SetText(int id, std::string_view utf8) override;
    void Paste(int id, std::string_view utf8) override;
    void Click(int id) override { Click(id, {}); }
    void PressEnter(int id) override { PressKey(id, Qt::Key_Return); }
    void CloseWindow() override { CloseWindow({}); }
    // Needs the session watch of the program's start-up (plat::qt::SessionWatch), which
    // RunMainDialog has: without one the signal ends the test.
    void EndSession() override;
    std::string Text(int id) const override;
    std::vector<std::string> TakeMessages() override;
    int FocusedId() override;
    audit::Pixels ChartPixels() override;
    bool IsOpen() const override;

    void Click(int id, const ModalHandler& onModal);
    void PressKey(int id, int qtKey, const ModalHandler& onModal = {});
    // Chooses the item of the dialog's system menu that carries the command id.
    void ChooseSystemMenuItem(unsigned commandId, const ModalHandler& onModal = {});
    void CloseWindow(const ModalHandler& onModal);
    // The chart control's own image, which kalvinty-chart's screen PNG is.
    QImage ChartImage() const;
    QWidget* Widget() const;

private:
    void WithModalHandler(const ModalHandler& onModal, const std::function<void()>& action);

    plat::Dialog& dialog_;
    std::vector<std::string> messages_;
    std::vector<std::string> endMessages_;
};

}  // namespace kalvinty::test
