// GDI's drawing without a window: a memory DC over a white 32-bit DIB with its pixels at
// hand, and a drawing context of the backend on it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/gdi_guards_win32.h"

namespace plat::win32::testing {

class DibSection {
public:
    DibSection(int width, int height);
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    HDC dc() const { return memory_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Returns the pixel as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    // Every pixel, row by row, as 0x..RRGGBB with the top byte left as GDI set it.
    std::span<const std::uint32_t> Bits() const {
        GdiFlush();
        return {bits_, static_cast<std::size_t>(width_ * height_)};
    }

private:
    int width_;
    int height_;
    ScopedDC memory_;
    std::uint32_t* bits_ = nullptr;  // set where the bitmap is made
    ScopedGdiObj<HBITMAP> bitmap_;
    ScopedSelectObject selected_;
};

class BitmapContext : public DibSection, public GdiContext {
public:
    BitmapContext(int width, int height)
        : DibSection(width, height), GdiContext(DibSection::dc(), DashScale::Device) {}
};

}  // namespace plat::win32::testing
