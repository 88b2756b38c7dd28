/*
 * Plays a list of input steps against a dialog while its modal loop holds the thread. RunWith
 * builds a ScriptedUser and then enters DoModal; the thread timer calls OnTimer, which finds the
 * one instance through activeUser and runs Tick. A tick tries the current step: true moves on to
 * the next, false leaves it for a later tick until its tries run out. The functions returning a
 * Step only build closures, which look up the dialog's window when they run, so a script can be
 * written before the window exists.
 */
#include "scripted_user.h"

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/win32/tests/win32_testing.h"
#include "platform/win32/unicode_win32.h"

namespace plat::win32::testing {

namespace {

// Together with kTriesPerStep this sets the wait: 1000 tries x 10 ms = 10 s.
constexpr UINT kTickMilliseconds = 10;
// How long one step may wait for its window: 10 s.
constexpr int kTriesPerStep = 1000;

// The one user acting now; timer procedures take no context of their own.
ScriptedUser* activeUser = nullptr;

struct BoxSearch {
    HWND except;
    HWND found;
};

// Returns FALSE to end the enumeration at the first match. Disabled windows are passed over
// because a modal box disables its owner, which leaves the box in front enabled.
BOOL CALLBACK CheckBox(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<BoxSearch*>(lParam);
    wchar_t className[16];
    if (window != search.except && IsWindowVisible(window) && IsWindowEnabled(window) &&
        GetClassNameW(window, className, 16) > 0 && lstrcmpW(className, L"#32770") == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// With a null window the system picks the timer's id, which the destructor needs to kill it.
ScriptedUser::ScriptedUser(std::vector<Step> steps)
    : steps_(std::move(steps)),
      triesLeft_(kTriesPerStep),
      timer_(SetTimer(nullptr, 0, kTickMilliseconds, &ScriptedUser::OnTimer)) {
    activeUser = this;
}

ScriptedUser::~ScriptedUser() {
    KillTimer(nullptr, timer_);
    // KillTimer leaves a WM_TIMER already queued in place; OnTimer then finds null here and does
    // nothing.
    activeUser = nullptr;
}

void CALLBACK ScriptedUser::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (activeUser != nullptr) {
        activeUser->Tick();
    }
}

void ScriptedUser::Tick() {
    // Steps post their input rather than send it; should one open a modal loop all the same,
    // the ticks of that loop do not enter it a second time.
    if (acting_) {
        return;
    }
    if (!stuck_.empty()) {
        // Given up: close whatever is open, so that the test ends instead of hanging.
        if (const HWND box = FrontBox(nullptr)) {
            // A box may offer only one of the two answers, so both are posted. FrontBox(nullptr)
            // excludes nothing, so later ticks reach the dialog itself as well.
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return;
    }
    if (Done()) {
        return;
    }
    acting_ = true;
    const bool taken = steps_[next_]();
    acting_ = false;
    if (taken) {
        ++next_;
        triesLeft_ = kTriesPerStep;
    } else if (--triesLeft_ == 0) {
        // A text here is also the flag that turns later ticks to closing windows. next_ counts
        // from 0: at 2 of 5 steps it reads "step 3 of 5".
        stuck_ = "step " + std::to_string(next_ + 1) + " of " + std::to_string(steps_.size());
    }
}

// Sees only top-level windows of the calling thread, so it must run on the dialog's thread; null
// when none fits.
HWND FrontBox(HWND except) {
    BoxSearch search{except, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &CheckBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string MessageBoxText(HWND box) {
    // The dialog manager gives a message box's text the id 0xFFFF.
    const HWND text = GetDlgItem(box, 0xFFFF);
    return text ? WindowText(text) : std::string();
}

std::string WindowText(HWND window) {
    // The extra unit holds the terminating null that GetWindowTextW writes; the resize drops it
    // and keeps what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// The closure holds the dialog by reference, as in the steps below, so the dialog must outlive the
// step.
Step TypeInto(const Dialog& dialog, int id, std::string utf8) {
    return [&dialog, id, text = Widen(utf8)] {
        const HWND window = DialogWindow(dialog);
        return window != nullptr && SetDlgItemTextW(window, id, text.c_str());
    };
}

// Posts to the dialog itself, so the id needs no control behind it; lParam is then null.
Step Command(const Dialog& dialog, int id) {
    return [&dialog, id] {
        const HWND window = DialogWindow(dialog);
        return window != nullptr && PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    };
}

Step Click(const Dialog& dialog, int buttonId) {
    return [&dialog, buttonId] {
        const HWND window = DialogWindow(dialog);
        const HWND button = window ? GetDlgItem(window, buttonId) : nullptr;
        return button != nullptr && PostMessageW(button, BM_CLICK, 0, 0);
    };
}

// Posted keys pass through the modal loop, so the dialog manager can act on them before the field
// does.
Step PressKey(const Dialog& dialog, int fieldId, UINT virtualKey) {
    return [&dialog, fieldId, virtualKey] {
        const HWND window = DialogWindow(dialog);
        const HWND field = window ? GetDlgItem(window, fieldId) : nullptr;
        if (field == nullptr) {
            return false;
        }
        SetFocus(field);
        // The low 1 is the repeat count; the release adds bits 30 and 31, key was down and key
        // goes up.
        return PostMessageW(field, WM_KEYDOWN, virtualKey, 1) &&
               PostMessageW(field, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    };
}

Step PostSysCommand(const Dialog& dialog, unsigned id) {
    return [&dialog, id] {
        const HWND window = DialogWindow(dialog);
        return window != nullptr && PostMessageW(window, WM_SYSCOMMAND, id, 0);
    };
}

Step AnswerMessageBox(const Dialog& dialog, std::string& text, HWND* owner) {
    return [&dialog, &text, owner] {
        const HWND window = DialogWindow(dialog);
        const HWND box = window ? FrontBox(window) : nullptr;
        if (box == nullptr) {
            return false;
        }
        text = MessageBoxText(box);
        if (owner != nullptr) {
            *owner = GetWindow(box, GW_OWNER);
        }
        // The text and owner are read first, since the box is gone once it handles this.
        return PostMessageW(box, WM_COMMAND, IDOK, 0) != FALSE;
    };
}

Step Inspect(const Dialog& dialog, std::function<void(HWND window)> check) {
    return [&dialog, check = std::move(check)] {
        const HWND window = DialogWindow(dialog);
        if (window == nullptr) {
            return false;
        }
        check(window);
        return true;
    };
}

Step WaitForFocus(const Dialog& dialog) {
    return [&dialog] {
        const HWND window = DialogWindow(dialog);
        if (window == nullptr) {
            return false;
        }
        // Activation is only requested here; the next tick checks whether it took effect.
        if (GetActiveWindow() != window) {
            SetForegroundWindow(window);
            return false;
        }
        const HWND focus = GetFocus();
        return focus != nullptr && IsChild(window, focus);
    };
}

int RunWith(Dialog& dialog, const std::vector<Step>& steps) {
    // The timer must run before DoModal blocks, or no step would be taken.
    ScriptedUser user(steps);
    const int result = dialog.DoModal();
    EXPECT_TRUE(user.Done()) << "the dialog ended before " << user.Stuck();
    return result;
}

}  // namespace plat::win32::testing
