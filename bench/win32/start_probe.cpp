// Times the start of dialog programs: from CreateProcess until the program's window is
// visible and its thread waits idle for input, so that the dialog has been created and
// painted; then cancels the dialog and waits for the process to end. The programs take
// turns, so that a machine that slows down slows them alike, and each program runs in a
// scratch directory (Kalvinty writes its birth-data file into the current one).
//
//     start_probe RUNS PROGRAM...
//
// Prints, for each program, the median start-up and the median time to the end in ms.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

double Now() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Run {
    double start = 0;
    double total = 0;
};

// Returns the times of one run, or nothing when the program showed no window.
bool RunOnce(const std::wstring& program, const std::wstring& directory, Run& run) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double begin = Now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process)) {
        std::fprintf(stderr, "start_probe: cannot start the program (error %lu)\n", GetLastError());
        return false;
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
    bool ok = search.found != nullptr;
    if (ok) {
        PostMessageW(search.found, WM_COMMAND, IDCANCEL, 0);
        ok = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    }
    if (!ok) {
        TerminateProcess(process.hProcess, 1);
        std::fprintf(stderr, "start_probe: the program showed no window or did not end\n");
    }
    run = {shown - begin, Now() - begin};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_probe RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    std::vector<std::wstring> programs(argv + 2, argv + argc);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring directory = std::wstring(temp) + L"kalvinty-start-probe";
    CreateDirectoryW(directory.c_str(), nullptr);

    std::vector<std::vector<double>> starts(programs.size());
    std::vector<std::vector<double>> totals(programs.size());
    // One run of each first, unmeasured: it loads the programs and the system DLLs into
    // the file cache.
    for (int i = -1; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            Run run;
            if (!RunOnce(programs[p], directory, run)) {
                return 1;
            }
            if (i >= 0) {
                starts[p].push_back(run.start);
                totals[p].push_back(run.total);
            }
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%d %.1f %.1f\n", static_cast<int>(p), Median(starts[p]), Median(totals[p]));
    }
    return 0;
}
