// What GDI leaves on a screen-resolution raster for a sequence of drawing calls, worked out
// from GDI's rules alone (line_pixels.h) without any toolkit: the reference that the tests
// of every backend hold their pixels against, so that two backends agreeing with it agree
// with each other.
//
// Fills cover [left, right) x [top, bottom). Lines are set pixel by pixel in GDI's order
// with the selected pen, one pixel wide, as every pen of the chart is at 96 dpi; a styled pen
// steps through its cosmetic pattern from the start of each LineTo or Polyline and paints its
// gaps white, as the default opaque background mode asks; where a line passes a pixel twice,
// the later pass decides. An extended pen steps through its own pattern the same way and
// leaves its gaps alone. Wider than a pixel, a line of it along an axis is the rectangle
// that both toolkits fill: across, from w / 2 before the line to w - w / 2 - 1 after it
// (integer halves: 9 and 10 for a two-pixel line at 10); along, from its lower end to its
// higher one, the higher left out whichever way the line runs, its dashes measured from
// its start. A slanted one, whose edges each toolkit rasterises its own way, is not set. Text and
// icons need a font and an image that the reference does not have: it leaves their pixels as they
// were, so a comparison holds only where no text, icon or slanted wide line stands.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing.h"
#include "platform/pen_table.h"

namespace plat::testing {

class ReferenceRaster final : public DrawContext {
public:
    ReferenceRaster(int width, int height, Color paper = kWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    // Returns the pixel as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;

    void FillRect(const Rect& rect, Color color) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Polyline(std::span<const Point> points) override;
    void SetTextAlign(TextAlign) override {}
    void SetTextColor(Color) override {}
    void TextAt(std::int32_t, std::int32_t, std::string_view) override {}
    PenId CreatePen(PenStyle style, int width, Color color) override;
    PenId CreateExtendedPen(int width, Color color,
                            std::span<const std::uint32_t> pattern) override;
    PenId SelectPen(PenId pen) override;
    void DeletePen(PenId pen) override;
    void DrawIcon(std::int32_t, std::int32_t, const Icon&) override {}

private:
    struct Pen {
        std::vector<std::uint32_t> pattern;
        Color color;
        int width = 1;
        bool paintsGaps = false;
    };

    void Set(Point p, Color color);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    PenTable<Pen> pens_;
    Point position_{};
};

// Returns a colour as 0xRRGGBB.
constexpr std::uint32_t Rgb(Color c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace plat::testing
