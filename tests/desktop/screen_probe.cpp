// What the real-screen tests read off a screenshot of the display, and the layout they
// click by. It is a test tool, never part of a program.
//
//     screen_probe layout              the dialogs' client areas and controls, in the
//                                      logical pixels the program lays them out in
//     screen_probe chart SHOT          the chart's frame: "chart X Y W H curves|blank", its
//                                      inside in the screenshot's pixels
//     screen_probe icon SHOT SCALE     where the About box's icon shows: "icon X Y SIDE"
//     screen_probe ink SHOT X Y W H    how many pixels of a box are dark: "ink N"
//     screen_probe window-icon         reads xprop's _NET_WM_ICON on standard input and says
//                                      how each of its sizes reads on dark and light panels
//
// Every command exits with 0 when it found what it looks for, 1 when not, 2 on bad usage.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "platform/qt/resources_qt.h"
#include "platform/qt/template_qt.h"
#include "platform/resources.h"
#include "res/embedded.h"
#include "res/resource.h"
#include "res/tools/contrast.h"
#include "res/tools/icon_art.h"

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;

bool IsBlack(QRgb pixel) {
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

// The dialogs the program shows, laid out as the Qt backend lays them out.
int Layout() {
    for (const int id : {IDD_KALVINTY_DIALOG, IDD_ABOUTBOX}) {
        const auto& dialog = plat::qt::ParsedScript().dialogs.at(id);
        const plat::qt::BaseUnits units(plat::qt::TemplateFont(dialog));
        const QRect client = units.ToPixels(0, 0, dialog.cx, dialog.cy);
        std::printf("dialog %d %d %d\n", id, client.width(), client.height());
        int index = 0;
        for (const plat::rc::Control& control : dialog.controls) {
            const QRect r = units.ToPixels(control.x, control.y, control.cx, control.cy);
            const auto kind = plat::qt::KindOf(control);
            const bool icon = kind == plat::qt::ControlKind::Icon;
            // An icon control takes the icon's size, as on Windows.
            std::printf("control %d %d %d %d %d %d %d\n", id, index++, control.id, r.x(), r.y(),
                        icon ? 32 : r.width(), icon ? 32 : r.height());
        }
    }
    return kFound;
}

// Finds the largest rectangle outlined by a thin line of black pixels (one to three
// pixels, as the screen's scale draws it), at least 200 pixels wide and 80 high, with light
// on both sides of the line: the chart's frame. (The black around a window on a black
// desktop is no frame.)
int Chart(const QImage& shot) {
    const auto black = [&](int x, int y) {
        return shot.rect().contains(x, y) && IsBlack(shot.pixel(x, y));
    };
    // The share of black pixels along a row or a column, ends included.
    const auto rowShare = [&](int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            n += black(x, y) ? 1 : 0;
        }
        return static_cast<double>(n) / (x1 - x0 + 1);
    };
    const auto columnShare = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            n += black(x, y) ? 1 : 0;
        }
        return static_cast<double>(n) / (y1 - y0 + 1);
    };
    struct Frame {
        int left, top, right, bottom;
        long long Area() const { return static_cast<long long>(right - left) * (bottom - top); }
    };
    std::optional<Frame> best;
    for (int y = 4; y + 80 < shot.height(); ++y) {
        for (int x = 4; x < shot.width();) {
            if (!black(x, y) || black(x, y - 1)) {
                ++x;
                continue;
            }
            int end = x;
            while (black(end + 1, y)) {
                ++end;
            }
            const int runEnd = end;
            // The top line of a frame: light above it and, a little way in, below it.
            if (end - x >= 200 && !black((x + end) / 2, y - 4) && !black(x - 4, y + 40) &&
                rowShare(y + 4, x + 4, end - 4) < 0.5) {
                int down = y;
                while (black(x, down + 1)) {
                    ++down;
                }
                // On a scaled screen the lines need not meet exactly: the bottom and the right
                // line are the outermost near where the left and the top one end.
                int bottom = -1;
                for (int row = down - 4; row <= down + 4; ++row) {
                    if (row - y >= 80 && rowShare(row, x + 4, end - 4) >= 0.9) {
                        bottom = row;
                    }
                }
                int right = -1;
                for (int column = end - 4; bottom > 0 && column <= end + 4; ++column) {
                    if (columnShare(column, y + 4, bottom - 4) >= 0.9) {
                        right = column;
                    }
                }
                if (bottom > 0 && right > 0 && !black((x + end) / 2, bottom + 4)) {
                    const Frame frame{x, y, right, bottom};
                    if (!best || frame.Area() > best->Area()) {
                        best = frame;
                    }
                }
            }
            x = runEnd + 1;
        }
    }
    if (!best) {
        return kNotFound;
    }
    // The inside starts past the line, however thick the scale draws it.
    Frame inside = *best;
    const int midX = (best->left + best->right) / 2;
    const int midY = (best->top + best->bottom) / 2;
    while (black(inside.left, midY)) {
        ++inside.left;
    }
    while (black(midX, inside.top)) {
        ++inside.top;
    }
    while (black(inside.right, midY)) {
        --inside.right;
    }
    while (black(midX, inside.bottom)) {
        --inside.bottom;
    }
    int red = 0;
    int green = 0;
    for (int y = inside.top; y <= inside.bottom; ++y) {
        for (int x = inside.left; x <= inside.right; ++x) {
            const QRgb p = shot.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
            green += qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    }
    std::printf("chart %d %d %d %d %s\n", inside.left, inside.top, inside.right - inside.left + 1,
                inside.bottom - inside.top + 1, red > 20 && green > 20 ? "curves" : "blank");
    return kFound;
}

// The picture the About box shows of its icon at a scale, as Qt makes it: the icon file's
// own at 1; scaled, the smallest of the icon's drawings that is at least as big as the
// screen's pixels, scaled down smoothly where it is bigger.
std::vector<std::uint32_t> AboutIcon(double scale) {
    const int side = static_cast<int>(std::lround(32 * scale));
    const auto image = [](std::span<const std::uint32_t> pixels) {
        const int n = static_cast<int>(std::lround(std::sqrt(pixels.size())));
        QImage picture(n, n, QImage::Format_ARGB32);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                picture.setPixel(x, y, pixels[static_cast<std::size_t>(y * n + x)]);
            }
        }
        return picture;
    };
    QImage shown;
    if (side == 32) {
        shown = image(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 0));
    }
    for (std::size_t i = 0; side != 32 && i < kalvinty::icon::kLargeArtSizes.size(); ++i) {
        if (kalvinty::icon::kLargeArtSizes[i] >= side) {
            shown = image(kalvinty::res::EmbeddedLargeIconPixels("kalvinty.ico", i))
                        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
            break;
        }
    }
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            pixels.push_back(shown.pixel(x, y));
        }
    }
    return pixels;
}

// Finds the icon where nine in ten of its opaque pixels show as they are, give or take what
// a screen scaled by a fraction makes of a picture that falls between its pixels; the
// other pixels blend with the dialog's face and may be anything.
int Icon(const QImage& shot, double scale) {
    const std::vector<std::uint32_t> icon = AboutIcon(scale);
    if (icon.empty()) {
        std::fprintf(stderr, "screen_probe: no icon carried for scale %g\n", scale);
        return kUsage;
    }
    const int side = static_cast<int>(std::lround(std::sqrt(icon.size())));
    struct Opaque {
        int dx, dy;
        QRgb rgb;
    };
    std::vector<Opaque> opaque;
    for (std::size_t i = 0; i < icon.size(); ++i) {
        if ((icon[i] >> 24) == 0xFF) {
            const int index = static_cast<int>(i);
            opaque.push_back({index % side, index / side, static_cast<QRgb>(icon[i])});
        }
    }
    const int tolerance = scale == std::floor(scale) ? 0 : 96;
    const auto near = [&](const Opaque& o, int x, int y) {
        const QRgb p = shot.pixel(x + o.dx, y + o.dy);
        return std::abs(qRed(p) - qRed(o.rgb)) <= tolerance &&
               std::abs(qGreen(p) - qGreen(o.rgb)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(o.rgb)) <= tolerance;
    };
    // A few pixels spread over the icon pick the places worth a full look.
    std::vector<Opaque> sample;
    for (std::size_t i = 0; i < opaque.size(); i += std::max<std::size_t>(1, opaque.size() / 16)) {
        sample.push_back(opaque[i]);
    }
    for (int y = 0; y + side <= shot.height(); ++y) {
        for (int x = 0; x + side <= shot.width(); ++x) {
            std::size_t hits = 0;
            for (const Opaque& o : sample) {
                hits += near(o, x, y) ? 1 : 0;
            }
            if (hits * 10 < sample.size() * 8) {
                continue;
            }
            std::size_t all = 0;
            for (const Opaque& o : opaque) {
                all += near(o, x, y) ? 1 : 0;
            }
            if (all * 10 >= opaque.size() * 9) {
                std::printf("icon %d %d %d\n", x, y, side);
                return kFound;
            }
        }
    }
    return kNotFound;
}

int Ink(const QImage& shot, const QRect& box) {
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shot.rect().contains(x, y) &&
                kalvinty::icon::RelativeLuminance(shot.pixel(x, y) & 0xFFFFFF) < 0.2) {
                ++dark;
            }
        }
    }
    std::printf("ink %d\n", dark);
    return dark > 0 ? kFound : kNotFound;
}

// xprop prints _NET_WM_ICON as "_NET_WM_ICON = W, H, pixel, ..." for each size in turn.
int WindowIcon() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        std::fprintf(stderr, "screen_probe: no _NET_WM_ICON\n");
        return kNotFound;
    }
    std::vector<std::uint32_t> numbers;
    const char* p = text.c_str() + equals + 1;
    while (*p != '\0') {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        numbers.push_back(static_cast<std::uint32_t>(value));
        p = end;
    }
    bool all = !numbers.empty();
    std::size_t at = 0;
    while (at + 2 <= numbers.size()) {
        const std::uint32_t width = numbers[at];
        const std::uint32_t height = numbers[at + 1];
        at += 2;
        if (width != height || width == 0 || at + std::size_t{width} * height > numbers.size()) {
            std::fprintf(stderr, "screen_probe: an icon of %ux%u\n", width, height);
            return kNotFound;
        }
        const std::span<const std::uint32_t> pixels(numbers.data() + at,
                                                    std::size_t{width} * height);
        at += pixels.size();
        const kalvinty::icon::PanelReading reading =
            kalvinty::icon::ReadOnPanels(pixels, static_cast<int>(width));
        std::printf("size %u: %.2f stand out on black, %.2f on white, %.2f outlined: %s\n", width,
                    reading.standOutOnBlack, reading.standOutOnWhite, reading.outlinedOnBlack,
                    reading.Reads() ? "reads" : "does not read");
        all = all && reading.Reads();
    }
    return all ? kFound : kNotFound;
}

std::optional<QImage> Shot(const char* path) {
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "screen_probe: cannot read %s\n", path);
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts and pictures only: no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "layout" && argc == 2) {
        return Layout();
    }
    if (command == "window-icon" && argc == 2) {
        return WindowIcon();
    }
    if ((command == "chart" && argc == 3) || (command == "icon" && argc == 4) ||
        (command == "ink" && argc == 7)) {
        const std::optional<QImage> shot = Shot(argv[2]);
        if (!shot) {
            return kUsage;
        }
        if (command == "chart") {
            return Chart(*shot);
        }
        if (command == "icon") {
            return Icon(*shot, std::atof(argv[3]));
        }
        return Ink(*shot, QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                std::atoi(argv[6])));
    }
    std::fprintf(stderr,
                 "usage: screen_probe layout | chart SHOT | icon SHOT SCALE | "
                 "ink SHOT X Y W H | window-icon\n");
    return kUsage;
}
