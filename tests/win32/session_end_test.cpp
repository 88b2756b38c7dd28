// The real program under Wine at the end of the session, as Windows ends it: the form typed
// and counted from outside, another birth day typed over it, then WM_QUERYENDSESSION and
// WM_ENDSESSION sent to its dialog. The program must let the session end, save what
// "Koniec" would have saved (the numbers counted) and end within 5 s with exit code 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/win32/tests/program_process.h"
#include "platform/win32/unicode_win32.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::testing::ProgramProcess;
using plat::win32::testing::TextOf;

void Type(HWND dialog, int id, std::string_view utf8) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(plat::win32::Widen(utf8).c_str()));
}

TEST(EndOfSession, TheProgramSavesWhatItHoldsAndEnds) {
    test::ScratchDirectory directory;
    directory.Write("kalvint.txt", "7\r\n5\r\n1975\r\n14");
    ProgramProcess program(KALVINTY_PROGRAM, directory.path().wstring());
    ASSERT_EQ(program.StartError(), 0u);
    const HWND dialog = program.WaitForWindow(L"#32770", nullptr, 20000);
    ASSERT_NE(dialog, nullptr) << "the program showed no dialog";

    constexpr int kFields[] = {IDC_BIRTH_DAY, IDC_BIRTH_MONTH, IDC_BIRTH_YEAR, IDC_HOUR,
                               IDC_DAY,       IDC_MONTH,       IDC_YEAR};
    constexpr std::string_view kValues[] = {"1", "1", "2000", "3", "5", "3", "2001"};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        Type(dialog, kFields[i], kValues[i]);
    }
    // The click returns once the command has run in the program.
    SendMessageW(GetDlgItem(dialog, IDC_COMPUTE), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_LIFE_DAYS)), "430");
    Type(dialog, IDC_BIRTH_DAY, "9");

    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutW(dialog, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 5000, &answer),
              0);
    EXPECT_NE(answer, 0u) << "the program did not let the session end";
    const ULONGLONG sent = GetTickCount64();
    SendMessageTimeoutW(dialog, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    DWORD exitCode = 1;
    EXPECT_TRUE(program.WaitForExit(5000, exitCode)) << "the program still runs 5 s later";
    std::printf("WM_ENDSESSION: ended in %llu ms\n",
                static_cast<unsigned long long>(GetTickCount64() - sent));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(directory.Read("kalvint.txt"), "1\r\n1\r\n2000\r\n3");
}

}  // namespace
}  // namespace kalvinty::win32test
