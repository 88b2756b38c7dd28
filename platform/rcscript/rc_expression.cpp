// Numbers and style flags: the expressions of a resource script, over the #defines and the
// few system constants that a script may use, which are listed here so that no system
// header has to be read.
#include <string_view>

#include "platform/rcscript/rc_tokens.h"

namespace plat::rc {

namespace {

// A name that Unary accepts without a #define, and its number. Unary searches the script's defines
// first and falls back on these pairs; a name found in neither is an error.
struct Constant {
    std::string_view name;
    // 64 bits wide, so that IDC_STATIC can be -1 while WS_POPUP, 0x80000000, stays positive. The
    // parser narrows results to 32 bits itself.
    std::int64_t value;
};

// Searched from the top for an exact, case-sensitive match, so the order of the entries is free as
// long as each name stands once. Combined styles are written out as one number:
// WS_OVERLAPPEDWINDOW is 0x00C00000 | 0x00080000 | 0x00040000 | 0x00020000 | 0x00010000 =
// 0x00CF0000.
constexpr Constant kConstants[] = {
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDC_STATIC", -1},

    {"WS_OVERLAPPED", 0x00000000},
    {"WS_TILED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_CHILDWINDOW", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_ICONIC", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_SIZEBOX", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_TILEDWINDOW", 0x00CF0000},
    {"WS_POPUPWINDOW", 0x80880000},

    {"WS_EX_DLGMODALFRAME", 0x00000001},
    {"WS_EX_NOPARENTNOTIFY", 0x00000004},
    {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_ACCEPTFILES", 0x00000010},
    {"WS_EX_TRANSPARENT", 0x00000020},
    {"WS_EX_MDICHILD", 0x00000040},
    {"WS_EX_TOOLWINDOW", 0x00000080},
    {"WS_EX_WINDOWEDGE", 0x00000100},
    {"WS_EX_CLIENTEDGE", 0x00000200},
    {"WS_EX_CONTEXTHELP", 0x00000400},
    {"WS_EX_RIGHT", 0x00001000},
    {"WS_EX_LEFT", 0x00000000},
    {"WS_EX_RTLREADING", 0x00002000},
    {"WS_EX_LTRREADING", 0x00000000},
    {"WS_EX_LEFTSCROLLBAR", 0x00004000},
    {"WS_EX_RIGHTSCROLLBAR", 0x00000000},
    {"WS_EX_CONTROLPARENT", 0x00010000},
    {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_APPWINDOW", 0x00040000},
    {"WS_EX_OVERLAPPEDWINDOW", 0x00000300},
    {"WS_EX_PALETTEWINDOW", 0x00000188},
    {"WS_EX_LAYERED", 0x00080000},
    {"WS_EX_NOINHERITLAYOUT", 0x00100000},
    {"WS_EX_LAYOUTRTL", 0x00400000},
    {"WS_EX_COMPOSITED", 0x02000000},
    {"WS_EX_NOACTIVATE", 0x08000000},

    {"DS_ABSALIGN", 0x0001},
    {"DS_SYSMODAL", 0x0002},
    {"DS_3DLOOK", 0x0004},
    {"DS_FIXEDSYS", 0x0008},
    {"DS_NOFAILCREATE", 0x0010},
    {"DS_LOCALEDIT", 0x0020},
    {"DS_SETFONT", 0x0040},
    {"DS_MODALFRAME", 0x0080},
    {"DS_NOIDLEMSG", 0x0100},
    {"DS_SETFOREGROUND", 0x0200},
    {"DS_CONTROL", 0x0400},
    {"DS_CENTER", 0x0800},
    {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000},
    {"DS_SHELLFONT", 0x0048},

    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004},
    {"ES_UPPERCASE", 0x0008},
    {"ES_LOWERCASE", 0x0010},
    {"ES_PASSWORD", 0x0020},
    {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080},
    {"ES_NOHIDESEL", 0x0100},
    {"ES_OEMCONVERT", 0x0400},
    {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},

    {"SS_LEFT", 0x0000},
    {"SS_CENTER", 0x0001},
    {"SS_RIGHT", 0x0002},
    {"SS_ICON", 0x0003},
    {"SS_BLACKRECT", 0x0004},
    {"SS_GRAYRECT", 0x0005},
    {"SS_WHITERECT", 0x0006},
    {"SS_BLACKFRAME", 0x0007},
    {"SS_GRAYFRAME", 0x0008},
    {"SS_WHITEFRAME", 0x0009},
    {"SS_USERITEM", 0x000A},
    {"SS_SIMPLE", 0x000B},
    {"SS_LEFTNOWORDWRAP", 0x000C},
    {"SS_OWNERDRAW", 0x000D},
    {"SS_BITMAP", 0x000E},
    {"SS_ENHMETAFILE", 0x000F},
    {"SS_ETCHEDHORZ", 0x0010},
    {"SS_ETCHEDVERT", 0x0011},
    {"SS_ETCHEDFRAME", 0x0012},
    {"SS_TYPEMASK", 0x001F},
    {"SS_REALSIZECONTROL", 0x0040},
    {"SS_NOPREFIX", 0x0080},
    {"SS_NOTIFY", 0x0100},
    {"SS_CENTERIMAGE", 0x0200},
    {"SS_RIGHTJUST", 0x0400},
    {"SS_REALSIZEIMAGE", 0x0800},
    {"SS_SUNKEN", 0x1000},
    {"SS_EDITCONTROL", 0x2000},
    {"SS_ENDELLIPSIS", 0x4000},
    {"SS_PATHELLIPSIS", 0x8000},
    {"SS_WORDELLIPSIS", 0xC000},
    {"SS_ELLIPSISMASK", 0xC000},

    {"BS_PUSHBUTTON", 0x0000},
    {"BS_DEFPUSHBUTTON", 0x0001},
    {"BS_CHECKBOX", 0x0002},
    {"BS_AUTOCHECKBOX", 0x0003},
    {"BS_RADIOBUTTON", 0x0004},
    {"BS_3STATE", 0x0005},
    {"BS_AUTO3STATE", 0x0006},
    {"BS_GROUPBOX", 0x0007},
    {"BS_USERBUTTON", 0x0008},
    {"BS_AUTORADIOBUTTON", 0x0009},
    {"BS_PUSHBOX", 0x000A},
    {"BS_OWNERDRAW", 0x000B},
    {"BS_TYPEMASK", 0x000F},
    {"BS_LEFTTEXT", 0x0020},
    {"BS_RIGHTBUTTON", 0x0020},
    {"BS_TEXT", 0x0000},
    {"BS_ICON", 0x0040},
    {"BS_BITMAP", 0x0080},
    {"BS_LEFT", 0x0100},
    {"BS_RIGHT", 0x0200},
    {"BS_CENTER", 0x0300},
    {"BS_TOP", 0x0400},
    {"BS_BOTTOM", 0x0800},
    {"BS_VCENTER", 0x0C00},
    {"BS_PUSHLIKE", 0x1000},
    {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},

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
    // The scanner delivers -1 as two tokens, so the sign is applied here. There is no subtraction:
    // in 5 - 3 the expression ends after 5, and the caller meets the '-'.
    if (in.Accept('-')) {
        return -Unary(in, defines);
    }
    // Parentheses start again from 0, not from the bits gathered outside. (NOT WS_VISIBLE) is
    // therefore 0, and ORing it in hides nothing; NOT must stand outside the parentheses to clear
    // an outer bit.
    if (in.Accept('(')) {
        const std::int64_t value = Flags(in, defines, 0);
        in.Expect(')');
        return value;
    }
    // Only peeked at, so a token that is no operand is not consumed before the error about it. The
    // branches below still read token after Next, so the reference must outlast that step.
    const Token& token = in.Peek();
    if (token.kind == TokenKind::Number) {
        in.Next();
        return token.number;
    }
    if (token.kind == TokenKind::Name) {
        // The script's defines come before the table, so a #define of IDOK would win over the
        // built-in 1.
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
        in.Fail(token, "unknown name '" + token.text + "'");
    }
    // Strings, other punctuation and the end of the tokens arrive here. No value is returned after
    // this line, so Fail must not return.
    in.Fail(token, "expected a number before " + Cursor::Describe(token));
}

}  // namespace

// Applies terms joined by '|' from left to right on top of start. The parser passes a control's
// base style as start, or 0 for a plain number, since one operand ORed into 0 comes out unchanged,
// -1 included. The first token after a term that is not '|' ends the expression and is left for
// the caller.
std::int64_t Flags(Cursor& in, const Defines& defines, std::int64_t start) {
    std::int64_t value = start;
    // A term is read before any '|' is looked for, so an empty expression or a trailing '|' is an
    // error from Unary.
    do {
        if (in.AtName("NOT")) {
            in.Next();
            // Clears bits in what has been gathered so far, so position matters. From start
            // 0x50000000, NOT WS_VISIBLE | 1 gives 0x40000000 and then 0x40000001; from start 0, 1
            // | NOT 1 gives 0 but NOT 1 | 1 gives 1.
            value &= ~Unary(in, defines);
        } else {
            value |= Unary(in, defines);
        }
    } while (in.Accept('|'));
    return value;
}

}  // namespace plat::rc
