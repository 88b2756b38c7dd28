// Two passes. The scanner turns the script, and the files it includes, into one list of
// tokens that each carry their file and line; it handles the preprocessor lines (#include,
// #define, #pragma) as it goes, so that the parser sees plain statements. The parser then
// walks the list statement by statement.
//
// Styles come out as windres stores them, since windres compiles this same script into the
// Windows program and the two builds must show the same dialogs. A control statement
// without a style gets its default style; with a style, windres starts from a base style
// that for the static texts lacks WS_GROUP, ORs the terms in and clears the NOT terms.
// WS_CHILD | WS_VISIBLE is part of every start value, so NOT WS_VISIBLE hides a control.
// STYLE sets a dialog's style outright; CAPTION adds WS_CAPTION and FONT adds DS_SETFONT,
// in whatever order they stand.
//
// Names are looked up among the #defines first and then among the few system constants the
// script may use, which are listed here so that no system header has to be read.
#include "platform/rcscript/rc_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace plat::rc {

ParseError::ParseError(std::string fileName, int lineNumber, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + message),
      file(std::move(fileName)),
      line(lineNumber) {}

namespace {

struct Constant {
    std::string_view name;
    std::int64_t value;
};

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

constexpr std::uint32_t kWsChild = 0x40000000;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsCaption = 0x00C00000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
constexpr std::uint32_t kWsGroup = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kDsSetFont = 0x0040;

// Files may include files, but a script that includes itself must end with an error.
constexpr int kMaxIncludeDepth = 16;

using Defines = std::map<std::string, std::int64_t>;

enum class TokenKind { Name, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a name, a decoded string or one punctuation character
    std::int64_t number = 0;
    std::size_t file = 0;  // index into the list of file names
    int line = 0;
};

class Cursor {
public:
    Cursor(const std::vector<Token>& tokens, const std::vector<std::string>& files)
        : tokens_(tokens), files_(files) {}

    const Token& Peek() const { return tokens_[pos_]; }
    const Token& Next() {
        const Token& token = tokens_[pos_];
        if (token.kind != TokenKind::End) {
            ++pos_;
        }
        return token;
    }
    bool AtName(std::string_view name) const {
        return Peek().kind == TokenKind::Name && Peek().text == name;
    }
    bool AtPunct(char c) const {
        return Peek().kind == TokenKind::Punct && Peek().text.front() == c;
    }
    bool Accept(char c) {
        if (!AtPunct(c)) {
            return false;
        }
        Next();
        return true;
    }
    void Expect(char c) {
        if (!Accept(c)) {
            Fail(Peek(), std::string("expected '") + c + "' before " + Describe(Peek()));
        }
    }
    std::string ExpectString() {
        if (Peek().kind != TokenKind::String) {
            Fail(Peek(), "expected a string before " + Describe(Peek()));
        }
        return Next().text;
    }
    [[noreturn]] void Fail(const Token& at, const std::string& message) const {
        throw ParseError(files_[at.file], at.line, message);
    }
    static std::string Describe(const Token& token) {
        switch (token.kind) {
            case TokenKind::Name:
                return "'" + token.text + "'";
            case TokenKind::Number:
                return "number " + std::to_string(token.number);
            case TokenKind::String:
                return "string \"" + token.text + "\"";
            case TokenKind::Punct:
                return "'" + token.text + "'";
            case TokenKind::End:
                return "the end of the file";
        }
        return {};
    }

private:
    const std::vector<Token>& tokens_;
    const std::vector<std::string>& files_;
    std::size_t pos_ = 0;
};

std::int64_t Flags(Cursor& in, const Defines& defines, std::int64_t start);

// unary := '-' unary | '(' flags ')' | number | name
std::int64_t Unary(Cursor& in, const Defines& defines) {
    if (in.Accept('-')) {
        return -Unary(in, defines);
    }
    if (in.Accept('(')) {
        const std::int64_t value = Flags(in, defines, 0);
        in.Expect(')');
        return value;
    }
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
        in.Fail(token, "unknown name '" + token.text + "'");
    }
    in.Fail(token, "expected a number before " + Cursor::Describe(token));
}

// flags := term { '|' term }, term := [NOT] unary; NOT clears bits of start or of the
// terms before it.
std::int64_t Flags(Cursor& in, const Defines& defines, std::int64_t start) {
    std::int64_t value = start;
    do {
        if (in.AtName("NOT")) {
            in.Next();
            value &= ~Unary(in, defines);
        } else {
            value |= Unary(in, defines);
        }
    } while (in.Accept('|'));
    return value;
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Returns whether text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < static_cast<std::size_t>(length)) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            value = (value << 6) | (next & 0x3Fu);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Turns the script and its includes into tokens, carrying out the preprocessor lines.
class Scanner {
public:
    Scanner(const IncludeReader& readInclude, Defines& defines)
        : readInclude_(readInclude), defines_(defines) {}

    void Run(std::string_view text, std::string_view fileName) {
        ScanFile(text, std::string(fileName), 0);
        Token end;
        end.file = 0;
        end.line = mainLastLine_;
        tokens_.push_back(end);
    }

    const std::vector<Token>& Tokens() const { return tokens_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    [[noreturn]] void Fail(std::size_t file, int line, const std::string& message) const {
        throw ParseError(files_[file], line, message);
    }

    void ScanFile(std::string_view text, std::string fileName, int depth) {
        const std::size_t file = files_.size();
        files_.push_back(std::move(fileName));
        if (text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        }
        std::size_t pos = 0;
        int line = 1;
        bool lineStart = true;
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == '\n') {
                ++line;
                ++pos;
                lineStart = true;
            } else if (IsBlank(c)) {
                ++pos;
            } else if (SkipComment(text, pos, line, file)) {
                continue;  // a comment is blank space, so a directive may follow it
            } else if (c == '#' && lineStart) {
                const std::size_t end = std::min(text.find('\n', pos), text.size());
                Directive(text.substr(pos + 1, end - pos - 1), file, line, depth);
                pos = end;
            } else {
                lineStart = false;
                tokens_.push_back(ScanToken(text, pos, line, file));
            }
        }
        if (file == 0) {
            // A final newline does not start a line of its own.
            mainLastLine_ = line > 1 && text.back() == '\n' ? line - 1 : line;
        }
    }

    // Skips a comment at pos, if one starts there.
    bool SkipComment(std::string_view text, std::size_t& pos, int& line, std::size_t file) {
        if (text.substr(pos, 2) == "//") {
            pos = std::min(text.find('\n', pos), text.size());
            return true;
        }
        if (text.substr(pos, 2) == "/*") {
            const int startLine = line;
            const std::size_t end = text.find("*/", pos + 2);
            if (end == std::string_view::npos) {
                Fail(file, startLine, "unterminated comment");
            }
            for (std::size_t i = pos; i < end; ++i) {
                line += text[i] == '\n' ? 1 : 0;
            }
            pos = end + 2;
            return true;
        }
        return false;
    }

    Token ScanToken(std::string_view text, std::size_t& pos, int line, std::size_t file) {
        Token token;
        token.file = file;
        token.line = line;
        const char c = text[pos];
        if (IsNameStart(c)) {
            const std::size_t start = pos;
            while (pos < text.size() && IsNameChar(text[pos])) {
                ++pos;
            }
            token.kind = TokenKind::Name;
            token.text = std::string(text.substr(start, pos - start));
        } else if (IsDigit(c)) {
            token.kind = TokenKind::Number;
            token.number = ScanNumber(text, pos, line, file);
        } else if (c == '"') {
            token.kind = TokenKind::String;
            token.text = ScanString(text, pos, line, file);
        } else if (std::string_view(",|(){}-").find(c) != std::string_view::npos) {
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            ++pos;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            const std::string shown = byte >= 0x21 && byte < 0x7F
                                          ? std::string(1, c)
                                          : "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) +
                                                "0123456789abcdef"[byte & 15];
            Fail(file, line, "unexpected character '" + shown + "'");
        }
        return token;
    }

    // Decimal or 0x hexadecimal, up to 32 bits, with an optional L or U suffix.
    std::int64_t ScanNumber(std::string_view text, std::size_t& pos, int line,
                            std::size_t file) const {
        int base = 10;
        if (text.substr(pos, 2) == "0x" || text.substr(pos, 2) == "0X") {
            base = 16;
            pos += 2;
        }
        const std::size_t start = pos;
        std::int64_t value = 0;
        while (pos < text.size() && HexValue(text[pos]) >= 0 && HexValue(text[pos]) < base) {
            value = value * base + HexValue(text[pos]);
            if (value > 0xFFFFFFFF) {
                Fail(file, line, "number out of range");
            }
            ++pos;
        }
        if (pos == start) {
            Fail(file, line, "malformed number");
        }
        while (pos < text.size() &&
               std::string_view("lLuU").find(text[pos]) != std::string_view::npos) {
            ++pos;
        }
        if (pos < text.size() && IsNameChar(text[pos])) {
            Fail(file, line, "malformed number");
        }
        return value;
    }

    // A string in double quotes: "" stands for one quote, and the C escapes are decoded.
    std::string ScanString(std::string_view text, std::size_t& pos, int line, std::size_t file) {
        std::string value;
        ++pos;
        for (;;) {
            if (pos >= text.size() || text[pos] == '\n') {
                Fail(file, line, "unterminated string");
            }
            const char c = text[pos++];
            if (c == '"') {
                if (pos < text.size() && text[pos] == '"') {
                    value += '"';
                    ++pos;
                    continue;
                }
                break;
            }
            if (c == '\\') {
                value += ScanEscape(text, pos, line, file);
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80 && !utf8_) {
                Fail(file, line, "text outside ASCII needs #pragma code_page(65001) before it");
            }
            value += c;
        }
        if (!IsUtf8(value)) {
            Fail(file, line, "string is not valid UTF-8");
        }
        return value;
    }

    char ScanEscape(std::string_view text, std::size_t& pos, int line, std::size_t file) const {
        if (pos >= text.size() || text[pos] == '\n') {
            Fail(file, line, "unterminated string");
        }
        const char c = text[pos++];
        switch (c) {
            case 'a':
                return '\a';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case '\\':
            case '"':
            case '\'':
                return c;
            default:
                break;
        }
        int value = 0;
        if (c == 'x') {
            int digits = 0;
            while (digits < 2 && pos < text.size() && HexValue(text[pos]) >= 0) {
                value = value * 16 + HexValue(text[pos++]);
                ++digits;
            }
            if (digits == 0) {
                Fail(file, line, "\\x without hexadecimal digits");
            }
        } else if (c >= '0' && c <= '7') {
            value = c - '0';
            for (int digits = 1;
                 digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7';
                 ++digits) {
                value = value * 8 + (text[pos++] - '0');
            }
        } else {
            Fail(file, line, std::string("unknown escape '\\") + c + "'");
        }
        // A single byte above ASCII would not be a character of the UTF-8 text.
        if (value >= 0x80) {
            Fail(file, line, "escape outside ASCII");
        }
        return static_cast<char>(value);
    }

    // The tokens of one directive line, with comments left out.
    std::vector<Token> LineTokens(std::string_view text, std::size_t file, int line) {
        std::vector<Token> tokens;
        std::size_t pos = 0;
        int lineCopy = line;
        while (pos < text.size()) {
            if (IsBlank(text[pos])) {
                ++pos;
            } else if (!SkipComment(text, pos, lineCopy, file)) {
                tokens.push_back(ScanToken(text, pos, line, file));
            }
        }
        Token end;
        end.file = file;
        end.line = line;
        tokens.push_back(end);
        return tokens;
    }

    void Directive(std::string_view text, std::size_t file, int line, int depth) {
        std::size_t pos = 0;
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        const std::size_t nameStart = pos;
        while (pos < text.size() && IsNameChar(text[pos])) {
            ++pos;
        }
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        const std::string_view rest = text.substr(pos);
        if (name == "include") {
            Include(rest, file, line, depth);
        } else if (name == "define") {
            Define(LineTokens(rest, file, line));
        } else if (name == "pragma") {
            Pragma(LineTokens(rest, file, line));
        } else {
            Fail(file, line, "unsupported directive #" + std::string(name));
        }
    }

    // #include <...> names a system header, whose few constants the parser knows itself.
    void Include(std::string_view text, std::size_t file, int line, int depth) {
        std::size_t pos = 0;
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        const char open = pos < text.size() ? text[pos] : '\0';
        if (open != '<' && open != '"') {
            Fail(file, line, "#include needs \"file\" or <file>");
        }
        const std::size_t close = text.find(open == '<' ? '>' : '"', pos + 1);
        if (close == std::string_view::npos) {
            Fail(file, line, "unterminated file name in #include");
        }
        const std::string name(text.substr(pos + 1, close - pos - 1));
        if (LineTokens(text.substr(close + 1), file, line).size() != 1) {
            Fail(file, line, "unexpected text after #include");
        }
        if (open == '<') {
            return;
        }
        if (depth + 1 >= kMaxIncludeDepth) {
            Fail(file, line, "#include nested too deeply");
        }
        const std::optional<std::string> included = readInclude_(name);
        if (!included) {
            Fail(file, line, "cannot read \"" + name + "\"");
        }
        ScanFile(*included, name, depth + 1);
    }

    void Define(const std::vector<Token>& tokens) {
        Cursor in(tokens, files_);
        const Token& name = in.Next();
        if (name.kind != TokenKind::Name) {
            in.Fail(name, "#define needs a name");
        }
        if (in.Peek().kind == TokenKind::End) {
            in.Fail(name, "#define " + name.text + " needs a number");
        }
        const std::int64_t value = Flags(in, defines_, 0);
        if (in.Peek().kind != TokenKind::End) {
            in.Fail(in.Peek(), "unexpected " + Cursor::Describe(in.Peek()) + " in #define");
        }
        const auto [it, added] = defines_.emplace(name.text, value);
        if (!added && it->second != value) {
            in.Fail(name, name.text + " defined again with another value");
        }
    }

    void Pragma(const std::vector<Token>& tokens) {
        Cursor in(tokens, files_);
        if (!in.AtName("code_page")) {
            in.Fail(in.Peek(), "unsupported #pragma");
        }
        in.Next();
        in.Expect('(');
        const Token& page = in.Next();
        in.Expect(')');
        if (page.kind != TokenKind::Number || page.number != 65001) {
            in.Fail(page, "only code page 65001 (UTF-8) is supported");
        }
        if (in.Peek().kind != TokenKind::End) {
            in.Fail(in.Peek(), "unexpected " + Cursor::Describe(in.Peek()) + " in #pragma");
        }
        utf8_ = true;
    }

    const IncludeReader& readInclude_;
    Defines& defines_;
    std::vector<Token> tokens_;
    std::vector<std::string> files_;
    int mainLastLine_ = 1;
    bool utf8_ = false;
};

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
            language_.primary = Int();
            in_.Expect(',');
            language_.sub = Int();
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
            Version(first);
        } else {
            in_.Fail(type, "unsupported resource type " + Cursor::Describe(type));
        }
    }

    void Dialog(const Token& first, int id, bool extended) {
        DialogTemplate dialog;
        dialog.id = id;
        dialog.extended = extended;
        dialog.language = language_;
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
                dialog.exStyle = Style(0);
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
                            dialog.fontCharset = Int();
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
                control.exStyle = Style(0);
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
            const std::uint32_t align = kind == "LTEXT" ? 0 : kind == "CTEXT" ? 1 : 2;
            control.windowClass = "Static";
            control.text = in_.ExpectString();
            in_.Expect(',');
            control.id = Int();
            in_.Expect(',');
            Rectangle(control);
            OptionalStyles(control, align | kWsGroup, align);
        } else if (kind == "PUSHBUTTON" || kind == "DEFPUSHBUTTON") {
            const std::uint32_t type = kind == "PUSHBUTTON" ? 0 : 1;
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
            constexpr std::uint32_t kSsIcon = 3;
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
                control.exStyle = Style(0);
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

    // Up to four comma-separated parts of a version number.
    std::array<std::uint16_t, 4> VersionNumber() {
        std::array<std::uint16_t, 4> parts = {};
        std::size_t count = 0;
        do {
            if (count == parts.size()) {
                in_.Fail(in_.Peek(), "a version has at most four parts");
            }
            parts[count++] = static_cast<std::uint16_t>(Int() & 0xFFFF);
        } while (in_.Accept(','));
        return parts;
    }

    void Version(const Token& first) {
        if (script_.version) {
            in_.Fail(first, "a second VERSIONINFO");
        }
        VersionInfo version;
        version.language = language_;
        while (!in_.AtName("BEGIN") && !in_.AtPunct('{')) {
            const Token& field = in_.Next();
            const std::string& name = field.text;
            if (field.kind != TokenKind::Name) {
                in_.Fail(field, "expected BEGIN before " + Cursor::Describe(field));
            } else if (name == "FILEVERSION") {
                version.fileVersion = VersionNumber();
            } else if (name == "PRODUCTVERSION") {
                version.productVersion = VersionNumber();
            } else if (name == "FILEFLAGSMASK") {
                version.fileFlagsMask = Style(0);
            } else if (name == "FILEFLAGS") {
                version.fileFlags = Style(0);
            } else if (name == "FILEOS") {
                version.fileOs = Style(0);
            } else if (name == "FILETYPE") {
                version.fileType = Style(0);
            } else if (name == "FILESUBTYPE") {
                version.fileSubtype = Style(0);
            } else {
                in_.Fail(field, "unexpected " + Cursor::Describe(field) + " in VERSIONINFO");
            }
        }
        Begin();
        while (!AcceptEnd()) {
            ExpectName("BLOCK");
            const Token& at = in_.Peek();
            const std::string block = in_.ExpectString();
            if (block == "StringFileInfo") {
                StringFileInfo(version);
            } else if (block == "VarFileInfo") {
                VarFileInfo(version);
            } else {
                in_.Fail(at, "unknown block \"" + block + "\"");
            }
        }
        script_.version = std::move(version);
    }

    void ExpectName(std::string_view name) {
        if (!in_.AtName(name)) {
            in_.Fail(in_.Peek(),
                     "expected " + std::string(name) + " before " + Cursor::Describe(in_.Peek()));
        }
        in_.Next();
    }

    void StringFileInfo(VersionInfo& version) {
        Begin();
        while (!AcceptEnd()) {
            ExpectName("BLOCK");
            const Token& at = in_.Peek();
            const std::string key = in_.ExpectString();
            // One string block is all the program has; a second would mix two languages'
            // strings in one map.
            if (!version.stringBlock.empty()) {
                in_.Fail(at, "a second string block");
            }
            version.stringBlock = key;
            Begin();
            while (!AcceptEnd()) {
                ExpectName("VALUE");
                const Token& nameToken = in_.Peek();
                const std::string name = in_.ExpectString();
                in_.Expect(',');
                if (!script_.versionStrings.emplace(name, in_.ExpectString()).second) {
                    in_.Fail(nameToken, "version string \"" + name + "\" given twice");
                }
            }
        }
    }

    void VarFileInfo(VersionInfo& version) {
        Begin();
        while (!AcceptEnd()) {
            ExpectName("VALUE");
            const Token& at = in_.Peek();
            if (in_.ExpectString() != "Translation") {
                in_.Fail(at, "VarFileInfo holds only \"Translation\"");
            }
            while (in_.Accept(',')) {
                const int language = Int();
                in_.Expect(',');
                version.translations.emplace_back(language, Int());
            }
        }
    }

    Cursor& in_;
    Script& script_;
    Language language_;
};

}  // namespace

Script ParseScript(std::string_view text, std::string_view fileName,
                   const IncludeReader& readInclude) {
    Script script;
    Scanner scanner(readInclude, script.defines);
    scanner.Run(text, fileName);
    Cursor in(scanner.Tokens(), scanner.Files());
    Parser(in, script).Run();
    return script;
}

}  // namespace plat::rc
