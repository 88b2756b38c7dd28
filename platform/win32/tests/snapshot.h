// What a window shows, read back for tests: as the screen shows it, or as the window would
// draw itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/windows_api.h"

namespace plat::win32::testing {

class Snapshot {
public:
    // The pixels of a rectangle of the screen, in screen coordinates, as the user sees them:
    // read from the screen's device context, whichever process owns the windows there.
    static Snapshot OfScreen(const RECT& rect);
    // The pixels of a window's client area of this process as the screen shows them, once
    // every paint that is due has been done.
    static Snapshot OfClientArea(HWND window);
    // The client area as the window would draw it (PrintWindow, WM_PRINTCLIENT) whatever
    // the screen shows: for tests of what a control keeps, not of what the user sees.
    static Snapshot Rendered(HWND window);

    int width() const { return width_; }
    int height() const { return height_; }
    // Returns the pixel as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
    bool Valid(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool AllWhite() const;
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;

private:
    enum class Source { Screen, Window };
    Snapshot(Source source, HWND window, const RECT& rect);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Returns the window's client area in screen coordinates, where OfScreen reads it.
RECT ClientRectOnScreen(HWND window);

// Returns whether the window or one of its children has a paint due: until none has, the
// screen need not show what the window is to show. Works on the windows of any process.
bool PaintsPending(HWND window);

inline constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
inline constexpr std::uint32_t kBlackPixel = 0x000000;
inline constexpr std::uint32_t kGreenPixel = 0x00FF00;
inline constexpr std::uint32_t kRedPixel = 0xFF0000;

}  // namespace plat::win32::testing
