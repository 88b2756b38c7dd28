// Drawing on a control outside painting: what is drawn through the control's context stays
// on the screen and in what WM_PRINTCLIENT (PrintWindow) shows, across repaints of the
// dialog, which would otherwise let the static control paint itself white again.
#include <gtest/gtest.h>

#include <vector>

#include "form_dialog.h"
#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/tests/win32_testing.h"
#include "scripted_user.h"
#include "snapshot.h"

namespace plat::win32::testing {
namespace {

// Returns the pixel on the screen as 0xRRGGBB.
std::uint32_t ScreenPixel(HWND window, int x, int y) {
    const COLORREF c = GetPixel(ScopedGetDC(window).get(), x, y);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kGreenPixel = 0x00FF00;

// What the compute command of the test draws on the chart control.
void DrawMarks(FormDialog& dialog, bool& fontOfTheDialog) {
    // The context ends with this function, so the checks that follow see what remains once it is
    // gone.
    const std::unique_ptr<DrawContext> dc = dialog.chart.GetDC();
    ASSERT_NE(dc, nullptr);
    const HWND window = DialogWindow(dialog);
    // The answer goes out through the reference and is checked after the dialog has run.
    fontOfTheDialog = GetCurrentObject(HandleOf(*dc), OBJ_FONT) ==
                      reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
    dc->MoveTo(10, 20);
    dc->LineTo(110, 20);
    dc->FillRect({50, 50, 60, 60}, kRed);
    const PenId green = dc->CreatePen(PenStyle::Solid, 1, kGreen);
    const PenId previous = dc->SelectPen(green);
    // Down along x = 200 from 10 to 40, then right along y = 40 to 230; ExpectMarks samples a
    // point inside each stretch, (200, 25) and (215, 40).
    const Point corner[] = {{200, 10}, {200, 40}, {230, 40}};
    dc->Polyline(corner);
    // The old pen returns first, since DeletePen leaves a selected pen alone.
    dc->SelectPen(previous);
    dc->DeletePen(green);
}

// Takes the way of reading a pixel as a parameter, so that the same marks are checked on the
// screen and in the rendered image. The coordinates repeat those of DrawMarks and must change with
// them.
void ExpectMarks(std::uint32_t (*pixel)(HWND, int, int), HWND chart) {
    EXPECT_EQ(pixel(chart, 10, 20), kBlackPixel);
    EXPECT_EQ(pixel(chart, 109, 20), kBlackPixel);
    EXPECT_EQ(pixel(chart, 110, 20), kWhitePixel) << "a line leaves out its end point";
    EXPECT_EQ(pixel(chart, 55, 55), kRedPixel);
    // A filled rectangle leaves out its right and bottom edges: {50, 50, 60, 60} covers 50 to 59
    // both ways.
    EXPECT_EQ(pixel(chart, 60, 60), kWhitePixel);
    EXPECT_EQ(pixel(chart, 200, 25), kGreenPixel);
    EXPECT_EQ(pixel(chart, 215, 40), kGreenPixel);
    EXPECT_EQ(pixel(chart, 5, 5), kWhitePixel);
}

std::uint32_t PrintedPixel(HWND window, int x, int y) {
    // Renders the window anew for each pixel, so a check after a repaint cannot read an older
    // image.
    return Snapshot::Rendered(window).At(x, y);
}

TEST(Canvas, ChartIsWhiteBeforeAnythingIsDrawn) {
    FormDialog dialog;
    const std::vector<Step> steps = {
        Inspect(dialog,
                [](HWND window) {
                    const auto chart = Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART));
                    // Stops this step if the control is too small, before its pixels are read.
                    ASSERT_GT(chart.width(), 600);
                    ASSERT_GT(chart.height(), 200);
                    for (const auto& [x, y] : {std::pair{0, 0},
                                               {chart.width() / 2, chart.height() / 2},
                                               {chart.width() - 1, chart.height() - 1}}) {
                        EXPECT_EQ(chart.At(x, y), kWhitePixel) << x << "," << y;
                    }
                }),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
}

TEST(Canvas, DrawingOutsidePaintingStaysThroughRepaints) {
    FormDialog dialog;
    bool fontOfTheDialog = false;
    // The captured locals are declared in this test and outlive RunWith, during which the command
    // uses them.
    dialog.onCompute = [&](FormDialog& d) { DrawMarks(d, fontOfTheDialog); };
    const std::vector<Step> steps = {
        Click(dialog, IDC_COMPUTE),
        Inspect(dialog,
                [](HWND window) {
                    const HWND chart = GetDlgItem(window, IDC_CHART);
                    // Checked once before the repaint too, so that a failure tells drawing that
                    // never arrived from drawing that a repaint wiped out.
                    ExpectMarks(&PrintedPixel, chart);
                    ExpectMarks(&ScreenPixel, chart);
                    // RDW_ALLCHILDREN takes in the chart itself, and RDW_UPDATENOW has the
                    // painting done before the call returns, so the checks below see its result.
                    RedrawWindow(window, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                    ExpectMarks(&PrintedPixel, chart);
                    ExpectMarks(&ScreenPixel, chart);
                }),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
    EXPECT_TRUE(fontOfTheDialog) << "labels on the chart are written in the dialog's font";
}

// A chart control too large for a bitmap of its size has no canvas and so no context to draw
// on, rather than one that draws into nothing. At its own size again, it gets a canvas.
TEST(Canvas, ControlWithoutRoomForABitmapGivesNoContext) {
    FormDialog dialog;
    bool withoutRoom = false;
    bool fontOfTheDialog = false;
    dialog.onCompute = [&](FormDialog& d) {
        const HWND chart = GetDlgItem(DialogWindow(d), IDC_CHART);
        RECT frame{};
        GetWindowRect(chart, &frame);
        MapWindowPoints(HWND_DESKTOP, DialogWindow(d), reinterpret_cast<POINT*>(&frame), 2);
        // 30 000 pixels square at 32 bits a pixel: more than a 32-bit process can hold.
        MoveWindow(chart, frame.left, frame.top, 30000, 30000, FALSE);
        withoutRoom = d.chart.GetDC() == nullptr;
        MoveWindow(chart, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                   TRUE);
        DrawMarks(d, fontOfTheDialog);
    };
    const std::vector<Step> steps = {
        Click(dialog, IDC_COMPUTE),
        Inspect(dialog,
                [](HWND window) { ExpectMarks(&ScreenPixel, GetDlgItem(window, IDC_CHART)); }),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
    EXPECT_TRUE(withoutRoom);
}

TEST(Canvas, EachContextStartsWithTheDefaults) {
    FormDialog dialog;
    std::vector<std::string> seen;
    dialog.onCompute = [&](FormDialog& d) {
        // Each click obtains a context of its own, which is gone when the command returns.
        const std::unique_ptr<DrawContext> dc = d.chart.GetDC();
        const HDC hdc = HandleOf(*dc);
        // Stock objects have fixed handles, so comparing handles is enough to recognize the pen.
        const bool stockPen = GetCurrentObject(hdc, OBJ_PEN) == GetStockObject(BLACK_PEN);
        seen.push_back(std::to_string(GetTextAlign(hdc)) + " " + std::to_string(GetTextColor(hdc)) +
                       (stockPen ? " black pen" : " other pen"));
        // The state is recorded above before these changes, so anything that outlived the first
        // context would show up in the second click's entry.
        dc->SetTextAlign(TextAlign::LeftBottom);
        dc->SetTextColor(kRed);
        const PenId pen = dc->CreatePen(PenStyle::Dot, 1, kRed);
        dc->SelectPen(pen);  // left selected: the context puts it away itself
    };
    const std::vector<Step> steps = {
        Click(dialog, IDC_COMPUTE),
        Click(dialog, IDC_COMPUTE),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
    // One entry for each click. The first 0 is left and top alignment, the second is black as a
    // COLORREF; a leak would make the second entry differ from the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 0 black pen", "0 0 black pen"}));
}

}  // namespace
}  // namespace plat::win32::testing
