// A drawing context on any QPainter: the chart control's backing image, the dialog while it
// paints, a printer page, or an image, SVG or PDF file written without a window.
//
// GDI's semantics are kept, since the chart's geometry is defined in its terms:
// - no antialiasing, and a line leaves out its end point: on a raster device a one-pixel
//   line is set pixel by pixel from its start, as GDI steps along it (line_pixels.h),
//   dashes included, and a screen pen's gaps are painted white, as GDI's default opaque
//   background mode paints them; on paper and in vector files, where an end point is too
//   small to see, the device draws the line and leaves its gaps clear;
// - rectangles cover [left, right) x [top, bottom);
// - text is placed by its cell, its advance width by the font's height, which is first
//   filled with the background (opaque white, GDI's default), whatever the alignment;
// - dash patterns are GDI's cosmetic ones, given in pixels of a 96-dpi screen and stretched
//   by dpi / 96 on a finer device, or a printed dash a tenth of a millimetre long would make
//   every styled line look solid; the pen stays one device pixel wide.
//
// The context keeps GDI's state (position, pen, alignment, colour) itself and hands it to
// the painter at every call, so the painter may be begun after the context is made, as a
// printer's is at the start of the document. Until then, and if it never begins, every call
// draws nothing, as GDI's calls on a context that cannot draw fail quietly.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPoint>

#include "platform/drawing.h"
#include "platform/line_pixels.h"
#include "platform/pen_table.h"

class QPainter;

namespace plat::qt {

// One pixel of a line as a pen passes it: in a dash or in a gap, and whether the pass is the
// line's last over that pixel.
struct LinePass {
    QPoint at;
    bool ink = true;
    bool last = true;
};

// Returns the image that keeps a control's client area (the chart frame's), white at first.
// A chart drawn on it without a window comes out pixel for pixel as in the control.
QImage ClientAreaImage(int width, int height);

// The drawing base is virtual, so that a printer context takes its drawing from here.
class PainterContext : public virtual DrawContext {
public:
    // Text uses the painter's font; dotsPerInch is the device's, for the dash patterns; the
    // screen and the chart control's image have kScreenDotsPerInch.
    explicit PainterContext(QPainter& painter, int dotsPerInch = kScreenDotsPerInch);

    void FillRect(const Rect& rect, Color color) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Polyline(std::span<const Point> points) override;

    void SetTextAlign(TextAlign align) override;
    void SetTextColor(Color color) override;
    void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) override;

    PenId CreatePen(PenStyle style, int width, Color color) override;
    PenId SelectPen(PenId pen) override;
    void DeletePen(PenId pen) override;

    void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) override;

protected:
    QPainter& painter() { return painter_; }

private:
    // How a line is drawn: not at all (the painter is not active), pixel by pixel on a
    // raster device, or by the device itself.
    enum class LineMode { None, Pixels, Device };
    LineMode PrepareLine();
    // Sets the pixels of a one-pixel line through the vertices with the selected pen.
    void SetLinePixels(std::span<const Point> vertices);

    QPainter& painter_;
    int dotsPerInch_;
    PenTable<QPen> pens_;
    QPoint position_;
    // Reused by every line, so that drawing does not allocate.
    std::vector<LinePass> passes_;
    std::vector<std::uint32_t> order_;
    std::vector<QPoint> ink_;
    std::vector<QPoint> gaps_;
    TextAlign align_ = TextAlign::LeftTop;
    QColor textColor_{Qt::black};
    QColor background_{Qt::white};
};

}  // namespace plat::qt
