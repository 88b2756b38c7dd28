// The real program under Wine at the resolution its screen is set to (HKCU\Control
// Panel\Desktop\LogPixels, which dpi_screens.sh sets to 96, 120, 144, 168 and 192 in a Wine
// prefix of its own, giving this program the resolution in KALVINTY_SCREEN_DPI): the form
// typed, "Licz kalvint" pressed, and the chart read off the screen. Every grid line must be
// as wide as the resolution makes a line and the target day's twice that, a blank row must
// part the day labels from the legend, and the legend must end inside the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/scaled_chart.h"
#include "common/screen_audit.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/tests/program_process.h"
#include "platform/win32/tests/snapshot.h"
#include "platform/win32/unicode_win32.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::testing::ClientRectOnScreen;
using plat::win32::testing::PaintsPending;
using plat::win32::testing::Pause;
using plat::win32::testing::ProgramProcess;
using plat::win32::testing::Snapshot;
using plat::win32::testing::TextOf;

constexpr DWORD kPatience = 10000;

// The resolution that the script set the prefix to, and what it makes of the chart's lengths.
struct Resolution {
    int dpi;
    audit::ScaledLengths lengths;
};

// Returns the resolution of the run, from KALVINTY_SCREEN_DPI, where it is one of the tests'
// scales (kScaleCases, by its factor over 96 dpi).
std::optional<Resolution> ResolutionOfTheRun() {
    const char* text = std::getenv("KALVINTY_SCREEN_DPI");
    if (text == nullptr) {
        return std::nullopt;
    }
    for (const audit::ScaleCase& scale : audit::kScaleCases) {
        const int dpi = static_cast<int>(std::lround(96 * scale.factor));
        if (std::to_string(dpi) == text) {
            return Resolution{dpi, scale.lengths};
        }
    }
    return std::nullopt;
}

TEST(ScreenResolution, TheChartIsScaledAndItsTextsStandApart) {
    const std::optional<Resolution> resolution = ResolutionOfTheRun();
    ASSERT_TRUE(resolution) << "KALVINTY_SCREEN_DPI names none of the resolutions";
    {
        const plat::win32::ScopedGetDC screen(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), resolution->dpi)
            << "the screen is not at the resolution the run is for";
    }
    const test::ScratchDirectory directory;
    directory.Write("kalvint.txt", audit::kBirthDataFile);
    ProgramProcess program(KALVINTY_PROGRAM, directory.path().wstring());
    ASSERT_EQ(program.StartError(), 0u);
    const HWND dialog = program.WaitForWindow(L"#32770", nullptr, 20000);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    for (const auto& [id, text] : audit::kTypedForm) {
        SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(plat::win32::Widen(text).c_str()));
    }
    PostMessageW(GetDlgItem(dialog, IDC_COMPUTE), BM_CLICK, 0, 0);

    // The chart's client area must lie on the screen to be read off it.
    const RECT client = ClientRectOnScreen(GetDlgItem(dialog, IDC_CHART));
    EXPECT_LE(client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(client.bottom, GetSystemMetrics(SM_CYSCREEN));
    std::vector<std::string> faults = {"no chart drawn"};
    audit::Pixels pixels;
    const ULONGLONG end = GetTickCount64() + kPatience;
    do {
        Pause(20);
        if (TextOf(GetDlgItem(dialog, IDC_LIFE_DAYS)) != audit::kFormDays ||
            PaintsPending(dialog)) {
            continue;
        }
        const Snapshot shot = Snapshot::OfScreen(client);
        pixels = {shot.width(), shot.height(), shot.pixels()};
        faults = audit::AuditScaledChart(pixels, {0, 0, pixels.width, pixels.height},
                                         resolution->lengths);
    } while (!faults.empty() && GetTickCount64() < end);
    EXPECT_EQ(audit::Lines(faults), "") << "at " << resolution->dpi << " dpi, a chart of "
                                        << pixels.width << " x " << pixels.height;

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    DWORD exitCode = 1;
    EXPECT_TRUE(program.WaitForExit(kPatience, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace kalvinty::win32test
