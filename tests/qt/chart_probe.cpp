// Reads the chart off a screenshot of the real program on a scaled screen, for
// scaled_screen_test.sh and the desktop runs: finds the chart's client area and checks its
// grid lines, its strip and its legend at the lengths that the tests' table gives the scale
// (common/scaled_chart.h). A test tool, never part of a program.
//
//     kalvinty_chart_probe SHOT SCALE
//
// Prints the lengths it checks ("lengths LINE_WIDTH STRIP"), where the chart lies ("chart X
// Y W H") and the grid lines' widths, then a line for each fault. Exits with 0 when there is
// none, 1 when there is one or no chart, 2 on bad usage or a scale the table lacks.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QImage>
#include <QString>

#include "common/scaled_chart.h"

namespace {

// Returns the case of the scale written in text ("1.25"), where the table has one.
std::optional<kalvinty::audit::ScaleCase> ScaleOf(const char* text) {
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return kalvinty::audit::ScaleCaseOf(factor);
}

kalvinty::audit::Pixels PixelsOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    kalvinty::audit::Pixels pixels{rgb.width(), rgb.height(), {}};
    pixels.rgb.reserve(static_cast<std::size_t>(rgb.width()) *
                       static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            pixels.rgb.push_back(rgb.pixel(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<kalvinty::audit::ScaleCase> scale =
        argc == 3 ? ScaleOf(argv[2]) : std::nullopt;
    if (!scale) {
        std::fprintf(stderr, "usage: %s SHOT SCALE, a scale of the tests' table\n", argv[0]);
        return 2;
    }
    const kalvinty::audit::ScaledLengths lengths = scale->lengths;
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    if (shot.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    std::printf("lengths %d %d\n", lengths.lineWidth, lengths.strip);
    const kalvinty::audit::Pixels pixels = PixelsOf(shot);
    const std::optional<plat::Rect> client = kalvinty::audit::ChartClientAmong(pixels);
    if (!client) {
        std::printf("no chart\n");
        return 1;
    }
    std::printf("chart %d %d %d %d\ngrid", client->left, client->top, client->Width(),
                client->Height());
    for (const int line : kalvinty::audit::GridLineWidths(pixels, *client, lengths.strip)) {
        std::printf(" %d", line);
    }
    std::printf("\n");
    const auto faults = kalvinty::audit::AuditScaledChart(pixels, *client, lengths);
    for (const std::string& fault : faults) {
        std::printf("fault: %s\n", fault.c_str());
    }
    return faults.empty() ? 0 : 1;
}
