// What only the Windows dialog has, on the Win32 dialog manager: its caption and the
// program's icons, the About box from its button and from the system menu, and the painting
// of the minimised window. What both builds share of the main dialog is in
// common/dialog_test.cpp.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/driver.h"
#include "common/scaled_chart.h"
#include "common/screen_audit.h"
#include "platform/win32/dpi_win32.h"
#include "platform/win32/tests/scripted_user.h"
#include "platform/win32/unicode_win32.h"
#include "res/resource.h"
#include "win32/dialog_driver.h"

namespace kalvinty::test {
namespace {

using plat::win32::testing::WindowText;
using Messages = std::vector<std::string>;

TEST(MainWindow, HasItsCaptionAndTheProgramsIcons) {
    const ScratchDirectory scratch;
    ProgramDialog program;
    program.Run([](DialogDriver& d) {
        const HWND window = d.Window();
        EXPECT_EQ(WindowText(window), "Kalvinty 1.0");
        // The window's icons and the icon dragged for it are the program's.
        const LRESULT icon = SendMessageW(window, WM_QUERYDRAGICON, 0, 0);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), icon);
        EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), icon);
        d.Click(IDCANCEL);
    });
}

// Two openers and three closers are combined below into six runs of the same test.
enum class Opener { Button, SystemMenu };
enum class Closer { Ok, Escape, CloseCommand };

// Makes the suffix of a test's name, such as SystemMenuThenEscape. GoogleTest accepts only
// letters, digits and underscores there, so the texts with spaces are left to PrintTo.
std::string Name(Opener opener, Closer closer) {
    std::string name = opener == Opener::Button ? "Button" : "SystemMenu";
    switch (closer) {
        case Closer::Ok:
            return name + "ThenOk";
        case Closer::Escape:
            return name + "ThenEscape";
        case Closer::CloseCommand:
            return name + "ThenCloseCommand";
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a string.
    return name;
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its enum. It is used when a parameter is printed.
void PrintTo(Opener opener, std::ostream* out) {
    *out << (opener == Opener::Button ? "button" : "system menu");
}

void PrintTo(Closer closer, std::ostream* out) {
    switch (closer) {
        case Closer::Ok:
            *out << "OK";
            return;
        case Closer::Escape:
            *out << "Escape";
            return;
        case Closer::CloseCommand:
            *out << "close command";
            return;
    }
}

// The item that the dialog adds to its system menu, after a separator.
void ExpectTheAboutItem(HWND window) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&About kalvinty...");
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
}

class AboutBox : public testing::TestWithParam<std::tuple<Opener, Closer>> {};

TEST_P(AboutBox, OpensOverTheDialogAndCloses) {
    const auto [opener, closer] = GetParam();
    const ScratchDirectory scratch;
    ProgramDialog program;
    std::string caption;
    std::string version;
    HWND owner = nullptr;
    HWND mainWindow = nullptr;
    const DialogDriver::ModalHandler answer = [&, closer = closer](HWND box) {
        caption = WindowText(box);
        owner = GetWindow(box, GW_OWNER);
        wchar_t text[64] = {};
        // The first line of the box: its version.
        GetWindowTextW(GetWindow(GetWindow(box, GW_CHILD), GW_HWNDNEXT), text, 64);
        version = plat::win32::Narrow(text);
        switch (closer) {
            case Closer::Ok:
                PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                break;
            case Closer::Escape:
                PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
                break;
            case Closer::CloseCommand:
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
        }
    };
    EXPECT_EQ(program.Run([&, opener = opener](DialogDriver& d) {
        mainWindow = d.Window();
        ExpectTheAboutItem(mainWindow);
        if (opener == Opener::Button) {
            d.Click(IDC_ABOUT, answer);
        } else {
            d.SysCommand(IDM_ABOUTBOX, answer);
        }
        EXPECT_TRUE(IsWindowEnabled(mainWindow));
        EXPECT_EQ(d.TakeMessages(), Messages{});
        d.Click(IDCANCEL);
    }),
              plat::kIdCancel);
    EXPECT_EQ(caption, "About kalvinty");
    EXPECT_EQ(version, "kalvinty Version 1.0");
    EXPECT_EQ(owner, mainWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBox,
    testing::Combine(testing::Values(Opener::Button, Opener::SystemMenu),
                     testing::Values(Closer::Ok, Closer::Escape, Closer::CloseCommand)),
    [](const auto& test) { return Name(std::get<0>(test.param), std::get<1>(test.param)); });

// What the minimised window received; the spy sits in front of the dialog's window
// procedure for one test.
struct MinimisedPaint {
    // Static because a window procedure is a plain function without an object. The counters are
    // not reset, so they suit a single test per process.
    inline static WNDPROC original = nullptr;
    inline static int iconErases = 0;
    inline static int iconicPaints = 0;

    static LRESULT CALLBACK Spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (IsIconic(window)) {
            // Each comparison adds 0 or 1. The erase counts only with a device context in wParam,
            // and neither counts while the window is not minimised.
            iconErases += message == WM_ICONERASEBKGND && wParam != 0;
            iconicPaints += message == WM_PAINT;
        }
        // Every message goes on to the dialog, counted or not. CallWindowProcW is required because
        // the stored value may be a handle rather than a callable address.
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
};

bool operator==(const audit::Pixels& a, const audit::Pixels& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

TEST(MinimisedDialog, PaintsItsIconAndLeavesTheChartAlone) {
    const ScratchDirectory scratch;
    ProgramDialog program;
    std::optional<audit::Pixels> before;
    std::optional<audit::Pixels> after;
    std::optional<audit::Pixels> later;
    bool iconic = false;
    program.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        const HWND window = d.Window();
        before = d.ChartPixels();
        MinimisedPaint::original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MinimisedPaint::Spy)));
        ShowWindow(window, SW_MINIMIZE);
        iconic = IsIconic(window) != FALSE;
        // A minimised window has no client area, so neither Wine nor Windows asks it to
        // paint; the paint message that an iconic window got when its icon was uncovered is
        // sent here instead.
        SendMessageW(window, WM_PAINT, 0, 0);
        d.Pump();
        SetWindowLongPtrW(window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(MinimisedPaint::original));
        ShowWindow(window, SW_RESTORE);
        // On the screen once the dialog's loop has had its turn.
        d.Pump();
        after = d.ChartPixels();
        d.Type(std::vector<FieldText>{{IDC_BIRTH_DAY, "1"},
                                      {IDC_BIRTH_MONTH, "1"},
                                      {IDC_BIRTH_YEAR, "2000"},
                                      {IDC_HOUR, "0"},
                                      {IDC_DAY, "1"},
                                      {IDC_MONTH, "1"},
                                      {IDC_YEAR, "2000"}});
        d.Click(IDC_COMPUTE);
        EXPECT_FALSE(IsIconic(window));
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "1");
        later = d.ChartPixels();
        EXPECT_EQ(d.TakeMessages(), Messages{});
        d.Click(IDCANCEL);
    });

    EXPECT_TRUE(iconic);
    EXPECT_GE(MinimisedPaint::iconicPaints, 1);
    EXPECT_GE(MinimisedPaint::iconErases, 1) << "the minimised paint path was not taken";
    ASSERT_TRUE(before && after && later);
    EXPECT_FALSE(AllWhite(*before));
    EXPECT_TRUE(*after == *before) << "the minimised paint drew over the chart";
    EXPECT_FALSE(AllWhite(*later));
    EXPECT_FALSE(*later == *before) << "a compute after the restore drew no new chart";
}

// A move to a screen of another resolution, which Windows tells by WM_DPICHANGED (Wine has
// one resolution for every screen, so the test sends it): the window takes the rectangle the
// system suggests, and the chart is drawn again at the new resolution, its lines and strip
// scaled; back at 96 dpi it is the reference's pixel for pixel again.
TEST(MainWindow, DrawsTheChartAgainAtTheResolutionOfANewScreen) {
    const ScratchDirectory scratch;
    ProgramDialog program;
    program.Run([](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        const HWND window = d.Window();
        RECT first{};
        GetWindowRect(window, &first);
        const auto moved = [&](int dpi, RECT suggested) {
            SendMessageW(window, plat::win32::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&suggested));
            d.Pump();
            RECT now{};
            GetWindowRect(window, &now);
            EXPECT_TRUE(EqualRect(&now, &suggested)) << "at " << dpi << " dpi";
            return d.ChartPixels();
        };

        const RECT larger{first.left, first.top, first.left + (first.right - first.left) * 3 / 2,
                          first.top + (first.bottom - first.top) * 3 / 2};
        const audit::Pixels at144 = moved(144, larger);
        EXPECT_EQ(audit::Lines(
                      audit::AuditScaledChart(at144, {0, 0, at144.width, at144.height}, {2, 54})),
                  "");

        const audit::Pixels at96 = moved(96, first);
        const auto chart =
            audit::ExpectedChart({at96.width, at96.height}, [&d](int id) { return d.Text(id); });
        ASSERT_TRUE(chart);
        EXPECT_EQ(audit::PlotDifference(at96, {0, 0, at96.width, at96.height}, *chart), "");
        EXPECT_EQ(d.TakeMessages(), Messages{});
        d.Click(IDCANCEL);
    });
}

}  // namespace
}  // namespace kalvinty::test
