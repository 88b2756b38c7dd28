// Prints, for each PNG file named, its size against what a general encoder makes of the
// same pixels at zlib's default level: "FILE BYTES REFERENCE RATIO". A figure of
// exporter/bench/bench.sh; the exporter's tests hold the ratio to at most 1.1.
#include <cstdio>

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include "exporter/tests/png_reference.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        const QImage image(file.fileName());
        const auto reference = kalvinty::test::DefaultLevelPngSize(image);
        if (image.isNull() || !reference) {
            std::fprintf(stderr, "kalvinty_bench_png_size: cannot read %s\n", argv[i]);
            return 1;
        }
        std::printf("%s %lld %zu %.3f\n", argv[i], static_cast<long long>(file.size()), *reference,
                    static_cast<double>(file.size()) / static_cast<double>(*reference));
    }
    return 0;
}
