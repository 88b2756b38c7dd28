// Numbers and style flags: the expressions of a resource script, over the #defines, the
// style bits (rc_styles.h) and the few other system constants that a script may use, which
// are listed here so that no system header has to be read.
#include <string_view>

#include "platform/rcscript/rc_styles.h"
#include "platform/rcscript/rc_tokens.h"

namespace plat::rc {

namespace {

// Evaluates a script's numeric expressions to 64-bit values, reading tokens from a shared Cursor.
// Flags joins terms from left to right, and Unary reads one term, calling Flags again for
// parentheses and itself for a minus. A name is sought in the script's defines, then kConstants,
// then kStyleNames, and the first match wins. A term that fits no form ends in Cursor::Fail.
struct Constant {
    std::string_view name;
    std::int64_t value;
};

// IDC_STATIC is -1 with all 64 bits set, so joining it to other bits with '|' still gives -1.
constexpr Constant kConstants[] = {
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDC_STATIC", -1},

    {"LANG_NEUTRAL", 0x00},
    {"LANG_INVARIANT", 0x7F},
    {"LANG_ENGLISH", 0x09},
    {"LANG_FRENCH", 0x0C},
    {"LANG_GERMAN", 0x07},
    {"LANG_POLISH", 0x15},
    {"SUBLANG_NEUTRAL", 0x00},
    {"SUBLANG_DEFAULT", 0x01},
    {"SUBLANG_SYS_DEFAULT", 0x02},
    {"SUBLANG_ENGLISH_US", 0x01},
    {"SUBLANG_ENGLISH_UK", 0x02},
    {"SUBLANG_FRENCH", 0x01},
    {"SUBLANG_GERMAN", 0x01},
    {"SUBLANG_POLISH_POLAND", 0x01},

    {"VS_VERSION_INFO", 1},
    {"VS_FF_DEBUG", 0x01},
    {"VS_FF_PRERELEASE", 0x02},
    {"VS_FF_PATCHED", 0x04},
    {"VS_FF_PRIVATEBUILD", 0x08},
    {"VS_FF_INFOINFERRED", 0x10},
    {"VS_FF_SPECIALBUILD", 0x20},
    {"VS_FFI_FILEFLAGSMASK", 0x3F},
    {"VOS_UNKNOWN", 0x00000000},
    {"VOS_DOS", 0x00010000},
    {"VOS_NT", 0x00040000},
    {"VOS__BASE", 0x00000000},
    {"VOS__WINDOWS16", 0x00000001},
    {"VOS__WINDOWS32", 0x00000004},
    {"VOS_DOS_WINDOWS16", 0x00010001},
    {"VOS_DOS_WINDOWS32", 0x00010004},
    {"VOS_NT_WINDOWS32", 0x00040004},
    {"VFT_UNKNOWN", 0},
    {"VFT_APP", 1},
    {"VFT_DLL", 2},
    {"VFT_DRV", 3},
    {"VFT_FONT", 4},
    {"VFT_VXD", 5},
    {"VFT_STATIC_LIB", 7},
    {"VFT2_UNKNOWN", 0},
};

// unary := '-' unary | '(' flags ')' | number | name
std::int64_t Unary(Cursor& in, const Defines& defines) {
    if (in.Accept('-')) {
        // The minus takes one term only: "-4 | 1" is (-4) | 1, which is -3.
        return -Unary(in, defines);
    }
    if (in.Accept('(')) {
        // Starting from 0 keeps a NOT inside the parentheses from reaching the outer value: with a
        // start of 4, "(NOT 4)" yields 0 and the 4 stays.
        const std::int64_t value = Flags(in, defines, 0);
        in.Expect(')');
        return value;
    }
    // Its number is read after Next has moved on, so the token must stay valid past that step.
    const Token& token = in.Peek();
    if (token.kind == TokenKind::Number) {
        in.Next();
        return token.number;
    }
    if (token.kind == TokenKind::Name) {
        if (const auto it = defines.find(token.text); it != defines.end()) {
            in.Next();
            return it->second;
        }
        for (const Constant& constant : kConstants) {
            if (constant.name == token.text) {
                in.Next();
                return constant.value;
            }
        }
        for (const StyleName& style : kStyleNames) {
            if (style.name == token.text) {
                in.Next();
                return style.bits;
            }
        }
        in.Fail(token, "unknown name '" + token.text + "'");
    }
    // No return follows, so Fail must not come back.
    in.Fail(token, "expected a number before " + Cursor::Describe(token));
}

}  // namespace

// The terms change start in order: from 5, "NOT 1 | 8" gives 4 and then 12. At least one term is
// required, so empty input fails in Unary.
std::int64_t Flags(Cursor& in, const Defines& defines, std::int64_t start) {
    std::int64_t value = start;
    do {
        // Tested before Unary, which would look NOT up as an ordinary name.
        if (in.AtName("NOT")) {
            in.Next();
            value &= ~Unary(in, defines);
        } else {
            value |= Unary(in, defines);
        }
    } while (in.Accept('|'));
    return value;
}

}  // namespace plat::rc
