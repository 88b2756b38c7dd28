// What a window of another program shows, for the installer's tests under Wine: finds the
// visible top-level window with the given title, spaces at its end aside (an installer's
// page adds one), and prints, one line each, its own title and every visible control
// inside it as "CLASS|TEXT", the line of a check box or a radio button ending in
// "|checked" or "|unchecked". Exits with 1 when no such window is shown.
//
//     wine kalvinty_window_texts.exe TITLE
//
// The texts are asked of the windows themselves (WM_GETTEXT), since GetWindowTextW reads no
// control of another process, and printed in UTF-8, which msvcrt's wide output cannot do.
#include <cstdio>
#include <string>

#include "platform/win32/windows_api.h"

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

std::wstring TextOf(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring WithoutTrailingSpaces(std::wstring text) {
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

BOOL CALLBACK FindTitle(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    if (IsWindowVisible(window) && WithoutTrailingSpaces(TextOf(window)) == search.title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// One line, its line breaks flattened, so that a caller reads one control per line.
void PrintLine(const std::wstring& className, const std::wstring& text, const char* state) {
    std::string line = Utf8(className + L"|" + text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    std::printf("%s%s\n", line.c_str(), state);
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) {
        return TRUE;
    }
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    const char* state = "";
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    const DWORD kind = style & BS_TYPEMASK;
    if (lstrcmpiW(className, L"Button") == 0 &&
        (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
         kind == BS_AUTORADIOBUTTON)) {
        state = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "|checked" : "|unchecked";
    }
    PrintLine(className, TextOf(control), state);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: kalvinty_window_texts.exe TITLE\n", stderr);
        return 2;
    }
    Search search{argv[1], nullptr};
    EnumWindows(&FindTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        return 1;
    }
    PrintLine(L"title", TextOf(search.found), "");
    EnumChildWindows(search.found, &PrintControl, 0);
    return 0;
}
