/*
 * Turns an array of 32-bit pixels into the bytes of a PNG file held in a string. Encode first
 * scans the picture for its distinct colours: up to 256 give one palette index a pixel, more give
 * three RGB bytes. CompressRows then feeds the rows through one zlib stream into a growing buffer,
 * and Encode wraps the result in chunks. The palette scan has to come first, because indexed rows
 * look their colours up in the tables it fills. Stream, tables and buffers stay in Impl from
 * picture to picture, so an encoder can work on only one at a time.
 */
#include "exporter/png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace kalvinty::exporter {

namespace {

constexpr std::size_t kMaxPalette = 256;
constexpr std::size_t kSlots = 1024;  // open addressing, never more than a quarter full
// PNG limits a chunk's length to 2^31 - 1 bytes; 2^30 stays below that and also fits zlib's uInt.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

// PNG stores its integers with the highest byte first: a width of 1200 (0x4B0) becomes 00 00 04
// B0.
void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The checksum covers the type and the data but not the length, and the type must be exactly four
// characters long. Empty data skips the second crc32 call, since zlib answers a null buffer with
// the initial checksum and the type's part would be lost.
void AppendChunk(std::string& out, std::string_view type, const unsigned char* data,
                 std::size_t size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    out += type;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    if (size > 0) {
        out.append(reinterpret_cast<const char*>(data), size);
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

void AppendChunk(std::string& out, std::string_view type, const std::string& data) {
    AppendChunk(out, type, reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

}  // namespace

struct PngEncoder::Impl {
    z_stream stream{};
    bool ready = false;
    std::vector<unsigned char> row;
    std::vector<unsigned char> compressed;
    // The bytes of compressed that hold output; the vector's size is only the room available,
    // which is kept for the next picture.
    std::size_t used = 0;
    std::vector<std::uint32_t> palette;
    std::array<std::uint32_t, kSlots> slotColour{};
    // The palette index, or -1 for an empty slot, hence a signed type wider than a byte.
    // slotColour means something only where this is not negative, so clearing this array alone
    // empties the table.
    std::array<std::int16_t, kSlots> slotIndex{};

    Impl() {
        ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Impl() {
        if (ready) {
            deflateEnd(&stream);
        }
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The multiplication spreads similar colours, and the shift keeps the top 10 of 32 bits, a
    // slot from 0 to 1023: colour 1 lands in slot 632. The shift must change together with kSlots.
    static std::size_t Hash(std::uint32_t colour) {
        static_assert(kSlots == 1 << 10);
        return (colour * 0x9E3779B1u) >> 22;
    }

    // Returns the slot that holds the colour, or the empty one where it belongs.
    std::size_t Slot(std::uint32_t colour) const {
        std::size_t slot = Hash(colour);
        // The search ends because the palette's limit leaves most slots empty; after slot 1023 the
        // mask leads back to 0.
        while (slotIndex[slot] >= 0 && slotColour[slot] != colour) {
            slot = (slot + 1) & (kSlots - 1);
        }
        return slot;
    }

    // Collects the distinct colours; false when there are more than a palette holds.
    bool CollectPalette(const std::uint32_t* pixels, int width, int height,
                        std::ptrdiff_t stride) {
        palette.clear();
        slotIndex.fill(-1);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* line = pixels + y * stride;
            // The complement differs from the row's first colour, so the first pixel is looked up:
            // white, 0xFFFFFF, starts with last at 0. After that only a change of colour costs a
            // lookup.
            std::uint32_t last = ~line[0] & 0xFFFFFF;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t colour = line[x] & 0xFFFFFF;
                if (colour == last) {
                    continue;
                }
                last = colour;
                const std::size_t slot = Slot(colour);
                if (slotIndex[slot] < 0) {
                    // Exactly 256 colours still pass; the 257th stops the scan and leaves the
                    // tables incomplete, which is why only the indexed path may read them.
                    if (palette.size() == kMaxPalette) {
                        return false;
                    }
                    slotColour[slot] = colour;
                    slotIndex[slot] = static_cast<std::int16_t>(palette.size());
                    palette.push_back(colour);
                }
            }
        }
        return true;
    }

    bool Deflate(const unsigned char* data, std::size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        int result = Z_OK;
        do {
            // Each pass starts with at least 64 KB free: an empty buffer grows to 65536 bytes, a
            // full one of that size to 131072. Growing may move the data, so next_out is set again
            // afterwards.
            if (compressed.size() - used < 65536) {
                compressed.resize(std::max(compressed.size() * 2, used + 65536));
            }
            stream.next_out = compressed.data() + used;
            stream.avail_out = static_cast<uInt>(compressed.size() - used);
            result = deflate(&stream, flush);
            used = compressed.size() - stream.avail_out;
            // Z_BUF_ERROR is not a failure here: it can follow when the previous pass filled the
            // output exactly and nothing was left to write.
            if (result == Z_STREAM_ERROR) {
                return false;
            }
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return true;
    }

    // Compresses the rows, each led by filter type 0 (none).
    bool CompressRows(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                      bool indexed) {
        const std::size_t bytesPerPixel = indexed ? 1 : 3;
        row.resize(1 + static_cast<std::size_t>(width) * bytesPerPixel);
        row[0] = 0;
        used = 0;
        // The reset starts a new zlib stream but keeps the memory and settings of deflateInit2,
        // also after a picture that failed halfway.
        if (deflateReset(&stream) != Z_OK) {
            return false;
        }
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* line = pixels + y * stride;
            unsigned char* out = row.data() + 1;
            if (indexed) {
                std::uint32_t last = ~line[0] & 0xFFFFFF;
                unsigned char index = 0;
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t colour = line[x] & 0xFFFFFF;
                    if (colour != last) {
                        last = colour;
                        // The colour is certain to be in the table, since CollectPalette has gone
                        // through the same pixels.
                        index = static_cast<unsigned char>(slotIndex[Slot(colour)]);
                    }
                    *out++ = index;
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    *out++ = static_cast<unsigned char>(line[x] >> 16);
                    *out++ = static_cast<unsigned char>(line[x] >> 8);
                    *out++ = static_cast<unsigned char>(line[x]);
                }
            }
            // Only the last row finishes the stream; earlier rows may stay partly inside zlib
            // until then.
            if (!Deflate(row.data(), row.size(), y + 1 == height ? Z_FINISH : Z_NO_FLUSH)) {
                return false;
            }
        }
        return true;
    }
};

PngEncoder::PngEncoder() : impl_(std::make_unique<Impl>()) {}

PngEncoder::~PngEncoder() = default;

std::string PngEncoder::Encode(const std::uint32_t* pixels, int width, int height,
                               std::ptrdiff_t stride, int dotsPerInch) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0) {
        return {};
    }
    const bool indexed = d.CollectPalette(pixels, width, height, stride);
    if (!d.CompressRows(pixels, width, height, stride, indexed)) {
        return {};
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 3 (palette) or 2 (RGB), compression and filter method 0, no
    // interlace.
    header += {8, static_cast<char>(indexed ? 3 : 2), 0, 0, 0};
    AppendChunk(png, "IHDR", header);
    if (dotsPerInch > 0) {
        // PNG counts pixels per metre and an inch is 0.0254 m, so 96 dpi gives 3779.53, rounded to
        // 3780.
        const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
        std::string physical;
        AppendBigEndian(physical, perMetre);
        AppendBigEndian(physical, perMetre);
        physical += '\1';  // the unit is the metre
        AppendChunk(png, "pHYs", physical);
    }
    // The palette must precede the image data. Its entries are in order of first appearance, the
    // same order that gave the colours their indices.
    if (indexed) {
        std::string entries;
        for (const std::uint32_t colour : d.palette) {
            entries += static_cast<char>(colour >> 16);
            entries += static_cast<char>(colour >> 8);
            entries += static_cast<char>(colour);
        }
        AppendChunk(png, "PLTE", entries);
    }
    // The pieces are consecutive parts of one zlib stream, which PNG allows to be split anywhere:
    // 2.5 GB of output, counted in units of 2^30, would make three chunks.
    for (std::size_t start = 0; start < d.used; start += kMaxChunk) {
        AppendChunk(png, "IDAT", d.compressed.data() + start, std::min(kMaxChunk, d.used - start));
    }
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace kalvinty::exporter
