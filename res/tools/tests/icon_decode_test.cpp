// The icon and PNG writers checked against Qt's image readers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <string>
#include <vector>

#include "res/tools/icon_art.h"

namespace {

using kalvinty::icon::kPalette;
using kalvinty::icon::kTransparent;

QByteArray Bytes(const std::vector<std::uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

void ExpectSamePixels(const QImage& image, const kalvinty::icon::Picture& picture) {
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), picture.size);
    ASSERT_EQ(image.height(), picture.size);
    int mismatches = 0;
    for (int y = 0; y < picture.size; ++y) {
        for (int x = 0; x < picture.size; ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int index = picture.At(x, y);
            bool same = false;
            if (index == kTransparent) {
                same = colour.alpha() == 0;
            } else {
                const kalvinty::icon::Rgb& rgb = kPalette[static_cast<std::size_t>(index)];
                same = colour.alpha() == 255 && colour.red() == rgb.r && colour.green() == rgb.g &&
                       colour.blue() == rgb.b;
            }
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " of " << picture.size
                              << ": palette index " << index << ", read " << std::hex
                              << colour.rgba();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(IconDecode, CommittedIconReadsBackAsTheTwoPictures) {
    const std::string path =
        (std::filesystem::path(KALVINTY_SOURCE_DIR) / "res" / "kalvinty.ico").string();
    QImageReader reader(QString::fromStdString(path), "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 2);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_TRUE(reader.jumpToImage(i));
        ExpectSamePixels(reader.read(), kalvinty::icon::Draw(sizes[i]));
    }
}

TEST(IconDecode, PngReadsBackAtEverySize) {
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const kalvinty::icon::Picture picture = kalvinty::icon::Draw(size);
        const QImage image = QImage::fromData(Bytes(kalvinty::icon::EncodePng(picture)), "PNG");
        ExpectSamePixels(image, picture);
    }
}

// Every colour of the palette and transparent pixels scattered among them, on rows that
// never repeat the row above.
TEST(IconDecode, PngOfEveryColourReadsBack) {
    kalvinty::icon::Picture picture;
    picture.size = 300;
    for (int i = 0; i < picture.size * picture.size; ++i) {
        picture.pixels.push_back(i % 17 == 16 ? kTransparent : (i * 7 / 3) % 16);
    }
    ExpectSamePixels(QImage::fromData(Bytes(kalvinty::icon::EncodePng(picture)), "PNG"), picture);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);  // for the image plugins; no display needed
    return RUN_ALL_TESTS();
}
