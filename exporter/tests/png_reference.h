// What a general PNG encoder makes of a picture at zlib's default level: the yardstick that
// kalvinty-chart's files are held to, by its tests and by exporter/bench/bench.sh.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <zlib.h>

namespace kalvinty::test {

// Returns the smaller of two files made of the image at zlib's default level: each row
// "Up"-filtered and compressed as one stream (the signature and the IHDR, IDAT and IEND
// chunks around it), and Qt's own writer, which tries libpng's filters on every row.
// Nothing when either fails.
inline std::optional<std::size_t> DefaultLevelPngSize(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::string rows;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above =
            y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        rows += '\2';
        for (int x = 0; x < image.width(); ++x) {
            const QRgb up = above != nullptr ? above[x] : 0;
            rows += static_cast<char>(qRed(line[x]) - qRed(up));
            rows += static_cast<char>(qGreen(line[x]) - qGreen(up));
            rows += static_cast<char>(qBlue(line[x]) - qBlue(up));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    QByteArray qt;
    QBuffer buffer(&qt);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    constexpr std::size_t kChunks = 57;  // signature 8, IHDR 25, IDAT's frame 12, IEND 12
    return std::min<std::size_t>(size + kChunks, static_cast<std::size_t>(qt.size()));
}

}  // namespace kalvinty::test
