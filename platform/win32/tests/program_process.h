// The program under test as a process of its own, started as a user starts it, with its
// windows found and read from outside.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace plat::win32::testing {

class ProgramProcess {
public:
    // Starts the program with the directory as its current one.
    ProgramProcess(const wchar_t* program, const std::wstring& directory);
    // Ends the process if it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Returns 0 when the process started, else the error of CreateProcessW.
    DWORD StartError() const { return startError_; }
    // Returns a visible top-level window of the process of the class (any class for null)
    // other than except, waiting up to the time for it; null when none comes or the process
    // ends.
    HWND WaitForWindow(const wchar_t* windowClass, HWND except, DWORD milliseconds) const;
    // Returns whether the process ended within the time, with its exit code.
    bool WaitForExit(DWORD milliseconds, DWORD& exitCode) const;
    // Returns the paths of the modules (the program and its DLLs) the process has loaded.
    std::vector<std::wstring> ModulePaths() const;

private:
    PROCESS_INFORMATION process_{};
    DWORD startError_ = 0;
};

// Returns the text of a window of any process, in UTF-8: GetWindowTextW reads no control of
// another process, so the window itself is asked.
std::string TextOf(HWND window);

}  // namespace plat::win32::testing
