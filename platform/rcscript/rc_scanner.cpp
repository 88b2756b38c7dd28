// The scanner's pass: the script, and the files it includes, become one list of tokens that
// each carry their file and line. The preprocessor lines (#include, #define, #pragma) are
// carried out on the way, so that the parser sees plain statements.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/rcscript/rc_tokens.h"
#include "platform/utf8.h"

namespace plat::rc {

namespace {

// Files may include files, but a script that includes itself must end with an error.
constexpr int kMaxIncludeDepth = 16;

// Plain ASCII ranges, independent of the locale: a byte of a UTF-8 letter is no name character, so
// outside strings and comments it ends as an unexpected character.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
// The newline is left out because ScanFile must see it to count lines and to allow a directive
// again. '\r' is in, so CRLF files scan like LF files.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Returns -1 for anything but a hexadecimal digit. Callers must test for >= 0 as well as for the
// base, because -1 is below every base.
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

// Turns the script and its includes into tokens, carrying out the preprocessor lines.
class Scanner {
public:
    Scanner(const IncludeReader& readInclude, Defines& defines)
        : readInclude_(readInclude), defines_(defines) {}

    // Scans the main script first, which gives it index 0 in files_; ScanFile and the end token
    // both count on that, so a Scanner is good for one Run. The closing token lets an error such
    // as a missing END point at the script's last line.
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

    // Appends the tokens of one file to tokens_. An include recurses through Directive and
    // Include, so its tokens land exactly where the #include stood. Each call adds its own entry
    // to files_, even for a file read before, and tokens carry that index instead of the name.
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
                // Without a newline find returns npos, the largest value, and min turns it into
                // the end of the text. pos stops on the newline, so the loop above still counts
                // it. A directive thus ends with its line: there are no continuation lines, and a
                // block comment begun on it must close on it.
                const std::size_t end = std::min(text.find('\n', pos), text.size());
                Directive(text.substr(pos + 1, end - pos - 1), file, line, depth);
                pos = end;
            } else {
                lineStart = false;
                tokens_.push_back(ScanToken(text, pos, line, file));
            }
        }
        // Included files come through here too, but the end token belongs to the main script.
        // "a\nb\n" leaves line at 3 and gives 2; "a\nb" leaves 2 and gives 2. Testing line > 1
        // first also keeps back() away from an empty text.
        if (file == 0) {
            // A final newline does not start a line of its own.
            mainLastLine_ = line > 1 && text.back() == '\n' ? line - 1 : line;
        }
    }

    // Skips a comment at pos, if one starts there.
    bool SkipComment(std::string_view text, std::size_t& pos, int& line, std::size_t file) {
        if (text.substr(pos, 2) == "//") {
            // Stops on the newline, not after it, so that the caller counts the line.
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

    // Reads the token at pos, which must be on a character that is neither blank nor the start of
    // a comment, and moves pos past it. line is passed by value because no token spans lines.
    // Names are not replaced by their defines here; Unary looks them up later.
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
        // In base 10 the letters a to f have values of 10 or more and end the number. The range is
        // tested after each digit, so value is at most 0xFFFFFFFF before it is multiplied and
        // cannot overflow 64 bits: 0x100000000 fails on its ninth digit.
        while (pos < text.size() && HexValue(text[pos]) >= 0 && HexValue(text[pos]) < base) {
            value = value * base + HexValue(text[pos]);
            if (value > 0xFFFFFFFF) {
                Fail(file, line, "number out of range");
            }
            ++pos;
        }
        // Happens only after a bare 0x, since the caller has seen a digit at pos.
        if (pos == start) {
            Fail(file, line, "malformed number");
        }
        while (pos < text.size() &&
               std::string_view("lLuU").find(text[pos]) != std::string_view::npos) {
            ++pos;
        }
        // Without this test 12ab would pass as the number 12 followed by the name ab.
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
                // "a""b" is therefore one string, a"b, and not two strings side by side.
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
        // Checked on the finished string, because the loop adds the bytes of a character one at a
        // time.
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
            // Takes two digits at most, where C would take as many as follow: \x41B is 'A' and
            // then a plain B.
            while (digits < 2 && pos < text.size() && HexValue(text[pos]) >= 0) {
                value = value * 16 + HexValue(text[pos++]);
                ++digits;
            }
            if (digits == 0) {
                Fail(file, line, "\\x without hexadecimal digits");
            }
        } else if (c >= '0' && c <= '7') {
            // Up to three octal digits, the first already read: \101 is 1, then 8, then 65, which
            // is 'A'.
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
        // The end token lets a Cursor stop at the end of the line, and makes an empty line come
        // out as exactly one token, which Include tests for.
        Token end;
        end.file = file;
        end.line = line;
        tokens.push_back(end);
        return tokens;
    }

    // text is the line behind the '#', without its newline. Include gets the raw text because '<'
    // and '.' are not tokens of the script. Conditionals such as #ifdef are errors, so no part of
    // a script is skipped silently.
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
        // The main script has depth 0, so the deepest file that can be read has depth 15, and an
        // #include with quotes in that file fails.
        if (depth + 1 >= kMaxIncludeDepth) {
            Fail(file, line, "#include nested too deeply");
        }
        // The reader gets the name as written, with nothing about the including file's folder.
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
        // Worked out at once, so a #define can use only names defined above it or in the constant
        // table. Statements are freer: they are parsed after the whole scan, when all defines are
        // known.
        const std::int64_t value = Flags(in, defines_, 0);
        if (in.Peek().kind != TokenKind::End) {
            in.Fail(in.Peek(), "unexpected " + Cursor::Describe(in.Peek()) + " in #define");
        }
        const auto [it, added] = defines_.emplace(name.text, value);
        // emplace keeps the first value. Repeating the same value is allowed, so a header of
        // defines can be included twice although there are no include guards; 5 and 0x5 count as
        // the same.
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

    // This and defines_ refer to the caller's objects, which must outlive the Scanner.
    const IncludeReader& readInclude_;
    Defines& defines_;
    std::vector<Token> tokens_;
    std::vector<std::string> files_;
    int mainLastLine_ = 1;
    bool utf8_ = false;
};

}  // namespace

// Fills the caller's defines as it goes, so they are complete when the parser starts on the
// tokens. The tokens and file names are copied out, because the Scanner that owns them ends with
// this call. Errors leave as a ParseError, with defines holding what was read up to then.
ScannedScript Scan(std::string_view text, std::string_view fileName,
                   const IncludeReader& readInclude, Defines& defines) {
    Scanner scanner(readInclude, defines);
    scanner.Run(text, fileName);
    return {scanner.Tokens(), scanner.Files()};
}

}  // namespace plat::rc
