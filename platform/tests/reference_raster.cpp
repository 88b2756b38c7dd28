#include "platform/tests/reference_raster.h"

#include <algorithm>

#include "platform/line_pixels.h"

namespace plat::testing {

ReferenceRaster::ReferenceRaster(int width, int height, Color paper)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb(paper)),
      pens_(Pen{{}, kBlack}) {}

// The point must lie inside the raster, as there is no check here. With a width of 10, pixel (3,
// 2) is element 2 * 10 + 3 = 23.
std::uint32_t ReferenceRaster::At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void ReferenceRaster::Set(Point p, Color color) {
    if (p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_) {
        pixels_[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(p.x)] = Rgb(color);
    }
}

void ReferenceRaster::FillRect(const Rect& rect, Color color) {
    // Clamping first keeps a rectangle far larger than the raster from looping over pixels that
    // Set would drop.
    for (std::int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, height_); ++y) {
        for (std::int32_t x = std::max(rect.left, 0); x < std::min(rect.right, width_); ++x) {
            Set({x, y}, color);
        }
    }
}

void ReferenceRaster::MoveTo(std::int32_t x, std::int32_t y) {
    position_ = {x, y};
}

void ReferenceRaster::LineTo(std::int32_t x, std::int32_t y) {
    const Point line[] = {position_, {x, y}};
    Polyline(line);
    position_ = {x, y};
}

void ReferenceRaster::Polyline(std::span<const Point> points) {
    const Pen& pen = pens_.Selected();
    std::uint32_t period = 0;
    for (const std::uint32_t length : pen.pattern) {
        period += length;
    }
    std::uint32_t step = 0;
    // Returns whether the next pixel along the line is ink, and steps past it.
    const auto ink = [&] {
        std::uint32_t phase = period == 0 ? 0 : step++ % period;
        std::size_t dash = 0;
        while (dash < pen.pattern.size() && phase >= pen.pattern[dash]) {
            phase -= pen.pattern[dash++];
        }
        return dash % 2 == 0;
    };
    const std::int32_t before = pen.width / 2;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point from = points[i - 1];
        Point to = points[i];
        const bool across = from.y == to.y;  // the line runs along x; its width is in y
        if (pen.width > 1 && !across && from.x != to.x) {
            continue;
        }
        // A wide line is a rectangle from the lower end to the higher one, the higher left
        // out, whichever way it runs; its dashes are measured from its start.
        if (pen.width > 1) {
            std::int32_t& start = across ? from.x : from.y;
            std::int32_t& end = across ? to.x : to.y;
            if (end < start) {
                --start;
                --end;
            }
        }
        ForEachLinePixel(from, to, [&](Point p) {
            const bool inked = ink();
            if (!inked && !pen.paintsGaps) {
                return;
            }
            for (std::int32_t d = -before; d < pen.width - before; ++d) {
                Set(across ? Point{p.x, p.y + d} : Point{p.x + d, p.y}, inked ? pen.color : kWhite);
            }
        });
    }
}

PenId ReferenceRaster::CreatePen(PenStyle style, int, Color color) {
    const std::span<const std::uint32_t> pattern = CosmeticPattern(style);
    // GDI's CreatePen on the screen: one pixel wide, the style's cosmetic pattern with its
    // gaps painted.
    return pens_.Add(Pen{{pattern.begin(), pattern.end()}, color, 1, !pattern.empty()});
}

PenId ReferenceRaster::CreateExtendedPen(int width, Color color,
                                         std::span<const std::uint32_t> pattern) {
    return pens_.Add(Pen{{pattern.begin(), pattern.end()}, color, std::max(width, 1), false});
}

PenId ReferenceRaster::SelectPen(PenId pen) {
    return pens_.Select(pen);
}

void ReferenceRaster::DeletePen(PenId pen) {
    pens_.Delete(pen);
}

}  // namespace plat::testing
