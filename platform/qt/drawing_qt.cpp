#include "platform/qt/drawing_qt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "platform/line_pixels.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat::qt {

namespace {

QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// Returns the pen GDI makes: one that is wider than a pixel is always solid. Its dashes are
// GDI's cosmetic ones, in pixels of a 96-dpi screen, stretched for a finer device.
QPen GdiPen(PenStyle style, int width, Color color, int dotsPerInch) {
    QPen pen(ToQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (width > 1) {
        return pen;
    }
    QList<qreal> pattern;
    for (const std::uint32_t length : CosmeticPattern(style)) {
        pattern << StretchedLength(length, dotsPerInch);
    }
    if (!pattern.isEmpty()) {
        pen.setDashPattern(pattern);
    }
    return pen;
}

// A pen's dash pattern as the pixels of a line step through it.
class LineStyle {
public:
    explicit LineStyle(const QPen& pen) : pattern_(pen.dashPattern()) {
        for (const qreal length : pattern_) {
            period_ += length;
        }
    }

    bool IsSolid() const { return period_ <= 0; }

    bool IsOn(int step) const {
        if (period_ <= 0) {
            return true;
        }
        qreal phase = std::fmod(static_cast<qreal>(step), period_);
        for (qsizetype i = 0; i < pattern_.size(); ++i) {
            if (phase < pattern_[i]) {
                return i % 2 == 0;
            }
            phase -= pattern_[i];
        }
        return false;
    }

private:
    QList<qreal> pattern_;
    qreal period_ = 0;
};

// Appends the pixels of a one-pixel line in the order GDI passes them (line_pixels.h). Qt's
// own aliased lines cover the lower end of the major axis and leave out the higher one,
// whichever way the line runs, and round half-way steps their own way. `step` counts the
// pixels through the dash pattern and goes on from one segment of a polyline to the next.
void RasterLine(const LineStyle& style, Point from, Point to, int& step,
                std::vector<LinePass>& passes) {
    ForEachLinePixel(from, to, [&](Point p) {
        passes.push_back({QPoint(p.x, p.y), style.IsOn(step++), true});
    });
}

// Marks every pass over a pixel that a later pass of the same line goes over again: GDI sets
// the pixels one after another, so the last pass decides a pixel's colour. order is scratch.
void MarkRepassed(std::vector<LinePass>& passes, std::vector<std::uint32_t>& order) {
    order.resize(passes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    const auto key = [&passes](std::uint32_t i) {
        return std::pair(passes[i].at.y(), passes[i].at.x());
    };
    // Equal pixels stay in the order they were passed.
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        passes[order[i]].last = key(order[i]) != key(order[i + 1]);
    }
}

// Returns the rectangle of pixels from a to b, both included, whichever way they lie.
QRect Span(QPoint a, QPoint b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Sets the collected pixels, each unbroken row or column of them as one rectangle: a chart
// is thousands of single pixels, mostly in long straight runs, and a painter call for each
// pixel would cost far more than the pixels themselves.
void SetPixels(QPainter& painter, const QColor& color, const std::vector<QPoint>& pixels) {
    // Pixels standing alone, as on a curve's steep stretches and in its dots, go to the
    // painter together.
    QPolygon single;
    std::size_t first = 0;
    while (first < pixels.size()) {
        const QPoint start = pixels[first];
        std::size_t last = first;
        if (last + 1 < pixels.size()) {
            const QPoint direction = pixels[last + 1] - start;
            if (direction.manhattanLength() == 1) {
                while (last + 1 < pixels.size() && pixels[last + 1] - pixels[last] == direction) {
                    ++last;
                }
            }
        }
        if (last == first) {
            single << start;
        } else {
            painter.fillRect(Span(start, pixels[last]), color);
        }
        first = last + 1;
    }
    if (!single.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(color, 1));
        painter.drawPoints(single);
    }
}

}  // namespace

QImage ClientAreaImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

PainterContext::PainterContext(QPainter& painter, int dotsPerInch)
    : painter_(painter),
      dotsPerInch_(dotsPerInch),
      pens_(GdiPen(PenStyle::Solid, 1, kBlack, dotsPerInch)) {}

PainterContext::LineMode PainterContext::PrepareLine() {
    if (!painter_.isActive()) {
        return LineMode::None;
    }
    const QPen& pen = pens_.Selected();
    const QPaintEngine* engine = painter_.paintEngine();
    if (pen.width() == 1 && engine != nullptr && engine->type() == QPaintEngine::Raster) {
        return LineMode::Pixels;
    }
    // On paper and in vector files a line's end point is too small to matter; the
    // device draws the line and its dashes itself.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    return LineMode::Device;
}

void PainterContext::FillRect(const Rect& rect, Color color) {
    if (!painter_.isActive() || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void PainterContext::MoveTo(std::int32_t x, std::int32_t y) {
    position_ = QPoint(x, y);
}

void PainterContext::LineTo(std::int32_t x, std::int32_t y) {
    const QPoint to(x, y);
    switch (PrepareLine()) {
        case LineMode::None:
            break;
        case LineMode::Pixels: {
            const QPen& pen = pens_.Selected();
            const QPoint delta = to - position_;
            if (LineStyle(pen).IsSolid() && delta != QPoint() &&
                (delta.x() == 0 || delta.y() == 0)) {
                // The grid's lines: a solid line along an axis is a single rectangle.
                const QPoint last = to - QPoint(delta.x() > 0   ? 1
                                                : delta.x() < 0 ? -1
                                                                : 0,
                                                delta.y() > 0   ? 1
                                                : delta.y() < 0 ? -1
                                                                : 0);
                painter_.fillRect(Span(position_, last), pen.color());
                break;
            }
            const Point line[] = {{position_.x(), position_.y()}, {x, y}};
            SetLinePixels(line);
            break;
        }
        case LineMode::Device:
            painter_.drawLine(position_, to);
            break;
    }
    position_ = to;
}

void PainterContext::Polyline(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    switch (PrepareLine()) {
        case LineMode::None:
            break;
        case LineMode::Pixels:
            SetLinePixels(points);
            break;
        case LineMode::Device: {
            QPolygon polygon(static_cast<int>(points.size()));
            for (std::size_t i = 0; i < points.size(); ++i) {
                polygon[static_cast<int>(i)] = QPoint(points[i].x, points[i].y);
            }
            painter_.drawPolyline(polygon);
            break;
        }
    }
}

void PainterContext::SetLinePixels(std::span<const Point> vertices) {
    const QPen& pen = pens_.Selected();
    const LineStyle style(pen);
    int step = 0;
    passes_.clear();
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        RasterLine(style, vertices[i - 1], vertices[i], step, passes_);
    }
    // GDI paints the gaps of a screen pen in the background colour, as the default opaque
    // background mode asks; a pattern stretched for a finer device is an extended pen, whose
    // gaps GDI leaves alone, and so does a solid pen.
    const bool paintGaps = !style.IsSolid() && dotsPerInch_ == kScreenDotsPerInch;
    if (paintGaps) {
        MarkRepassed(passes_, order_);
    }
    // On an image a gap over the background colour changes nothing and is left out: most
    // of a curve's gaps lie on white paper.
    const QPaintDevice* device = painter_.device();
    const auto* image = device != nullptr && device->devType() == QInternal::Image
                            ? static_cast<const QImage*>(device)
                            : nullptr;
    const QRgb paper = background_.rgb();
    ink_.clear();
    gaps_.clear();
    for (const LinePass& pass : passes_) {
        if (pass.ink && pass.last) {
            ink_.push_back(pass.at);
        } else if (paintGaps && pass.last &&
                   !(image != nullptr && image->valid(pass.at) && image->pixel(pass.at) == paper)) {
            gaps_.push_back(pass.at);
        }
    }
    SetPixels(painter_, pen.color(), ink_);
    SetPixels(painter_, background_, gaps_);
}

void PainterContext::SetTextAlign(TextAlign align) {
    align_ = align;
}

void PainterContext::SetTextColor(Color color) {
    textColor_ = ToQColor(color);
}

void PainterContext::TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) {
    if (!painter_.isActive()) {
        return;
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetrics metrics = painter_.fontMetrics();
    const QSize cell(metrics.horizontalAdvance(text), metrics.height());
    QPoint topLeft(x, y);
    switch (align_) {
        case TextAlign::LeftTop:
            break;
        case TextAlign::CenterTop:
            topLeft.rx() -= cell.width() / 2;
            break;
        case TextAlign::LeftBottom:
            topLeft.ry() -= cell.height();
            break;
    }
    painter_.fillRect(QRect(topLeft, cell), background_);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(textColor_);
    painter_.drawText(topLeft + QPoint(0, metrics.ascent()), text);
}

PenId PainterContext::CreatePen(PenStyle style, int width, Color color) {
    return pens_.Add(GdiPen(style, width, color, dotsPerInch_));
}

PenId PainterContext::SelectPen(PenId pen) {
    return pens_.Select(pen);
}

void PainterContext::DeletePen(PenId pen) {
    pens_.Delete(pen);
}

void PainterContext::DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) {
    if (!painter_.isActive() || icon.IsNull()) {
        return;
    }
    const Size size = IconMetrics();
    const QSize pixels(size.cx, size.cy);
    painter_.drawPixmap(QRect(QPoint(x, y), pixels), ToQIcon(icon)->pixmap(pixels));
}

}  // namespace plat::qt
