#include "res/tools/icon_art.h"

#include "res/tools/contrast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

using kalvinty::icon::Draw;
using kalvinty::icon::kTransparent;

TEST(IconFile, IsWhatTheGeneratorMakes) {
    const std::filesystem::path path =
        std::filesystem::path(KALVINTY_SOURCE_DIR) / "res" / "kalvinty.ico";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The stream-buffer iterators take every byte, white space included. The extra parentheses
    // keep the line from being parsed as a function declaration.
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both byte vectors.
    EXPECT_TRUE(committed == kalvinty::icon::MakeIconFile())
        << path << " differs from the generator's output; rewrite it with "
        << "kalvinty_make_icon " << path;
}

// Parameterised tests register under the instantiated name Sizes/Picture, so they do not clash
// with the plain Picture tests below. Inside this namespace the drawn type needs its full name.
class Picture : public testing::TestWithParam<int> {};

TEST_P(Picture, HasThreeWavesInRedGreenAndBlackOnATransparentGround) {
    const kalvinty::icon::Picture picture = Draw(GetParam());
    ASSERT_EQ(picture.size, GetParam());
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(GetParam() * GetParam()));
    // Comparing sets catches both a missing colour and an unexpected extra one.
    const std::set<int> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_EQ(colours, (std::set<int>{kTransparent, 0, 2, 9}));  // black, green, red
    EXPECT_EQ(picture.At(GetParam() - 1, GetParam() - 1), kTransparent);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Picture, testing::Values(16, 22, 24, 32, 48));

TEST(Picture, HasAGridFrom32PixelsUp) {
    // The axis and the five vertical lines are dotted, so every other pixel of them is black.
    const auto blackDots = [](const kalvinty::icon::Picture& p, int x0, int y0, int dx, int dy) {
        int count = 0;
        for (int i = 0; i < p.size; ++i) {
            count += p.At(x0 + i * dx, y0 + i * dy) == 0 ? 1 : 0;
        }
        return count;
    };
    // Alternate dots would give about 16 black pixels on a 32-pixel line; asking for 12 leaves
    // room for waves drawn over them. The columns are the whole parts of (2k + 1) * 32 / 10: 3.2,
    // 9.6, 16, 22.4 and 28.8.
    const kalvinty::icon::Picture big = Draw(32);
    EXPECT_GE(blackDots(big, 0, 16, 1, 0), 12);
    for (const int x : {3, 9, 16, 22, 28}) {
        EXPECT_GE(blackDots(big, x, 0, 0, 1), 12) << "line at x = " << x;
    }
    const kalvinty::icon::Picture small = Draw(16);
    EXPECT_LT(blackDots(small, 0, 8, 1, 0), 8);
}

TEST(Picture, RefusesOtherSizes) {
    for (const int size : {0, 15, 23, 64, -16}) {
        EXPECT_FALSE(kalvinty::icon::IsSupportedSize(size));
        EXPECT_THROW(Draw(size), std::invalid_argument) << size;
    }
    for (const int size : {0, 23, 96, 512}) {
        EXPECT_FALSE(kalvinty::icon::IsLargeSize(size));
        EXPECT_THROW(kalvinty::icon::EncodeDesktopPng(size), std::invalid_argument) << size;
    }
}

// The strokes stay inside the square, so that no renderer cuts a wave's crest or trough.
TEST(VectorArt, StaysInsideTheSquare) {
    for (const double side : {64.0, 256.0}) {
        for (const kalvinty::icon::Stroke& stroke : kalvinty::icon::VectorArt(side)) {
            // Dotted lines run along or up to the border with square-cut ends, so only their
            // points are checked. For waves half the pen counts too: at side 64 the pen is 2.67
            // and the amplitude 29.33, so a crest of height 1 leaves 1.33 free.
            const double half = stroke.dash > 0.0 ? 0.0 : stroke.width / 2;
            for (const auto& [x, y] : stroke.points) {
                EXPECT_GE(y - half, 0.0);
                EXPECT_LE(y + half, side);
                EXPECT_GE(x, 0.0);
                EXPECT_LE(x, side);
            }
        }
    }
}

// WCAG's own examples and ends of the scale.
TEST(Contrast, IsWcagsRatioOfRelativeLuminances) {
    using kalvinty::icon::ContrastRatio;
    EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x808080, 0x808080), 1.0);
    EXPECT_NEAR(ContrastRatio(0xFF0000, 0xFFFFFF), 4.0, 0.005);
    EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.005);
    EXPECT_NEAR(ContrastRatio(0x008000, 0x000000), 4.09, 0.01);
    EXPECT_TRUE(kalvinty::icon::VanishesOnBlack(0x333333));
    EXPECT_FALSE(kalvinty::icon::VanishesOnBlack(0xFF0000));
}

// The rule on small made-up icons: a black square vanishes on black unless a light ring
// lies within reach, and a white one alone does not stand out on white.
TEST(Contrast, PanelRuleSeesWhatVanishes) {
    const auto square = [](std::uint32_t inner, std::uint32_t ring) {
        std::vector<std::uint32_t> pixels(32 * 32, 0);
        for (int y = 10; y < 22; ++y) {
            for (int x = 10; x < 22; ++x) {
                const bool edge = x == 10 || y == 10 || x == 21 || y == 21;
                pixels[static_cast<std::size_t>(y * 32 + x)] = edge ? ring : inner;
            }
        }
        return kalvinty::icon::ReadOnPanels(pixels, 32);
    };
    const auto black = square(0xFF000000, 0xFF000000);
    EXPECT_EQ(black.opaque, 144);
    EXPECT_EQ(black.standOutOnBlack, 0.0);
    EXPECT_EQ(black.outlinedOnBlack, 0.0);
    EXPECT_FALSE(black.Reads());
    // Only the pixels next to the ring have it within one pixel (a 32nd of 32).
    const auto ringed = square(0xFF000000, 0xFFFFFFFF);
    EXPECT_NEAR(ringed.outlinedOnBlack, 36.0 / 100.0, 1e-9);
    const auto white = square(0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(white.standOutOnWhite, 0.0);
    EXPECT_EQ(white.outlinedOnBlack, 1.0);
}

// The icon file keeps the drawing as the resource describes it: on a dark panel its black
// wave and grid would vanish.
TEST(DesktopIcon, TheIconFilesPicturesVanishOnDarkPanels) {
    for (const kalvinty::icon::Picture& picture : kalvinty::icon::IconFilePictures()) {
        const auto reading =
            kalvinty::icon::ReadOnPanels(kalvinty::icon::ArgbPixels(picture), picture.size);
        EXPECT_LT(reading.outlinedOnBlack, 0.5) << picture.size;
        EXPECT_FALSE(reading.Reads()) << picture.size;
    }
}

class DesktopIcon : public testing::TestWithParam<int> {};

// At every installed size, on a black and on a white panel at least a fifth of the icon
// stands out by 3:1, and nine tenths of what would vanish on black lies within a 32nd of
// the side of what does not.
TEST_P(DesktopIcon, ReadsOnDarkAndLightPanels) {
    const int size = GetParam();
    const auto reading = kalvinty::icon::ReadOnPanels(kalvinty::icon::DesktopPixels(size), size);
    EXPECT_TRUE(reading.Reads()) << size << " px: " << reading.opaque << " opaque, "
                                 << reading.standOutOnBlack << " stand out on black, "
                                 << reading.standOutOnWhite << " on white, "
                                 << reading.outlinedOnBlack << " outlined";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

// The outline only adds: every pixel of the drawing is where and as it was.
TEST(DesktopIcon, TheOutlineLeavesTheDrawingAsItIs) {
    for (const int size : {16, 22, 24, 32, 48}) {
        const kalvinty::icon::Picture plain = Draw(size);
        const kalvinty::icon::Picture outlined = kalvinty::icon::DrawOutlined(size);
        int added = 0;
        for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
            if (plain.pixels[i] != kTransparent) {
                EXPECT_EQ(outlined.pixels[i], plain.pixels[i]) << size << " px, pixel " << i;
            } else if (outlined.pixels[i] != kTransparent) {
                EXPECT_EQ(outlined.pixels[i], kalvinty::icon::kWhite);
                ++added;
            }
        }
        EXPECT_GT(added, size) << size;
    }
}

}  // namespace
