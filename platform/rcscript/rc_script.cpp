// The parser's pass over the scanner's tokens (rc_tokens.h), statement by statement.
//
// Styles come out as windres stores them, since windres compiles this same script into the
// Windows program and the two builds must show the same dialogs. A control statement
// without a style gets its default style; with a style, windres starts from a base style
// that for the static texts lacks WS_GROUP, ORs the terms in and clears the NOT terms.
// WS_CHILD | WS_VISIBLE is part of every start value, so NOT WS_VISIBLE hides a control.
// STYLE sets a dialog's style outright; CAPTION adds WS_CAPTION and FONT adds DS_SETFONT,
// in whatever order they stand.
//
// What only Windows reads is checked and left: the language of each resource, the extended
// styles and the font's character set, and the whole version block, which windres compiles
// into the program and the desktop entry stands for on Linux.
#include "platform/rcscript/rc_script.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/rcscript/rc_styles.h"
#include "platform/rcscript/rc_tokens.h"

namespace plat::rc {

ParseError::ParseError(std::string fileName, int lineNumber, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + message),
      file(std::move(fileName)),
      line(lineNumber) {}

namespace {

using namespace styles;

std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}
std::uint32_t ToUint32(std::int64_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFFFFFF);
}

// The window class of a CONTROL statement, spelt as the resource compiler's ordinals name
// the predefined ones.
std::string NormaliseClass(const std::string& name) {
    std::string lower;
    for (const char c : name) {
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (lower == "button") {
        return "Button";
    }
    if (lower == "edit") {
        return "Edit";
    }
    if (lower == "static") {
        return "Static";
    }
    return name;
}

class Parser {
public:
    Parser(Cursor& in, Script& script) : in_(in), script_(script) {}

    void Run() {
        while (in_.Peek().kind != TokenKind::End) {
            Statement();
        }
    }

private:
    std::int32_t Int() { return ToInt32(Flags(in_, script_.defines, 0)); }
    std::uint32_t Style(std::uint32_t start) {
        return ToUint32(Flags(in_, script_.defines, start));
    }

    void Begin() {
        if (in_.AtName("BEGIN") || in_.AtPunct('{')) {
            in_.Next();
            return;
        }
        in_.Fail(in_.Peek(), "expected BEGIN before " + Cursor::Describe(in_.Peek()));
    }
    // Consumes END when it stands next.
    bool AcceptEnd() {
        if (in_.AtName("END") || in_.AtPunct('}')) {
            in_.Next();
            return true;
        }
        if (in_.Peek().kind == TokenKind::End) {
            in_.Fail(in_.Peek(), "missing END");
        }
        return false;
    }

    void Statement() {
        const Token& first = in_.Peek();
        if (in_.AtName("LANGUAGE")) {
            in_.Next();
            Int();
            in_.Expect(',');
            Int();
            return;
        }
        if (in_.AtName("STRINGTABLE")) {
            in_.Next();
            StringTable();
            return;
        }
        const int id = Int();
        const Token& type = in_.Next();
        if (type.kind == TokenKind::Name && (type.text == "DIALOG" || type.text == "DIALOGEX")) {
            Dialog(first, id, type.text == "DIALOGEX");
        } else if (type.kind == TokenKind::Name && type.text == "ICON") {
            if (!script_.icons.emplace(id, in_.ExpectString()).second) {
                in_.Fail(first, "icon " + std::to_string(id) + " defined twice");
            }
        } else if (type.kind == TokenKind::Name && type.text == "VERSIONINFO") {
            SkipVersion();
        } else {
            in_.Fail(type, "unsupported resource type " + Cursor::Describe(type));
        }
    }

    void Dialog(const Token& first, int id, bool extended) {
        DialogTemplate dialog;
        dialog.id = id;
        dialog.x = Int();
        in_.Expect(',');
        dialog.y = Int();
        in_.Expect(',');
        dialog.cx = Int();
        in_.Expect(',');
        dialog.cy = Int();
        std::uint32_t style = kWsPopup | kWsBorder | kWsSysMenu;
        bool hasCaption = false;
        bool hasFont = false;
        while (!in_.AtName("BEGIN") && !in_.AtPunct('{')) {
            const Token& option = in_.Next();
            if (option.kind != TokenKind::Name) {
                in_.Fail(option, "expected BEGIN before " + Cursor::Describe(option));
            } else if (option.text == "STYLE") {
                style = Style(0);
            } else if (option.text == "EXSTYLE") {
                Style(0);
            } else if (option.text == "CAPTION") {
                dialog.caption = in_.ExpectString();
                hasCaption = true;
            } else if (option.text == "FONT") {
                dialog.fontSize = Int();
                in_.Expect(',');
                dialog.fontName = in_.ExpectString();
                if (extended && in_.Accept(',')) {
                    dialog.fontWeight = Int();
                    if (in_.Accept(',')) {
                        dialog.fontItalic = Int() != 0;
                        if (in_.Accept(',')) {
                            Int();  // the character set
                        }
                    }
                }
                hasFont = true;
            } else {
                in_.Fail(option, "unexpected " + Cursor::Describe(option) + " in a dialog");
            }
        }
        dialog.style = style | (hasCaption ? kWsCaption : 0) | (hasFont ? kDsSetFont : 0);
        Begin();
        while (!AcceptEnd()) {
            dialog.controls.push_back(ControlStatement());
        }
        if (!script_.dialogs.emplace(id, std::move(dialog)).second) {
            in_.Fail(first, "dialog " + std::to_string(id) + " defined twice");
        }
    }

    // Reads x, y, cx, cy after the comma that precedes them.
    void Rectangle(Control& control) {
        control.x = Int();
        in_.Expect(',');
        control.y = Int();
        in_.Expect(',');
        control.cx = Int();
        in_.Expect(',');
        control.cy = Int();
    }

    // A string, or an icon named by its id.
    std::string TextOrId() {
        if (in_.Peek().kind == TokenKind::String) {
            return in_.Next().text;
        }
        return std::to_string(Int());
    }

    // The optional style and extended style after the rectangle.
    void OptionalStyles(Control& control, std::uint32_t defaultStyle, std::uint32_t baseStyle) {
        control.style = defaultStyle | kWsChild | kWsVisible;
        if (in_.Accept(',')) {
            control.style = Style(baseStyle | kWsChild | kWsVisible);
            if (in_.Accept(',')) {
                Style(0);
            }
        }
    }

    Control ControlStatement() {
        const Token& keyword = in_.Next();
        if (keyword.kind != TokenKind::Name) {
            in_.Fail(keyword, "expected a control before " + Cursor::Describe(keyword));
        }
        const std::string& kind = keyword.text;
        Control control;
        if (kind == "LTEXT" || kind == "CTEXT" || kind == "RTEXT") {
            const std::uint32_t align = kind == "LTEXT"   ? kSsLeft
                                       : kind == "CTEXT" ? kSsCenter
                                                         : kSsRight;
            control.windowClass = "Static";
            control.text = in_.ExpectString();
            in_.Expect(',');
            control.id = Int();
            in_.Expect(',');
            Rectangle(control);
            OptionalStyles(control, align | kWsGroup, align);
        } else if (kind == "PUSHBUTTON" || kind == "DEFPUSHBUTTON") {
            const std::uint32_t type = kind == "PUSHBUTTON" ? kBsPushButton : kBsDefPushButton;
            control.windowClass = "Button";
            control.text = in_.ExpectString();
            in_.Expect(',');
            control.id = Int();
            in_.Expect(',');
            Rectangle(control);
            OptionalStyles(control, type | kWsTabStop, type | kWsTabStop);
        } else if (kind == "EDITTEXT") {
            control.windowClass = "Edit";
            control.id = Int();
            in_.Expect(',');
            Rectangle(control);
            OptionalStyles(control, kWsBorder | kWsTabStop, kWsBorder | kWsTabStop);
        } else if (kind == "ICON") {
            control.windowClass = "Static";
            control.text = TextOrId();
            in_.Expect(',');
            control.id = Int();
            in_.Expect(',');
            control.x = Int();
            in_.Expect(',');
            control.y = Int();
            control.style = kSsIcon | kWsChild | kWsVisible;
            // windres reads the size and stores 0, 0: the icon sizes the control.
            if (in_.Accept(',')) {
                Int();
                in_.Expect(',');
                Int();
                OptionalStyles(control, kSsIcon, kSsIcon);
            }
        } else if (kind == "CONTROL") {
            control.text = TextOrId();
            in_.Expect(',');
            control.id = Int();
            in_.Expect(',');
            control.windowClass = NormaliseClass(in_.ExpectString());
            in_.Expect(',');
            control.style = Style(kWsChild | kWsVisible);
            in_.Expect(',');
            Rectangle(control);
            if (in_.Accept(',')) {
                Style(0);  // the extended style
            }
        } else {
            in_.Fail(keyword, "unknown control statement " + Cursor::Describe(keyword));
        }
        return control;
    }

    void StringTable() {
        Begin();
        while (!AcceptEnd()) {
            const Token& at = in_.Peek();
            const int id = Int();
            in_.Accept(',');
            if (!script_.strings.emplace(id, in_.ExpectString()).second) {
                in_.Fail(at, "string " + std::to_string(id) + " defined twice");
            }
        }
    }

    // The fixed part, each field a value or comma-separated parts, and then the blocks:
    // BLOCK "key" BEGIN ... END and VALUE "name", values..., nested as they come.
    void SkipVersion() {
        while (!in_.AtName("BEGIN") && !in_.AtPunct('{')) {
            const Token& field = in_.Next();
            if (field.kind != TokenKind::Name || !IsVersionField(field.text)) {
                in_.Fail(field, "unexpected " + Cursor::Describe(field) + " in VERSIONINFO");
            }
            do {
                Int();
            } while (in_.Accept(','));
        }
        Begin();
        // Counted rather than recursive, so that no nesting can exhaust the stack.
        for (int depth = 1; depth > 0;) {
            if (AcceptEnd()) {
                --depth;
            } else if (in_.AtName("BLOCK")) {
                in_.Next();
                in_.ExpectString();
                Begin();
                ++depth;
            } else if (in_.AtName("VALUE")) {
                in_.Next();
                in_.ExpectString();
                while (in_.Accept(',')) {
                    if (in_.Peek().kind == TokenKind::String) {
                        in_.Next();
                    } else {
                        Int();
                    }
                }
            } else {
                in_.Fail(in_.Peek(),
                         "expected BLOCK, VALUE or END before " + Cursor::Describe(in_.Peek()));
            }
        }
    }

    static bool IsVersionField(std::string_view name) {
        for (const std::string_view field : {"FILEVERSION", "PRODUCTVERSION", "FILEFLAGSMASK",
                                             "FILEFLAGS", "FILEOS", "FILETYPE", "FILESUBTYPE"}) {
            if (name == field) {
                return true;
            }
        }
        return false;
    }

    Cursor& in_;
    Script& script_;
};

}  // namespace

Script ParseScript(std::string_view text, std::string_view fileName,
                   const IncludeReader& readInclude) {
    Script script;
    const ScannedScript scanned = Scan(text, fileName, readInclude, script.defines);
    Cursor in(scanned.tokens, scanned.files);
    Parser(in, script).Run();
    return script;
}

}  // namespace plat::rc