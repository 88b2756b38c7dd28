// Reads the chart off a screenshot of the real program on a scaled screen, for
// scaled_screen_test.sh: finds the chart's client area and checks its grid lines, its
// strip and its legend (common/scaled_chart.h). A test tool, never part of a program.
//
//     kalvinty_chart_probe SHOT LINE_WIDTH STRIP
//
// Prints where the chart lies ("chart X Y W H") and the grid lines' widths, then a line for
// each fault. Exits with 0 when there is none, 1 when there is one or no chart, 2 on bad
// usage.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include <QImage>
#include <QString>

#include "common/scaled_chart.h"

namespace {

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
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
    const std::optional<int> width = argc == 4 ? Number(argv[2]) : std::nullopt;
    const std::optional<int> strip = argc == 4 ? Number(argv[3]) : std::nullopt;
    if (!width || !strip) {
        std::fprintf(stderr, "usage: %s SHOT LINE_WIDTH STRIP\n", argv[0]);
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    if (shot.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const kalvinty::audit::Pixels pixels = PixelsOf(shot);
    const std::optional<plat::Rect> client = kalvinty::audit::ChartClientAmong(pixels);
    if (!client) {
        std::printf("no chart\n");
        return 1;
    }
    std::printf("chart %d %d %d %d\ngrid", client->left, client->top, client->Width(),
                client->Height());
    for (const int line : kalvinty::audit::GridLineWidths(pixels, *client, *strip)) {
        std::printf(" %d", line);
    }
    std::printf("\n");
    const auto faults = kalvinty::audit::AuditScaledChart(pixels, *client, {*width, *strip});
    for (const std::string& fault : faults) {
        std::printf("fault: %s\n", fault.c_str());
    }
    return faults.empty() ? 0 : 1;
}
