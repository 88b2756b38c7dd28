// The whole compute command (transfer, count, sampling, the full paint into the chart
// control) against a typical QPainter drawing the same primitives on an image of the same
// size (shaping its texts at every call, with Qt's dashed pens), and against a floor that
// writes the same primitives straight into the image's pixels with its texts drawn once
// beforehand.
// That size is the chart control's, taken from one run of the dialog before either
// benchmark starts, so that it does not depend on which of them runs first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "bench/pair_reporter.h"
#include "chart/chart.h"
#include "model/curves.h"
#include "platform/qt/tests/qt_testing.h"
#include "res/embedded.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace {

// id must name a line edit, as the result of the cast is used directly.
void SetField(const plat::Dialog& dlg, int id, const char* text) {
    qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, id))->setText(QString::fromUtf8(text));
}

// Runs the dialog with the worked example typed in and gives work the dialog and its
// compute button; closes the dialog after.
void WithDialog(const std::function<void(const CKalvintyDlg&, QPushButton&)>& work) {
    CKalvintyDlg dlg;
    // The timer is queued before DoModal and fires inside its event loop, when the dialog's
    // controls exist. Capturing by reference works because DoModal blocks in this scope until the
    // callback has clicked Cancel.
    QTimer::singleShot(0, [&] {
        // Handles what is already pending, such as the first paint, so that it doesn't fall into
        // the time work measures.
        QApplication::processEvents();
        SetField(dlg, IDC_BIRTH_DAY, "7");
        SetField(dlg, IDC_BIRTH_MONTH, "5");
        SetField(dlg, IDC_BIRTH_YEAR, "1975");
        SetField(dlg, IDC_HOUR, "14");
        SetField(dlg, IDC_DAY, "5");
        SetField(dlg, IDC_MONTH, "3");
        SetField(dlg, IDC_YEAR, "2001");
        work(dlg, *qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, IDC_COMPUTE)));
        // Ends the modal loop; without this click DoModal would not return and the program would
        // hang.
        qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, plat::kIdCancel))->click();
    });
    dlg.DoModal();
}

// Returns the size of the chart control's image after one compute command.
QSize ChartSize() {
    QSize size;
    WithDialog([&](const CKalvintyDlg& dlg, QPushButton& compute) {
        compute.click();
        // The size is read while the dialog is still open and copied out, since the control goes
        // away with it.
        size = plat::qt::ControlImage(dlg, IDC_CHART).size();
    });
    return size;
}

// The timing loop sits inside the callback, so opening, filling and closing the dialog stay out of
// the figure. click() emits the button's signal before it returns, so one iteration is one
// command.
void BM_ComputeCommand(benchmark::State& state) {
    WithDialog([&](const CKalvintyDlg&, QPushButton& compute) {
        for (auto _ : state) {
            compute.click();
        }
    });
}

void BM_TypicalQPainter(benchmark::State& state, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The bottom 36 pixels are kept for day labels and legend. In an image 266 high the frame is
    // 230 high, the labels' baseline is at 242, the legend lines at 254 and the legend texts'
    // baseline at 263.
    const kalvinty::ChartFrame frame{size.width(), size.height() - 36, 0, 0};
    kalvinty::CurveSet curves;
    // 9434 is the number of days from 7 May 1975 to 5 March 2001, the dates WithDialog types in.
    // Sampling happens before the loop, so this benchmark times drawing alone.
    kalvinty::SampleCurves(9434, frame, kalvinty::ChartVariant::Screen, curves);
    std::array<QPolygon, 3> polylines;
    for (std::size_t c = 0; c < 3; ++c) {
        for (const auto& p : curves.curves[c]) {
            polylines[c] << QPoint(p.x, p.y);
        }
    }
    const QColor colours[] = {Qt::black, Qt::green, Qt::red};
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashDotLine, Qt::DotLine};
    const char* legends[] = {"Fizyczny", "Psychiczny", "Intelektualny"};
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.drawLine(0, frame.H / 2, frame.W, frame.H / 2);
        // Integer division places the columns: with a width of 620, k = 1 gives x = 15 and k = 39
        // gives 604.
        for (int k = 1; k < 40; ++k) {
            const int x = k * frame.W / 40;
            painter.drawLine(x, 0, x, frame.H);
        }
        // Doubles the line of column 10 one pixel to its right, at 155 and 156 for a width of 620.
        painter.drawLine(10 * frame.W / 40 + 1, 0, 10 * frame.W / 40 + 1, frame.H);
        // Ten labels, 2 to 38, each starting half a column to the right of its line: for k = 2 and
        // a width of 620, 38.75 is cut to 38.
        for (int k = 2; k < 40; k += 4) {
            painter.drawText(QPoint(static_cast<int>((k + 0.5) * frame.W / 40.0), frame.H + 12),
                             QString::number(k));
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // The pen also colours the legend text and draws its sample line. Legend entries are
            // 200 pixels apart, the line on the first 20 and the text from 22.
            painter.setPen(QPen(colours[c], 1, styles[c]));
            painter.drawPolyline(polylines[c]);
            painter.drawText(QPoint(22 + 200 * static_cast<int>(c), size.height() - 3), legends[c]);
            painter.drawLine(200 * static_cast<int>(c), size.height() - 12,
                             20 + 200 * static_cast<int>(c), size.height() - 12);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Sets the pixels of a line from a to b (Bresenham's), those that the dash pattern of on and
// off lengths leaves on; an empty pattern is solid.
void DirectLine(std::uint32_t* bits, std::ptrdiff_t stride, QSize size, QPoint a, QPoint b,
                std::uint32_t colour, const std::vector<int>& pattern) {
    // dy is kept negative so that one error term serves all directions. From (0,0) to (4,2), dx =
    // 4, dy = -2 and the error starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    int error = dx + dy;
    int x = a.x();
    int y = a.y();
    std::size_t dash = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    for (;;) {
        // Clipping is done pixel by pixel, so a line that ends at x = frame.W, one past the last
        // column, is walked to its end without writing outside the image. Even entries of the
        // pattern are drawn, odd ones skipped.
        if ((pattern.empty() || dash % 2 == 0) && x >= 0 && y >= 0 && x < size.width() &&
            y < size.height()) {
            bits[y * stride + x] = colour;
        }
        // Each length must be at least 1, since left is lowered before it is compared with 0. {4,
        // 2, 1, 2} gives 4 on, 2 off, 1 on, 2 off and starts again after 9 pixels.
        if (!pattern.empty() && --left == 0) {
            dash = (dash + 1) % pattern.size();
            left = pattern[dash];
        }
        // Tested after drawing, so the end point is included and a line from a point to itself
        // sets one pixel.
        if (x == b.x() && y == b.y()) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// A text drawn once into an image of its own, and where its copy goes.
struct Stamp {
    QImage pixels;
    QPoint at;
};

// Turns a baseline position into the image's top left corner by subtracting the ascent: with an
// ascent of 12, a baseline at y = 242 gives a top at 230. The white fill matters because a new
// QImage holds uninitialised pixels and the whole rectangle is copied later.
Stamp StampOf(const QString& text, QPoint baseline) {
    const QFontMetrics metrics{QFont()};
    QImage pixels(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    return {pixels, baseline - QPoint(0, metrics.ascent())};
}

// Texts and curve points are prepared before the loop, which then only fills, draws lines and
// copies rows. The positions repeat those of BM_TypicalQPainter and must be changed together with
// them.
void BM_DirectPixels(benchmark::State& state, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const kalvinty::ChartFrame frame{size.width(), size.height() - 36, 0, 0};
    kalvinty::CurveSet curves;
    kalvinty::SampleCurves(9434, frame, kalvinty::ChartVariant::Screen, curves);
    std::vector<Stamp> stamps;
    for (int k = 2; k < 40; k += 4) {
        stamps.push_back(StampOf(QString::number(k),
                                 QPoint(static_cast<int>((k + 0.5) * frame.W / 40.0), frame.H + 12)));
    }
    const char* legends[] = {"Fizyczny", "Psychiczny", "Intelektualny"};
    for (int c = 0; c < 3; ++c) {
        stamps.push_back(StampOf(QString::fromLatin1(legends[c]),
                                 QPoint(22 + 200 * c, size.height() - 3)));
    }
    const std::uint32_t colours[] = {0xFF000000u, 0xFF00FF00u, 0xFFFF0000u};
    const std::vector<int> patterns[] = {{}, {4, 2, 1, 2}, {1, 2}};
    // bits() is called once, ahead of the loop, and the pointer is kept; constBits() below never
    // detaches the image, so it stays valid.
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    // Counted in pixels, not bytes, as DirectLine and the copies index 32-bit values.
    const std::ptrdiff_t stride = image.bytesPerLine() / 4;
    for (auto _ : state) {
        std::fill(bits, bits + stride * size.height(), 0xFFFFFFFFu);
        const std::uint32_t black = 0xFF000000u;
        DirectLine(bits, stride, size, {0, frame.H / 2}, {frame.W, frame.H / 2}, black, {});
        for (int k = 1; k < 40; ++k) {
            const int x = k * frame.W / 40;
            DirectLine(bits, stride, size, {x, 0}, {x, frame.H}, black, {});
        }
        DirectLine(bits, stride, size, {10 * frame.W / 40 + 1, 0}, {10 * frame.W / 40 + 1, frame.H},
                   black, {});
        // Stamps are opaque rectangles, so they are copied before the curves, which would
        // otherwise lose the pixels beneath them.
        for (const Stamp& stamp : stamps) {
            for (int y = 0; y < stamp.pixels.height(); ++y) {
                const int row = stamp.at.y() + y;
                // Cuts a stamp at the right edge: 60 pixels wide at x = 422 in an image 450 wide,
                // it copies 28 per row. The left edge isn't cut, so at.x() must not be negative.
                const int width =
                    std::min(stamp.pixels.width(), size.width() - stamp.at.x());
                if (row >= 0 && row < size.height() && width > 0) {
                    std::memcpy(bits + row * stride + stamp.at.x(), stamp.pixels.constScanLine(y),
                                static_cast<std::size_t>(width) * 4);
                }
            }
        }
        for (std::size_t c = 0; c < 3; ++c) {
            const auto& points = curves.curves[c];
            for (std::size_t i = 1; i < points.size(); ++i) {
                // Each segment is a call of its own, so the dash pattern starts afresh at every
                // sample point.
                DirectLine(bits, stride, size, {points[i - 1].x, points[i - 1].y},
                           {points[i].x, points[i].y}, colours[c], patterns[c]);
            }
            const int left = 200 * static_cast<int>(c);
            DirectLine(bits, stride, size, {left, size.height() - 12},
                       {left + 20, size.height() - 12}, colours[c], patterns[c]);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin while being constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
    // The dialog writes its birth-data file into the current directory, so the directory is
    // changed before ChartSize opens the first dialog.
    const auto scratch = std::filesystem::temp_directory_path() / "kalvinty-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    const QSize size = ChartSize();
    std::printf("chart control: %d x %d pixels\n", size.width(), size.height());
    // These names are the keys by which RunPairs finds the times, so they must match the pairs
    // below.
    benchmark::RegisterBenchmark("BM_ComputeCommand", BM_ComputeCommand);
    benchmark::RegisterBenchmark("BM_TypicalQPainter", BM_TypicalQPainter, size);
    benchmark::RegisterBenchmark("BM_DirectPixels", BM_DirectPixels, size);
    return kalvinty::bench::RunPairs(argc, argv,
                                     {{"BM_ComputeCommand", "BM_TypicalQPainter"},
                                      {"BM_ComputeCommand", "BM_DirectPixels"}});
}
