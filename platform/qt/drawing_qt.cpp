#include "platform/qt/drawing_qt.h"

#include <algorithm>

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat::qt {

namespace {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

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

}  // namespace

PainterContext::PainterContext(QPainter& painter, int dotsPerInch)
    : painter_(painter), dotsPerInch_(dotsPerInch) {
    pens_.emplace(kDefaultPen, GdiPen(PenStyle::Solid, 1, kBlack, dotsPerInch_));
}

bool PainterContext::PrepareLine() {
    if (!painter_.isActive()) {
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(pens_.at(selected_));
    painter_.setBrush(Qt::NoBrush);
    return true;
}

void PainterContext::FillRect(const Rect& rect, Color color) {
    if (!painter_.isActive() || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void PainterContext::MoveTo(std::int32_t x, std::int32_t y) { position_ = QPoint(x, y); }

void PainterContext::LineTo(std::int32_t x, std::int32_t y) {
    const QPoint to(x, y);
    if (PrepareLine()) {
        painter_.drawLine(position_, to);
    }
    position_ = to;
}

void PainterContext::Polyline(std::span<const Point> points) {
    if (points.size() < 2 || !PrepareLine()) {
        return;
    }
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    }
    painter_.drawPolyline(polygon);
}

void PainterContext::SetTextAlign(TextAlign align) { align_ = align; }

void PainterContext::SetTextColor(Color color) { textColor_ = ToQColor(color); }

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
