// What a window shows, read back for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/windows_api.h"

namespace plat::win32::testing {

// The pixels of a window's client area as PrintWindow renders them (WM_PRINTCLIENT).
class Snapshot {
public:
    explicit Snapshot(HWND window);

    int width() const { return width_; }
    int height() const { return height_; }
    // Returns the pixel as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
    bool Valid(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool AllWhite() const;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

inline constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
inline constexpr std::uint32_t kBlackPixel = 0x000000;
inline constexpr std::uint32_t kGreenPixel = 0x00FF00;
inline constexpr std::uint32_t kRedPixel = 0xFF0000;

}  // namespace plat::win32::testing
