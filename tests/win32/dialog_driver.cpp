#include "win32/dialog_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/win32/tests/scripted_user.h"
#include "platform/win32/tests/snapshot.h"
#include "platform/win32/tests/win32_testing.h"
#include "platform/win32/unicode_win32.h"

namespace kalvinty::test {

namespace {

using plat::win32::testing::FrontBox;
using plat::win32::testing::MessageBoxText;
using plat::win32::testing::Snapshot;
using plat::win32::testing::WindowText;

constexpr UINT kTickMilliseconds = 10;
// How long the dialog may take to get the keyboard focus back: 5 s.
constexpr ULONGLONG kFocusPatience = 5000;
// Ticks after which a window answered before and still there is answered again: 1 s; and
// the answers after which it is ended.
constexpr int kTicksPerAnswer = 100;
constexpr int kAnswersPerWindow = 5;

}  // namespace

DialogEnd RunMainDialogToItsEnd(const std::function<void(Driver&)>& script,
                                plat::PrinterChooser& printers) {
    ProgramDialog program(printers);
    DialogEnd end;
    end.code = program.Run([&script](DialogDriver& d) { script(d); });
    end.messages = program.TakeEndMessages();
    return end;
}

HWND DialogDriver::Window() const {
    return plat::win32::DialogWindow(dialog_);
}

int DialogDriver::Run(const std::function<void(DialogDriver&)>& script) {
    active_ = this;
    script_ = &script;
    endMessages_.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMilliseconds, &DialogDriver::OnStart);
    const int result = dialog_.DoModal();
    KillTimer(nullptr, timer);
    if (endTimer_ != 0) {
        KillTimer(nullptr, std::exchange(endTimer_, 0));
    }
    EXPECT_EQ(script_, nullptr) << "the dialog ended before the script ran";
    script_ = nullptr;
    active_ = nullptr;
    return result;
}

std::vector<std::string> DialogDriver::TakeEndMessages() {
    std::vector<std::string> out;
    out.swap(endMessages_);
    return out;
}

// A box of the dialog's end has no owner: the dialog's window has gone by then.
void CALLBACK DialogDriver::OnEndAnswer(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* const driver = active_;
    if (driver == nullptr) {
        return;
    }
    const HWND box = FrontBox(driver->endedWindow_);
    if (box != nullptr && IsWindowVisible(box) && box != driver->answered_) {
        driver->answered_ = box;
        driver->endMessages_.push_back(MessageBoxText(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

// The first tick of the dialog's modal loop comes after the dialog has been shown and
// painted: the loop makes timer messages only when no other message is waiting.
void CALLBACK DialogDriver::OnStart(HWND, UINT, UINT_PTR timer, DWORD) {
    DialogDriver* const driver = active_;
    if (driver == nullptr || driver->script_ == nullptr || driver->Window() == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    const auto& script = *driver->script_;
    driver->script_ = nullptr;
    driver->Pump();
    script(*driver);
    // A script that forgot to close the dialog must not leave the test hanging.
    if (driver->IsOpen()) {
        ADD_FAILURE() << "the script left the dialog open";
        PostMessageW(driver->Window(), WM_COMMAND, IDCANCEL, 0);
    }
    driver->endedWindow_ = driver->Window();
    driver->answered_ = nullptr;
    driver->endTimer_ = SetTimer(nullptr, 0, kTickMilliseconds, &DialogDriver::OnEndAnswer);
}

void CALLBACK DialogDriver::OnAnswer(HWND, UINT, UINT_PTR, DWORD) {
    if (active_ != nullptr && active_->onModal_ != nullptr) {
        active_->Answer();
    }
}

void DialogDriver::Answer() {
    const HWND window = Window();
    const HWND box = window != nullptr ? FrontBox(window) : nullptr;
    if (box == nullptr) {
        return;
    }
    // A window answered on the last tick is closing; it is answered again only if it stays,
    // and ended if it stays after all.
    if (box == answered_) {
        if (++answeredTicks_ < kTicksPerAnswer) {
            return;
        }
        if (++answers_ == kAnswersPerWindow) {
            ADD_FAILURE() << "a window that does not close: " << WindowText(box);
            EndDialog(box, IDCANCEL);
            return;
        }
    } else {
        answered_ = box;
        answers_ = 0;
    }
    answeredTicks_ = 0;
    if (*onModal_) {
        (*onModal_)(box);
    } else {
        AnswerMessageBox(box);
    }
}

void DialogDriver::AnswerMessageBox(HWND box) {
    messages_.push_back(MessageBoxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void DialogDriver::WithModalHandler(const ModalHandler& onModal,
                                    const std::function<void()>& action) {
    onModal_ = &onModal;
    answered_ = nullptr;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMilliseconds, &DialogDriver::OnAnswer);
    action();
    KillTimer(nullptr, timer);
    onModal_ = nullptr;
}

void DialogDriver::Pump() {
    const HWND window = Window();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (window == nullptr || !IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool DialogDriver::IsOpen() const {
    const HWND window = Window();
    return window != nullptr && IsWindowVisible(window);
}

void DialogDriver::SetText(int id, std::string_view utf8) {
    const HWND window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetDlgItemTextW(window, id, plat::win32::Widen(utf8).c_str()))
        << "no edit field " << id;
}

void DialogDriver::Paste(int id, std::string_view utf8) {
    const HWND window = Window();
    const HWND field = window != nullptr ? GetDlgItem(window, id) : nullptr;
    ASSERT_NE(field, nullptr) << "no edit field " << id;
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    const std::wstring text = plat::win32::Widen(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!placed) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    ASSERT_TRUE(placed) << "the clipboard did not take the text";
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_PASTE, 0, 0);
}

void DialogDriver::Click(int id, const ModalHandler& onModal) {
    const HWND window = Window();
    const HWND button = window != nullptr ? GetDlgItem(window, id) : nullptr;
    ASSERT_NE(button, nullptr) << "no button " << id;
    // The button handles the click before the message returns, command and boxes included.
    WithModalHandler(onModal, [button] { SendMessageW(button, BM_CLICK, 0, 0); });
}

void DialogDriver::PressEnter(int id) {
    const HWND window = Window();
    const HWND field = window != nullptr ? GetDlgItem(window, id) : nullptr;
    ASSERT_NE(field, nullptr) << "no field " << id;
    SetFocus(field);
    // The key goes through the dialog manager, which makes the OK command of it.
    WithModalHandler({}, [this, field] {
        PostMessageW(field, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(field, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        Pump();
    });
}

void DialogDriver::SysCommand(unsigned id, const ModalHandler& onModal) {
    const HWND window = Window();
    ASSERT_NE(window, nullptr);
    WithModalHandler(onModal, [this, window, id] {
        SendMessageW(window, WM_SYSCOMMAND, id, 0);
        Pump();
    });
}

void DialogDriver::EndSession() {
    const HWND window = Window();
    ASSERT_NE(window, nullptr);
    WithModalHandler({}, [this, window] {
        // The system asks first; a dialog that lets the session end answers TRUE.
        EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
        SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        Pump();
    });
}

std::string DialogDriver::Text(int id) const {
    return dialog_.GetItemText(id);
}

std::vector<std::string> DialogDriver::TakeMessages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

int DialogDriver::FocusedId() {
    const HWND window = Window();
    if (window == nullptr) {
        return 0;
    }
    // Without a window manager, the X server may hand the focus to the root window when a
    // message box closes, so that the dialog is no longer active under Wine. It is then
    // activated, as a click on its caption would, and the dialog manager gives the focus
    // back to the control that had it.
    const ULONGLONG end = GetTickCount64() + kFocusPatience;
    for (;;) {
        Pump();
        const HWND focus = GetFocus();
        if (GetActiveWindow() == window && focus != nullptr && IsChild(window, focus)) {
            return GetDlgCtrlID(focus);
        }
        if (GetTickCount64() > end) {
            return 0;
        }
        if (GetActiveWindow() != window) {
            SetForegroundWindow(window);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kTickMilliseconds, QS_ALLINPUT);
    }
}

audit::Pixels DialogDriver::ChartPixels() {
    const HWND window = Window();
    const HWND chart = window != nullptr ? GetDlgItem(window, IDC_CHART) : nullptr;
    if (chart == nullptr) {
        ADD_FAILURE() << "no chart on the screen";
        return {};
    }
    Pump();
    const Snapshot snapshot = Snapshot::OfClientArea(chart);
    return {snapshot.width(), snapshot.height(), snapshot.pixels()};
}

}  // namespace kalvinty::test
