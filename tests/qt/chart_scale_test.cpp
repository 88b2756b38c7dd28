// The real dialog's chart on a screen scaled by QT_SCALE_FACTOR, which ctest sets to 1,
// 1.25, 1.5, 1.75, 2 and 3 for this program: drawn at the screen's own pixels and shown one
// to one (no 1x picture stretched), every grid line as wide as the scale makes a line, the
// target day's line twice that, the strip's texts apart and the legend inside the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "common/scaled_chart.h"
#include "common/screen_audit.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

// Returns where the image lies in the pixels, pixel for pixel, near `near` (the seam that a
// fractional scale leaves around it may shift the found white area by a pixel); nothing
// where it does not.
std::optional<plat::Rect> ImageAt(const audit::Pixels& screen, const audit::Pixels& image,
                                  const plat::Rect& near) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int left = near.left + dx;
            const int top = near.top + dy;
            if (left < 0 || top < 0 || left + image.width > screen.width ||
                top + image.height > screen.height) {
                continue;
            }
            bool same = true;
            for (int y = 0; y < image.height && same; ++y) {
                for (int x = 0; x < image.width && same; ++x) {
                    same = screen.At(left + x, top + y) == image.At(x, y);
                }
            }
            if (same) {
                return plat::Rect{left, top, left + image.width, top + image.height};
            }
        }
    }
    return std::nullopt;
}

TEST(ScaledScreen, ShowsTheChartAtTheScreensPixels) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    QImage image;
    audit::Pixels screen;
    QSize logical;
    std::optional<audit::ScaleCase> scale;
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        QApplication::processEvents();
        scale = audit::ScaleCaseOf(d.Widget()->devicePixelRatioF());
        image = d.ChartImage();
        screen = OnScreen(d.Widget());
        logical = plat::qt::ControlWidget(dlg, IDC_CHART)->size();
        d.Click(plat::kIdCancel);
    });
    ASSERT_TRUE(scale) << "no case for the screen's factor";
    ASSERT_FALSE(image.isNull());
    // The control's client area in the screen's pixels, inside its frame of two lines, each
    // a pixel of the layout at the screen's scale.
    const int frame = 2 * std::max(1, static_cast<int>(std::lround(scale->factor)));
    const QSize expected(
        static_cast<int>(std::lround(logical.width() * scale->factor)) - 2 * frame,
        static_cast<int>(std::lround(logical.height() * scale->factor)) - 2 * frame);
    EXPECT_LE(std::abs(image.width() - expected.width()), 1) << image.width();
    EXPECT_LE(std::abs(image.height() - expected.height()), 1) << image.height();
    EXPECT_EQ(image.logicalDpiY(), std::lround(96 * scale->factor));

    const std::optional<plat::Rect> paper = audit::ChartClientAmong(screen);
    ASSERT_TRUE(paper);
    const std::optional<plat::Rect> shown = ImageAt(screen, PixelsOf(image), *paper);
    ASSERT_TRUE(shown) << "the chart's image is not on the screen one to one near " << paper->left
                       << "," << paper->top << " (" << paper->Width() << " x " << paper->Height()
                       << ", the image " << image.width() << " x " << image.height() << ")";
    EXPECT_EQ(audit::Lines(audit::AuditScaledChart(screen, *shown, scale->lengths)), "");
}

}  // namespace
}  // namespace kalvinty::test
