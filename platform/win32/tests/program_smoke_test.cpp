// The program itself under Wine: it starts, shows its dialog, and ends when the dialog is
// cancelled, as a user would see it from outside the process.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/unicode_win32.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"

namespace plat::win32 {
namespace {

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.process && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Returns the visible top-level window of the process, waiting up to 20 s for it.
HWND WaitForWindow(const PROCESS_INFORMATION& process) {
    for (int i = 0; i < 2000; ++i) {
        WindowSearch search{process.dwProcessId, nullptr};
        EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        if (WaitForSingleObject(process.hProcess, 10) != WAIT_TIMEOUT) {
            return nullptr;
        }
    }
    return nullptr;
}

// GetWindowTextW reads no control of another process: ask the control itself.
std::string Text(HWND window) {
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

TEST(Program, StartsWithItsDialogAndEndsWhenItIsCancelled) {
    // The program keeps its birth data in the current directory: give it one of its own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring directory = std::wstring(temp) + L"kalvinty_smoke";
    CreateDirectoryW(directory.c_str(), nullptr);
    const std::wstring dataFile = directory + L"\\kalvint.txt";
    DeleteFileW(dataFile.c_str());

    std::wstring commandLine = L"\"" KALVINTY_PROGRAM L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(KALVINTY_PROGRAM, commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, directory.c_str(), &startup, &process))
        << "error " << GetLastError();

    const HWND dialog = WaitForWindow(process);
    ASSERT_NE(dialog, nullptr) << "the program showed no window";
    EXPECT_EQ(Text(dialog), "Kalvinty 1.0");
    EXPECT_EQ(Text(GetDlgItem(dialog, IDC_COMPUTE)), "Licz kalvint");
    EXPECT_EQ(Text(GetDlgItem(dialog, IDCANCEL)), "Koniec");
    EXPECT_NE(GetDlgItem(dialog, IDC_CHART), nullptr);
    // Initialised: no birth data yet, and the target date is today. (Wine passes no icon
    // queries between processes; the icon is checked in the dialog tests.)
    EXPECT_EQ(Text(GetDlgItem(dialog, IDC_BIRTH_DAY)), "0");
    EXPECT_EQ(Text(GetDlgItem(dialog, IDC_HOUR)), "0");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(Text(GetDlgItem(dialog, IDC_DAY)), std::to_string(today.wDay));
    EXPECT_EQ(Text(GetDlgItem(dialog, IDC_YEAR)), std::to_string(today.wYear));

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_NE(GetFileAttributesW(dataFile.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the birth data were not saved when the dialog closed";
}

}  // namespace
}  // namespace plat::win32
