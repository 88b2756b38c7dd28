// The real dialog moved to a screen of another scale, on two screens of the offscreen
// platform (ctest gives this program two_screens.json, one screen plain and one scaled by
// 2, as a laptop beside a monitor): the chart is drawn again at the new screen's pixels, its
// lines and strip scaled and its curves sampled again for the new frame. The offscreen
// platform keeps the window's surface at the first screen's pixels after such a move, so
// the chart is read from the control's own image here; the tests of one scaled screen read
// it off the surface (chart_scale_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "common/scaled_chart.h"
#include "common/screen_audit.h"
#include "model/curves.h"
#include "model/window.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

TEST(ScaledScreen, DrawsTheChartAgainOnAScreenOfAnotherScale) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "two_screens.json was not given";
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    QImage before;
    QImage after;
    // The two screens' cases: plain, and scaled by 2.
    std::optional<audit::ScaleCase> from;
    std::optional<audit::ScaleCase> to;
    driver.Run([&](DialogDriver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        QApplication::processEvents();
        QWidget* window = d.Widget();
        from = audit::ScaleCaseOf(window->devicePixelRatioF());
        before = d.ChartImage();
        QScreen* other = window->screen() == screens[0] ? screens[1] : screens[0];
        window->move(other->geometry().topLeft() + QPoint(50, 50));
        QTest::qWait(50);
        EXPECT_EQ(window->screen(), other);
        to = audit::ScaleCaseOf(window->devicePixelRatioF());
        after = d.ChartImage();
        d.Click(plat::kIdCancel);
    });
    ASSERT_TRUE(from && to && std::min(from->factor, to->factor) == 1.0 &&
                std::max(from->factor, to->factor) == 2.0)
        << "the screens are not one plain and one scaled by 2";
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(after.size(), before.size());
    EXPECT_EQ(after.logicalDpiY(), std::lround(96 * to->factor));
    const audit::Pixels chart = PixelsOf(after);
    EXPECT_EQ(audit::Lines(
                  audit::AuditScaledChart(chart, {0, 0, chart.width, chart.height}, to->lengths)),
              "")
        << "moved from " << from->factor << " to " << to->factor;
    // The curves are those of the new frame: the psychic one's points lie on its green.
    const ChartFrame frame{chart.width, chart.height - to->lengths.strip, 0, 0};
    CurveSet curves;
    SampleCurves(9434, frame, ChartVariant::Screen, curves);
    int inked = 0;
    for (const ChartPoint& p : curves[CycleKind::Psychic]) {
        bool green = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.x + dx;
                const int y = p.y + dy;
                green = green || (x >= 0 && y >= 0 && x < chart.width && y < chart.height &&
                                  chart.At(x, y) == 0x00FF00);
            }
        }
        inked += green;
    }
    // The dash-dot pen leaves gaps, so not every point is inked.
    EXPECT_GE(inked, 20);
}

}  // namespace
}  // namespace kalvinty::test
