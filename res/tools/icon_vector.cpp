// The icon as strokes: the scalable SVG icon, and the large PNG icons drawn from the same
// strokes with antialiasing. Each pixel takes 4 x 4 samples; a sample gets the colour of
// the topmost stroke that covers it, and the pixel the mean of its samples, so the edges
// are smooth and the colours stay the palette's own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "png/png_writer.h"
#include "res/tools/contrast.h"
#include "res/tools/icon_art.h"

namespace kalvinty::icon {

namespace {

constexpr int kSvgSide = 256;
constexpr int kSamplesAcross = 4;  // a pixel's samples along each axis
constexpr int kWavePoints = 97;    // points of each wave's polyline: a segment per 1/96

// One segment of a stroke, with the length of the stroke before it (for the dashes).
struct Segment {
    std::pair<double, double> a;
    std::pair<double, double> b;
    double start = 0.0;
    double length = 0.0;
};

// The segments of each stroke that may cover a column of pixels, so that a sample is tested
// against a few segments rather than all of them.
using ColumnSegments = std::vector<std::vector<Segment>>;  // by stroke

// Returns, for each pixel column of the picture, the segments of each stroke that come
// within half the stroke's width of it.
std::vector<ColumnSegments> SegmentsByColumn(const std::vector<Stroke>& art, int size) {
    std::vector<ColumnSegments> columns(static_cast<std::size_t>(size), ColumnSegments(art.size()));
    for (std::size_t s = 0; s < art.size(); ++s) {
        const Stroke& stroke = art[s];
        const double half = stroke.width / 2.0;
        double start = 0.0;
        for (std::size_t i = 1; i < stroke.points.size(); ++i) {
            const auto a = stroke.points[i - 1];
            const auto b = stroke.points[i];
            const Segment segment{a, b, start, std::hypot(b.first - a.first, b.second - a.second)};
            start += segment.length;
            const int first =
                std::max(0, static_cast<int>(std::floor(std::min(a.first, b.first) - half)));
            const int last =
                std::min(size - 1, static_cast<int>(std::floor(std::max(a.first, b.first) + half)));
            for (int x = first; x <= last; ++x) {
                columns[static_cast<std::size_t>(x)][s].push_back(segment);
            }
        }
    }
    return columns;
}

// Returns whether one of the segments of the stroke covers the point: within half its width
// of the polyline (round ends and joins), and for a dotted stroke on a dash (square-cut ends).
bool Covers(const Stroke& stroke, const std::vector<Segment>& segments, double x, double y) {
    const double half = stroke.width / 2.0;
    for (const Segment& segment : segments) {
        const double dx = segment.b.first - segment.a.first;
        const double dy = segment.b.second - segment.a.second;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0
                             ? ((x - segment.a.first) * dx + (y - segment.a.second) * dy) / length2
                             : 0.0;
        const double clamped = std::clamp(t, 0.0, 1.0);
        const double ex = x - (segment.a.first + clamped * dx);
        const double ey = y - (segment.a.second + clamped * dy);
        if (ex * ex + ey * ey > half * half) {
            continue;
        }
        if (stroke.dash <= 0.0) {
            return true;
        }
        const double position = segment.start + t * segment.length;
        if (t > 0.0 && t < 1.0 && std::fmod(position, 2.0 * stroke.dash) < stroke.dash) {
            return true;
        }
    }
    return false;
}

std::uint32_t PackedRgb(int colour) {
    const Rgb& rgb = kPalette[static_cast<std::size_t>(colour)];
    return std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
}

// Returns the colour as SVG writes it: #rrggbb.
std::string HexColour(int colour) {
    const Rgb& rgb = kPalette[static_cast<std::size_t>(colour)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return text;
}

// Returns a length as SVG writes it, to a hundredth of a unit.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') {
        number.pop_back();
    }
    return number;
}

}  // namespace

std::vector<Stroke> VectorArt(double side) {
    std::vector<Stroke> art;
    // The grid: dotted lines behind the waves, as in the pixel pictures, with square dots a
    // pixel wide at 64 pixels. (Painters that scale a dash pattern by the pen's width take
    // a width below one pixel as one, so thinner dots would come out longer than drawn.)
    const double grid = side / 64.0;
    const double dot = grid;
    art.push_back({kBlack, grid, dot, {{0.0, side / 2.0}, {side, side / 2.0}}});
    for (int k = 0; k < kGridLines; ++k) {
        const double x = (2 * k + 1) * side / (2 * kGridLines);
        art.push_back({kBlack, grid, dot, {{x, 0.0}, {x, side}}});
    }
    // The waves, a 24th of the side wide and as high as the square lets them be.
    const double pen = side / 24.0;
    const double amplitude = side / 2.0 - pen;
    for (const Wave& wave : kWaves) {
        Stroke stroke{wave.colour, pen, 0.0, {}};
        for (int i = 0; i < kWavePoints; ++i) {
            const double x = side * i / (kWavePoints - 1);
            stroke.points.emplace_back(
                x, side / 2.0 - amplitude * WaveAt(wave, x * kWindowDays / side));
        }
        art.push_back(std::move(stroke));
    }
    return art;
}

std::vector<Stroke> OutlinedArt(double side) {
    // Wide enough that a panel's icon of 16 to 256 pixels, drawn from the scalable icon,
    // still reads (contrast.h): thinner lines blur into grey below 48 pixels.
    const double rim = side / 48.0;
    std::vector<Stroke> art;
    for (Stroke& stroke : VectorArt(side)) {
        if (VanishesOnBlack(PackedRgb(stroke.colour))) {
            // A dotted line's dots lie on a white line three dots wide; a wave gets a rim.
            const double width = stroke.dash > 0.0 ? 3.0 * stroke.width : stroke.width + 2.0 * rim;
            art.push_back({kWhite, width, 0.0, stroke.points});
        }
        art.push_back(std::move(stroke));
    }
    return art;
}

std::string EncodeSvg() {
    const std::string side = std::to_string(kSvgSide);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const Stroke& stroke : OutlinedArt(kSvgSide)) {
        svg += "  <polyline fill=\"none\" stroke=\"" + HexColour(stroke.colour) +
               "\" stroke-width=\"" + Number(stroke.width) + "\"";
        if (stroke.dash > 0.0) {
            svg += " stroke-dasharray=\"" + Number(stroke.dash) + "\" stroke-linecap=\"butt\"";
        } else {
            svg += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        }
        svg += " points=\"";
        for (std::size_t i = 0; i < stroke.points.size(); ++i) {
            svg += (i == 0 ? "" : " ") + Number(stroke.points[i].first) + "," +
                   Number(stroke.points[i].second);
        }
        svg += "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

bool IsLargeSize(int size) {
    return size == 64 || size == 128 || size == 256;
}

std::vector<std::uint32_t> RasterArt(const std::vector<Stroke>& art, int size) {
    const std::vector<ColumnSegments> columns = SegmentsByColumn(art, size);
    constexpr int kSamples = kSamplesAcross * kSamplesAcross;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size * size));
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int covered = 0;
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int sy = 0; sy < kSamplesAcross; ++sy) {
                for (int sx = 0; sx < kSamplesAcross; ++sx) {
                    const double x = px + (sx + 0.5) / kSamplesAcross;
                    const double y = py + (sy + 0.5) / kSamplesAcross;
                    // The topmost stroke that covers the sample gives its colour.
                    std::size_t top = art.size();
                    while (top > 0 &&
                           !Covers(art[top - 1], columns[static_cast<std::size_t>(px)][top - 1], x,
                                   y)) {
                        --top;
                    }
                    if (top > 0) {
                        const Rgb& rgb = kPalette[static_cast<std::size_t>(art[top - 1].colour)];
                        ++covered;
                        red += rgb.r;
                        green += rgb.g;
                        blue += rgb.b;
                    }
                }
            }
            if (covered == 0) {
                pixels.push_back(0);
                continue;
            }
            // The colour of what covers the pixel, and how much of it is covered.
            const auto mean = [covered](int sum) {
                return static_cast<std::uint32_t>((sum + covered / 2) / covered);
            };
            const auto alpha =
                static_cast<std::uint32_t>((covered * 255 + kSamples / 2) / kSamples);
            pixels.push_back(alpha << 24 | mean(red) << 16 | mean(green) << 8 | mean(blue));
        }
    }
    return pixels;
}

std::vector<std::uint32_t> DesktopPixels(int size) {
    if (IsSupportedSize(size)) {
        return ArgbPixels(DrawOutlined(size));
    }
    if (IsLargeSize(size)) {
        return RasterArt(OutlinedArt(size), size);
    }
    throw std::invalid_argument("no desktop icon of " + std::to_string(size) + " pixels");
}

std::vector<std::uint8_t> EncodeDesktopPng(int size) {
    const std::vector<std::uint32_t> pixels = DesktopPixels(size);
    const std::string file =
        png::EncodePng(pixels.data(), size, size, size, png::Channels::Rgba, 0);
    return {file.begin(), file.end()};
}

}  // namespace kalvinty::icon
