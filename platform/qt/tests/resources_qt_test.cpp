// The resources as the Qt program reads them from its embedded script.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include "platform/platform_strings.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"
#include "res/embedded.h"
#include "res/resource.h"
#include "res/tools/contrast.h"

namespace {

const QIcon& AppIcon() {
    const plat::Icon icon = plat::LoadIconResource(IDR_MAINFRAME);
    EXPECT_FALSE(icon.IsNull());
    return *plat::qt::ToQIcon(icon);
}

const QIcon& WindowIcon() {
    return *plat::qt::ToWindowQIcon(plat::LoadIconResource(IDR_MAINFRAME));
}

std::vector<std::uint32_t> Argb(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(image.pixel(x, y));
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Carried(std::span<const std::uint32_t> pixels) {
    return {pixels.begin(), pixels.end()};
}

// Without Qt's ico plugin an icon would still load, with no sizes and nothing to draw. The
// icon group's two pictures are there, and its drawing at the sizes that screens scaled by
// 1.25 to 3 show in place of the 32-pixel one.
TEST(Icon, LoadsBothSizesOfTheIconGroupAndItsDrawingLarger) {
    const QList<QSize> sizes = AppIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 96}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " of " << sizes.size();
    }
    // At its own sizes the icon is the file's picture, pixel for pixel.
    EXPECT_EQ(Argb(AppIcon().pixmap(QSize(32, 32))),
              Carried(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 0)));
    EXPECT_EQ(Argb(AppIcon().pixmap(QSize(16, 16))),
              Carried(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 1)));
}

// What panels and task bars show of the window reads on dark and light ones, at every size
// the window hands the window system.
TEST(Icon, TheWindowsIconReadsOnDarkAndLightPanels) {
    const QList<QSize> sizes = WindowIcon().availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
    for (const QSize& size : sizes) {
        const auto reading =
            kalvinty::icon::ReadOnPanels(Argb(WindowIcon().pixmap(size)), size.width());
        EXPECT_TRUE(reading.Reads())
            << size.width() << " px: " << reading.standOutOnBlack << " on black, "
            << reading.standOutOnWhite << " on white, " << reading.outlinedOnBlack << " outlined";
    }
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
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_CLOSE), "&Zamknij");
}

// Hands the platform another program's script for as long as it lives, then the program's
// own again.
class OtherScript {
public:
    explicit OtherScript(plat::ResourceScript script) { plat::UseResourceScript(script); }
    ~OtherScript() {
        plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                                 &kalvinty::res::EmbeddedIconPixels,
                                 &kalvinty::res::EmbeddedLargeIconPixels,
                                 &kalvinty::res::EmbeddedWindowIconPixels});
    }
    OtherScript(const OtherScript&) = delete;
    OtherScript& operator=(const OtherScript&) = delete;
};

std::optional<std::string_view> NoFiles(std::string_view) {
    return std::nullopt;
}

std::optional<std::string_view> ScriptWithOneString(std::string_view name) {
    if (name != "other.rc") {
        return std::nullopt;
    }
    return std::string_view("STRINGTABLE BEGIN 7 \"seven\" END\n");
}

// The platform serves whatever script a program hands it; the texts of its own that the
// program leaves out are English.
TEST(Strings, ComeFromTheScriptTheProgramHandsOver) {
    const OtherScript other({"other.rc", &ScriptWithOneString});
    EXPECT_EQ(plat::LoadResourceString(7), "seven");
    EXPECT_EQ(plat::LoadResourceString(IDS_ABOUTBOX), "");
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_NOT_AN_INTEGER), "Enter an integer.");
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_INTEGER_RANGE), "Enter an integer from %1 to %2.");
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_MINIMIZE), "&Minimize");
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_CLOSE), "&Close");
    EXPECT_EQ(plat::PlatformText(IDS_PLAT_MESSAGE_TITLE), "");
}

// A script with icon 7 in "seven.ico" and icon 8 in "eight.ico", and the program's icon
// file as both; the program carries a picture of "seven.ico" as pixels too.
std::optional<std::string_view> ScriptWithIcons(std::string_view name) {
    if (name == "icons.rc") {
        return std::string_view("7 ICON \"seven.ico\"\n8 ICON \"eight.ico\"\n");
    }
    if (name == "seven.ico" || name == "eight.ico") {
        return kalvinty::res::EmbeddedFile("kalvinty.ico");
    }
    return std::nullopt;
}

constexpr QRgb kCarried = 0xFF123456;

std::span<const std::uint32_t> SevenAsPixels(std::string_view file, std::size_t picture) {
    static const std::vector<std::uint32_t> pixels(4 * 4, kCarried);
    if (file != "seven.ico" || picture > 0) {
        return {};
    }
    return pixels;
}

// Pixels that the program carries for an icon are what it shows, without decoding the file;
// an icon it carries only as a file is decoded, every picture of it. A program that carries
// no window's icon has its windows show the icon itself.
TEST(Icon, ComesFromTheCarriedPixelsOrElseFromItsFile) {
    const OtherScript other({"icons.rc", &ScriptWithIcons, &SevenAsPixels});
    const plat::Icon seven = plat::LoadIconResource(7);
    ASSERT_FALSE(seven.IsNull());
    const QIcon& carried = *plat::qt::ToQIcon(seven);
    EXPECT_EQ(carried.availableSizes(), QList<QSize>{QSize(4, 4)});
    EXPECT_EQ(carried.pixmap(QSize(4, 4)).toImage().pixel(2, 3), kCarried);
    EXPECT_EQ(plat::qt::ToWindowQIcon(seven)->availableSizes(), QList<QSize>{QSize(4, 4)});

    const plat::Icon eight = plat::LoadIconResource(8);
    ASSERT_FALSE(eight.IsNull());
    const QList<QSize> decoded = plat::qt::ToQIcon(eight)->availableSizes();
    EXPECT_TRUE(decoded.contains(QSize(16, 16)) && decoded.contains(QSize(32, 32)))
        << decoded.size() << " sizes";
}

TEST(Script, ThatTheProgramDoesNotCarryIsAnErrorNamingIt) {
    const OtherScript other({"missing.rc", &NoFiles});
    try {
        plat::qt::ParsedScript();
        FAIL() << "no error";
    } catch (const plat::rc::ParseError& error) {
        EXPECT_EQ(error.file, "missing.rc");
    }
}

}  // namespace
