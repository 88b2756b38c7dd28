// The floor of one PNG chart: a Qt Gui program that does the least that such a chart needs,
// offscreen: draws one text into an image of the chart's size and writes it as a PNG file
// with zlib (the rows unfiltered, zlib's default level). It ends as kalvinty-chart ends,
// with _Exit and without Qt's teardown.
//
//     kalvinty_bench_qt_gui_floor FILE [WIDTH HEIGHT]      (default 620 266)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <zlib.h>

namespace {

void Append32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Append32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    Append32(out, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                            static_cast<uInt>(typed.size()))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 620;
    const int height = argc == 4 ? std::atoi(argv[3]) : 266;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(QPoint(20, height - 4), QStringLiteral("Fizyczny"));
    painter.end();

    std::string rows;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        rows += '\0';
        for (int x = 0; x < width; ++x) {
            rows += static_cast<char>(qRed(line[x]));
            rows += static_cast<char>(qGreen(line[x]));
            rows += static_cast<char>(qBlue(line[x]));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
              Z_DEFAULT_COMPRESSION);
    compressed.resize(size);
    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    Append32(header, static_cast<std::uint32_t>(width));
    Append32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", compressed);
    Chunk(file, "IEND", "");
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        return 1;
    }
    std::_Exit(0);
}
