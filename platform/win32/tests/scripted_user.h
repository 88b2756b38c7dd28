// Driving modal windows from a test: a scripted user acts from a thread timer, which the
// modal loops of the dialog manager and of message boxes dispatch, so it keeps acting
// while DoModal, MessageBoxW or PrintDlgW hold the thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace plat::win32::testing {

// One action; false means "not yet" (the window it needs is not there), so it is tried
// again on the next tick.
using Step = std::function<bool()>;

class ScriptedUser {
public:
    explicit ScriptedUser(std::vector<Step> steps);
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // True when every step has been taken.
    bool Done() const { return next_ == steps_.size(); }
    // The step that never came to pass, after the user gave up; empty otherwise.
    const std::string& Stuck() const { return stuck_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int triesLeft_;
    bool acting_ = false;
    std::string stuck_;
    UINT_PTR timer_;
};

// Returns the enabled dialog-class window (#32770) of this thread other than except: the
// modal window in front, such as a message box or the print dialog.
HWND FrontBox(HWND except);

// The text of a message box and of any window, in UTF-8.
std::string MessageBoxText(HWND box);
std::string WindowText(HWND window);

}  // namespace plat::win32::testing

namespace plat {
class Dialog;
}

namespace plat::win32::testing {

// Steps on a running dialog; each waits until the dialog's window exists.
Step TypeInto(const Dialog& dialog, int id, std::string utf8);
// A command as a click of the button or as the dialog manager's IDOK or IDCANCEL.
Step Command(const Dialog& dialog, int id);
Step Click(const Dialog& dialog, int buttonId);
Step PressKey(const Dialog& dialog, int fieldId, UINT virtualKey);
Step PostSysCommand(const Dialog& dialog, unsigned id);
// Waits for a message box over the dialog, keeps its text and owner, and presses OK.
Step AnswerMessageBox(const Dialog& dialog, std::string& text, HWND* owner = nullptr);
// Runs checks once the dialog is up.
Step Inspect(const Dialog& dialog, std::function<void(HWND window)> check);
// Waits until a control of the dialog has the keyboard focus. Without a window manager, the
// X server may hand the focus to the root window when a message box closes, so that the
// dialog is no longer active under Wine; the step then activates it, as a click on its
// caption would, and the dialog manager gives the focus back to the control that had it.
Step WaitForFocus(const Dialog& dialog);

// Runs the dialog modally while a user takes the steps; the test fails unless every step
// was taken. Returns the dialog's result.
int RunWith(Dialog& dialog, const std::vector<Step>& steps);

}  // namespace plat::win32::testing
