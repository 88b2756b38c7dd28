// The PNG encoder of kalvinty-chart against zlib making a file of the same pixels: at its
// default level (6), which the encoder's files are held to within a tenth in size, and at
// its fastest level (1), the one faster encoder that zlib itself offers. Each row is
// "Up"-filtered for zlib, as a general encoder would. The pixels are those of a PNG file
// that kalvinty-chart wrote; the sizes are printed before the times.
//
//     kalvinty_bench_png_encoder FILE.png [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include <zlib.h>

#include "bench/pair_reporter.h"
#include "png/png_writer.h"

namespace {

std::string EncodeOurs(const QImage& image) {
    return kalvinty::png::EncodePng(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                    image.width(), image.height(), image.bytesPerLine() / 4,
                                    kalvinty::png::Channels::Rgb, 0);
}

// Returns the size of the image's rows Up-filtered and compressed by zlib at level, with the
// 57 bytes of a PNG file's signature and chunks around them.
std::size_t EncodeZlib(const QImage& image, int level) {
    const auto width = static_cast<std::size_t>(image.width());
    std::string rows(static_cast<std::size_t>(image.height()) * (width * 3 + 1), '\0');
    char* out = rows.data();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above =
            y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        *out++ = '\2';
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb up = above != nullptr ? above[x] : 0;
            *out++ = static_cast<char>(qRed(line[x]) - qRed(up));
            *out++ = static_cast<char>(qGreen(line[x]) - qGreen(up));
            *out++ = static_cast<char>(qBlue(line[x]) - qBlue(up));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), level);
    return size + 57;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.png [benchmark flags]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::size_t ours = EncodeOurs(image).size();
    const std::size_t level6 = EncodeZlib(image, 6);
    const std::size_t level1 = EncodeZlib(image, 1);
    std::printf("size %s: encoder %zu bytes, zlib level 6 %zu, zlib level 1 %zu; "
                "against level 6: encoder %.3f, level 1 %.3f\n",
                argv[1], ours, level6, level1, static_cast<double>(ours) / static_cast<double>(level6),
                static_cast<double>(level1) / static_cast<double>(level6));
    benchmark::RegisterBenchmark("BM_Encoder", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(EncodeOurs(image));
        }
    });
    benchmark::RegisterBenchmark("BM_ZlibLevel6", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(EncodeZlib(image, 6));
        }
    });
    benchmark::RegisterBenchmark("BM_ZlibLevel1", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(EncodeZlib(image, 1));
        }
    });
    argv[1] = argv[0];
    return kalvinty::bench::RunPairs(argc - 1, argv + 1,
                                     {{"BM_Encoder", "BM_ZlibLevel6"},
                                      {"BM_ZlibLevel1", "BM_ZlibLevel6"}});
}
