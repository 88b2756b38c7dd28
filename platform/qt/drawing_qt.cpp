#include "platform/qt/drawing_qt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QFontMetrics>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat::qt {

namespace {

QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// GDI's cosmetic patterns, in pixels of a 96-dpi screen: on, off, on, off.
QList<qreal> DashPattern(PenStyle style) {
    switch (style) {
        case PenStyle::Solid:
            return {};
        case PenStyle::Dash:
            return {18, 6};
        case PenStyle::Dot:
            return {3, 3};
        case PenStyle::DashDot:
            return {9, 6, 3, 6};
    }
    return {};
}

// Returns the pen GDI makes: one that is wider than a pixel is always solid.
QPen GdiPen(PenStyle style, int width, Color color, int dotsPerInch) {
    QPen pen(ToQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QList<qreal> pattern = width > 1 ? QList<qreal>{} : DashPattern(style);
    if (!pattern.isEmpty()) {
        const qreal scale = dotsPerInch / 96.0;
        for (qreal& length : pattern) {
            length *= scale;
        }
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

// Collects the pixels of a one-pixel line as GDI sets them: one per step along the major
// axis from `from` on, leaving out `to`. Qt's own aliased lines cover the lower end of the
// major axis and leave out the higher one, whichever way the line runs, so a line drawn
// right to left or bottom to top would lose its start and gain its end. `step` counts the
// pixels through the dash pattern and goes on from one segment of a polyline to the next.
void RasterLine(const LineStyle& style, QPoint from, QPoint to, int& step,
                std::vector<QPoint>& pixels) {
    const QPoint delta = to - from;
    const bool xMajor = std::abs(delta.x()) >= std::abs(delta.y());
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    const int majorSign = (xMajor ? delta.x() : delta.y()) < 0 ? -1 : 1;
    const int minorDelta = xMajor ? delta.y() : delta.x();
    const int minorSign = minorDelta < 0 ? -1 : 1;
    for (int i = 0; i < length; ++i, ++step) {
        if (!style.IsOn(step)) {
            continue;
        }
        const int minor = minorSign * ((2 * i * std::abs(minorDelta) + length) / (2 * length));
        pixels.push_back(xMajor ? from + QPoint(majorSign * i, minor)
                                : from + QPoint(minor, majorSign * i));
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
    : painter_(painter), dotsPerInch_(dotsPerInch) {
    pens_.emplace(kDefaultPen, GdiPen(PenStyle::Solid, 1, kBlack, dotsPerInch_));
}

PainterContext::LineMode PainterContext::PrepareLine() {
    if (!painter_.isActive()) {
        return LineMode::None;
    }
    const QPen& pen = pens_.at(selected_);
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
            const QPen& pen = pens_.at(selected_);
            const LineStyle style(pen);
            const QPoint delta = to - position_;
            if (style.IsSolid() && delta != QPoint() && (delta.x() == 0 || delta.y() == 0)) {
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
            int step = 0;
            pixels_.clear();
            RasterLine(style, position_, to, step, pixels_);
            SetPixels(painter_, pen.color(), pixels_);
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
    const auto toQPoint = [](const Point& p) { return QPoint(p.x, p.y); };
    switch (PrepareLine()) {
        case LineMode::None:
            break;
        case LineMode::Pixels: {
            const QPen& pen = pens_.at(selected_);
            const LineStyle style(pen);
            int step = 0;
            pixels_.clear();
            for (std::size_t i = 1; i < points.size(); ++i) {
                RasterLine(style, toQPoint(points[i - 1]), toQPoint(points[i]), step, pixels_);
            }
            SetPixels(painter_, pen.color(), pixels_);
            break;
        }
        case LineMode::Device: {
            QPolygon polygon(static_cast<int>(points.size()));
            for (std::size_t i = 0; i < points.size(); ++i) {
                polygon[static_cast<int>(i)] = toQPoint(points[i]);
            }
            painter_.drawPolyline(polygon);
            break;
        }
    }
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
    const PenId pen = nextPen_++;
    pens_.emplace(pen, GdiPen(style, width, color, dotsPerInch_));
    return pen;
}

PenId PainterContext::SelectPen(PenId pen) {
    const PenId previous = selected_;
    if (pens_.contains(pen)) {
        selected_ = pen;
    }
    return previous;
}

void PainterContext::DeletePen(PenId pen) {
    // As in GDI, neither the stock pen nor the one still selected can be deleted.
    if (pen != kDefaultPen && pen != selected_) {
        pens_.erase(pen);
    }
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
