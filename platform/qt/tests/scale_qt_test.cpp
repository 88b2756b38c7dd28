// The icons on a screen scaled by QT_SCALE_FACTOR, which ctest sets to 1, 1.25, 1.5, 2 and 3
// for this program. The About box's: at 1 the icon file's 32-pixel picture as the resource
// describes it; scaled, the icon's drawing at the screen's own pixels, never the small
// picture stretched into a blur. The window's: the program's own pictures at every scale,
// as a window system asks for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/qt/resources_qt.h"
#include "platform/qt/tests/qt_testing.h"
#include "platform/resources.h"
#include "res/embedded.h"
#include "res/resource.h"
#include "res/tools/icon_art.h"

namespace {

class AboutBox : public plat::Dialog {
public:
    AboutBox() : plat::Dialog(IDD_ABOUTBOX) {}
    void End() { EndDialog(plat::kIdOk); }
};

QImage ImageOf(std::span<const std::uint32_t> pixels) {
    const int side = static_cast<int>(std::lround(std::sqrt(pixels.size())));
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, pixels[static_cast<std::size_t>(y * side + x)]);
        }
    }
    return image;
}

// The picture that Qt makes for a side: the smallest carried one that is at least as big,
// scaled down smoothly where it is bigger.
QImage Expected(int side) {
    if (side == 32) {
        return ImageOf(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 0));
    }
    for (std::size_t i = 0; i < kalvinty::icon::kLargeArtSizes.size(); ++i) {
        if (kalvinty::icon::kLargeArtSizes[i] >= side) {
            const QImage art = ImageOf(kalvinty::res::EmbeddedLargeIconPixels("kalvinty.ico", i));
            return art.width() == side
                       ? art
                       : art.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return {};
}

TEST(AboutBox, ShowsTheIconAtTheScreensPixels) {
    const qreal scale = qApp->devicePixelRatio();
    AboutBox about;
    QPixmap shown;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plat::qt::DialogWidget(about)));
        if (auto* icon = qobject_cast<QLabel*>(plat::qt::ControlWidget(about, -1))) {
            shown = icon->pixmap();
            EXPECT_EQ(icon->size(), QSize(32, 32));
        }
        about.End();
    });
    about.DoModal();

    const int side = qRound(32 * scale);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(side, side)) << "scale " << scale;
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), scale);
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image, Expected(side).convertToFormat(QImage::Format_ARGB32)) << "scale " << scale;
    if (side != 32) {
        const QImage stretched =
            ImageOf(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 0))
                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_NE(image, stretched.convertToFormat(QImage::Format_ARGB32));
    }
}

// Qt's X11 plugin hands the window system the window icon's pixmap for each of its sizes at
// the screen's scale; each is one of the program's pictures, pixel for pixel, not a copy
// resampled to the scaled size.
TEST(WindowIcon, HandsOverTheProgramsOwnPicturesAtEveryScale) {
    const QIcon& icon = *plat::qt::ToWindowQIcon(plat::LoadIconResource(IDR_MAINFRAME));
    for (const QSize& size : icon.availableSizes()) {
        // A pixmap keeps its colours premultiplied by their alpha; so are both compared.
        constexpr QImage::Format kPremultiplied = QImage::Format_ARGB32_Premultiplied;
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(kPremultiplied);
        bool carried = false;
        for (std::size_t i = 0; i < kalvinty::icon::kWindowIconSizes.size(); ++i) {
            carried = carried ||
                      shown == ImageOf(kalvinty::res::EmbeddedWindowIconPixels("kalvinty.ico", i))
                                   .convertToFormat(kPremultiplied);
        }
        EXPECT_TRUE(carried) << size.width() << " px at scale " << qApp->devicePixelRatio()
                             << " gave " << shown.width() << " px";
    }
}

}  // namespace
