// The icon and PNG writers checked against Qt's image readers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "res/embedded.h"
#include "res/tools/icon_art.h"

namespace {

using kalvinty::icon::kPalette;
using kalvinty::icon::kTransparent;

// QByteArray copies the bytes, so the result stays valid when the vector passed in is a temporary.
QByteArray Bytes(const std::vector<std::uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

// The null and size checks come first because the loops index the image by the picture's side.
// They are fatal only to this function: after a failure the calling test goes on.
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
                // A transparent pixel is compared by alpha alone, since its colour bits are not
                // visible. A palette pixel must be fully opaque and match in all three channels.
                same = colour.alpha() == 0;
            } else {
                const kalvinty::icon::Rgb& rgb = kPalette[static_cast<std::size_t>(index)];
                same = colour.alpha() == 255 && colour.red() == rgb.r && colour.green() == rgb.g &&
                       colour.blue() == rgb.b;
            }
            // Each mismatch is counted but only the first five are described, so a wholly wrong
            // picture does not flood the log. The check after the loops reports the total.
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " of " << picture.size
                              << ": palette index " << index << ", read " << std::hex
                              << colour.rgba();
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Reads the stored file rather than fresh generator output, through a decoder that shares no code
// with the encoder. The order of the pictures is part of the check: 32 pixels first, then 16.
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

// The pixels the Qt program shows its icon from are the committed icon file's, as Qt's ico
// reader, a decoder written apart from the generator, reads them.
TEST(IconDecode, CarriedPixelsAreTheCommittedIconsPictures) {
    const std::string path =
        (std::filesystem::path(KALVINTY_SOURCE_DIR) / "res" / "kalvinty.ico").string();
    QImageReader reader(QString::fromStdString(path), "ico");
    ASSERT_EQ(reader.imageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        // The conversion makes every pixel a plain, not premultiplied, 0xAARRGGBB word, whatever
        // format the reader chose. The comparison below is of whole words, so here even the colour
        // bits of a transparent pixel must agree, unlike in ExpectSamePixels.
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        SCOPED_TRACE(image.width());
        const std::span<const std::uint32_t> pixels =
            kalvinty::res::EmbeddedIconPixels("kalvinty.ico", static_cast<std::size_t>(i));
        // The length is checked before the span is indexed. The pixels run row by row from the top
        // without padding: in the 32-pixel picture, x = 3, y = 2 is element 67.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(image.width() * image.height()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * image.width() + x)],
                          image.pixel(x, y))
                    << x << ", " << y;
            }
        }
    }
    // An index past the two pictures and a name that is not carried both give an empty span, which
    // callers can test for.
    EXPECT_TRUE(kalvinty::res::EmbeddedIconPixels("kalvinty.ico", 2).empty());
    EXPECT_TRUE(kalvinty::res::EmbeddedIconPixels("other.ico", 0).empty());
}

// These are the sizes that Draw makes as palette pictures, so the match can be exact, with no
// tolerance for smoothed edges.
TEST(IconDecode, PngReadsBackAtEverySize) {
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const kalvinty::icon::Picture picture = kalvinty::icon::Draw(size);
        const QImage image = QImage::fromData(Bytes(kalvinty::icon::EncodePng(picture)), "PNG");
        ExpectSamePixels(image, picture);
    }
}

// The large icons and the scalable one are the same art: Qt's SVG renderer, a painter
// written apart from ours, draws the SVG at each large size as the PNG has it, up to the
// blur of the edges.
TEST(IconDecode, LargePngsAreTheScalableIconDrawnAtTheirSizes) {
    const std::string svg = kalvinty::icon::EncodeSvg();
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    ASSERT_TRUE(renderer.isValid());
    for (const int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage ours = QImage::fromData(Bytes(kalvinty::icon::EncodeLargePng(size)), "PNG")
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ours.size(), QSize(size, size));
        QImage theirs(size, size, QImage::Format_ARGB32);
        // A QImage made from a size alone has undefined contents, and the renderer paints over
        // what is there. Without this fill the uncovered ground would hold arbitrary alpha values
        // and spoil the sums below.
        theirs.fill(Qt::transparent);
        QPainter painter(&theirs);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle the drawing is fitted to the whole image, so the 256-unit
        // view box is scaled by a quarter at 64 pixels.
        renderer.render(&painter);
        // Painting has to end before the image is read back, so that all drawing has reached its
        // pixels.
        painter.end();

        long long alphaDifference = 0;
        int opaque = 0;
        int sameColour = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor a = ours.pixelColor(x, y);
                const QColor b = theirs.pixelColor(x, y);
                alphaDifference += std::abs(a.alpha() - b.alpha());
                // Colours are compared only where both pictures are fully opaque. Partly covered
                // pixels are judged by the alpha sum alone, because the two painters round
                // coverage differently.
                if (a.alpha() == 255 && b.alpha() == 255) {
                    ++opaque;
                    sameColour += a.rgb() == b.rgb() ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(ours.pixelColor(size - 1, 0).alpha(), 0) << "a transparent ground";
        // The division is a whole-number one, so the summed difference must stay below four per
        // pixel: under 16384 for the 4096 pixels at size 64.
        EXPECT_LT(alphaDifference / (size * size), 4) << "mean difference of coverage";
        // This keeps the colour comparison meaningful by requiring enough pixels to compare: at
        // size 64, more than 204 of 4096 must be solid in both pictures.
        EXPECT_GT(opaque, size * size / 20) << "three waves of solid colour";
        // Where both are solid, the colours differ only where two waves' blurred edges meet.
        EXPECT_GT(sameColour, opaque * 9 / 10) << "in the same colours";
    }
}

// Every colour of the palette and transparent pixels scattered among them, on rows that
// never repeat the row above.
TEST(IconDecode, PngOfEveryColourReadsBack) {
    kalvinty::icon::Picture picture;
    // A side that Draw does not offer, so the encoder is tested apart from the drawing. Moving
    // down one row adds 300 to i and therefore 700 to i * 7 / 3, which shifts the colour index by
    // 12 modulo 16. As 300 is no multiple of 17, the transparent pixels move sideways too.
    picture.size = 300;
    for (int i = 0; i < picture.size * picture.size; ++i) {
        picture.pixels.push_back(i % 17 == 16 ? kTransparent : (i * 7 / 3) % 16);
    }
    ExpectSamePixels(QImage::fromData(Bytes(kalvinty::icon::EncodePng(picture)), "PNG"), picture);
}

}  // namespace

int main(int argc, char** argv) {
    // GoogleTest goes first because it removes its own flags from argc and argv, leaving the rest
    // for Qt.
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);  // for the image plugins; no display needed
    return RUN_ALL_TESTS();
}
