// A chart is white paper crossed by a vertical grid and three thin curves, so nearly every
// row repeats the row above it. Each row is stored with PNG's "Up" filter (its difference to
// the row above), which turns most of the picture into long runs of zero bytes; zlib's
// run-length strategy (Z_RLE) codes those at a fraction of the cost of its match search, and
// as small. Where text stands (the day labels, the legend, a page's header line) the
// differences change from pixel to pixel and the glyphs repeat along the row: run lengths
// alone leave such a file a fifth larger than zlib's default level, and only the match search
// keeps it small. So each row is counted as it is filtered, and zlib switches strategy
// (deflateParams, which ends a deflate block) when a row of the other kind comes. Level 4 is
// the fastest match search that keeps every chart, screen or page, within a tenth of zlib's
// default level for the whole picture (the exporter's tests hold it there). An icon is
// mostly transparent ground, which the runs store just as well.
//
// zlib still reads every filtered byte, a chart's half megabyte included: that is most of
// the time a chart takes to write.
#include "png/png_writer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace kalvinty::png {

namespace {

constexpr unsigned char kFilterUp = 2;

// A row whose filtered pixels change more often than this along it holds text.
constexpr int kTextRow = 32;

// The level of the match search for text rows; runs do not depend on it.
constexpr int kLevel = 4;

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Returns the CRC-32 that PNG's chunks end with, of the bytes from at to the end of out.
std::uint32_t CrcFrom(const std::string& out, std::size_t at) {
    const std::string_view bytes = std::string_view(out).substr(at);
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out += type;
    out += data;
    AppendBigEndian(out, CrcFrom(out, typeAt));
}

// A zlib stream appending to the end of a string, which it grows as the output needs.
class Deflater {
public:
    explicit Deflater(std::string& out) : out_(out), start_(out.size()) {
        if (deflateInit2(&z_, kLevel, Z_DEFLATED, 15, 8, strategy_) != Z_OK) {
            // The parameters are constant and valid: only memory can be short.
            throw std::bad_alloc();
        }
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses what follows with Z_RLE or Z_DEFAULT_STRATEGY.
    void SetStrategy(int strategy) {
        if (strategy == strategy_) {
            return;
        }
        // The change ends the current block first; without room for it zlib asks again.
        int result = Z_OK;
        while ((result = deflateParams(&z_, kLevel, strategy)) == Z_BUF_ERROR) {
            Grow();
        }
        Check(result);
        strategy_ = strategy;
    }

    void Write(const unsigned char* bytes, std::size_t size) {
        z_.next_in = const_cast<Bytef*>(bytes);  // zlib's interface predates const
        z_.avail_in = static_cast<uInt>(size);
        Run(Z_NO_FLUSH);
    }

    // Ends the stream with its Adler-32 and cuts the string to what was written.
    void Finish() {
        Run(Z_FINISH);
        out_.resize(start_ + z_.total_out);
    }

private:
    static void Check(int result) {
        if (result == Z_STREAM_ERROR) {
            throw std::logic_error("zlib refused the PNG encoder's stream");
        }
    }

    // Gives zlib more room at the end of the string.
    void Grow() {
        const std::size_t used = start_ + z_.total_out;
        out_.resize(std::max<std::size_t>(2 * out_.size(), used + 16384));
        z_.next_out = reinterpret_cast<Bytef*>(out_.data() + used);
        z_.avail_out = static_cast<uInt>(std::min<std::size_t>(out_.size() - used, UINT_MAX));
    }

    // Compresses all the input given; with Z_FINISH also ends the stream.
    void Run(int flush) {
        for (;;) {
            if (z_.avail_out == 0) {
                Grow();
            }
            const int result = deflate(&z_, flush);
            Check(result);
            if (flush == Z_FINISH ? result == Z_STREAM_END
                                  : z_.avail_in == 0 && z_.avail_out != 0) {
                return;
            }
        }
    }

    std::string& out_;
    std::size_t start_;  // where the stream begins in out_
    z_stream z_{};
    int strategy_ = Z_RLE;
};

// Returns the byte-wise difference p - q, each byte modulo 256 (no borrow between bytes).
constexpr std::uint32_t ByteDifferences(std::uint32_t p, std::uint32_t q) {
    return ((p | 0x80808080u) - (q & 0x7F7F7F7Fu)) ^ ((p ^ ~q) & 0x80808080u);
}

// Returns the end of the pixels from x on whose kept bits equal the ones above them. Four
// pixels are compared at a time: most of a chart's pixels equal the ones above.
template <std::uint32_t kKept>
int SameAsAbove(const std::uint32_t* line, const std::uint32_t* above, int x, int width) {
    constexpr std::uint64_t kPair = std::uint64_t{kKept} << 32 | kKept;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t here[2];
        std::uint64_t there[2];
        std::memcpy(here, line + x, sizeof here);
        std::memcpy(there, above + x, sizeof there);
        if ((((here[0] ^ there[0]) | (here[1] ^ there[1])) & kPair) != 0) {
            break;
        }
    }
    while (x < width && ((line[x] ^ above[x]) & kKept) == 0) {
        ++x;
    }
    return x;
}

// Writes the "Up" filter byte and the differences of line to the row above into row, a pixel
// as R, G, B and, with kChannels Rgba, A. Returns how many times the difference changes from
// one pixel to the next (0 to width).
template <Channels kChannels>
int FilterUp(const std::uint32_t* line, const std::uint32_t* above, int width,
             std::vector<unsigned char>& row) {
    constexpr bool kAlpha = kChannels == Channels::Rgba;
    constexpr std::uint32_t kKept = kAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    constexpr std::size_t kBytesPerPixel = kAlpha ? 4 : 3;
    row[0] = kFilterUp;
    std::memset(row.data() + 1, 0, row.size() - 1);
    int changes = 0;
    std::uint32_t last = 0;
    for (int x = 0; x < width; ++x) {
        const int start = x;
        x = SameAsAbove<kKept>(line, above, x, width);
        if (x > start && last != 0) {
            ++changes;
            last = 0;
        }
        if (x == width) {
            break;
        }
        const std::uint32_t d = ByteDifferences(line[x], above[x]) & kKept;
        changes += d != last ? 1 : 0;
        last = d;
        unsigned char* pixel = row.data() + 1 + kBytesPerPixel * static_cast<std::size_t>(x);
        pixel[0] = static_cast<unsigned char>(d >> 16);
        pixel[1] = static_cast<unsigned char>(d >> 8);
        pixel[2] = static_cast<unsigned char>(d);
        if constexpr (kAlpha) {
            pixel[3] = static_cast<unsigned char>(d >> 24);
        }
    }
    return changes;
}

template <Channels kChannels>
void CompressRows(Deflater& deflater, const std::uint32_t* pixels, int width, int height,
                  std::ptrdiff_t stride) {
    constexpr std::size_t kBytesPerPixel = kChannels == Channels::Rgba ? 4 : 3;
    const auto columns = static_cast<std::size_t>(width);
    std::vector<unsigned char> row(1 + kBytesPerPixel * columns);
    // The row above the first is zero: "Up" there stores the pixels themselves.
    const std::vector<std::uint32_t> zeros(columns, 0);
    const std::uint32_t* above = zeros.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = pixels + y * stride;
        const int changes = FilterUp<kChannels>(line, above, width, row);
        deflater.SetStrategy(changes > kTextRow ? Z_DEFAULT_STRATEGY : Z_RLE);
        deflater.Write(row.data(), row.size());
        above = line;
    }
}

}  // namespace

std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                      Channels channels, int dotsPerInch) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    char colourType = 0;
    switch (channels) {
        case Channels::Rgb:
            colourType = 2;
            break;
        case Channels::Rgba:
            colourType = 6;
            break;
    }
    // Bit depth 8, the colour type, compression and filter method 0, no interlace.
    header += {8, colourType, 0, 0, 0};
    AppendChunk(png, "IHDR", header);
    if (dotsPerInch > 0) {
        const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
        std::string physical;
        AppendBigEndian(physical, perMetre);
        AppendBigEndian(physical, perMetre);
        physical += '\1';  // the unit is the metre
        AppendChunk(png, "pHYs", physical);
    }

    // The image data is compressed in place; its length goes in front when it is known.
    const std::size_t lengthAt = png.size();
    AppendBigEndian(png, 0);
    png += "IDAT";
    {
        Deflater deflater(png);
        switch (channels) {
            case Channels::Rgb:
                CompressRows<Channels::Rgb>(deflater, pixels, width, height, stride);
                break;
            case Channels::Rgba:
                CompressRows<Channels::Rgba>(deflater, pixels, width, height, stride);
                break;
        }
        deflater.Finish();
    }
    const auto dataLength = static_cast<std::uint32_t>(png.size() - lengthAt - 8);
    for (int i = 0; i < 4; ++i) {
        png[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(dataLength >> (24 - 8 * i));
    }
    AppendBigEndian(png, CrcFrom(png, lengthAt + 4));
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace kalvinty::png
