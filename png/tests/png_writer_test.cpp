// The PNG encoder against zlib's own decoder: every chunk's CRC, the zlib stream with its
// switches of strategy and the filtered rows must read back as the very pixels given, with
// their alpha or without it.
#include "png/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

namespace kalvinty::png {

// Where GoogleTest's printer finds it for a parameter.
void PrintTo(Channels channels, std::ostream* os) {
    // The returned texts end up in test names through PrintToString, where GoogleTest takes only
    // letters, digits and underscores.
    switch (channels) {
        case Channels::Rgb:
            *os << "Rgb";
            return;
        case Channels::Rgba:
            *os << "Rgba";
            return;
    }
}

namespace {

// What Decode read from a file. An empty error means that the whole file was read; after an error
// the other fields hold only what was reached before it.
struct Decoded {
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t perMetre = 0;
    int bytesPerPixel = 0;              // 3 for RGB, 4 for RGBA
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, alpha 0 for RGB
};

// Reads the four bytes from at on, the highest first: 00 00 02 6C gives 2 * 256 + 108 = 620. Past
// the end of s, at() throws std::out_of_range, which fails the running test.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Where char is signed, a byte from 0x80 up would otherwise be widened as a negative
        // number and spoil the bits above it.
        value = value << 8 | static_cast<unsigned char>(s.at(at + i));
    }
    return value;
}

// Walks the chunks, checking each CRC, and joins the image data; then inflates it in one go and
// undoes the row filters. It stops at the first thing wrong and says what it was in error.
Decoded Decode(const std::string& png) {
    Decoded d;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        d.error = "no signature";
        return d;
    }
    std::string data;
    bool ended = false;
    for (std::size_t at = 8; at < png.size() && !ended;) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 8, length);
        // A PNG chunk's CRC covers its four type bytes and its body but not the length field
        // before them, hence the start at at + 4 and the length + 4.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        if (crc != BigEndian(png, at + 8 + length)) {
            d.error = "bad CRC in " + type;
            return d;
        }
        if (type == "IHDR") {
            d.width = BigEndian(body, 0);
            d.height = BigEndian(body, 4);
            // The length 5 is given because the literals contain zero bytes, at which a string
            // made from the pointer alone would end. The second byte is the colour type, 2 or 6;
            // the first is the 8 bits a sample.
            if (body.substr(8) == std::string("\x08\x02\x00\x00\x00", 5)) {
                d.bytesPerPixel = 3;
            } else if (body.substr(8) == std::string("\x08\x06\x00\x00\x00", 5)) {
                d.bytesPerPixel = 4;
            } else {
                d.error = "not 8-bit RGB or RGBA";
                return d;
            }
        } else if (type == "pHYs") {
            // The first four bytes are the horizontal resolution; the vertical one and the unit
            // after it are not looked at.
            d.perMetre = BigEndian(body, 0);
        } else if (type == "IDAT") {
            // The bodies of all IDAT chunks form a single zlib stream, however it was cut, so they
            // are inflated only after the last one.
            data += body;
        } else if (type == "IEND") {
            ended = true;
        }
        // Beside its body a chunk takes 12 bytes: length, type and CRC, four each.
        at += 12 + length;
    }
    if (d.bytesPerPixel == 0) {
        d.error = "no IHDR";
        return d;
    }
    const auto bytes = static_cast<std::size_t>(d.bytesPerPixel);
    // Each row starts with a byte that names its filter: 620 RGB pixels take 1 + 3 * 620 = 1861
    // bytes.
    const std::size_t stride = 1 + bytes * std::size_t{d.width};
    // With the spare byte, a stream one byte too long is inflated whole and betrays itself by its
    // size; a longer one makes zlib report an error.
    std::vector<unsigned char> raw(stride * d.height + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    const int result = uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                                  static_cast<uLong>(data.size()));
    // A missing IEND or a wrong size is reported here too, and the message may then give 0, which
    // is Z_OK.
    if (!ended || result != Z_OK || size != stride * d.height) {
        d.error = "bad image data: zlib says " + std::to_string(result);
        return d;
    }
    // Holds the decoded row above. PNG takes the row above the first one as zeros, so filter 2
    // works from row 0 on.
    std::vector<unsigned char> previous(stride - 1, 0);
    for (std::uint32_t y = 0; y < d.height; ++y) {
        const unsigned char* row = raw.data() + y * stride;
        // Only filters 0 (none) and 2 (up) are decoded; a file with any other is reported, even if
        // it is a valid PNG.
        if (row[0] != 0 && row[0] != 2) {
            d.error = "unexpected filter " + std::to_string(row[0]);
            return d;
        }
        for (std::size_t i = 0; i + 1 < stride; ++i) {
            // Decoding in place works because filter 2 looks only at the same byte of the row
            // above, which is still there when it is replaced. Sums wrap at 256: 0xFF above and 1
            // in the file give 0.
            previous[i] = static_cast<unsigned char>(row[1 + i] + (row[0] == 2 ? previous[i] : 0));
        }
        for (std::size_t x = 0; x < d.width; ++x) {
            const unsigned char* pixel = previous.data() + bytes * x;
            const std::uint32_t alpha = bytes == 4 ? pixel[3] : 0;
            d.pixels.push_back(alpha << 24 | std::uint32_t{pixel[0]} << 16 |
                               std::uint32_t{pixel[1]} << 8 | pixel[2]);
        }
    }
    return d;
}

struct Picture {
    std::string name;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;  // with a padding column, as images may have
};

void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.name;
}

// Makes the stride differ from the width, so that an encoder that confused the two would fetch
// wrong pixels from the second row on.
constexpr int kPadding = 3;

using Pattern = std::uint32_t (*)(int x, int y);

std::uint32_t Opaque(int, int) {
    return 0xFF;
}

// A picture of colour's 0xRRGGBB with alpha's 0 to 255.
Picture Make(std::string name, int width, int height, Pattern colour, Pattern alpha = Opaque) {
    Picture p{std::move(name), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width + kPadding; ++x) {
            // The padding gets a value of its own, to show up in the comparison if it gets into a
            // file.
            p.pixels.push_back(x < width ? alpha(x, y) << 24 | colour(x, y) : 0x12345678u);
        }
    }
    return p;
}

// Depends on the position alone, so a picture is the same in every run. The factor 7919 exceeds
// every width used here, which gives each position its own seed; the 1 added keeps the seed from
// being 0, which the generator would turn into 1.
std::uint32_t Noise(int x, int y) {
    std::minstd_rand random(static_cast<std::uint32_t>(y * 7919 + x + 1));
    return static_cast<std::uint32_t>(random()) & 0xFFFFFF;
}

std::uint32_t White(int, int) {
    return 0xFFFFFF;
}

class PngWriter : public testing::TestWithParam<std::tuple<Picture, Channels>> {};

TEST_P(PngWriter, ReadsBackAsThePixelsGiven) {
    const auto& [p, channels] = GetParam();
    const Decoded d =
        Decode(EncodePng(p.pixels.data(), p.width, p.height, p.width + kPadding, channels, 0));
    // The checks below make sense only for a file that was read to its end, so the test stops here
    // otherwise.
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(p.width));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(p.height));
    const bool alpha = channels == Channels::Rgba;
    EXPECT_EQ(d.bytesPerPixel, alpha ? 4 : 3);
    ASSERT_EQ(d.pixels.size(), static_cast<std::size_t>(p.width) * p.height);
    // Decode sets alpha to 0 for an RGB file, so the alpha of the given pixels is masked off
    // before comparing.
    const std::uint32_t kept = alpha ? 0xFFFFFFFFu : 0xFFFFFFu;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Decoded rows follow each other without padding, while the given rows are kPadding
            // pixels longer.
            ASSERT_EQ(d.pixels[static_cast<std::size_t>(y * p.width + x)],
                      p.pixels[static_cast<std::size_t>(y * (p.width + kPadding) + x)] & kept)
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriter,
    testing::Combine(
        testing::Values(
            Make("OnePixel", 1, 1, White), Make("Noise", 37, 11, Noise),
            Make("WhitePaper", 620, 266, White),
            // Runs of every length from 1 to 300 along a row, and rows that repeat.
            Make("Runs", 700, 5,
                 [](int x, int y) {
                     // Finds the run that holds x: run 1 covers pixel 0, run 2 pixels 1 and 2, run
                     // 3 pixels 3 to 5. So x = 4 has length 3, which is odd and therefore green.
                     int start = 0;
                     for (int length = 1;; ++length) {
                         if (x < start + length) {
                             // Row 2 differs from its neighbours in the lowest bit of blue, so
                             // rows 1 and 4 repeat the row above them while rows 2 and 3 do not.
                             return (length % 2 != 0 ? 0x00FF00u : 0xFF0000u) + (y == 2 ? 1u : 0u);
                         }
                         start += length;
                     }
                 }),
            Make("Grid", 97, 64,
                 [](int x, int y) {
                     // Black is tested first, so the black lines run unbroken across the green
                     // rows: x = 30, y = 9 is black.
                     return x % 15 == 0 || y == 32 ? 0u : y % 9 == 0 ? 0x00FF00u : 0xFFFFFFu;
                 }),
            Make("Column", 1, 300, Noise), Make("LongRows", 3000, 2, Noise),
            // Bands of rows that change at every pixel, as text does, between plain ones:
            // the stream switches its strategy at each band's edges.
            Make("TextBands", 211, 40,
                 [](int x, int y) {
                     return y % 9 < 3 ? Noise(x, y) : x % 15 == 0 ? 0u : 0xFFFFFFu;
                 }),
            // Rows whose colours repeat the row above while their alpha does not: only the
            // RGBA file may see them as the same.
            Make("AlphaOnly", 41, 30, White,
                 [](int x, int y) { return y % 3 == 0   ? 0u
                                           : x % 7 == 0 ? 0x80u
                                                        : 0xFFu; }),
            // Opaque lines on a transparent ground, as an icon is drawn.
            Make(
                "TransparentGround", 48, 48,
                [](int x, int y) { return x == y || y == 24 ? 0xFF0000u : 0u; },
                [](int x, int y) { return x == y || y == 24 ? 0xFFu : 0u; }),
            Make("NoisyAlpha", 53, 17, Noise, [](int x, int y) { return Noise(y, x) & 0xFF; })),
        testing::Values(Channels::Rgb, Channels::Rgba)),
    [](const testing::TestParamInfo<std::tuple<Picture, Channels>>& param) {
        // Gives names such as OnePixel_Rgb. They must be unique within the suite, so each picture
        // needs its own name.
        return std::get<0>(param.param).name + "_" +
               testing::PrintToString(std::get<1>(param.param));
    });

// PNG counts pixels per metre: 600 / 0.0254 = 23622.05, rounded to 23622. For 0 the field keeps
// its initial 0, as Decode meets no pHYs chunk.
TEST(PngWriterResolution, IsRecordedInPixelsPerMetre) {
    const std::uint32_t pixel = 0xFFFFFFFF;
    for (const Channels channels : {Channels::Rgb, Channels::Rgba}) {
        EXPECT_EQ(Decode(EncodePng(&pixel, 1, 1, 1, channels, 600)).perMetre, 23622u);
        EXPECT_EQ(Decode(EncodePng(&pixel, 1, 1, 1, channels, 0)).perMetre, 0u) << "no pHYs chunk";
    }
}

}  // namespace
}  // namespace kalvinty::png
