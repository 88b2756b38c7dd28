// The program's icon: three biorhythm waves drawn in the standard 16-colour palette, and
// the writers that store it as the .ico the resource script names and as PNG files for
// desktop packaging. The .ico is generated once and kept in the repository; a test checks
// that the committed file is still what this code makes.
//
// The small pictures (16 to 48 pixels) are fitted to the pixel grid by hand (Draw).
// The same waves and grid as strokes (VectorArt) give the scalable SVG icon and the large
// PNG icons, drawn with antialiasing (icon_vector.cpp).
//
// The icon file keeps the drawing as it is: black waves and grid on transparency. What the
// desktop shows on its panels and task bars (the installed icons, the Linux windows' icon)
// is the same drawing with a white outline around what would vanish on a dark panel
// (Outlined, OutlinedArt), so that it reads on dark and light panels alike (contrast.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kRed = 9;
inline constexpr int kWhite = 15;

// One wave of the icon: its colour, its period in days of the window that spans the
// picture, and where in its period it starts.
struct Wave {
    int colour;
    double periodDays;
    double startPhase;  // in periods
};

// The chart's three cycles in their chart colours: intellectual red, psychic green, physical
// black, drawn in that order so that black lies on top. Starting a third of a period apart,
// the waves cross as little as three waves can.
inline constexpr std::array<Wave, 3> kWaves = {{
    {kRed, 33.0, 2.0 / 3.0},
    {kGreen, 28.0, 1.0 / 3.0},
    {kBlack, 23.0, 0.0},
}};

// The days of the window that spans the picture: fewer than the chart's 40, so that each
// wave is about one period wide and a small picture still shows three clear curves.
inline constexpr double kWindowDays = 28.0;

// Returns a wave's height, -1 to 1, on a day of the window (0 at the left edge, kWindowDays
// at the right).
double WaveAt(const Wave& wave, double day);

// The vertical grid lines stand at (2k + 1) tenths of the width, k = 0 to 4.
inline constexpr int kGridLines = 5;

// A square picture, row by row from the top; each pixel is a palette index or kTransparent.
struct Picture {
    int size = 0;
    std::vector<int> pixels;

    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

// Returns true for the sizes Draw supports: 16, 22, 24, 32 and 48.
bool IsSupportedSize(int size);

// Returns the icon drawn at size × size pixels, for a size IsSupportedSize accepts: three
// waves, and from 32 pixels up a grid of a horizontal axis and five vertical lines.
Picture Draw(int size);

// One line of the vector art: a polyline in picture units (y down), its colour, its pen
// width, and for a dotted line the length of each dash and of each gap.
struct Stroke {
    int colour = kBlack;
    double width = 1.0;
    double dash = 0.0;  // 0: solid
    std::vector<std::pair<double, double>> points;
};

// Returns the icon's art in a square of side units, in drawing order: the dotted axis and
// the five dotted vertical lines, then the three waves, with pens that grow with the side.
std::vector<Stroke> VectorArt(double side);

// Returns Draw(size) outlined in white for the desktop's panels: the gaps between the dots
// of the grid are white, and so is every transparent pixel within OutlineReach (contrast.h)
// of a wave that would vanish on a black panel.
Picture DrawOutlined(int size);

// Returns VectorArt(side) outlined in white beneath every stroke that would vanish on a
// black panel: a dotted line of the grid lies on a white line three times as wide, a wave
// on a white one wider by a 48th of the side on each side.
std::vector<Stroke> OutlinedArt(double side);

// Returns the art drawn at size × size pixels with antialiasing (16 samples a pixel), as
// 0xAARRGGBB with straight alpha on a transparent ground, row by row.
std::vector<std::uint32_t> RasterArt(const std::vector<Stroke>& art, int size);

// Returns the scalable desktop icon: an SVG file of OutlinedArt(256).
std::string EncodeSvg();

// Returns true for the sizes of the large PNG icons: 64, 128 and 256.
bool IsLargeSize(int size);

// Returns the desktop icon at a size IsSupportedSize or IsLargeSize accepts, as 0xAARRGGBB:
// DrawOutlined(size) for the small sizes, RasterArt(OutlinedArt(size)) for the large.
std::vector<std::uint32_t> DesktopPixels(int size);

// Returns a PNG file of DesktopPixels(size), 8-bit RGBA.
std::vector<std::uint8_t> EncodeDesktopPng(int size);

// Returns an .ico file of the pictures, in their order, each stored with 4 bits per pixel
// in kPalette and an AND mask that makes the kTransparent pixels transparent.
std::vector<std::uint8_t> EncodeIco(const std::vector<Picture>& pictures);

// Returns the picture's pixels row by row as 0xAARRGGBB: kTransparent as 0, every palette
// colour opaque.
std::vector<std::uint32_t> ArgbPixels(const Picture& picture);

// Returns a PNG file of the picture: 8-bit RGBA, kTransparent as alpha 0.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// The sizes of the pictures that the Qt program carries besides the icon file's own: the
// vector art for screens scaled by 1.25 to 3 (a 32-pixel icon shown at 40 to 96 device
// pixels), and the desktop icon for its windows.
inline constexpr std::array<int, 3> kLargeArtSizes = {48, 64, 96};
inline constexpr std::array<int, 4> kWindowIconSizes = {16, 32, 48, 64};

// Returns the pictures of the icon file the resource script names, in the file's order:
// Draw(32) and Draw(16).
std::vector<Picture> IconFilePictures();

// Returns the icon file the resource script names: IconFilePictures() as an .ico.
std::vector<std::uint8_t> MakeIconFile();

// Returns the C++ source of kalvinty::res::EmbeddedIconPixels (res/embedded.h), which gives
// the pictures of the icon file fileName as ArgbPixels, the vector art at kLargeArtSizes and
// the desktop icon at kWindowIconSizes, so that a program that shows the icon needs no
// image decoder.
std::string EncodePixelSource(std::string_view fileName);

}  // namespace kalvinty::icon
