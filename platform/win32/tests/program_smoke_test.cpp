// The program itself under Wine: it starts, shows its dialog, and ends when the dialog is
// cancelled, as a user would see it from outside the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "platform/win32/tests/program_process.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"

namespace plat::win32::testing {
namespace {

TEST(Program, StartsWithItsDialogAndEndsWhenItIsCancelled) {
    // The program keeps its birth data in the current directory: give it one of its own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring directory = std::wstring(temp) + L"kalvinty_smoke";
    CreateDirectoryW(directory.c_str(), nullptr);
    const std::wstring dataFile = directory + L"\\kalvint.txt";
    DeleteFileW(dataFile.c_str());

    const ProgramProcess program(KALVINTY_PROGRAM, directory);
    ASSERT_EQ(program.StartError(), 0u);
    const HWND dialog = program.WaitForWindow(nullptr, nullptr, 20000);
    ASSERT_NE(dialog, nullptr) << "the program showed no window";
    EXPECT_EQ(TextOf(dialog), "Kalvinty 1.0");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_COMPUTE)), "Licz kalvint");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDCANCEL)), "Koniec");
    EXPECT_NE(GetDlgItem(dialog, IDC_CHART), nullptr);
    // Initialised: no birth data yet, and the target date is today. (Wine passes no icon
    // queries between processes; the icon is checked in the dialog tests.)
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_BIRTH_DAY)), "0");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_HOUR)), "0");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_DAY)), std::to_string(today.wDay));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_YEAR)), std::to_string(today.wYear));

    // The manifest is read: the dialog's controls are those of the common controls 6, which
    // Windows loads from its side-by-side store for the program, as Wine does.
    const auto modules = program.ModulePaths();
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](std::wstring path) {
        std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) {
            return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        });
        return path.find(L"common-controls_6595b64144ccf1df_6.") != std::wstring::npos &&
               path.ends_with(L"\\comctl32.dll");
    })) << "the program runs without the common controls 6";

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    DWORD exitCode = 1;
    EXPECT_TRUE(program.WaitForExit(20000, exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(GetFileAttributesW(dataFile.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the birth data were not saved when the dialog closed";
}

}  // namespace
}  // namespace plat::win32::testing
