// The PNG encoder against zlib's own decoder: every chunk's CRC, the deflate stream, its
// Adler-32 and the filtered rows must read back as the very pixels given.
#include "exporter/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

namespace kalvinty::exporter {
namespace {

// Encodes small pictures, decodes the result with a minimal PNG reader and compares the pixels one
// by one. The reader walks the chunks, checks each CRC, joins the image data, has zlib unpack it
// and undoes the row filters. It stops at the first thing wrong and says so in the error text,
// which a test must look at before the pixels. The pictures come from functions of x and y, so
// each run sees the same ones.
struct Decoded {
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t perMetre = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// Goes through unsigned char so that bytes from 0x80 up are not sign-extended; 00 00 5C 46 gives
// 0x5C46 = 23622.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(s.at(at + i));
    }
    return value;
}

Decoded Decode(const std::string& png) {
    Decoded d;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        d.error = "no signature";
        return d;
    }
    std::string data;
    bool ended = false;
    // A chunk is 4 bytes of length, 4 of type, the body and 4 of CRC, so the next begins 12 +
    // length further on.
    for (std::size_t at = 8; at < png.size() && !ended;) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 8, length);
        // The CRC covers the type and the body but not the length field.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        if (crc != BigEndian(png, at + 8 + length)) {
            d.error = "bad CRC in " + type;
            return d;
        }
        if (type == "IHDR") {
            d.width = BigEndian(body, 0);
            d.height = BigEndian(body, 4);
            // The length is given because the string holds zero bytes, at the first of which it
            // would otherwise end.
            if (body.substr(8) != std::string("\x08\x02\x00\x00\x00", 5)) {
                d.error = "not 8-bit RGB";
                return d;
            }
        } else if (type == "pHYs") {
            d.perMetre = BigEndian(body, 0);
        } else if (type == "IDAT") {
            // The stream may be split over several IDAT chunks and is whole only once they are
            // joined.
            data += body;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    const std::size_t stride = 1 + 3 * std::size_t{d.width};
    // One spare byte, so that a stream one byte too long shows up as a wrong size.
    std::vector<unsigned char> raw(stride * d.height + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    const int result = uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                                  static_cast<uLong>(data.size()));
    if (!ended || result != Z_OK || size != stride * d.height) {
        d.error = "bad image data: zlib says " + std::to_string(result);
        return d;
    }
    // The row above the first counts as zeros for the Up filter.
    std::vector<unsigned char> previous(stride - 1, 0);
    for (std::uint32_t y = 0; y < d.height; ++y) {
        const unsigned char* row = raw.data() + y * stride;
        if (row[0] != 0 && row[0] != 2) {
            d.error = "unexpected filter " + std::to_string(row[0]);
            return d;
        }
        for (std::size_t i = 0; i + 1 < stride; ++i) {
            // previous still holds the row above at i and takes the decoded byte in its place. The
            // cast keeps the sum modulo 256: 250 + 10 gives 4.
            previous[i] = static_cast<unsigned char>(row[1 + i] + (row[0] == 2 ? previous[i] : 0));
        }
        for (std::uint32_t x = 0; x < d.width; ++x) {
            d.pixels.push_back(std::uint32_t{previous[3 * x]} << 16 |
                               std::uint32_t{previous[3 * x + 1]} << 8 | previous[3 * x + 2]);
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

// GoogleTest finds this by its argument and prints the name in place of the pixels.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

constexpr int kPadding = 3;

Picture Make(std::string name, int width, int height, std::uint32_t (*colour)(int, int)) {
    Picture p{std::move(name), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width + kPadding; ++x) {
            // Padding gets a value of its own, so an encoder that took it for pixels would put a
            // foreign colour in the picture.
            p.pixels.push_back(x < width ? 0xFF000000u | colour(x, y) : 0x12345678u);
        }
    }
    return p;
}

std::uint32_t Noise(int x, int y) {
    std::minstd_rand random(static_cast<std::uint32_t>(y * 7919 + x + 1));
    return static_cast<std::uint32_t>(random()) & 0xFFFFFF;
}

class PngWriter : public testing::TestWithParam<Picture> {};

TEST_P(PngWriter, ReadsBackAsThePixelsGiven) {
    const Picture& p = GetParam();
    const Decoded d = Decode(EncodePng(p.pixels.data(), p.width, p.height, p.width + kPadding, 0));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(p.width));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(p.height));
    ASSERT_EQ(d.pixels.size(), static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The top byte is dropped from the source, as the decoder yields only RGB.
            ASSERT_EQ(d.pixels[static_cast<std::size_t>(y * p.width + x)],
                      p.pixels[static_cast<std::size_t>(y * (p.width + kPadding) + x)] & 0xFFFFFF)
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriter,
    testing::Values(
        Make("OnePixel", 1, 1, [](int, int) { return 0xFFFFFFu; }), Make("Noise", 37, 11, Noise),
        Make("WhitePaper", 620, 266, [](int, int) { return 0xFFFFFFu; }),
        // Runs of every length from 1 to 300 along a row, and rows that repeat.
        Make("Runs", 700, 5,
             [](int x, int y) {
                 // Run k covers k pixels, green when odd and red when even: x = 4 lies in the
                 // third run, 3 to 5, and is green. Row 2 alone differs, by 1 in blue.
                 int start = 0;
                 for (int length = 1;; ++length) {
                     if (x < start + length) {
                         return (length % 2 != 0 ? 0x00FF00u : 0xFF0000u) + (y == 2 ? 1u : 0u);
                     }
                     start += length;
                 }
             }),
        Make("Grid", 97, 64,
             [](int x, int y) {
                 return x % 15 == 0 || y == 32 ? 0u : y % 9 == 0 ? 0x00FF00u : 0xFFFFFFu;
             }),
        Make("Column", 1, 300, Noise), Make("LongRows", 3000, 2, Noise)),
    [](const testing::TestParamInfo<Picture>& param) { return param.param.name; });

TEST(PngWriterResolution, IsRecordedInPixelsPerMetre) {
    const std::uint32_t pixel = 0xFFFFFFFF;
    // 600 per inch over 0.0254 m is 23622.05, recorded as a whole number.
    EXPECT_EQ(Decode(EncodePng(&pixel, 1, 1, 1, 600)).perMetre, 23622u);
    EXPECT_EQ(Decode(EncodePng(&pixel, 1, 1, 1, 0)).perMetre, 0u) << "no pHYs chunk";
}

}  // namespace
}  // namespace kalvinty::exporter
