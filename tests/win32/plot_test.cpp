// The chart's plot band as GDI sets it, for the frames and counts of the shared table: pixel
// for pixel the reference raster's, as the Linux tests find the Qt chart's to be.
#include <gtest/gtest.h>

#include <string>

#include "common/screen_audit.h"
#include "platform/win32/tests/bitmap_context.h"

namespace kalvinty::audit {
namespace {

class PlotBand : public testing::TestWithParam<PlotCase> {};

TEST_P(PlotBand, IsTheReferencePixelForPixel) {
    const PlotCase& plot = GetParam();
    plat::win32::testing::BitmapContext gdi(plot.client.cx, plot.client.cy);
    plat::testing::ReferenceRaster reference(plot.client.cx, plot.client.cy);
    DrawPlotCase(gdi, plot);
    DrawPlotCase(reference, plot);
    Pixels pixels{gdi.width(), gdi.height(), {}};
    for (const std::uint32_t pixel : gdi.Bits()) {
        pixels.rgb.push_back(pixel & 0xFFFFFF);
    }
    EXPECT_EQ(PlotDifference(pixels, {0, 0, plot.client.cx, plot.client.cy}, reference), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, PlotBand, testing::ValuesIn(kPlotCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvinty::audit
