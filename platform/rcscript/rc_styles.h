// The style bits of windows, dialogs and the predefined controls (WS_, WS_EX_, DS_, ES_, SS_
// and BS_) with the values that the resource compiler stores: the names that a script may
// use, and the bits that the reader fills in and a backend reads when it builds the dialogs.
// They are written out here once, so that no system header has to be read; the other names
// a script may use (ids, languages, the version block's flags) are the expression reader's.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::rc {

// Turns style names into bit values while the program compiles. One table pairs names with bits, a
// consteval lookup searches it, and the constants at the end take their values through that
// lookup, so a misspelt name stops the build. The parser ORs several of these constants into the
// default and start styles of dialogs and controls. Table, lookup and constants must stay in this
// order, because each constant is evaluated where it is declared.
struct StyleName {
    // Views a string literal, which lives as long as the program, so an entry owns nothing.
    std::string_view name;
    // May be zero, as for WS_OVERLAPPED, or several bits, as for WS_CAPTION, so zero does not mean
    // an unknown name.
    std::uint32_t bits;
};

// Different names can share a value: WS_GROUP and WS_MINIMIZEBOX are both 0x00020000, WS_TABSTOP
// and WS_MAXIMIZEBOX both 0x00010000. Which one is meant depends on whether the window is a
// control or a dialog, so bits cannot be turned back into a single name.
inline constexpr StyleName kStyleNames[] = {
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
};

// Returns the bits of a name in the table; a name that is not there does not compile.
consteval std::uint32_t StyleBits(std::string_view name) {
    // The first match would win if a name stood twice. The search runs in the compiler, so the
    // table's length costs nothing at run time.
    for (const StyleName& style : kStyleNames) {
        if (style.name == name) {
            return style.bits;
        }
    }
    // A throw cannot be part of a constant expression, so a call that reaches it is rejected by
    // the compiler; nothing is thrown at run time.
    throw "not a style name";
}

// The bits that the reader and the backends test by name.
namespace styles {

// A dialog without a STYLE line starts from this with kWsBorder and kWsSysMenu: 0x80000000 |
// 0x00800000 | 0x00080000 = 0x80880000, the value of WS_POPUPWINDOW, before CAPTION and FONT add
// their bits.
inline constexpr std::uint32_t kWsPopup = StyleBits("WS_POPUP");
inline constexpr std::uint32_t kWsChild = StyleBits("WS_CHILD");
inline constexpr std::uint32_t kWsVisible = StyleBits("WS_VISIBLE");
inline constexpr std::uint32_t kWsDisabled = StyleBits("WS_DISABLED");
// Two bits, one of which is kWsBorder. A test for a caption has to compare style & kWsCaption with
// kWsCaption itself, or a window with only a border would pass.
inline constexpr std::uint32_t kWsCaption = StyleBits("WS_CAPTION");
inline constexpr std::uint32_t kWsBorder = StyleBits("WS_BORDER");
inline constexpr std::uint32_t kWsSysMenu = StyleBits("WS_SYSMENU");
inline constexpr std::uint32_t kWsGroup = StyleBits("WS_GROUP");
inline constexpr std::uint32_t kWsTabStop = StyleBits("WS_TABSTOP");
inline constexpr std::uint32_t kWsMinimizeBox = StyleBits("WS_MINIMIZEBOX");
inline constexpr std::uint32_t kDsSetFont = StyleBits("DS_SETFONT");
inline constexpr std::uint32_t kEsAutoHScroll = StyleBits("ES_AUTOHSCROLL");
inline constexpr std::uint32_t kEsReadOnly = StyleBits("ES_READONLY");
// The low five bits hold one number, not separate flags, so the type is read as style & 0x1F and
// compared whole. kSsIcon (3) equals kSsCenter (1) | kSsRight (2), so a test of single bits would
// take an icon for centred text.
inline constexpr std::uint32_t kSsTypeMask = StyleBits("SS_TYPEMASK");
// Zero, so ORing it in changes nothing and no bit test can find it; left alignment shows only as a
// masked type of 0.
inline constexpr std::uint32_t kSsLeft = StyleBits("SS_LEFT");
inline constexpr std::uint32_t kSsCenter = StyleBits("SS_CENTER");
inline constexpr std::uint32_t kSsRight = StyleBits("SS_RIGHT");
inline constexpr std::uint32_t kSsIcon = StyleBits("SS_ICON");
inline constexpr std::uint32_t kSsWhiteRect = StyleBits("SS_WHITERECT");
inline constexpr std::uint32_t kSsNoPrefix = StyleBits("SS_NOPREFIX");
inline constexpr std::uint32_t kSsSunken = StyleBits("SS_SUNKEN");
// The low four bits are a number too: BS_AUTORADIOBUTTON (9) contains the bit of kBsDefPushButton
// (1), so only the masked value tells them apart.
inline constexpr std::uint32_t kBsTypeMask = StyleBits("BS_TYPEMASK");
inline constexpr std::uint32_t kBsPushButton = StyleBits("BS_PUSHBUTTON");
inline constexpr std::uint32_t kBsDefPushButton = StyleBits("BS_DEFPUSHBUTTON");

}  // namespace styles

}  // namespace plat::rc
