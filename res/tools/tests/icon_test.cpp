/*
 * Checks the icon generator from the inside, on palette indices, stroke points and raw bytes, with
 * no image decoder involved. The committed icon file must equal the generator's output byte for
 * byte, so a change to the art also needs the file rewritten. The other tests draw afresh and look
 * at colours, grid dots, refused sizes and stroke bounds, and share no state, so they can run in
 * any order.
 */
#include "res/tools/icon_art.h"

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

INSTANTIATE_TEST_SUITE_P(Sizes, Picture, testing::Values(16, 32, 48));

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
    // The two kinds of size do not overlap: 64 is refused here, and 48 is refused as a large size
    // below.
    for (const int size : {0, 15, 24, 64, -16}) {
        EXPECT_FALSE(kalvinty::icon::IsSupportedSize(size));
        EXPECT_THROW(Draw(size), std::invalid_argument) << size;
    }
    for (const int size : {0, 48, 96, 512}) {
        EXPECT_FALSE(kalvinty::icon::IsLargeSize(size));
        EXPECT_THROW(kalvinty::icon::EncodeLargePng(size), std::invalid_argument) << size;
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

}  // namespace
