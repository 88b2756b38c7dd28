/*
 * Checks Widen and Narrow against fixed texts, there and back where the input is valid.
 */
#include "platform/win32/unicode_win32.h"

#include <gtest/gtest.h>

namespace plat::win32 {
namespace {

TEST(Unicode, PolishTextCrossesTheBoundaryIntact) {
    const std::string utf8 = "Dni życia, Imię, Zażółć gęślą jaźń";
    const std::wstring utf16 = Widen(utf8);
    EXPECT_EQ(utf16,
              L"Dni \u017cycia, Imi\u0119, Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 "
              L"ja\u017a\u0144");
    EXPECT_EQ(Narrow(utf16), utf8);
    EXPECT_EQ(Widen(""), L"");
    EXPECT_EQ(Narrow(L""), "");
}

// 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
// 0xDE00.
TEST(Unicode, TextOutsideTheBasicPlaneUsesSurrogatePairs) {
    const std::wstring utf16 = Widen("\xF0\x9F\x98\x80");  // U+1F600
    EXPECT_EQ(utf16, (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}));
    EXPECT_EQ(Narrow(utf16), "\xF0\x9F\x98\x80");
}

TEST(Unicode, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(Widen("a\xFF"
                    "b"),
              L"a\uFFFDb");
}

}  // namespace
}  // namespace plat::win32
