/*
 * Checks DecodeUtf8At and IsUtf8 against one table, so that the two cannot disagree about a text.
 * Each case is decoded from the start, with the position carried from call to call, until the
 * decoder returns nothing. The code points gathered so far and the place where it stopped are then
 * compared with the case.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    // Becomes the test's name, so it must be unique and made of characters that GoogleTest allows
    // in names.
    const char* name;
    // A std::string, not a pointer, so that a case can hold a NUL byte.
    std::string text;
    // The code points decoded before the first ill-formed sequence, and whether there is one.
    std::vector<char32_t> decoded;
    bool wellFormed;
};

class Utf8 : public testing::TestWithParam<Case> {};

TEST_P(Utf8, DecodesUpToTheFirstIllFormedSequence) {
    const Case& c = GetParam();
    std::vector<char32_t> decoded;
    std::size_t at = 0;
    // Tests whether there is a code point, not its value, so a decoded U+0000 does not end the
    // loop.
    while (const auto code = plat::DecodeUtf8At(c.text, at)) {
        decoded.push_back(*code);
    }
    EXPECT_EQ(decoded, c.decoded);
    // The decoder returns nothing both at the end and at an ill-formed sequence; only the position
    // tells them apart.
    EXPECT_EQ(at == c.text.size(), c.wellFormed) << "stopped at " << at;
    EXPECT_EQ(plat::IsUtf8(c.text), c.wellFormed);
}

// The ends of each sequence length, and each way a sequence can be ill-formed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    testing::Values(
        Case{"Empty", "", {}, true}, Case{"Ascii", "a\x7F", {U'a', 0x7F}, true},
        Case{"Nul", std::string(1, '\0'), {0}, true},
        Case{"TwoBytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}, true},
        Case{"ThreeBytes", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}, true},
        Case{"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}, true},
        Case{"Polish", "\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", {0x17C, 0xF3, 0x142, 0x107}, true},
        Case{"StrayContinuation", "a\x80", {U'a'}, false},
        Case{"OverlongTwo", "\xC0\xAF", {}, false},
        Case{"OverlongThree", "\xE0\x80\xAF", {}, false},
        Case{"OverlongFour", "\xF0\x80\x80\xAF", {}, false},
        Case{"Surrogate", "x\xED\xA0\x80", {U'x'}, false},
        Case{"PastTheLast", "\xF4\x90\x80\x80", {}, false},
        Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", {}, false}, Case{"ByteFF", "\xFF", {}, false},
        Case{"CutShort", "ab\xE2\x82", {U'a', U'b'}, false},
        Case{"ContinuationMissing", "\xC5z", {}, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
