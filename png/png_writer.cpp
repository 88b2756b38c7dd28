#include "png/png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kalvinty::png {

namespace {

// CRC-32 as PNG's chunks carry it (the polynomial of ISO 3309, reflected), eight bytes at a
// time: table k gives the CRC of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables kCrcTables = [] {
    CrcTables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t n = 0; n < 256; ++n) {
            const std::uint32_t c = tables[k - 1][n];
            tables[k][n] = (c >> 8) ^ tables[0][c & 0xFF];
        }
    }
    return tables;
}();

std::uint32_t Crc32(std::string_view bytes) {
    const CrcTables& t = kCrcTables;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; left >= 8; left -= 8, p += 8) {
        const std::uint32_t low = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                         std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; left > 0; --left, ++p) {
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out += type;
    out += data;
    AppendBigEndian(out, Crc32(std::string_view(out).substr(typeAt)));
}

// A code of deflate's fixed tables, its bits in the order they are written (deflate sends
// Huffman codes from their most significant bit, into a stream filled from the least).
struct Code {
    std::uint32_t bits = 0;
    int length = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = (reversed << 1) | (code & 1);
        code >>= 1;
    }
    return reversed;
}

// The fixed literal/length codes of RFC 1951, section 3.2.6.
constexpr Code FixedCode(int symbol) {
    if (symbol < 144) {
        return {Reversed(0x30 + static_cast<std::uint32_t>(symbol), 8), 8};
    }
    if (symbol < 256) {
        return {Reversed(0x190 + static_cast<std::uint32_t>(symbol - 144), 9), 9};
    }
    if (symbol < 280) {
        return {Reversed(static_cast<std::uint32_t>(symbol - 256), 7), 7};
    }
    return {Reversed(0xC0 + static_cast<std::uint32_t>(symbol - 280), 8), 8};
}

constexpr std::array<Code, 288> kLiteralCodes = [] {
    std::array<Code, 288> codes{};
    for (int symbol = 0; symbol < 288; ++symbol) {
        codes[static_cast<std::size_t>(symbol)] = FixedCode(symbol);
    }
    return codes;
}();

constexpr std::size_t kEndOfBlock = 256;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

// For each match length, its length symbol's code followed by the length's extra bits and
// then distance code 0 (a distance of one byte), ready to write in one go.
constexpr std::array<Code, kMaxMatch + 1> kMatchCodes = [] {
    constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Code, kMaxMatch + 1> codes{};
    for (int length = kMinMatch; length <= kMaxMatch; ++length) {
        // 258 has a symbol of its own; the one before it reaches only 257.
        int i = 0;
        while (i + 1 < static_cast<int>(std::size(kBase)) && kBase[i + 1] <= length) {
            ++i;
        }
        const Code symbol = FixedCode(257 + i);
        const auto extra = static_cast<std::uint32_t>(length - kBase[i]);
        codes[static_cast<std::size_t>(length)] = {symbol.bits | (extra << symbol.length),
                                                   symbol.length + kExtra[i] + 5};
    }
    return codes;
}();

class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}

    // Writes the count (at most 32) lowest bits, the lowest first.
    void Put(std::uint32_t bits, int count) {
        buffer_ |= std::uint64_t{bits} << used_;
        used_ += count;
        if (used_ >= 32) {
            const char bytes[] = {static_cast<char>(buffer_), static_cast<char>(buffer_ >> 8),
                                  static_cast<char>(buffer_ >> 16),
                                  static_cast<char>(buffer_ >> 24)};
            out_.append(bytes, 4);
            buffer_ >>= 32;
            used_ -= 32;
        }
    }

    // Writes what is left, padded to a whole byte.
    void Flush() {
        for (; used_ > 0; used_ -= 8) {
            out_ += static_cast<char>(buffer_);
            buffer_ >>= 8;
        }
        used_ = 0;
    }

private:
    std::string& out_;
    std::uint64_t buffer_ = 0;
    int used_ = 0;
};

// One deflate block with the fixed codes: a run of equal bytes becomes its first byte and
// back-references of distance one. Keeps the Adler-32 of the bytes that zlib's format ends
// with, a run at a time.
class RunEncoder {
public:
    explicit RunEncoder(std::string& out) : bits_(out) {
        bits_.Put(1, 1);  // the last block
        bits_.Put(1, 2);  // compressed with the fixed codes
    }

    void Byte(unsigned char value) {
        if (count_ > 0 && value == value_) {
            ++count_;
            return;
        }
        // Most runs outside the white are single bytes that differ from the one before.
        if (count_ == 1 && (value_ != last_ || !started_)) {
            Literal(value_);
        } else {
            FlushRun();
        }
        value_ = value;
        count_ = 1;
    }

    void Zeros(std::size_t count) {
        if (count_ > 0 && value_ == 0) {
            count_ += count;
            return;
        }
        FlushRun();
        value_ = 0;
        count_ = count;
    }

    // Ends the block; returns the Adler-32 of every byte given.
    std::uint32_t Finish() {
        FlushRun();
        const Code end = kLiteralCodes[kEndOfBlock];
        bits_.Put(end.bits, end.length);
        bits_.Flush();
        Reduce();
        return static_cast<std::uint32_t>((sum_ << 16) | adler_);
    }

private:
    static constexpr std::uint64_t kAdlerBase = 65521;
    static constexpr int kReduceEvery = 1 << 16;

    void Literal(unsigned char value) {
        const Code code = kLiteralCodes[value];
        bits_.Put(code.bits, code.length);
        // Reduced now and then only: the sums stay far below 2^64 in between.
        adler_ += value;
        sum_ += adler_;
        if (++unreduced_ == kReduceEvery) {
            Reduce();
        }
        last_ = value;
        started_ = true;
    }

    void Reduce() {
        adler_ %= kAdlerBase;
        sum_ %= kAdlerBase;
        unreduced_ = 0;
    }

    // Repeats the last byte length times.
    void Match(int length) {
        const Code code = kMatchCodes[static_cast<std::size_t>(length)];
        bits_.Put(code.bits, code.length);
        Reduce();
        const auto n = static_cast<std::uint64_t>(length);
        sum_ = (sum_ + n * adler_ + last_ * (n * (n + 1) / 2)) % kAdlerBase;
        adler_ = (adler_ + n * last_) % kAdlerBase;
    }

    void FlushRun() {
        std::size_t left = count_;
        count_ = 0;
        if (left == 0) {
            return;
        }
        if (!started_ || last_ != value_) {
            Literal(value_);
            --left;
        }
        for (; left >= kMinMatch; left -= std::min<std::size_t>(left, kMaxMatch)) {
            Match(static_cast<int>(std::min<std::size_t>(left, kMaxMatch)));
        }
        for (; left > 0; --left) {
            Literal(value_);
        }
    }

    BitWriter bits_;
    unsigned char value_ = 0;  // the run being gathered
    std::size_t count_ = 0;
    unsigned char last_ = 0;  // the last byte written
    bool started_ = false;
    std::uint64_t adler_ = 1;
    std::uint64_t sum_ = 0;
    int unreduced_ = 0;
};

constexpr unsigned char kFilterUp = 2;

// Returns the end of the pixels from x on whose compared bits equal the ones above them. Four
// pixels are compared at a time, since this is where a chart's rows spend their time.
template <std::uint32_t kCompared>
int SameAsAbove(const std::uint32_t* line, const std::uint32_t* above, int x, int width) {
    constexpr std::uint64_t kPair = std::uint64_t{kCompared} << 32 | kCompared;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t here[2];
        std::uint64_t there[2];
        std::memcpy(here, line + x, sizeof here);
        std::memcpy(there, above + x, sizeof there);
        if ((((here[0] ^ there[0]) | (here[1] ^ there[1])) & kPair) != 0) {
            break;
        }
    }
    while (x < width && ((line[x] ^ above[x]) & kCompared) == 0) {
        ++x;
    }
    return x;
}

unsigned char Difference(std::uint32_t pixel, std::uint32_t above, int shift) {
    return static_cast<unsigned char>((pixel >> shift) - (above >> shift));
}

// The filtered rows, each byte given to the encoder; a pixel is stored as R, G, B and, with
// kChannels Rgba, A.
template <Channels kChannels>
void EncodeRows(RunEncoder& encoder, const std::uint32_t* pixels, int width, int height,
                std::ptrdiff_t stride) {
    constexpr bool kAlpha = kChannels == Channels::Rgba;
    constexpr std::uint32_t kCompared = kAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    constexpr std::size_t kBytesPerPixel = kAlpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = pixels + y * stride;
        // The row above the first is zero: "Up" there stores the pixels themselves.
        const std::uint32_t* above = y > 0 ? line - stride : nullptr;
        encoder.Byte(kFilterUp);
        int x = 0;
        while (x < width) {
            if (above != nullptr) {
                const int start = x;
                x = SameAsAbove<kCompared>(line, above, x, width);
                if (x > start) {
                    encoder.Zeros(kBytesPerPixel * static_cast<std::size_t>(x - start));
                }
                if (x == width) {
                    break;
                }
            }
            const std::uint32_t up = above != nullptr ? above[x] : 0;
            encoder.Byte(Difference(line[x], up, 16));
            encoder.Byte(Difference(line[x], up, 8));
            encoder.Byte(Difference(line[x], up, 0));
            if constexpr (kAlpha) {
                encoder.Byte(Difference(line[x], up, 24));
            }
            ++x;
        }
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

    // The image data is written in place; its length goes in front when it is known.
    const std::size_t lengthAt = png.size();
    AppendBigEndian(png, 0);
    png += "IDAT";
    const std::size_t dataAt = png.size();
    png += "\x78\x01";  // zlib: deflate with a 32 KiB window, no dictionary
    RunEncoder encoder(png);
    switch (channels) {
        case Channels::Rgb:
            EncodeRows<Channels::Rgb>(encoder, pixels, width, height, stride);
            break;
        case Channels::Rgba:
            EncodeRows<Channels::Rgba>(encoder, pixels, width, height, stride);
            break;
    }
    AppendBigEndian(png, encoder.Finish());
    const auto dataLength = static_cast<std::uint32_t>(png.size() - dataAt);
    for (int i = 0; i < 4; ++i) {
        png[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(dataLength >> (24 - 8 * i));
    }
    AppendBigEndian(png, Crc32(std::string_view(png).substr(dataAt - 4)));
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace kalvinty::png
