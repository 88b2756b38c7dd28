// The resources as the Qt program reads them from its embedded script.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSize>

#include "platform/qt/drawing_qt.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace {

const QIcon& AppIcon() {
    const plat::Icon icon = plat::LoadIconResource(IDR_MAINFRAME);
    EXPECT_FALSE(icon.IsNull());
    return *static_cast<const QIcon*>(icon.handle());
}

// Without Qt's ico plugin an icon would still load, with no sizes and nothing to draw.
TEST(Icon, LoadsBothSizesOfTheIconGroup) {
    const QList<QSize> sizes = AppIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16))) << sizes.size() << " sizes";
    EXPECT_TRUE(sizes.contains(QSize(32, 32))) << sizes.size() << " sizes";
}

TEST(Icon, IsLoadedOnceAndKept) {
    EXPECT_EQ(plat::LoadIconResource(IDR_MAINFRAME), plat::LoadIconResource(IDR_MAINFRAME));
    EXPECT_TRUE(plat::LoadIconResource(IDD_ABOUTBOX).IsNull());
}

TEST(Icon, IsDrawnAtTheLargeIconSize) {
    const plat::Size size = plat::IconMetrics();
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);

    const QRgb background = 0xFF808080;
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter painter(&image);
        plat::qt::PainterContext dc(painter);
        dc.DrawIcon(10, 20, plat::LoadIconResource(IDR_MAINFRAME));
    }
    QRect touched;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                touched |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_FALSE(touched.isEmpty());
    EXPECT_TRUE(QRect(10, 20, 32, 32).contains(touched));
    EXPECT_GT(touched.width(), 16);
}

TEST(Strings, ComeFromTheStringTable) {
    EXPECT_EQ(plat::LoadResourceString(IDS_ABOUTBOX), "&About kalvinty...");
    EXPECT_EQ(plat::LoadResourceString(IDD_ABOUTBOX), "");
}

}  // namespace
