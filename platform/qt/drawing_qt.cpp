#include "platform/qt/drawing_qt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <QTextLayout>
#include <QTextLine>
#include <QTransform>

#include "platform/line_pixels.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat::qt {

namespace {

// From this width on, the rows of a fill are copied from its first row rather than set pixel
// by pixel.
constexpr std::size_t kCopiedRow = 16;

// More texts than a chart shows: a cache that fills up with a batch's headers starts again.
constexpr std::size_t kCachedTexts = 64;

QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// Returns the opaque colour as a pixel of a 32-bit image.
std::uint32_t ToArgb(const QColor& c) {
    return 0xFF000000u | (c.rgb() & 0xFFFFFFu);
}

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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

// Returns whether the painter draws on a raster device, whose text the painter sets from
// glyphs shaped beforehand.
bool IsRaster(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

}  // namespace

QImage ClientAreaImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const TextCache::Text& TextCache::Shaped(const QPainter& painter, std::string_view utf8) {
    const int dotsPerInch = painter.device()->logicalDpiY();
    if (painter.font() != font_ || dotsPerInch != dotsPerInch_ || texts_.size() >= kCachedTexts) {
        texts_.clear();
        font_ = painter.font();
        dotsPerInch_ = dotsPerInch;
    }
    if (const auto found = texts_.find(utf8); found != texts_.end()) {
        return found->second;
    }
    // One line as wide as the text: the glyphs and advance that drawText and
    // QFontMetrics would shape again at every call.
    QTextLayout layout(ToQString(utf8), font_, painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Text text{0, 0, {}};
    if (line.isValid()) {
        text = {qRound(line.horizontalAdvance()), line.ascent(), line.glyphRuns()};
    }
    return texts_.emplace(std::string(utf8), std::move(text)).first->second;
}

void PainterContext::Pixels::Fill(const QRect& rect, std::uint32_t argb) const {
    const QRect clipped = rect & QRect(0, 0, width, height);
    if (clipped.isEmpty()) {
        return;
    }
    std::uint32_t* const first = bits + clipped.top() * stride + clipped.left();
    const auto count = static_cast<std::size_t>(clipped.width());
    const int rows = clipped.height();
    if (count < kCopiedRow) {
        // A grid line: a pixel or two a row.
        for (int y = 0; y < rows; ++y) {
            std::fill_n(first + y * stride, count, argb);
        }
        return;
    }
    // The rows below copy the first: the library's copy moves many pixels a step, where a
    // loop of stores sets one.
    std::fill_n(first, count, argb);
    for (int y = 1; y < rows; ++y) {
        std::memcpy(first + y * stride, first, count * sizeof *first);
    }
}

PainterContext::PainterContext(QPainter& painter, int dotsPerInch, TextCache* texts)
    : painter_(painter),
      dotsPerInch_(dotsPerInch),
      texts_(texts),
      pens_(CosmeticPen(PenStyle::Solid, 1, kBlack)) {}

PainterContext::Pen PainterContext::CosmeticPen(PenStyle style, int width, Color color) const {
    const std::span<const std::uint32_t> pattern = CosmeticPattern(style);
    const bool styled = width <= 1 && !pattern.empty();
    // A pattern stretched for a finer device is an extended pen, whose gaps GDI leaves
    // alone.
    return Pen{GdiPen(style, width, color, dotsPerInch_),
               styled ? std::vector<std::uint32_t>(pattern.begin(), pattern.end())
                      : std::vector<std::uint32_t>(),
               dotsPerInch_, styled && dotsPerInch_ == kScreenDotsPerInch};
}

bool PainterContext::PainterReady() {
    return painter_.isActive();
}

std::optional<PainterContext::Pixels> PainterContext::DirectPixels() {
    if (!PainterReady() || !IsRaster(painter_)) {
        return std::nullopt;
    }
    QPaintDevice* device = painter_.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            return std::nullopt;
    }
    // The painter draws into the same memory; an image being painted is never shared, so
    // bits() does not copy it away from under the painter.
    if (painter_.deviceTransform().type() != QTransform::TxNone || painter_.hasClipping() ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter_.opacity() != 1.0 || !image->isDetached()) {
        return std::nullopt;
    }
    return Pixels{reinterpret_cast<std::uint32_t*>(image->bits()), image->width(), image->height(),
                  image->bytesPerLine() / 4};
}

bool PainterContext::PrepareDeviceLine() {
    if (!PainterReady()) {
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(pens_.Selected().pen);
    painter_.setBrush(Qt::NoBrush);
    return true;
}

TextCache& PainterContext::Texts() {
    if (texts_ != nullptr) {
        return *texts_;
    }
    if (!ownTexts_) {
        ownTexts_.emplace();
    }
    return *ownTexts_;
}

void PainterContext::FillRect(const Rect& rect, Color color) {
    if (!PainterReady() || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    if (const std::optional<Pixels> pixels = DirectPixels()) {
        pixels->Fill(area, ToArgb(ToQColor(color)));
        return;
    }
    painter_.fillRect(area, ToQColor(color));
}

void PainterContext::MoveTo(std::int32_t x, std::int32_t y) {
    position_ = QPoint(x, y);
}

void PainterContext::LineTo(std::int32_t x, std::int32_t y) {
    const QPoint from = position_;
    position_ = QPoint(x, y);
    const Pen& pen = pens_.Selected();
    const std::optional<Pixels> pixels = pen.pen.width() == 1 ? DirectPixels() : std::nullopt;
    if (!pixels) {
        if (PrepareDeviceLine()) {
            painter_.drawLine(from, position_);
        }
        return;
    }
    const QPoint delta = position_ - from;
    if (pen.pattern.empty() && delta != QPoint() && (delta.x() == 0 || delta.y() == 0)) {
        // The grid's lines: a solid line along an axis is a rectangle a pixel wide.
        const QPoint last = position_ - QPoint((delta.x() > 0) - (delta.x() < 0),
                                               (delta.y() > 0) - (delta.y() < 0));
        pixels->Fill(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                           QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                     ToArgb(pen.pen.color()));
        return;
    }
    const Point line[] = {{from.x(), from.y()}, {x, y}};
    SetLinePixels(*pixels, line);
}

void PainterContext::Polyline(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    const std::optional<Pixels> pixels =
        pens_.Selected().pen.width() == 1 ? DirectPixels() : std::nullopt;
    if (pixels) {
        SetLinePixels(*pixels, points);
        return;
    }
    if (!PrepareDeviceLine()) {
        return;
    }
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        polygon[static_cast<int>(i)] = QPoint(points[i].x, points[i].y);
    }
    painter_.drawPolyline(polygon);
}

void PainterContext::SetLinePixels(const Pixels& pixels, std::span<const Point> vertices) {
    const Pen& pen = pens_.Selected();
    // The pattern goes on from one segment of a polyline to the next.
    PatternSteps steps(pen.pattern, pen.patternDotsPerInch);
    // GDI sets the pixels one after another, so where a line passes a pixel twice the later
    // pass decides, as it does here.
    const bool paintGaps = pen.paintsGaps;
    const std::uint32_t ink = ToArgb(pen.pen.color());
    const std::uint32_t gap = ToArgb(background_);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        ForEachLinePixel(vertices[i - 1], vertices[i], [&](Point p) {
            if (steps.Next()) {
                pixels.Set(QPoint(p.x, p.y), ink);
            } else if (paintGaps) {
                pixels.Set(QPoint(p.x, p.y), gap);
            }
        });
    }
}

void PainterContext::SetTextAlign(TextAlign align) {
    align_ = align;
}

void PainterContext::SetTextColor(Color color) {
    textColor_ = ToQColor(color);
}

void PainterContext::TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) {
    if (!PainterReady()) {
        return;
    }
    const QFontMetrics metrics = painter_.fontMetrics();
    // A raster device sets glyphs shaped once; a printer or a file keeps the text as text.
    const TextCache::Text* shaped = IsRaster(painter_) ? &Texts().Shaped(painter_, utf8) : nullptr;
    const QString text = shaped == nullptr ? ToQString(utf8) : QString();
    const QSize cell(shaped != nullptr ? shaped->advance : metrics.horizontalAdvance(text),
                     metrics.height());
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
    if (const std::optional<Pixels> pixels = DirectPixels()) {
        pixels->Fill(QRect(topLeft, cell), ToArgb(background_));
    } else {
        painter_.fillRect(QRect(topLeft, cell), background_);
    }
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(textColor_);
    if (shaped == nullptr) {
        painter_.drawText(topLeft + QPoint(0, metrics.ascent()), text);
        return;
    }
    // The glyphs stand on the line's baseline, which drawText puts at the font's ascent.
    const QPointF origin = QPointF(topLeft) + QPointF(0, metrics.ascent() - shaped->ascent);
    for (const QGlyphRun& run : shaped->glyphs) {
        painter_.drawGlyphRun(origin, run);
    }
}

PenId PainterContext::CreatePen(PenStyle style, int width, Color color) {
    return pens_.Add(CosmeticPen(style, width, color));
}

PenId PainterContext::CreateExtendedPen(int width, Color color,
                                        std::span<const std::uint32_t> pattern) {
    QPen pen(ToQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Qt counts a pattern in the pen's widths; these lengths are the device's pixels.
    QList<qreal> dashes;
    for (const std::uint32_t length : pattern) {
        dashes << static_cast<qreal>(length) / pen.width();
    }
    if (!dashes.isEmpty()) {
        pen.setDashPattern(dashes);
    }
    return pens_.Add(Pen{pen, std::vector<std::uint32_t>(pattern.begin(), pattern.end()),
                         kScreenDotsPerInch, false});
}

PenId PainterContext::SelectPen(PenId pen) {
    return pens_.Select(pen);
}

void PainterContext::DeletePen(PenId pen) {
    pens_.Delete(pen);
}

void PainterContext::DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) {
    if (!PainterReady() || icon.IsNull()) {
        return;
    }
    const Size size = IconMetrics();
    const QSize pixels(size.cx, size.cy);
    painter_.drawPixmap(QRect(QPoint(x, y), pixels), ToQIcon(icon)->pixmap(pixels));
}

}  // namespace plat::qt
