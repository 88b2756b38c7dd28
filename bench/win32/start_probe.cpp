// Times one start of a dialog program under Wine: from CreateProcess until the program's
// window is visible and its thread waits idle for input, so that the dialog has been created
// and painted; then cancels the dialog and waits for the process to end. The program runs
// in a scratch directory (Kalvinty writes its birth-data file into the current one).
//
//     start_probe PROGRAM
//
// Prints "SHOWN PEAK ENDED": microseconds until the window was up, the process's peak
// working set by then in KiB (0 where the system does not tell), and microseconds until it
// had ended. scripts/bench-win32.sh runs it in turns for each program (bench/lib.sh).
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.process && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Returns the time in microseconds from an arbitrary start.
double Now() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

// Returns the process's peak working set in KiB, or 0.
unsigned long long PeakKibibytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        return 0;
    }
    return counters.PeakWorkingSetSize / 1024;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: start_probe PROGRAM\n");
        return 2;
    }
    const std::wstring program = argv[1];
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring directory = std::wstring(temp) + L"kalvinty-start-probe";
    CreateDirectoryW(directory.c_str(), nullptr);

    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double begin = Now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process)) {
        std::fprintf(stderr, "start_probe: cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    WaitForInputIdle(process.hProcess, 20000);
    Search search{process.dwProcessId, nullptr};
    for (int tries = 0; tries < 20000 && search.found == nullptr; ++tries) {
        EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            Sleep(1);
        }
    }
    const double shown = Now();
    const unsigned long long peak = PeakKibibytes(process.hProcess);
    bool ok = search.found != nullptr;
    if (ok) {
        PostMessageW(search.found, WM_COMMAND, IDCANCEL, 0);
        ok = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    }
    const double ended = Now();
    CloseHandle(process.hThread);
    if (!ok) {
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        std::fprintf(stderr, "start_probe: the program showed no window or did not end\n");
        return 1;
    }
    CloseHandle(process.hProcess);
    std::printf("%.0f %llu %.0f\n", shown - begin, peak, ended - begin);
    return 0;
}
