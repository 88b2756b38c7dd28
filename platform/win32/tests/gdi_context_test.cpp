// The drawing context on a bitmap: GDI's semantics as the chart relies on them, and the
// pens the context keeps for its caller.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/gdi_context_win32.h"

namespace plat::win32 {
namespace {

constexpr int kSize = 200;

class DibDC {
protected:
    DibDC() : memory_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSize;
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        previous_ = SelectObject(memory_, bitmap_);
        const RECT all{0, 0, kSize, kSize};
        FillRect(memory_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~DibDC() {
        SelectObject(memory_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    DibDC(const DibDC&) = delete;
    DibDC& operator=(const DibDC&) = delete;

    HDC memory_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

class BitmapContext final : private DibDC, public GdiContext<DrawContext> {
public:
    BitmapContext() : GdiContext(memory_, DashScale::Device) {}

    HDC dc() const { return memory_; }
    bool IsInk(int x, int y) const {
        GdiFlush();
        return (bits_[y * kSize + x] & 0xFFFFFF) != 0xFFFFFF;
    }
    // Returns the lengths of the runs along row y between x0 and x1, alternating ink and
    // paper and starting with ink.
    std::vector<int> Runs(int y, int x0, int x1) const {
        std::vector<int> runs;
        bool ink = true;
        int length = 0;
        for (int x = x0; x < x1; ++x) {
            if (IsInk(x, y) == ink) {
                ++length;
            } else {
                runs.push_back(length);
                ink = !ink;
                length = 1;
            }
        }
        runs.push_back(length);
        return runs;
    }
    // The columns holding ink in the rows y0 to y1.
    std::pair<int, int> InkColumns(int y0, int y1) const {
        int left = kSize;
        int right = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (IsInk(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }
};

TEST(GdiContext, ScreenDashesAreTheDevicesOwn) {
    BitmapContext dc;
    const PenId dash = dc.CreatePen(PenStyle::Dash, 1, kBlack);
    dc.SelectPen(dash);
    dc.MoveTo(0, 10);
    dc.LineTo(kSize, 10);
    const std::vector<int> runs = dc.Runs(10, 0, 48);
    EXPECT_EQ(runs, (std::vector<int>{18, 6, 18, 6}));
}

TEST(GdiContext, CentredTextStandsAroundItsPoint) {
    BitmapContext dc;
    dc.SetTextAlign(TextAlign::CenterTop);
    dc.TextAt(100, 20, "Intelektualny");
    const auto [left, right] = dc.InkColumns(20, 60);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 100.0, 2.0);
    EXPECT_FALSE(dc.IsInk(100, 19)) << "top alignment puts the text below its point";
}

TEST(GdiContext, BottomAlignedTextStandsAboveItsPoint) {
    BitmapContext dc;
    dc.SetTextAlign(TextAlign::LeftBottom);
    dc.TextAt(30, 100, "Fizyczny");
    EXPECT_EQ(dc.InkColumns(100, kSize).second, -1) << "nothing below the point";
    const auto [left, right] = dc.InkColumns(80, 100);
    EXPECT_GE(left, 30);
    EXPECT_GT(right, left);
}

TEST(GdiContext, PensAreKeptUntilTheContextGoes) {
    const HGDIOBJ stock = GetStockObject(BLACK_PEN);
    {
        BitmapContext context;
        const HDC dc = context.dc();
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stock);
        const PenId red = context.CreatePen(PenStyle::Solid, 1, kRed);
        EXPECT_EQ(context.SelectPen(red), kDefaultPen);
        EXPECT_EQ(context.SelectPen(red), red);
        // Refused while selected: the pen keeps drawing.
        context.DeletePen(red);
        context.MoveTo(0, 5);
        context.LineTo(50, 5);
        EXPECT_EQ(GetPixel(dc, 10, 5), RGB(255, 0, 0));
        // An unknown pen leaves the selection as it is.
        EXPECT_EQ(context.SelectPen(42), red);
        EXPECT_EQ(context.SelectPen(kDefaultPen), red);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stock);
        context.DeletePen(red);
        EXPECT_EQ(context.SelectPen(red), kDefaultPen) << "a deleted pen cannot be selected";
        // Left selected: the context selects its own pen back and deletes this one.
        context.SelectPen(context.CreatePen(PenStyle::Dot, 1, kGreen));
    }
}

}  // namespace
}  // namespace plat::win32
