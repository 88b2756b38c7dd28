// The whole compute command (transfer, count, sampling, the full paint into the chart
// control) against a bare QPainter drawing the same primitives on an image of the same size.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "model/curves.h"
#include "platform/qt/qt_testing.h"
#include "res/resource.h"
#include "ui/chart.h"
#include "ui/kalvintyDlg.h"

namespace {

void SetField(const plat::Dialog& dlg, int id, const char* text) {
    qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, id))->setText(QString::fromUtf8(text));
}

QSize chartSize;

void BM_ComputeCommand(benchmark::State& state) {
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
        auto* compute = qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, IDC_COMPUTE));
        for (auto _ : state) {
            compute->click();
        }
        chartSize = plat::qt::ControlImage(dlg, IDC_CHART).size();
        qobject_cast<QPushButton*>(plat::qt::ControlWidget(dlg, plat::kIdCancel))->click();
    });
    dlg.DoModal();
}
BENCHMARK(BM_ComputeCommand);

void BM_BareQPainter(benchmark::State& state) {
    const QSize size = chartSize.isValid() ? chartSize : QSize(620, 266);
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
BENCHMARK(BM_BareQPainter);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto scratch = std::filesystem::temp_directory_path() / "kalvinty-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
