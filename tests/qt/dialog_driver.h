// Drives a running dialog as a user would: types into fields, clicks buttons, presses keys,
// and answers the modal boxes that open on the way, collecting what they said.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/dialog.h"

class QWidget;

namespace kalvinty::test {

// Returns the bytes of a file, or nothing when it does not open.
std::string ReadFile(const std::filesystem::path& path);
// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Returns what a shell command printed on its standard output.
std::string RunCommand(const std::string& command);
// Returns whether an image is not null and white all over.
bool AllWhite(const QImage& image);

// Makes a fresh empty directory the current one for the life of the fixture, so that the
// birth-data file of one test never meets another's.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

class DialogDriver {
public:
    // Answers a modal window that opened during an action; null answers a message box
    // with OK.
    using ModalHandler = std::function<void(QWidget* modal)>;

    explicit DialogDriver(plat::Dialog& dialog) : dialog_(dialog) {}

    // Runs the dialog modally; script runs once it shows. Returns the dialog's end code.
    int Run(const std::function<void(DialogDriver&)>& script);

    void SetText(int id, std::string_view utf8);
    std::string Text(int id) const;
    int FocusedId() const;
    QImage ChartImage() const;
    QWidget* Widget() const;

    void Click(int id, const ModalHandler& onModal = {});
    void PressKey(int id, int qtKey, const ModalHandler& onModal = {});
    // Chooses the item of the dialog's system menu that carries the command id.
    void ChooseSystemMenuItem(unsigned commandId, const ModalHandler& onModal = {});
    void CloseWindow(const ModalHandler& onModal = {});

    // The texts of the message boxes answered since the last call.
    std::vector<std::string> TakeMessages();

    // Types the worked example into the date and hour fields: born 7.5.1975 at hour 14,
    // target 5.3.2001, 9434 days of life.
    void TypeWorkedExample();

private:
    void WithModalHandler(const ModalHandler& onModal, const std::function<void()>& action);

    plat::Dialog& dialog_;
    std::vector<std::string> messages_;
};

}  // namespace kalvinty::test
