// The whole compute command (transfer, count, sampling, the full paint into the chart
// control) against a bare QPainter drawing the same primitives on an image of the same size.
// That size is the chart control's, taken from one run of the dialog before either
// benchmark starts, so that it does not depend on which of them runs first.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <QApplication>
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

void SetField(const plat::Dialog& dlg, int id, const char* text) {
    qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, id))->setText(QString::fromUtf8(text));
}

// Runs the dialog with the worked example typed in and gives work the dialog and its
// compute button; closes the dialog after.
void WithDialog(const std::function<void(const CKalvintyDlg&, QPushButton&)>& work) {
    CKalvintyDlg dlg;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        SetField(dlg, IDC_BIRTH_DAY, "7");
        SetField(dlg, IDC_BIRTH_MONTH, "5");
        SetField(dlg, IDC_BIRTH_YEAR, "1975");
        SetField(dlg, IDC_HOUR, "14");
        SetField(dlg, IDC_DAY, "5");
        SetField(dlg, IDC_MONTH, "3");
        SetField(dlg, IDC_YEAR, "2001");
        work(dlg, *qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, IDC_COMPUTE)));
        qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, plat::kIdCancel))->click();
    });
    dlg.DoModal();
}

// Returns the size of the chart control's image after one compute command.
QSize ChartSize() {
    QSize size;
    WithDialog([&](const CKalvintyDlg& dlg, QPushButton& compute) {
        compute.click();
        size = plat::qt::ControlImage(dlg, IDC_CHART).size();
    });
    return size;
}

void BM_ComputeCommand(benchmark::State& state) {
    WithDialog([&](const CKalvintyDlg&, QPushButton& compute) {
        for (auto _ : state) {
            compute.click();
        }
    });
}

void BM_BareQPainter(benchmark::State& state, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const kalvinty::ChartFrame frame{size.width(), size.height() - 36, 0, 0};
    kalvinty::CurveSet curves;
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
        for (int k = 1; k < 40; ++k) {
            const int x = k * frame.W / 40;
            painter.drawLine(x, 0, x, frame.H);
        }
        painter.drawLine(10 * frame.W / 40 + 1, 0, 10 * frame.W / 40 + 1, frame.H);
        for (int k = 2; k < 40; k += 4) {
            painter.drawText(QPoint(static_cast<int>((k + 0.5) * frame.W / 40.0), frame.H + 12),
                             QString::number(k));
        }
        for (std::size_t c = 0; c < 3; ++c) {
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
    const auto scratch = std::filesystem::temp_directory_path() / "kalvinty-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    const QSize size = ChartSize();
    std::printf("chart control: %d x %d pixels\n", size.width(), size.height());
    benchmark::RegisterBenchmark("BM_ComputeCommand", BM_ComputeCommand);
    benchmark::RegisterBenchmark("BM_BareQPainter", BM_BareQPainter, size);
    return kalvinty::bench::RunPair(argc, argv, "BM_ComputeCommand", "BM_BareQPainter");
}
