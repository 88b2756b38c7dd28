/*
 * Draws the program's icon as waves over a dotted grid and packs it in three forms: an .ico file,
 * a PNG and generated C++ source with the pixels as arrays. Draw paints palette indices on a
 * Canvas, and DrawOutlined adds white around what would vanish on black. The encoders take such
 * finished pictures: EncodeIco keeps the indices as 4-bit pixels, while ArgbPixels turns them into
 * colours for the PNG and the source. The .ico file and the source both take their pictures from
 * IconFilePictures, so a picture number means the same drawing in both.
 */
#include "res/tools/icon_art.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "png/png_writer.h"
#include "res/tools/contrast.h"

namespace kalvinty::icon {

namespace {

// Holds a square picture of palette indices that starts out transparent. What is plotted later
// replaces what lies beneath, so the order of drawing decides what stays visible.
class Canvas {
public:
    explicit Canvas(int size) {
        picture_.size = size;
        picture_.pixels.assign(static_cast<std::size_t>(size * size), kTransparent);
    }

    // Plots a square of pen × pen pixels whose top left corner is (x, y), clipped to the
    // picture.
    void Plot(int x, int y, int colour, int pen) {
        for (int dy = 0; dy < pen; ++dy) {
            for (int dx = 0; dx < pen; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                // A pen of 2 at the last column of a 48-pixel picture also covers x = 48; without
                // the test on px that dot would land at the start of the next row.
                if (px >= 0 && py >= 0 && px < picture_.size && py < picture_.size) {
                    picture_.pixels[static_cast<std::size_t>(py * picture_.size + px)] = colour;
                }
            }
        }
    }

    // Bresenham's line, both ends included.
    void Line(int x0, int y0, int x1, int y1, int colour, int pen) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        // The error starts at dx + dy, where dy is kept negative. From (0, 0) to (2, 1) it starts
        // at 2 - 1 = 1, and the line passes through (1, 1).
        int error = dx + dy;
        for (;;) {
            Plot(x0, y0, colour, pen);
            if (x0 == x1 && y0 == y1) {
                return;
            }
            // Doubled once, before either test, because the first step changes the error. Both
            // tests may pass in one round, which makes a diagonal step.
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    // Moves the pixels out, so it has to be the last call on a canvas.
    Picture Take() { return std::move(picture_); }

private:
    Picture picture_;
};

// The pen of the waves of Draw(size), the row of its axis and the columns of its grid.
int PenOf(int size) {
    return size >= 48 ? 2 : 1;
}

int AxisRow(int size) {
    // With a pen of 2 the row moves up by one, so that a wave at zero covers both middle rows: 23
    // and 24 of 48. With a pen of 1 it is row 16 of 32.
    return size / 2 - PenOf(size) / 2;
}

// The vertical grid lines stand at (2k + 1) tenths of the width.
int GridColumn(int size, int k) {
    // The division rounds down: at 32 pixels the first three columns are 3, 9 and 16.
    return (2 * k + 1) * size / 10;
}

// Appends the low 16 bits, least significant byte first, as .ico files store numbers; higher bits
// are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Bytes of one row of an image stored at bits per pixel, padded to whole 32-bit words.
std::size_t RowBytes(int size, int bitsPerPixel) {
    // Rounds up to whole words before multiplying by 4: a mask row of 22 pixels is (22 + 31) / 32
    // = 1 word, 4 bytes, and a colour row of them is 119 / 32 = 3 words, 12 bytes.
    return static_cast<std::size_t>((size * bitsPerPixel + 31) / 32 * 4);
}

// The image of one picture inside an .ico: its bitmap header, palette, colour bits and
// AND mask, rows from the bottom up as in every device-independent bitmap.
std::vector<std::uint8_t> IcoImage(const Picture& picture) {
    const int size = picture.size;
    const std::size_t colourRow = RowBytes(size, 4);
    const std::size_t maskRow = RowBytes(size, 1);
    // For 32 pixels this is (16 + 4) * 32 = 640 bytes; with the 40 of the header and the 64 of the
    // palette the image takes 744.
    const std::size_t bitsSize = (colourRow + maskRow) * static_cast<std::size_t>(size);
    std::vector<std::uint8_t> out;
    PutU32(out, 40);  // header size
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, static_cast<std::uint32_t>(2 * size));  // colour bits and mask together
    PutU16(out, 1);                                     // planes
    PutU16(out, 4);                                     // bits per pixel
    PutU32(out, 0);                                     // uncompressed
    PutU32(out, static_cast<std::uint32_t>(bitsSize));
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, 0);  // colours used: all 16
    PutU32(out, 0);  // important colours: all
    // Entries are stored blue first. As the header gives 0 for the colours used, a reader expects
    // exactly 16 entries here, and another number would shift the bits that follow.
    for (const Rgb& colour : kPalette) {
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const int index = picture.At(x, y);
            // kTransparent is no palette index; such a pixel is stored as colour 0, and the mask
            // below marks it as transparent.
            const auto nibble = static_cast<std::uint8_t>(index == kTransparent ? 0 : index);
            // Two pixels share a byte, the left one in the high half: x = 4 goes to the high half
            // of byte 2, x = 5 to its low half.
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? nibble << 4 : nibble);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (picture.At(x, y) == kTransparent) {
                // A set bit means transparent, and the leftmost pixel has the highest bit: x = 10
                // sets 0x20 in byte 1.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

double WaveAt(const Wave& wave, double day) {
    // The phase counts whole periods, not radians: a startPhase of 0.25 puts the wave at its peak
    // on day 0.
    return std::sin(2.0 * std::numbers::pi * (day / wave.periodDays + wave.startPhase));
}

bool IsSupportedSize(int size) {
    return size == 16 || size == 22 || size == 24 || size == 32 || size == 48;
}

// Paints the grid first and then the waves in the order of kWaves, so a wave covers the grid and
// the waves before it. Throws std::invalid_argument for an unsupported size.
Picture Draw(int size) {
    if (!IsSupportedSize(size)) {
        throw std::invalid_argument("no icon of " + std::to_string(size) + " pixels");
    }
    const int pen = PenOf(size);
    Canvas canvas(size);
    const int mid = AxisRow(size);
    if (size >= 32) {
        // Dotted, so that the grid stays behind the black wave.
        for (int i = 0; i < size; i += 2) {
            canvas.Plot(i, mid, kBlack, 1);
        }
        for (int k = 0; k < kGridLines; ++k) {
            const int x = GridColumn(size, k);
            for (int i = 0; i < size; i += 2) {
                canvas.Plot(x, i, kBlack, 1);
            }
        }
    }
    // Leaves room for the pen at both edges: at 48 pixels the amplitude is 24 - 2 - 1 = 21, so the
    // waves keep to rows 2 to 45, the pen included.
    const double amplitude = size / 2.0 - pen - 1.0;
    for (const Wave& wave : kWaves) {
        int previous = 0;
        for (int x = 0; x < size; ++x) {
            // Samples the wave at the middle of the column, hence the half.
            const double day = (x + 0.5) * kWindowDays / size;
            // Rows count downwards, so the wave's height is subtracted.
            const int y = mid - static_cast<int>(std::lround(amplitude * WaveAt(wave, day)));
            // Joined to the column before, so that a steep wave has no gaps. The first column has
            // none before it and gets a single point.
            canvas.Line(x == 0 ? 0 : x - 1, x == 0 ? y : previous, x, y, wave.colour, pen);
            previous = y;
        }
    }
    return canvas.Take();
}

namespace {

// Returns whether the palette colour would vanish on a black panel.
bool VanishesOnBlack(int colour) {
    // The colour must be a real palette index; vanishingWave tests for kTransparent before it
    // calls this.
    const Rgb& rgb = kPalette[static_cast<std::size_t>(colour)];
    // The full qualification is needed: the plain name would find this very function first and
    // call it without end.
    return kalvinty::icon::VanishesOnBlack(std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 |
                                           rgb.b);
}

// Returns whether the pixel lies on one of the grid's dotted lines of Draw(size), and
// whether it is one of their dots.
bool OnGrid(int size, int x, int y) {
    // The same limit as in Draw, which gives smaller icons no grid; the two must change together.
    if (size < 32) {
        return false;
    }
    if (y == AxisRow(size)) {
        return true;
    }
    for (int k = 0; k < kGridLines; ++k) {
        if (x == GridColumn(size, k)) {
            return true;
        }
    }
    return false;
}

bool GridDot(int size, int x, int y) {
    return OnGrid(size, x, y) && (y == AxisRow(size) ? x % 2 == 0 : y % 2 == 0);
}

}  // namespace

Picture DrawOutlined(int size) {
    const Picture plain = Draw(size);
    // At 32 pixels the reach is 1, so only the four direct neighbours count, a diagonal being 1.41
    // away. At 48 it is 1.5 and takes in the diagonals too.
    const double reach = OutlineReach(size);
    const int cells = static_cast<int>(reach);
    // A wave's pixel: any but where the grid puts a dot.
    const auto vanishingWave = [&](int x, int y) {
        // Grid dots are left out because white between the dots already sets them off; otherwise
        // the dotted lines would grow white edges on both sides.
        const int colour = plain.At(x, y);
        return colour != kTransparent && VanishesOnBlack(colour) && !GridDot(size, x, y);
    };
    // Neighbours are read from plain and white goes only into the copy, so the result does not
    // depend on the order of the pixels.
    Picture outlined = plain;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (plain.At(x, y) != kTransparent) {
                continue;
            }
            // A transparent pixel on a grid line turns white without any search, which fills the
            // gaps between the dots.
            bool near = OnGrid(size, x, y);
            for (int dy = -cells; dy <= cells && !near; ++dy) {
                for (int dx = -cells; dx <= cells && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < size && ny < size &&
                           std::hypot(dx, dy) <= reach && vanishingWave(nx, ny);
                }
            }
            if (near) {
                outlined.pixels[static_cast<std::size_t>(y * size + x)] = kWhite;
            }
        }
    }
    return outlined;
}

// Writes the directory first, one entry of 16 bytes for each picture, then the images in the same
// order. Sizes must stay below 256 to fit an entry's single byte.
std::vector<std::uint8_t> EncodeIco(const std::vector<Picture>& pictures) {
    std::vector<std::uint8_t> out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // icon
    PutU16(out, static_cast<std::uint32_t>(pictures.size()));
    std::vector<std::vector<std::uint8_t>> images;
    // The first image follows the 6-byte header and the entries: with pictures of 32 and 16 pixels
    // the images start at 38 and at 38 + 744 = 782.
    std::size_t offset = 6 + 16 * pictures.size();
    for (const Picture& picture : pictures) {
        images.push_back(IcoImage(picture));
        out.push_back(static_cast<std::uint8_t>(picture.size));  // 0 would mean 256
        out.push_back(static_cast<std::uint8_t>(picture.size));
        out.push_back(16);  // colours
        out.push_back(0);   // reserved
        PutU16(out, 1);     // planes
        PutU16(out, 4);     // bits per pixel
        PutU32(out, static_cast<std::uint32_t>(images.back().size()));
        PutU32(out, static_cast<std::uint32_t>(offset));
        offset += images.back().size();
    }
    for (const std::vector<std::uint8_t>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

// Drawn pixels become fully opaque and transparent ones 0, so no pixel is partly transparent.
std::vector<std::uint32_t> ArgbPixels(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(picture.pixels.size());
    for (const int index : picture.pixels) {
        if (index == kTransparent) {
            pixels.push_back(0);
        } else {
            const Rgb& colour = kPalette[static_cast<std::size_t>(index)];
            pixels.push_back(0xFF000000u | std::uint32_t{colour.r} << 16 |
                             std::uint32_t{colour.g} << 8 | colour.b);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    const std::vector<std::uint32_t> pixels = ArgbPixels(picture);
    // The rows lie without gaps, so the stride equals the width; the final 0 leaves out the
    // physical resolution.
    const std::string file = png::EncodePng(pixels.data(), picture.size, picture.size, picture.size,
                                            png::Channels::Rgba, 0);
    return {file.begin(), file.end()};
}

std::vector<Picture> IconFilePictures() {
    // The order sets the picture numbers of both the .ico file and the generated function: 0 is
    // the 32-pixel picture, 1 the 16-pixel one.
    return {Draw(32), Draw(16)};
}

std::vector<std::uint8_t> MakeIconFile() {
    return EncodeIco(IconFilePictures());
}

namespace {

// One set of pictures in the generated source: its arrays, and the function that hands
// them out by number for the icon file.
struct PictureSet {
    // Must match a function declared in res/embedded.h, since the generated source defines it
    // under this name.
    const char* function;
    std::vector<std::vector<std::uint32_t>> pictures;
};

// Array names carry the set's number as well as the picture's, as in kPicture1_0, because the
// arrays of all sets share one namespace.
std::string PixelArrays(const PictureSet& set, std::size_t setIndex) {
    std::string source;
    char number[16];
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        const std::vector<std::uint32_t>& pixels = set.pictures[i];
        // A set keeps only pixels, so the side comes from their count, 1024 giving 32; this holds
        // for square pictures only.
        const auto side = static_cast<int>(std::lround(std::sqrt(pixels.size())));
        source += "\n// " + std::to_string(side) + " x " + std::to_string(side) +
                  " pixels\nconstexpr std::uint32_t kPicture" + std::to_string(setIndex) + "_" +
                  std::to_string(i) + "[] = {";
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            std::snprintf(number, sizeof number, "0x%08X,", static_cast<unsigned>(pixels[p]));
            source += p % 8 == 0 ? "\n   " : "";
            source += ' ';
            source += number;
        }
        source += "\n};\n";
    }
    return source;
}

// The file name goes into a string literal unescaped, so it must contain no quote or backslash.
std::string PixelFunction(const PictureSet& set, std::size_t setIndex, std::string_view fileName) {
    std::string source = "\nstd::span<const std::uint32_t> ";
    source += set.function;
    source += "(std::string_view file, std::size_t picture) {\n    if (file != \"";
    source += fileName;
    source += "\") {\n        return {};\n    }\n    switch (picture) {\n";
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        source += "        case " + std::to_string(i) + ":\n            return kPicture" +
                  std::to_string(setIndex) + "_" + std::to_string(i) + ";\n";
    }
    source += "        default:\n            return {};\n    }\n}\n";
    return source;
}

}  // namespace

std::string EncodePixelSource(std::string_view fileName) {
    // The loops below fill the sets by position, so this order and their indices belong together.
    std::vector<PictureSet> sets = {{"EmbeddedIconPixels", {}},
                                    {"EmbeddedLargeIconPixels", {}},
                                    {"EmbeddedWindowIconPixels", {}}};
    for (const Picture& picture : IconFilePictures()) {
        sets[0].pictures.push_back(ArgbPixels(picture));
    }
    for (const int size : kLargeArtSizes) {
        sets[1].pictures.push_back(RasterArt(VectorArt(size), size));
    }
    for (const int size : kWindowIconSizes) {
        sets[2].pictures.push_back(DesktopPixels(size));
    }
    std::string source =
        "// Generated by kalvinty_make_icon --pixels from the icon's art (res/tools); edit that\n"
        "// instead.\n"
        "#include \"res/embedded.h\"\n\n"
        "namespace kalvinty::res {\n\nnamespace {\n";
    // The arrays come before the functions that return them and stay inside the unnamed namespace,
    // while the functions stand outside it so that other sources can link to them.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        source += PixelArrays(sets[i], i);
    }
    source += "\n}  // namespace\n";
    for (std::size_t i = 0; i < sets.size(); ++i) {
        source += PixelFunction(sets[i], i, fileName);
    }
    source += "\n}  // namespace kalvinty::res\n";
    return source;
}

}  // namespace kalvinty::icon
