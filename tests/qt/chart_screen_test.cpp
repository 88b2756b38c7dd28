// The plot band as the chart control's image (which the exporter's PNG is) takes it, for
// the frames of the shared table. The chart on the screen after "Licz kalvint" is checked
// by common/dialog_test.cpp.
#include <gtest/gtest.h>

#include <QPainter>

#include "common/screen_audit.h"
#include "platform/qt/drawing_qt.h"
#include "qt/dialog_driver.h"

namespace kalvinty::test {
namespace {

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
    EXPECT_EQ(
        audit::PlotDifference(PixelsOf(image), {0, 0, plot.client.cx, plot.client.cy}, reference),
        "");
}

INSTANTIATE_TEST_SUITE_P(Frames, PlotBand, testing::ValuesIn(audit::kPlotCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvinty::test
