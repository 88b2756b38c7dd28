// A drawing context on any QPainter: the chart control's backing image, the dialog while it
// paints, a printer page, or an image, SVG or PDF file written without a window.
//
// GDI's semantics are kept, since the chart's geometry is defined in its terms:
// - no antialiasing, and a line leaves out its end point: on an image a one-pixel line is
//   set pixel by pixel from its start, as GDI steps along it (line_pixels.h), dashes
//   included, and a screen pen's gaps are painted white, as GDI's default opaque background
//   mode paints them; on paper, in vector files and on other devices, where an end point is
//   too small to see, the device draws the line and leaves its gaps clear;
// - rectangles cover [left, right) x [top, bottom);
// - text is placed by its cell, its advance width by the font's height, which is first
//   filled with the background (opaque white, GDI's default), whatever the alignment;
// - dash patterns are GDI's cosmetic ones, given in pixels of a 96-dpi screen and stretched
//   by dpi / 96 on a finer device, or a printed dash a tenth of a millimetre long would make
//   every styled line look solid; the pen stays one device pixel wide;
// - an extended pen (a chart on a scaled screen) is as wide as asked, with flat ends, and
//   dashed by the caller's own pattern in device pixels, its gaps left alone; on an image
//   its one-pixel lines are set pixel by pixel too, the wider ones are the painter's.
//
// On an image that the painter neither clips nor transforms, the context writes the pixels
// of fills and lines into the image's memory itself: a chart is a few thousand pixels in
// runs, and the painter's cost per call is far above the pixels' own. Text is the painter's
// on every device; on a raster device its glyphs are shaped once (TextCache) and the
// painter only sets them.
//
// The context keeps GDI's state (position, pen, alignment, colour) itself and hands it to
// the painter at every call, so the painter may be begun after the context is made, as a
// printer's is at the start of the document, or at the first call that draws. Until then,
// and if it never begins, every call draws nothing, as GDI's calls on a context that cannot
// draw fail quietly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QRect>

#include "platform/drawing.h"
#include "platform/line_pixels.h"
#include "platform/pen_table.h"

class QPainter;

namespace plat::qt {

// The texts that one target shows again and again (the day labels, the legend), each shaped
// once for a font on devices of one resolution: shaping a text costs several times what
// setting its glyphs does.
class TextCache {
public:
    struct Text {
        int advance;   // the width of the text's cell, as QFontMetrics::horizontalAdvance
        qreal ascent;  // of the line the glyphs stand on, fallback fonts included
        QList<QGlyphRun> glyphs;
    };

    // Returns the text shaped in the painter's font for its device; the reference holds
    // until the next call.
    const Text& Shaped(const QPainter& painter, std::string_view utf8);

private:
    QFont font_;
    int dotsPerInch_ = 0;
    std::map<std::string, Text, std::less<>> texts_;
};

// Returns the image that keeps a control's client area (the chart frame's), white at first.
// A chart drawn on it without a window comes out pixel for pixel as in the control.
QImage ClientAreaImage(int width, int height);

// The drawing base is virtual, so that a printer context takes its drawing from here.
class PainterContext : public virtual DrawContext {
public:
    // Text uses the painter's font; dotsPerInch is the device's, for the dash patterns; the
    // screen and the chart control's image have kScreenDotsPerInch. A target that is drawn
    // again and again may keep its texts' shapes in a cache that outlives the context.
    explicit PainterContext(QPainter& painter, int dotsPerInch = kScreenDotsPerInch,
                            TextCache* texts = nullptr);

    void FillRect(const Rect& rect, Color color) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Polyline(std::span<const Point> points) override;

    void SetTextAlign(TextAlign align) override;
    void SetTextColor(Color color) override;
    void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) override;

    PenId CreatePen(PenStyle style, int width, Color color) override;
    PenId CreateExtendedPen(int width, Color color,
                            std::span<const std::uint32_t> pattern) override;
    PenId SelectPen(PenId pen) override;
    void DeletePen(PenId pen) override;

    void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) override;

protected:
    QPainter& painter() { return painter_; }
    // Returns whether the painter can draw. A context whose painter begins when it first
    // draws begins it here.
    virtual bool PainterReady();

private:
    struct Pen {
        QPen pen;  // what a device that draws the line itself is given
        // The pattern that a one-pixel line on the image steps through, in pixels of a
        // device of patternDotsPerInch (the cosmetic pens' are stretched for the device);
        // empty for a solid line.
        std::vector<std::uint32_t> pattern;
        int patternDotsPerInch;
        // Whether the gaps take the background colour, as GDI's cosmetic screen pens paint
        // them in the default opaque mode.
        bool paintsGaps;
    };
    // Returns GDI's pen of the style for this context's device.
    Pen CosmeticPen(PenStyle style, int width, Color color) const;
    // The pixels of the painter's image where the context may set them itself.
    struct Pixels {
        std::uint32_t* bits;
        int width;
        int height;
        qsizetype stride;  // in pixels
        // Sets the pixel, unless it lies outside the image.
        void Set(QPoint p, std::uint32_t argb) const {
            if (p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height) {
                bits[p.y() * stride + p.x()] = argb;
            }
        }
        // Fills the part of the rectangle that lies in the image.
        void Fill(const QRect& rect, std::uint32_t argb) const;
    };
    // Returns the image's pixels where the painter draws on a 32-bit image without clip,
    // transform, opacity or blending; nothing where the painter must set them itself.
    std::optional<Pixels> DirectPixels();
    // Returns whether the painter can draw; a device that draws lines itself is given the
    // selected pen.
    bool PrepareDeviceLine();
    // Sets the pixels of a one-pixel line through the vertices with the selected pen.
    void SetLinePixels(const Pixels& pixels, std::span<const Point> vertices);
    // Returns the cache the context was given, or else its own.
    TextCache& Texts();

    QPainter& painter_;
    int dotsPerInch_;
    TextCache* texts_;
    std::optional<TextCache> ownTexts_;
    PenTable<Pen> pens_;
    QPoint position_;
    TextAlign align_ = TextAlign::LeftTop;
    QColor textColor_{Qt::black};
    QColor background_{Qt::white};
};

}  // namespace plat::qt
