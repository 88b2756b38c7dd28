#include "exporter/render/render_qt.h"

#include <cmath>
#include <cstdio>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart/chart.h"
#include "chart/texts.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"
#include "png/png_writer.h"
#include "res/embedded.h"
#include "res/resource.h"

namespace kalvinty::exporter {

namespace {

// Qt's warnings (a missing runtime directory, say) mean nothing to the user of a command
// whose own errors are one line each; only Qt's serious messages get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kalvinty-chart: %s\n", message.toLocal8Bit().constData());
    }
}

// Returns the printout's header line for the report's target date, name and count; the
// page shows it, and SVG files carry it as their description.
std::string Header(const ChartReport& report) {
    return chart::PageHeader(report.target, report.person.name, report.lifeDays);
}

// Draws the chart as the dialog does, the one place where the two layouts are drawn apart:
// the screen chart in the dialog's font over the whole canvas, as the chart control shows
// it; or the page's content in the painter's default font, as on a printer. A page on a
// device that starts blank (an image, an SVG) is first made white, as paper is.
void DrawChart(QPainter& painter, const ChartReport& report, bool blankDevice,
               plat::qt::TextCache& texts) {
    const ChartLayout& layout = report.layout;
    plat::qt::PainterContext dc(painter, layout.dotsPerInch, &texts);
    const plat::Rect canvas{0, 0, layout.canvas.width, layout.canvas.height};
    switch (layout.kind) {
        case Layout::Screen:
            painter.setFont(plat::qt::DialogFont(IDD_KALVINTY_DIALOG));
            chart::DrawScreenChart(dc, canvas, report.targetSerial, report.curves);
            break;
        case Layout::Page:
            if (blankDevice) {
                dc.FillRect(canvas, plat::kWhite);
            }
            chart::DrawPage(dc, layout.units, Header(report), report.targetSerial, report.curves);
            break;
    }
}

// Returns the image of a PNG: the canvas at the layout's resolution, which sizes a font
// given in points as the screen or the printer does. Drawing sets every pixel: the screen
// chart fills its client area, the page is made white first.
QImage PictureImage(const ChartLayout& layout) {
    QImage image(layout.canvas.width, layout.canvas.height, QImage::Format_RGB32);
    const int perMetre = static_cast<int>(std::lround(layout.dotsPerInch / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

std::string ToString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString Description(const ChartReport& report) {
    return QString::fromStdString(Header(report));
}

std::variant<std::string, RenderError> RenderSvg(const ChartReport& report,
                                                 plat::qt::TextCache& texts) {
    const CanvasSize canvas = report.layout.canvas;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(canvas.width, canvas.height));
    svg.setViewBox(QRect(0, 0, canvas.width, canvas.height));
    svg.setResolution(report.layout.dotsPerInch);
    svg.setTitle(QStringLiteral("Kalvinty"));
    // The generator writes the description into <desc> as it is, markup and all.
    svg.setDescription(Description(report).toHtmlEscaped());
    QPainter painter;
    if (!painter.begin(&svg)) {
        return RenderError{MessageOf(MessageId::SvgDidNotStart)};
    }
    DrawChart(painter, report, true, texts);
    painter.end();
    return ToString(bytes);
}

std::variant<std::string, RenderError> RenderPdf(const ChartReport& report,
                                                 plat::qt::TextCache& texts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("kalvinty-chart"));
    pdf.setTitle(QStringLiteral("Kalvinty"));
    pdf.setResolution(report.layout.dotsPerInch);
    switch (report.layout.kind) {
        case Layout::Screen: {
            // A page the size of the chart at the screen's resolution, without margins.
            const CanvasSize canvas = report.layout.canvas;
            const QSizeF points(canvas.width * 72.0 / kScreenDotsPerInch,
                                canvas.height * 72.0 / kScreenDotsPerInch);
            pdf.setPageLayout(
                QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF()));
            break;
        }
        case Layout::Page:
            // The margins stay the writer's own, those of Qt's PDF printer.
            pdf.setPageSize(QPageSize(QPageSize::A4));
            break;
    }
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return RenderError{MessageOf(MessageId::PdfDidNotStart)};
    }
    DrawChart(painter, report, false, texts);
    painter.end();
    return ToString(bytes);
}

}  // namespace

QtPictureRenderer::QtPictureRenderer() = default;

QtPictureRenderer::QtPictureRenderer(ForHelper)
    : helper_(true), texts_(std::make_unique<plat::qt::TextCache>()) {}

QtPictureRenderer::~QtPictureRenderer() = default;

void QtPictureRenderer::EnsureApplication() {
    if (helper_) {
        return;
    }
    // The dialog's font and its chart control's size come from the program's script.
    plat::UseResourceScript({res::kScriptName, &res::EmbeddedFile});
    if (QCoreApplication::instance() == nullptr) {
        qInstallMessageHandler(QuietMessages);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    }
    if (!texts_) {
        texts_ = std::make_unique<plat::qt::TextCache>();
    }
}

std::unique_ptr<PictureRenderer> QtPictureRenderer::Helper() {
    EnsureApplication();
    // The script is parsed once, on first use: here, before any helper reads it.
    plat::qt::DialogFont(IDD_KALVINTY_DIALOG);
    return std::unique_ptr<PictureRenderer>(new QtPictureRenderer(ForHelper{}));
}

std::optional<ChartSize> QtPictureRenderer::DialogChartSize() {
    EnsureApplication();
    const std::optional<QSize> client = plat::qt::ImageControlSize(IDD_KALVINTY_DIALOG, IDC_CHART);
    if (!client) {
        return std::nullopt;
    }
    const ChartFrame frame = chart::ScreenFrame({0, 0, client->width(), client->height()});
    return ChartSize{frame.W, frame.H};
}

std::variant<std::string, RenderError> QtPictureRenderer::Render(const ChartReport& report,
                                                                 Format format) {
    EnsureApplication();
    switch (format) {
        case Format::Png: {
            QImage image = PictureImage(report.layout);
            if (image.isNull()) {
                return RenderError{MessageOf(MessageId::NoMemoryForImage)};
            }
            QPainter painter(&image);
            DrawChart(painter, report, true, *texts_);
            painter.end();
            // Only a page has a physical resolution to record.
            return png::EncodePng(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                  image.width(), image.height(), image.bytesPerLine() / 4,
                                  png::Channels::Rgb, report.layout.printerDpi.value_or(0));
        }
        case Format::Svg:
            return RenderSvg(report, *texts_);
        case Format::Pdf:
            return RenderPdf(report, *texts_);
        case Format::Json:
        case Format::Csv:
        case Format::Text:
        case Format::Ics:
            break;
    }
    return RenderError{MessageOf(MessageId::NotAPictureFormat)};
}

}  // namespace kalvinty::exporter
