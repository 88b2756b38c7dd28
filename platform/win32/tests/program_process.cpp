/*
 * Starts a program in its own process and observes it from outside. The constructor fills
 * process_, where a null hProcess marks a failed start that the other methods check before using
 * the handle. WaitForWindow polls the top-level windows through CheckWindow, and TextOf reads the
 * text of a window or control by message. The destructor ends a process still running and closes
 * both handles.
 */
#include "platform/win32/tests/program_process.h"

#include <psapi.h>

#include "platform/win32/unicode_win32.h"

namespace plat::win32::testing {

namespace {

struct WindowSearch {
    DWORD process;
    const wchar_t* windowClass;
    HWND except;
    HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (process == search.process && window != search.except && IsWindowVisible(window) &&
        (search.windowClass == nullptr || lstrcmpW(className, search.windowClass) == 0)) {
        // Returning FALSE stops EnumWindows at the first match.
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ProgramProcess::ProgramProcess(const wchar_t* program, const std::wstring& directory) {
    // The quotes keep a path with spaces together as the first argument. CreateProcessW needs a
    // buffer it may write to, hence the local string.
    std::wstring commandLine = std::wstring(L"\"") + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process_)) {
        startError_ = GetLastError();
        process_ = {};
    }
}

ProgramProcess::~ProgramProcess() {
    if (process_.hProcess == nullptr) {
        return;
    }
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess does not wait for the process to be gone.
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND ProgramProcess::WaitForWindow(const wchar_t* windowClass, HWND except,
                                   DWORD milliseconds) const {
    if (process_.hProcess == nullptr) {
        return nullptr;
    }
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    do {
        WindowSearch search{process_.dwProcessId, windowClass, except, nullptr};
        EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        // This wait is both the 10 ms pause between searches and the check that the process still
        // runs.
        if (WaitForSingleObject(process_.hProcess, 10) != WAIT_TIMEOUT) {
            return nullptr;
        }
    } while (GetTickCount64() < deadline);
    return nullptr;
}

bool ProgramProcess::WaitForExit(DWORD milliseconds, DWORD& exitCode) const {
    if (process_.hProcess == nullptr ||
        WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
        return false;
    }
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return true;
}

std::vector<std::wstring> ProgramProcess::ModulePaths() const {
    std::vector<HMODULE> modules(64);
    DWORD needed = 0;
    // A full array is enlarged and the query repeated: with 8-byte handles, 70 modules need 560
    // bytes against the 512 of 64 entries. Without a process, needed stays 0 and the result is
    // empty.
    while (process_.hProcess != nullptr &&
           EnumProcessModules(process_.hProcess, modules.data(),
                              static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed) &&
           needed > modules.size() * sizeof(HMODULE)) {
        modules.resize(needed / sizeof(HMODULE));
    }
    modules.resize(needed / sizeof(HMODULE));
    std::vector<std::wstring> paths;
    for (const HMODULE module : modules) {
        wchar_t path[MAX_PATH] = {};
        if (GetModuleFileNameExW(process_.hProcess, module, path, MAX_PATH) != 0) {
            paths.emplace_back(path);
        }
    }
    return paths;
}

std::string TextOf(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // The length excludes the terminating null, but WM_GETTEXT counts it in the buffer size: six
    // characters need a buffer of 7, and 6 are reported copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return Narrow(text);
}

}  // namespace plat::win32::testing
