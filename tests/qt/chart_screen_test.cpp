// The screen chart as the user sees it: the chart control's pixels after "Licz kalvint",
// and its plot band as the chart control's image (which the exporter's PNG is) takes it.
#include <gtest/gtest.h>

#include <QPainter>

#include "common/screen_audit.h"
#include "model/curves.h"
#include "platform/qt/drawing_qt.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/chart.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

// Returns whether the pixel or one of its eight neighbours has the colour.
bool NearColour(const QImage& image, ChartPoint p, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (image.valid(x, y) && image.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(ScreenChartPixels, ShowTheTargetLineAndTheCurvesWhereThePointsSay) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    QImage chart;
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        chart = d.ChartImage();
        d.Click(plat::kIdCancel);
    });
    ASSERT_FALSE(chart.isNull());
    const ChartFrame frame = chart::ScreenFrame({0, 0, chart.width(), chart.height()});
    CurveSet curves;
    SampleCurves(9434, frame, ChartVariant::Screen, curves);

    const int target = 10 * frame.W / kChartSamples;
    int blackRows = 0;
    for (int y = 0; y < frame.H; ++y) {
        blackRows +=
            chart.pixel(target, y) == qRgb(0, 0, 0) && chart.pixel(target + 1, y) == qRgb(0, 0, 0);
    }
    // The line is two pixels wide from top to bottom, but for the rows where a curve
    // crosses it.
    EXPECT_GE(blackRows, frame.H - 6);
    EXPECT_EQ(chart.pixel(target + 3, 2), qRgb(255, 255, 255));

    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 0)};
    for (const CycleKind kind : kCycles) {
        int near = 0;
        for (const ChartPoint& p : curves[kind]) {
            near += NearColour(chart, p, colours[static_cast<int>(kind)]);
        }
        // Dotted and dash-dot pens leave gaps, so not every point is inked.
        EXPECT_GE(near, 20) << "cycle " << static_cast<int>(kind);
    }
}

// The frames and counts of the shared table, whose plot band the Windows tests find GDI to
// set as the reference does.
class PlotBand : public testing::TestWithParam<audit::PlotCase> {};

TEST_P(PlotBand, IsTheReferencePixelForPixel) {
    const audit::PlotCase& plot = GetParam();
    QImage image = plat::qt::ClientAreaImage(plot.client.cx, plot.client.cy);
    {
        QPainter painter(&image);
        plat::qt::PainterContext dc(painter);
        audit::DrawPlotCase(dc, plot);
    }
    plat::testing::ReferenceRaster reference(plot.client.cx, plot.client.cy);
    audit::DrawPlotCase(reference, plot);
    audit::Pixels pixels{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            pixels.rgb.push_back(image.pixel(x, y) & 0xFFFFFF);
        }
    }
    EXPECT_EQ(audit::PlotDifference(pixels, {0, 0, plot.client.cx, plot.client.cy}, reference), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, PlotBand, testing::ValuesIn(audit::kPlotCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvinty::test
