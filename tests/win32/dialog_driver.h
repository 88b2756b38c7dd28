// The Windows build's driver of a running dialog (common/driver.h), on the real dialog
// manager under Wine, from inside the dialog's own thread. The test's script runs from a
// thread timer that the dialog's modal loop dispatches; each action sends its message and
// returns when the dialog has handled it, while a second thread timer, which the modal
// loops of message boxes and of the print dialog dispatch in turn, answers the windows that
// open meanwhile. Tests of what only this backend has (its system menu, its icons, the
// minimised window, the print dialog) use the extras below.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/driver.h"
#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/printing.h"
#include "platform/win32/windows_api.h"
#include "tests/support/scratch_directory.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {

class DialogDriver final : public Driver {
public:
    // Answers each modal window that opens during an action and closes it: the print
    // dialog, the About box, or a message box through AnswerMessageBox. Without one, every
    // window is answered as a message box.
    using ModalHandler = std::function<void(HWND modal)>;

    explicit DialogDriver(plat::Dialog& dialog) : dialog_(dialog) {}
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Runs the dialog modally; script runs once it shows. Returns the dialog's end code.
    // The message boxes that open after the script (the dialog's end) are answered with OK
    // and their texts kept (TakeEndMessages).
    int Run(const std::function<void(DialogDriver&)>& script);
    std::vector<std::string> TakeEndMessages();

    void SetText(int id, std::string_view utf8) override;
    void Paste(int id, std::string_view utf8) override;
    void Click(int id) override { Click(id, {}); }
    void PressEnter(int id) override;
    void CloseWindow() override { SysCommand(SC_CLOSE); }
    void EndSession() override;
    std::string Text(int id) const override;
    std::vector<std::string> TakeMessages() override;
    int FocusedId() override;
    audit::Pixels ChartPixels() override;
    bool IsOpen() const override;

    void Click(int id, const ModalHandler& onModal);
    // Keeps the text of a message box (TakeMessages) and presses its OK.
    void AnswerMessageBox(HWND box);
    // Sends the dialog a system command, as its system menu or its caption does.
    void SysCommand(unsigned id, const ModalHandler& onModal = {});
    // Dispatches the messages waiting for this thread, the dialog's own as its modal loop
    // does, until none is left.
    void Pump();
    // The dialog's window while it runs, or null.
    HWND Window() const;

private:
    static void CALLBACK OnStart(HWND, UINT, UINT_PTR timer, DWORD);
    static void CALLBACK OnAnswer(HWND, UINT, UINT_PTR, DWORD);
    static void CALLBACK OnEndAnswer(HWND, UINT, UINT_PTR, DWORD);
    void Answer();
    void WithModalHandler(const ModalHandler& onModal, const std::function<void()>& action);

    // The one driver acting now; timer procedures take no context of their own.
    inline static DialogDriver* active_ = nullptr;

    plat::Dialog& dialog_;
    const std::function<void(DialogDriver&)>* script_ = nullptr;
    const ModalHandler* onModal_ = nullptr;
    HWND answered_ = nullptr;
    int answeredTicks_ = 0;
    int answers_ = 0;
    std::vector<std::string> messages_;
    // The dialog's window as the script left it, and the boxes answered after the script.
    HWND endedWindow_ = nullptr;
    UINT_PTR endTimer_ = 0;
    std::vector<std::string> endMessages_;
};

// The program's main dialog, run as its application object runs it: as the application's
// main window, which the About box and the print dialog belong to.
class ProgramDialog {
    class Program final : public plat::Application {
    public:
        Program() : plat::Application("kalvinty") {}
        bool InitInstance() override { return false; }
    };
    Program app_;

public:
    explicit ProgramDialog(plat::PrinterChooser& printers = plat::SystemPrinterChooser())
        : dialog(nullptr, printers) {
        app_.SetMainWindow(&dialog);
    }
    ~ProgramDialog() { app_.SetMainWindow(nullptr); }
    ProgramDialog(const ProgramDialog&) = delete;
    ProgramDialog& operator=(const ProgramDialog&) = delete;

    int Run(const std::function<void(DialogDriver&)>& script) { return driver.Run(script); }
    std::vector<std::string> TakeEndMessages() { return driver.TakeEndMessages(); }

    CKalvintyDlg dialog;
    DialogDriver driver{dialog};
};

}  // namespace kalvinty::test
