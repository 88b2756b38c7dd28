// The program's main dialog end to end on the Win32 dialog manager, driven by control ids:
// the birth-data file and its Windows line ends, the chart's pixels, the About box from its
// button and from the system menu, and the painting of the minimised window.
#include <gtest/gtest.h>

#include <ctime>

#include "common/cross_platform_cases.h"
#include "model/curves.h"
#include "platform/app.h"
#include "platform/win32/tests/win32_testing.h"
#include "platform/win32/unicode_win32.h"
#include "ui/chart.h"
#include "ui/kalvintyDlg.h"
#include "win32/dialog_steps.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::DialogWindow;
using plat::win32::testing::Click;
using plat::win32::testing::Inspect;
using plat::win32::testing::PostSysCommand;
using plat::win32::testing::PressKey;
using plat::win32::testing::RunWith;
using plat::win32::testing::WaitForFocus;
using plat::win32::testing::WindowText;

// Gives the fixture an application object to register its dialog with. The tests run the dialog
// themselves through RunWith, so InitInstance has nothing to start and returns false.
class TestApplication : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

// Each test gets a fresh fixture. Its members are built in the order app, scratch, dlg and
// destroyed in reverse, so the dialog lives entirely inside the scratch directory and the
// application outlives it.
class KalvintyDialog : public testing::Test {
protected:
    // The constructor body runs once the members exist, and the destructor body runs before any is
    // destroyed, so app never holds a pointer to a dead dialog.
    KalvintyDialog() { app.SetMainWindow(&dlg); }
    ~KalvintyDialog() override { app.SetMainWindow(nullptr); }

    // Types the form, presses "Licz kalvint" and waits for it, answering its messages.
    void Compute(std::vector<Step>& steps, const cases::Form& form,
                 std::vector<std::string>& messages) {
        // Nothing is typed yet: the steps are only queued and run later inside RunWith.
        // AnswerMessages keeps a reference to messages, so the caller's vector must outlive that
        // run. It also holds back the steps that follow until the dialog is enabled again.
        Append(steps, TypeForm(dlg, form));
        steps.push_back(Click(dlg, IDC_COMPUTE));
        steps.push_back(AnswerMessages(dlg, messages));
    }

    TestApplication app;
    // Declared before dlg, so the current directory has already changed when the dialog is
    // constructed. It changes back only after the dialog is destroyed.
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
};

TEST_F(KalvintyDialog, FirstStartShowsZerosTodayAndNoChartAndSavesOnClose) {
    const std::time_t now = std::time(nullptr);
    // Copied at once, because localtime returns a pointer to storage that a later call may
    // overwrite.
    const std::tm today = *std::localtime(&now);
    const std::vector<Step> steps = {
        WaitForFocus(dlg),
        Inspect(dlg,
                [&](HWND window) {
                    EXPECT_EQ(WindowText(window), "Kalvinty 1.0");
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_DAY), "0");
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_MONTH), "0");
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_YEAR), "0");
                    EXPECT_EQ(dlg.GetItemText(IDC_HOUR), "0");
                    EXPECT_EQ(dlg.GetItemText(IDC_DAY), std::to_string(today.tm_mday));
                    // tm_mon counts from 0 and tm_year from 1900: March 2001 is held as 2 and 101,
                    // and the fields must show 3 and 2001.
                    EXPECT_EQ(dlg.GetItemText(IDC_MONTH), std::to_string(today.tm_mon + 1));
                    EXPECT_EQ(dlg.GetItemText(IDC_YEAR), std::to_string(today.tm_year + 1900));
                    EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "0");
                    EXPECT_EQ(dlg.GetItemText(IDC_NAME), "");
                    EXPECT_EQ(FocusedId(window), IDC_BIRTH_DAY);
                    EXPECT_TRUE(Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)).AllWhite());
                    // The window's icons and the icon dragged for it are the program's.
                    const LRESULT icon = SendMessageW(window, WM_QUERYDRAGICON, 0, 0);
                    // Checked first, since the two comparisons below would also hold if the window
                    // had no icon and all three answers were 0.
                    EXPECT_NE(icon, 0);
                    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), icon);
                    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), icon);
                }),
        Click(dlg, IDCANCEL),
    };
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    // Day, month, year and hour, one to a line, with no line end after the last. Read opens the
    // file in binary mode, so the carriage returns are compared too.
    EXPECT_EQ(scratch.Read("kalvint.txt"), "0\r\n0\r\n0\r\n0");
}

TEST_F(KalvintyDialog, ShowsTheStoredBirthData) {
    // A space and a line end both separate values here, and the fourth value is absent: the hour
    // must then show as 0.
    scratch.Write("kalvint.txt", "12 3\r\n1980");
    const std::vector<Step> steps = {
        Inspect(dlg,
                [this](HWND) {
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_DAY), "12");
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_MONTH), "3");
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_YEAR), "1980");
                    EXPECT_EQ(dlg.GetItemText(IDC_HOUR), "0");
                }),
        Click(dlg, IDCANCEL),
    };
    RunWith(dlg, steps);
}

TEST_F(KalvintyDialog, KoniecSavesTheBirthDataHeldNotTheTyped) {
    // Stored with bare line feeds, while the check below expects Windows line ends: the same four
    // values are written anew, not left as they were. The typed 1, 1, 2000 and 3 must not appear.
    scratch.Write("kalvint.txt", "7\n5\n1975\n14");
    std::vector<Step> steps = TypeForm(dlg, {"1", "1", "2000", "3", "5", "3", "2001", ""});
    steps.push_back(Click(dlg, IDCANCEL));
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    EXPECT_EQ(scratch.Read("kalvint.txt"), "7\r\n5\r\n1975\r\n14");
}

TEST_F(KalvintyDialog, EnterWithValidFieldsClosesAndSavesTheTyped) {
    scratch.Write("kalvint.txt", "7\r\n5\r\n1975\r\n14");
    std::vector<Step> steps = TypeForm(dlg, {"1", "1", "2000", "3", "5", "3", "2001", "Anna"});
    // Enter ends the dialog with the OK code, unlike Koniec, and the typed values replace all four
    // stored ones. The second date and the name are typed too but do not reach the file.
    steps.push_back(PressKey(dlg, IDC_NAME, VK_RETURN));
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdOk);
    EXPECT_EQ(scratch.Read("kalvint.txt"), "1\r\n1\r\n2000\r\n3");
}

TEST_F(KalvintyDialog, EnterWithAnInvalidFieldKeepsTheDialogOpen) {
    scratch.Write("kalvint.txt", "7\r\n5\r\n1975\r\n14");
    std::vector<std::string> messages;
    std::vector<Step> steps = TypeForm(dlg, {"1", "abc", "2000", "3", "5", "3", "2001", ""});
    // Enter is pressed in the day field while the bad text is in the month, so finding the focus
    // on the month below shows that the dialog moved it there.
    steps.push_back(PressKey(dlg, IDC_BIRTH_DAY, VK_RETURN));
    steps.push_back(AnswerMessages(dlg, messages));
    // The focus comes back only after the message box has closed, so it is awaited before it is
    // inspected.
    steps.push_back(WaitForFocus(dlg));
    steps.push_back(
        Inspect(dlg, [](HWND window) { EXPECT_EQ(FocusedId(window), IDC_BIRTH_MONTH); }));
    steps.push_back(Click(dlg, IDCANCEL));
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    EXPECT_EQ(messages, std::vector<std::string>{"Wpisz liczbę całkowitą."});
    // Only the day reached its member before the failure, and Koniec saved the members.
    EXPECT_EQ(scratch.Read("kalvint.txt"), "1\r\n5\r\n1975\r\n14");
}

// Returns whether the pixel or one of its eight neighbours has the colour.
bool NearColour(const Snapshot& image, ChartPoint p, std::uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Valid comes before At, so a point on the border is compared only with the neighbours
            // inside the image. At the corner (0, 0) these are the four pixels with dx and dy of 0
            // or 1.
            if (image.Valid(p.x + dx, p.y + dy) && image.At(p.x + dx, p.y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(KalvintyDialog, ChartShowsTheDoubleTargetLineAndTheCurvesWhereThePointsSay) {
    std::vector<std::string> messages;
    std::vector<Step> steps;
    Compute(steps, cases::kBaseline, messages);
    // Empty until the step below has run; the has_value check after the run catches a run that
    // ended before it.
    std::optional<Snapshot> chart;
    steps.push_back(Inspect(dlg, [&chart](HWND window) {
        chart = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
    }));
    steps.push_back(Click(dlg, IDCANCEL));
    RunWith(dlg, steps);
    EXPECT_EQ(messages, std::vector<std::string>{});
    ASSERT_TRUE(chart.has_value());
    // ASSERT rather than EXPECT: the pixel checks below read fixed offsets and make no sense on a
    // tiny or empty image.
    ASSERT_GT(chart->width(), 400);
    ASSERT_GT(chart->height(), 100);

    // The expected geometry comes from the snapshot's own size, so the sampled points and the
    // pixels share one coordinate system.
    const ChartFrame frame = chart::ScreenFrame({0, 0, chart->width(), chart->height()});
    CurveSet curves;
    SampleCurves(9434, frame, ChartVariant::Screen, curves);

    // The product comes before the integer division, so rounding down happens once, on the final
    // column, and not on the ratio.
    const int target = kDaysBefore * frame.W / kChartSamples;
    int blackRows = 0;
    for (int y = 0; y < frame.H; ++y) {
        // Adds 1 for a row only if both columns are black; a coloured curve over either one drops
        // the row. With 200 rows, at least 194 must count.
        blackRows += chart->At(target, y) == kBlackPixel && chart->At(target + 1, y) == kBlackPixel;
    }
    // Two pixels wide from top to bottom, but for the rows where a curve crosses it; a third
    // pixel is the paper's.
    EXPECT_GE(blackRows, frame.H - 6);
    EXPECT_EQ(chart->At(target + 2, 2), kWhitePixel);
    EXPECT_EQ(chart->At(target - 1, 2), kWhitePixel);

    // Indexed by the numeric value of CycleKind, so the order here must follow the enumerators: 0
    // is black, 1 green, 2 red.
    const std::uint32_t colours[] = {kBlackPixel, kGreenPixel, kRedPixel};
    for (const CycleKind kind : kCycles) {
        int inked = 0;
        for (const ChartPoint& p : curves[kind]) {
            // The one-pixel tolerance absorbs small differences between a computed point and the
            // pixels that the pen inks.
            inked += NearColour(*chart, p, colours[static_cast<int>(kind)]);
        }
        // Dotted and dash-dot pens leave gaps, so not every point is inked.
        EXPECT_GE(inked, 20) << "cycle " << static_cast<int>(kind);
    }
    // Each legend line starts with ink where the screen's style puts it.
    const chart::Style style = chart::ScreenStyle(frame);
    for (const CycleKind kind : kCycles) {
        const plat::Point from = style.curves[static_cast<std::size_t>(kind)].lineFrom;
        EXPECT_TRUE(NearColour(*chart, ChartPoint{from.x, from.y}, colours[static_cast<int>(kind)]))
            << "legend of cycle " << static_cast<int>(kind);
    }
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

// Adds GetParam to the dialog fixture, so each run has its own application, directory and dialog.
class AboutBox : public KalvintyDialog,
                 public testing::WithParamInterface<std::tuple<Opener, Closer>> {};

TEST_P(AboutBox, OpensOverTheDialogAndCloses) {
    // A structured binding cannot be captured by name in a C++17 lambda, hence the closer = closer
    // capture in the answering step.
    const auto [opener, closer] = GetParam();
    std::string caption;
    std::string version;
    HWND owner = nullptr;
    HWND mainWindow = nullptr;
    // Stays empty if the box closes as asked. If it is still there, AnswerMessages notes its text
    // and presses OK, so the run can go on and the check at the end reports it.
    std::vector<std::string> none;
    std::vector<Step> steps = {
        Inspect(dlg,
                [&mainWindow](HWND window) {
                    mainWindow = window;
                    // The item that the dialog adds to its system menu, after a separator.
                    const HMENU menu = GetSystemMenu(window, FALSE);
                    // A failed ASSERT leaves only this lambda, not the test: the remaining steps
                    // still run and close the dialog.
                    ASSERT_NE(menu, nullptr);
                    const int count = GetMenuItemCount(menu);
                    // Guarantees that positions count - 1 and count - 2, the item and its
                    // separator, both exist.
                    ASSERT_GE(count, 2);
                    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
                    wchar_t text[64] = {};
                    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
                    EXPECT_STREQ(text, L"&About kalvinty...");
                    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) &
                                  MF_SEPARATOR,
                              static_cast<UINT>(MF_SEPARATOR));
                }),
        opener == Opener::Button ? Click(dlg, IDC_ABOUT) : PostSysCommand(dlg, IDM_ABOUTBOX),
        AnswerModal(dlg,
                    [&, closer = closer](HWND box) {
                        caption = WindowText(box);
                        owner = GetWindow(box, GW_OWNER);
                        // GW_CHILD gives the box's first child and GW_HWNDNEXT the one after it,
                        // so the text read is that of the second control.
                        wchar_t text[64] = {};
                        // The first line of the box: its version.
                        GetWindowTextW(GetWindow(GetWindow(box, GW_CHILD), GW_HWNDNEXT), text, 64);
                        version = plat::win32::Narrow(text);
                        // Each way posts its message instead of sending it, so the box's own modal
                        // loop handles it after this answer has returned.
                        switch (closer) {
                            case Closer::Ok:
                                PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                                break;
                            case Closer::Escape:
                                // Escape means cancel only to the dialog manager, which sees keys
                                // taken from the message queue; a key sent straight to the button
                                // would bypass it.
                                PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
                                break;
                            case Closer::CloseCommand:
                                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                                break;
                        }
                    }),
        AnswerMessages(dlg, none),
        Inspect(dlg, [](HWND window) { EXPECT_TRUE(IsWindowEnabled(window)); }),
        Click(dlg, IDCANCEL),
    };
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    EXPECT_EQ(caption, "About kalvinty");
    EXPECT_EQ(version, "kalvinty Version 1.0");
    EXPECT_EQ(owner, mainWindow);
    EXPECT_EQ(none, std::vector<std::string>{}) << "the box did not close";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBox,
    testing::Combine(testing::Values(Opener::Button, Opener::SystemMenu),
                     testing::Values(Closer::Ok, Closer::Escape, Closer::CloseCommand)),
    [](const auto& test) { return Name(std::get<0>(test.param), std::get<1>(test.param)); });

// A watcher that counts any modal window that opens over the dialog, and closes it.
class BoxWatcher {
public:
    // The timer belongs to the current thread and is dispatched by whichever modal loop runs
    // there, that of an unexpected box included. The watcher must therefore be made on the
    // dialog's thread, before the dialog runs.
    explicit BoxWatcher(const plat::Dialog& dialog) : dialog_(dialog) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 10, &BoxWatcher::OnTimer);
    }
    ~BoxWatcher() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    int seen() const { return seen_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        // KillTimer does not remove a timer message already in the queue, so a tick may still
        // arrive after the destructor has cleared active_.
        if (active_ == nullptr) {
            return;
        }
        const HWND window = DialogWindow(active_->dialog_);
        if (const HWND box = window ? plat::win32::testing::FrontBox(window) : nullptr) {
            // Counts ticks that find a box, so one that is slow to close may count more than once;
            // only the comparison with zero is exact.
            ++active_->seen_;
            // The box is not meant to be there: close it and end the dialog.
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        }
    }

    // A timer procedure receives no context of its own, so the watcher is reached through this
    // static, and only one can be active at a time.
    inline static BoxWatcher* active_ = nullptr;
    const plat::Dialog& dialog_;
    UINT_PTR timer_ = 0;
    int seen_ = 0;
};

TEST_F(KalvintyDialog, CaptionCloseEndsTheDialogWithoutTheAboutBox) {
    // No step here would answer a box. If the close command opened one, the watcher would end both
    // windows and the run would return instead of hanging.
    const BoxWatcher watcher(dlg);
    EXPECT_EQ(RunWith(dlg, {PostSysCommand(dlg, SC_CLOSE)}), plat::kIdCancel);
    EXPECT_EQ(watcher.seen(), 0);
}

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

TEST_F(KalvintyDialog, MinimisedDialogPaintsItsIconAndLeavesTheChartAlone) {
    std::vector<std::string> messages;
    std::vector<Step> steps;
    Compute(steps, cases::kBaseline, messages);
    std::optional<Snapshot> before;
    std::optional<Snapshot> after;
    bool iconic = false;
    steps.push_back(Inspect(dlg, [&](HWND window) {
        before = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
        // The call returns the procedure it replaces: Spy needs it to pass messages on, and the
        // next step needs it to take the spy out again.
        MinimisedPaint::original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MinimisedPaint::Spy)));
        ShowWindow(window, SW_MINIMIZE);
        // Noted now, because the window is restored before the checks at the end run.
        iconic = IsIconic(window) != FALSE;
        // A minimised window has no client area, so neither Wine nor Windows asks it to
        // paint; the paint message that an iconic window got when its icon was uncovered is
        // sent here instead.
        SendMessageW(window, WM_PAINT, 0, 0);
    }));
    steps.push_back(Inspect(dlg, [&](HWND window) {
        // The spy goes before the window is restored, so the counts cover only the minimised time.
        SetWindowLongPtrW(window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(MinimisedPaint::original));
        ShowWindow(window, SW_RESTORE);
    }));
    // On the screen once the dialog's loop has had its turn.
    steps.push_back(Inspect(
        dlg, [&](HWND window) { after = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)); }));
    std::vector<std::string> laterMessages;
    // A second form with other dates must give a different chart, which shows that drawing still
    // works after the restore.
    Compute(steps, {"1", "1", "2000", "0", "1", "1", "2000", "Anna"}, laterMessages);
    std::optional<Snapshot> later;
    steps.push_back(Inspect(dlg, [&](HWND window) {
        EXPECT_FALSE(IsIconic(window));
        // Both dates are 1 January 2000: the day of birth itself counts as day 1, not 0.
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "1");
        later = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
    }));
    steps.push_back(Click(dlg, IDCANCEL));
    RunWith(dlg, steps);

    EXPECT_TRUE(iconic);
    EXPECT_GE(MinimisedPaint::iconicPaints, 1);
    EXPECT_GE(MinimisedPaint::iconErases, 1) << "the minimised paint path was not taken";
    // The comparisons below dereference all three snapshots, so the test stops here if a step did
    // not run.
    ASSERT_TRUE(before && after && later);
    // Without this, two blank charts would be equal and the next check would prove nothing.
    EXPECT_FALSE(before->AllWhite());
    EXPECT_TRUE(*after == *before) << "the minimised paint drew over the chart";
    EXPECT_FALSE(later->AllWhite());
    EXPECT_FALSE(*later == *before) << "a compute after the restore drew no new chart";
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(laterMessages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kalvinty::win32test
