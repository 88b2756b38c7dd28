// The resources compiled into the program, as the program loads them.
#include <gtest/gtest.h>

#include <set>

#include "platform/resources.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/windows_api.h"
#include "res/resource.h"

namespace plat {
namespace {

TEST(Resources, AboutStringLoadsAsUtf8) {
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), "&About kalvinty...");
    EXPECT_EQ(LoadResourceString(999), "");
}

TEST(Resources, IconLoadsAtTheSystemsSize) {
    EXPECT_FALSE(LoadIconResource(IDR_MAINFRAME).IsNull());
    EXPECT_TRUE(LoadIconResource(999).IsNull());
    const Size size = IconMetrics();
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYICON));
    EXPECT_GT(size.cx, 0);
}

// The icon group holds a 16 x 16 and a 32 x 32 image of 16 colours, so that the small icon
// is drawn as such rather than scaled down.
TEST(Resources, IconGroupHoldsBothSizes) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(bytes, nullptr);
    // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
    const WORD count = *reinterpret_cast<const WORD*>(bytes + 4);
    std::set<std::pair<int, int>> sizes;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry = bytes + 6 + 14 * i;
        sizes.insert({entry[0], entry[1]});
        EXPECT_EQ(entry[2], 16) << "colours of image " << i;
    }
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{16, 16}, {32, 32}}));

    for (const int side : {16, 32}) {
        const auto icon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, side, side, 0));
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // GetIconInfo hands out copies of the icon's bitmaps.
        const win32::ScopedGdiObj<HBITMAP> maskBitmap(info.hbmMask);
        const win32::ScopedGdiObj<HBITMAP> colorBitmap(info.hbmColor);
        BITMAP mask{};
        GetObjectW(maskBitmap.get(), sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, side);
        DestroyIcon(icon);
    }
}

}  // namespace
}  // namespace plat
