/*
 * Sets up the DC, the bitmap and its selection in member order, then whitens the pixels through
 * GDI.
 */
#include "platform/win32/tests/bitmap_context.h"

namespace plat::win32::testing {

namespace {

// Returns a top-down 32-bit DIB of the size, and its pixels in bits.
HBITMAP MakeDib(HDC dc, int width, int height, std::uint32_t*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so pixel (x, y) is bits[y * width + x].
    info.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<std::uint32_t*>(pixels);
    return bitmap;
}

}  // namespace

// bits_ is declared before bitmap_: its null initializer would otherwise wipe the pointer MakeDib
// stores.
DibSection::DibSection(int width, int height)
    : width_(width),
      height_(height),
      memory_(CreateCompatibleDC(nullptr)),
      bitmap_(MakeDib(memory_.get(), width, height, bits_)),
      selected_(memory_.get(), bitmap_.get()) {
    // FillRect leaves out right and bottom: width 200 fills columns 0 to 199.
    const RECT all{0, 0, width, height};
    FillRect(memory_.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace plat::win32::testing
