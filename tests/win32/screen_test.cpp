// The real program under Wine as its user sees it on the screen: every control of the main
// dialog painted in each state of the shared table (common/screen_audit.h), the About box
// and the minimised icon likewise, and "Wydrukuj" printing onto the test printer. The
// program runs as a process of its own and is driven from outside through its windows;
// every pixel is read off the screen, never from the windows themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dialog_cases.h"
#include "common/screen_audit.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/tests/program_process.h"
#include "platform/win32/tests/snapshot.h"
#include "platform/win32/tests/test_printer.h"
#include "platform/win32/unicode_win32.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::win32test {
namespace {

namespace fs = std::filesystem;
using plat::win32::testing::ClientRectOnScreen;
using plat::win32::testing::PaintsPending;
using plat::win32::testing::Pause;
using plat::win32::testing::ProgramProcess;
using plat::win32::testing::Snapshot;
using plat::win32::testing::TextOf;

// How long the program may take to show what a step asks for.
constexpr DWORD kPatience = 10000;

// Waits until the condition holds, up to kPatience; returns whether it did.
template <class Condition>
bool WaitFor(Condition condition) {
    const ULONGLONG end = GetTickCount64() + kPatience;
    while (!condition()) {
        if (GetTickCount64() > end) {
            return false;
        }
        Pause(10);
    }
    return true;
}

audit::Pixels PixelsOf(const Snapshot& shot) {
    return {shot.width(), shot.height(), shot.pixels()};
}

plat::Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

audit::Kind KindOf(HWND control) {
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (lstrcmpiW(className, L"Edit") == 0) {
        return style & ES_READONLY ? audit::Kind::ReadOnlyEdit : audit::Kind::Edit;
    }
    if (lstrcmpiW(className, L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? audit::Kind::Button
                                                                 : audit::Kind::Other;
    }
    if (lstrcmpiW(className, L"Static") == 0) {
        switch (style & SS_TYPEMASK) {
            case SS_ICON:
                return audit::Kind::Icon;
            case SS_WHITERECT:
                return audit::Kind::Chart;
            case SS_LEFT:
                return audit::Kind::Text;
            default:
                return audit::Kind::Other;
        }
    }
    return audit::Kind::Other;
}

// Whether the audit looks at the push buttons of a dialog alone, as on a dialog of the
// system's (the print dialog) with lists and boxes of its own.
enum class ButtonsOnly { No, Yes };

// The visible controls of a dialog window of the program, in template order, in the
// coordinates of its client area.
std::vector<audit::Control> ControlsOf(HWND dialog, ButtonsOnly buttonsOnly = ButtonsOnly::No) {
    std::vector<audit::Control> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        RECT window{};
        GetWindowRect(child, &window);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&window), 2);
        RECT client{};
        GetClientRect(child, &client);
        MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&client), 2);
        audit::Kind kind = KindOf(child);
        if (buttonsOnly == ButtonsOnly::Yes && kind != audit::Kind::Button) {
            kind = audit::Kind::Other;
        }
        controls.push_back({kind, ToRect(window), ToRect(client), TextOf(child)});
    }
    return controls;
}

// A window of one colour over a rectangle of the screen, for as long as it lives.
class Cover {
public:
    static constexpr std::uint32_t kColour = 0xFF00FF;

    explicit Cover(const RECT& rect) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = brush_.get();
        windowClass.lpszClassName = L"Kalvinty.Cover";
        RegisterClassW(&windowClass);
        window_ =
            CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~Cover() {
        DestroyWindow(window_);
        UnregisterClassW(L"Kalvinty.Cover", GetModuleHandleW(nullptr));
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    HWND window() const { return window_; }

private:
    plat::win32::ScopedGdiObj<HBRUSH> brush_{CreateSolidBrush(RGB(0xFF, 0x00, 0xFF))};
    HWND window_ = nullptr;
};

class RunningProgram : public testing::Test {
protected:
    static void SetUpTestSuite() { printerError_ = plat::win32::testing::InstallTestPrinter(); }

    RunningProgram() {
        directory_.Write("kalvint.txt", audit::kBirthDataFile);
        program_.emplace(KALVINTY_PROGRAM, directory_.path().wstring());
        dialog_ = program_->WaitForWindow(L"#32770", nullptr, 20000);
    }

    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    std::string FieldText(int id) const { return TextOf(Item(id)); }
    void Type(int id, std::string_view utf8) const {
        SendMessageW(Item(id), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(plat::win32::Widen(utf8).c_str()));
    }
    // Clicks a button as the mouse does; the command runs in the program meanwhile.
    void Click(int id) const { PostMessageW(Item(id), BM_CLICK, 0, 0); }

    // Returns the window that the program shows over its dialog (a box, the print dialog),
    // waiting for it.
    HWND WaitForBox() const { return program_->WaitForWindow(L"#32770", dialog_, kPatience); }
    void Answer(HWND box, int command) const {
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(command), 0);
        EXPECT_TRUE(WaitFor([box] { return !IsWindow(box); })) << "the box stayed open";
    }

    // Reads the window's client area off the screen until the audit finds nothing or the
    // program has had its time; returns the last audit's faults.
    static std::vector<std::string> AuditOnScreen(HWND window,
                                                  const plat::testing::ReferenceRaster* chart,
                                                  ButtonsOnly buttonsOnly = ButtonsOnly::No) {
        const std::vector<std::string> pending = {"paints still due"};
        std::vector<std::string> faults = pending;
        const ULONGLONG end = GetTickCount64() + kPatience;
        do {
            Pause(20);
            if (PaintsPending(window)) {
                faults = pending;
                continue;
            }
            const std::vector<audit::Control> controls = ControlsOf(window, buttonsOnly);
            faults = audit::AuditDialog(PixelsOf(Snapshot::OfScreen(ClientRectOnScreen(window))),
                                        controls, chart);
        } while (!faults.empty() && GetTickCount64() < end);
        return faults;
    }

    // The chart that the fields ask for, on the chart control's client area.
    std::optional<plat::testing::ReferenceRaster> Expected() const {
        RECT client{};
        GetClientRect(Item(IDC_CHART), &client);
        return audit::ExpectedChart({client.right, client.bottom},
                                    [this](int id) { return FieldText(id); });
    }

    void Enter(audit::State state);
    void PressPrintAndAnswer(int command);

    inline static std::string printerError_;
    // The program's current directory; the program has ended before it is removed.
    const test::ScratchDirectory directory_;
    std::optional<ProgramProcess> program_;
    HWND dialog_ = nullptr;
};

// Presses "Wydrukuj" and answers the print dialog, once it has shown with its buttons
// painted.
void RunningProgram::PressPrintAndAnswer(int command) {
    Click(IDC_PRINT);
    const HWND print = WaitForBox();
    ASSERT_NE(print, nullptr) << "no print dialog";
    EXPECT_EQ(audit::Lines(AuditOnScreen(print, nullptr, ButtonsOnly::Yes)), "")
        << "the print dialog";
    Answer(print, command);
}

void RunningProgram::Enter(audit::State state) {
    switch (state) {
        case audit::State::Start:
            return;
        case audit::State::Computed: {
            for (const auto& [id, text] : audit::kTypedForm) {
                Type(id, text);
            }
            Click(IDC_COMPUTE);
            EXPECT_TRUE(WaitFor([this] { return FieldText(IDC_LIFE_DAYS) == audit::kFormDays; }));
            return;
        }
        case audit::State::RangeMessageClosed: {
            Type(IDC_HOUR, audit::kOutOfRangeHour);
            Click(IDC_COMPUTE);
            const HWND box = WaitForBox();
            ASSERT_NE(box, nullptr) << "no range message";
            EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), test::OutOfRange(0, 24));
            // Over the fields, wherever the box came up.
            RECT boxRect{};
            GetWindowRect(box, &boxRect);
            const RECT client = ClientRectOnScreen(dialog_);
            SetWindowPos(box, HWND_TOP, client.left + 40,
                         client.bottom - (boxRect.bottom - boxRect.top) + 10, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
            Pause(100);
            Answer(box, IDOK);
            return;
        }
        case audit::State::AboutBoxClosed: {
            Click(IDC_ABOUT);
            const HWND about = WaitForBox();
            ASSERT_NE(about, nullptr) << "no About box";
            EXPECT_EQ(TextOf(about), "About kalvinty");
            const std::vector<audit::Control> controls = ControlsOf(about);
            EXPECT_EQ(audit::CompareKinds(controls, audit::kAboutBoxKinds), "");
            EXPECT_EQ(audit::Lines(AuditOnScreen(about, nullptr)), "") << "the About box";
            Answer(about, IDOK);
            return;
        }
        case audit::State::PrintCancelled:
            PressPrintAndAnswer(IDCANCEL);
            return;
        case audit::State::Uncovered: {
            RECT window{};
            GetWindowRect(dialog_, &window);
            const Cover cover(window);
            ASSERT_NE(cover.window(), nullptr);
            const RECT client = ClientRectOnScreen(dialog_);
            EXPECT_TRUE(WaitFor([&client] {
                const std::vector<std::uint32_t> pixels = Snapshot::OfScreen(client).pixels();
                return std::all_of(pixels.begin(), pixels.end(),
                                   [](std::uint32_t rgb) { return rgb == Cover::kColour; });
            })) << "the cover did not show";
            return;
        }
        case audit::State::Printed: {
            // A valid hour again, so that the printout's transfer shows no message.
            Type(IDC_HOUR, audit::kFormHour);
            Type(IDC_DAY, audit::kPrintedTargetDay);
            PressPrintAndAnswer(IDOK);
            // Wine's file port writes the page into the program's directory.
            std::string page;
            EXPECT_TRUE(WaitFor([this, &page] {
                for (const auto& entry : fs::directory_iterator(directory_.path())) {
                    std::ifstream in(entry.path(), std::ios::binary);
                    page.assign(std::istreambuf_iterator<char>(in), {});
                    if (page.starts_with("%!PS") && page.find("%%EOF") != std::string::npos) {
                        return true;
                    }
                }
                return false;
            })) << "no page printed";
            EXPECT_NE(page.find("%%Title: Kalvinty"), std::string::npos) << "the document's name";
            EXPECT_NE(page.find("%%Pages: 1\n"), std::string::npos) << "one page";
            EXPECT_TRUE(
                WaitFor([this] { return FieldText(IDC_LIFE_DAYS) == audit::kPrintedDays; }));
            return;
        }
        case audit::State::Restored: {
            PostMessageW(dialog_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ASSERT_TRUE(WaitFor([this] { return IsIconic(dialog_) != FALSE; }));
            RECT icon{};
            GetWindowRect(dialog_, &icon);
            std::string fault;
            WaitFor([&icon, &fault] {
                fault = audit::AuditIcon(PixelsOf(Snapshot::OfScreen(icon)),
                                         {0, 0, icon.right - icon.left, icon.bottom - icon.top});
                return fault.empty();
            });
            EXPECT_EQ(fault, "") << "the minimised window";
            PostMessageW(dialog_, WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_TRUE(WaitFor([this] { return !IsIconic(dialog_); }));
            return;
        }
    }
}

TEST_F(RunningProgram, PaintsEveryControlOnTheScreenInEveryState) {
    ASSERT_EQ(printerError_, "");
    ASSERT_EQ(program_->StartError(), 0u);
    ASSERT_NE(dialog_, nullptr) << "the program showed no dialog";
    ASSERT_EQ(audit::CompareKinds(ControlsOf(dialog_), audit::kMainDialogKinds), "");
    for (const audit::StateCase& state : audit::kStates) {
        SCOPED_TRACE(std::string(state.name));
        Enter(state.state);
        ASSERT_FALSE(HasFatalFailure());
        const std::optional<plat::testing::ReferenceRaster> chart =
            state.chart ? Expected() : std::nullopt;
        ASSERT_EQ(chart.has_value(), state.chart) << "the fields ask for no chart";
        EXPECT_EQ(audit::Lines(AuditOnScreen(dialog_, chart ? &*chart : nullptr)), "");
    }
    PostMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
    DWORD exitCode = 1;
    EXPECT_TRUE(program_->WaitForExit(kPatience, exitCode));
}

}  // namespace
}  // namespace kalvinty::win32test
