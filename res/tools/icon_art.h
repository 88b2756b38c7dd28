// The program's icon: three biorhythm waves drawn in the standard 16-colour palette, and
// the writers that store it as the .ico the resource script names and as PNG files for
// desktop packaging. The .ico is generated once and kept in the repository; a test checks
// that the committed file is still what this code makes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kalvinty::icon {

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16-colour palette, in the order 4-bit images index it.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

inline constexpr int kTransparent = -1;

// A square picture, row by row from the top; each pixel is a palette index or kTransparent.
struct Picture {
    int size = 0;
    std::vector<int> pixels;

    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

// Returns true for the sizes Draw supports: 16, 32 and 48.
bool IsSupportedSize(int size);

// Returns the icon drawn at size × size pixels, for a size IsSupportedSize accepts: three
// waves, and from 32 pixels up a grid of a horizontal axis and five vertical lines.
Picture Draw(int size);

// Returns an .ico file of the pictures, in their order, each stored with 4 bits per pixel
// in kPalette and an AND mask that makes the kTransparent pixels transparent.
std::vector<std::uint8_t> EncodeIco(const std::vector<Picture>& pictures);

// Returns a PNG file of the picture: 8-bit RGBA, kTransparent as alpha 0.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// Returns the icon file the resource script names: Draw(32) and Draw(16).
std::vector<std::uint8_t> MakeIconFile();

}  // namespace kalvinty::icon
