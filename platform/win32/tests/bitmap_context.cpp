/*
 * Sets up a white 32-bit bitmap selected into a memory DC, so that tests can draw with GDI and
 * read the pixels directly.
 */
#include "platform/win32/tests/bitmap_context.h"

namespace plat::win32::testing {

DibSection::DibSection(int width, int height)
    : width_(width), height_(height), memory_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Row 0 comes first in memory, as At's index y * width + x expects.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(memory_, bitmap_);
    const RECT all{0, 0, width, height};
    FillRect(memory_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

DibSection::~DibSection() {
    // The bitmap must leave the DC before it can be deleted.
    SelectObject(memory_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
}

}  // namespace plat::win32::testing
