/*
 * Checks ParseScript on small scripts held in strings, either for the Script it returns or for the
 * file and line of the ParseError it throws. Parse and ReaderOf supply the script and its headers.
 * The parameterized tests wrap a statement, dialog header, literal or number in a short script and
 * look the result up among its dialogs or strings. The plain tests take longer scripts with
 * includes, defines, line endings and version blocks. The last table holds scripts that must be
 * refused.
 */
#include "platform/rcscript/rc_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace {

using plat::rc::ParseError;
using plat::rc::ParseScript;
using plat::rc::Script;

// Serves #include "..." from a table of file names and texts.
plat::rc::IncludeReader ReaderOf(std::map<std::string, std::string> files) {
    // The lambda owns the table, so the reader stays usable after ReaderOf has returned.
    return [files = std::move(files)](std::string_view name) -> std::optional<std::string> {
        const auto it = files.find(std::string(name));
        if (it == files.end()) {
            // An empty result means there is no such header; MissingInclude expects the error on
            // the #include line that asked for it.
            return std::nullopt;
        }
        return it->second;
    };
}

// Without files the reader knows no name, so a quoted #include is an error. A ParseError is not
// caught here and fails a test that expects a valid script.
Script Parse(const std::string& text, std::map<std::string, std::string> files = {}) {
    return ParseScript(text, "test.rc", ReaderOf(std::move(files)));
}

// One control statement inside a dialog, and what windres stores for it (the expected
// values were read back from windres's own output). An extended style is accepted and not
// kept: only Windows reads it.
struct ControlCase {
    // Stands on a line of its own between BEGIN and END of dialog 1, so it must be one whole
    // statement.
    std::string statement;
    // Standard classes are expected in one spelling however the script writes them: "edit" gives
    // "Edit" and "STATIC" gives "Static".
    std::string windowClass;
    // A resource number given in place of a text is kept as its digits: 128 gives "128".
    std::string text;
    int x, y, cx, cy;
    // The whole stored style, with the bits that the statement does not spell out.
    std::uint32_t style;
};

class ControlStatement : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlStatement, IsStoredAsWindresStoresIt) {
    const ControlCase& c = GetParam();
    const Script script = Parse("1 DIALOG 0, 0, 100, 100\nBEGIN\n" + c.statement + "\nEND\n");
    // The assertion ends the test before front() could be called on an empty list.
    ASSERT_EQ(script.dialogs.at(1).controls.size(), 1u);
    const plat::rc::Control& control = script.dialogs.at(1).controls.front();
    EXPECT_EQ(control.windowClass, c.windowClass);
    EXPECT_EQ(control.text, c.text);
    EXPECT_EQ(control.x, c.x);
    EXPECT_EQ(control.y, c.y);
    EXPECT_EQ(control.cx, c.cx);
    EXPECT_EQ(control.cy, c.cy);
    EXPECT_EQ(control.style, c.style) << std::hex << control.style;
}

// Each style is WS_CHILD | WS_VISIBLE (0x50000000) plus the keyword's own bits. Texts add WS_GROUP
// (0x20000) and their alignment 0, 1 or 2. An edit adds WS_BORDER (0x800000) and WS_TABSTOP
// (0x10000), which makes 0x50810000. Buttons add WS_TABSTOP, the default one also 1, and an icon
// adds SS_ICON, 3.
INSTANTIATE_TEST_SUITE_P(
    Defaults, ControlStatement,
    testing::Values(
        ControlCase{"LTEXT \"a\", -1, 1, 2, 3, 4", "Static", "a", 1, 2, 3, 4, 0x50020000},
        ControlCase{"CTEXT \"a\", -1, 1, 2, 3, 4", "Static", "a", 1, 2, 3, 4, 0x50020001},
        ControlCase{"RTEXT \"a\", -1, 1, 2, 3, 4", "Static", "a", 1, 2, 3, 4, 0x50020002},
        ControlCase{"EDITTEXT 5, 1, 2, 3, 4", "Edit", "", 1, 2, 3, 4, 0x50810000},
        ControlCase{"PUSHBUTTON \"p\", 6, 1, 2, 3, 4", "Button", "p", 1, 2, 3, 4, 0x50010000},
        ControlCase{"DEFPUSHBUTTON \"p\", 6, 1, 2, 3, 4", "Button", "p", 1, 2, 3, 4, 0x50010001},
        ControlCase{"ICON \"app\", -1, 1, 2", "Static", "app", 1, 2, 0, 0, 0x50000003}));

// Explicit bits are added to the keyword's defaults, and NOT takes bits away: ES_AUTOHSCROLL
// (0x80) and ES_READONLY (0x800) turn an edit's 0x50810000 into 0x50810880, while NOT WS_BORDER
// leaves 0x50010000. Even a style of 0 counts as explicit, so that LTEXT loses WS_GROUP. CONTROL
// starts from WS_CHILD | WS_VISIBLE alone, whatever the class: its edit gets no border, and
// BS_AUTOCHECKBOX (3) with NOT WS_VISIBLE gives 0x40000003.
INSTANTIATE_TEST_SUITE_P(
    ExplicitStyles, ControlStatement,
    testing::Values(
        // A text's explicit style starts without WS_GROUP.
        ControlCase{"LTEXT \"a\", -1, 1, 2, 3, 4, WS_TABSTOP", "Static", "a", 1, 2, 3, 4,
                    0x50010000},
        ControlCase{"CTEXT \"a\", -1, 1, 2, 3, 4, WS_TABSTOP", "Static", "a", 1, 2, 3, 4,
                    0x50010001},
        ControlCase{"RTEXT \"a\", -1, 1, 2, 3, 4, NOT WS_GROUP", "Static", "a", 1, 2, 3, 4,
                    0x50000002},
        ControlCase{"LTEXT \"a\", -1, 1, 2, 3, 4, 0, WS_EX_TRANSPARENT", "Static", "a", 1, 2, 3, 4,
                    0x50000000},
        ControlCase{"EDITTEXT 5, 1, 2, 3, 4, NOT WS_BORDER", "Edit", "", 1, 2, 3, 4, 0x50010000},
        ControlCase{"EDITTEXT 5, 1, 2, 3, 4, ES_AUTOHSCROLL | ES_READONLY", "Edit", "", 1, 2, 3, 4,
                    0x50810880},
        ControlCase{"PUSHBUTTON \"p\", 6, 1, 2, 3, 4, NOT WS_TABSTOP", "Button", "p", 1, 2, 3, 4,
                    0x50000000},
        ControlCase{"PUSHBUTTON \"p\", 6, 1, 2, 3, 4, WS_DISABLED", "Button", "p", 1, 2, 3, 4,
                    0x58010000},
        ControlCase{"DEFPUSHBUTTON \"OK\", IDOK, 178, 7, 50, 14, WS_GROUP", "Button", "OK", 178, 7,
                    50, 14, 0x50030001},
        // windres keeps no size for an ICON statement.
        ControlCase{"ICON 128, -1, 11, 17, 20, 20, SS_CENTERIMAGE", "Static", "128", 11, 17, 0, 0,
                    0x50000203},
        ControlCase{"CONTROL 128, -1, \"Static\", SS_ICON, 11, 17, 20, 20", "Static", "128", 11, 17,
                    20, 20, 0x50000003},
        ControlCase{"CONTROL \"x\", 7, \"Button\", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 1, 2, 3, 4",
                    "Button", "x", 1, 2, 3, 4, 0x40000003},
        ControlCase{"CONTROL \"x\", 7, \"edit\", ES_LEFT, 1, 2, 3, 4, WS_EX_CLIENTEDGE", "Edit",
                    "x", 1, 2, 3, 4, 0x50000000},
        ControlCase{"CONTROL \"\", 8, \"msctls_progress32\", 1, 1, 2, 3, 4", "msctls_progress32",
                    "", 1, 2, 3, 4, 0x50000001},
        ControlCase{"CONTROL \"\", 9, \"STATIC\", (SS_WHITERECT | SS_SUNKEN), -1, -2, 3, 4",
                    "Static", "", -1, -2, 3, 4, 0x50001006}));

// A dialog header, and the style windres stores for it.
struct DialogCase {
    // Must declare dialog 1, the one the test looks up, and may go on with option lines up to
    // BEGIN.
    std::string header;
    std::uint32_t style;
};

class DialogStyle : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogStyle, IsStoredAsWindresStoresIt) {
    const Script script = Parse(GetParam().header + "\nBEGIN\nEND\n");
    EXPECT_EQ(script.dialogs.at(1).style, GetParam().style)
        << std::hex << script.dialogs.at(1).style;
}

// Without STYLE a dialog gets WS_POPUP | WS_BORDER | WS_SYSMENU, 0x80880000, and CAPTION adds
// WS_CAPTION (0xc00000), making 0x80c80000. STYLE replaces the default but not the caption's bits,
// even when it comes after CAPTION: WS_CHILD gives 0x40c00000. FONT adds DS_SETFONT (0x40), which
// is all that remains when the STYLE only clears WS_POPUP.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogStyle,
    testing::Values(DialogCase{"1 DIALOG 0, 0, 9, 9", 0x80880000},
                    DialogCase{"1 DIALOG 0, 0, 9, 9\nCAPTION \"x\"", 0x80c80000},
                    DialogCase{"1 DIALOG 0, 0, 9, 9\nCAPTION \"x\"\nSTYLE WS_CHILD", 0x40c00000},
                    DialogCase{"1 DIALOG 0, 0, 9, 9\nSTYLE WS_CHILD\nFONT 8, \"f\"", 0x40000040},
                    DialogCase{"1 DIALOGEX 0, 0, 9, 9\nSTYLE NOT WS_POPUP\nFONT 8, \"f\", 700, 1, "
                               "238",
                               0x40}));

TEST(DialogHeader, KeepsRectangleCaptionAndFont) {
    const Script script = Parse(
        "LANGUAGE LANG_POLISH, SUBLANG_DEFAULT\n"
        "7 DIALOGEX 3, 4, 300, 200\n"
        "EXSTYLE WS_EX_APPWINDOW | WS_EX_TOPMOST\n"
        "FONT 9, \"Tahoma\", 700, 1, 238\n"
        "CAPTION \"Okno \"\"pierwsze\"\"\"\n"
        "{\n}\n"
        "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n"
        "8 DIALOG 0, 0, 10, 10 BEGIN END\n");
    const plat::rc::DialogTemplate& ex = script.dialogs.at(7);
    EXPECT_EQ((std::array{ex.x, ex.y, ex.cx, ex.cy}), (std::array{3, 4, 300, 200}));
    EXPECT_EQ(ex.caption, "Okno \"pierwsze\"");
    EXPECT_EQ(ex.fontName, "Tahoma");
    EXPECT_EQ(ex.fontSize, 9);
    EXPECT_EQ(ex.fontWeight, 700);
    // The 1 after the weight is the italic flag. The extended style and the character set 238 must
    // parse but are not compared.
    EXPECT_TRUE(ex.fontItalic);
    EXPECT_TRUE(ex.controls.empty());
    // A dialog without FONT must have empty font fields, not those of the dialog before it.
    const plat::rc::DialogTemplate& classic = script.dialogs.at(8);
    EXPECT_EQ(classic.fontName, "");
    EXPECT_EQ(classic.fontWeight, 0);
    EXPECT_FALSE(classic.fontItalic);
}

struct TextCase {
    std::string literal;  // as written in the script
    std::string text;     // as read
};

class StringLiteral : public testing::TestWithParam<TextCase> {};

TEST_P(StringLiteral, IsDecoded) {
    const Script script =
        Parse("#pragma code_page(65001)\nSTRINGTABLE BEGIN 1, " + GetParam().literal + " END\n");
    EXPECT_EQ(script.strings.at(1), GetParam().text);
}

// A quote is written doubled or after a backslash. A hex escape ends at the first character that
// is not a hex digit, so \x4g is the byte 4 and then g. Octal \101 is 65, the letter A. Comment
// marks inside quotes are plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringLiteral,
    testing::Values(TextCase{R"("")", ""}, TextCase{R"("a""b")", "a\"b"}, TextCase{R"("""")", "\""},
                    TextCase{R"("a\\b")", "a\\b"}, TextCase{R"("\"q\"")", "\"q\""},
                    TextCase{R"("t\tn\nr\r")", "t\tn\nr\r"},
                    TextCase{R"("\x41\x4a\101\7")", "AJA\a"}, TextCase{R"("\x4g")", "\x04g"},
                    TextCase{R"("// not a comment")", "// not a comment"},
                    TextCase{R"("/* nor this */")", "/* nor this */"},
                    TextCase{"\"Dni życia, Imię, kalvintów\"", "Dni życia, Imię, kalvintów"},
                    TextCase{"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"}));

struct NumberCase {
    // Stands where a string's id goes, so its value comes back as the key in the string table.
    std::string expression;
    std::int32_t value;
};

class NumberExpression : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberExpression, IsEvaluated) {
    const Script script = Parse("STRINGTABLE BEGIN " + GetParam().expression + " \"x\" END\n");
    ASSERT_EQ(script.strings.size(), 1u);
    EXPECT_EQ(script.strings.begin()->first, GetParam().value);
}

// The suffixes L and u leave the value alone. Numbers go up to 32 unsigned bits and are kept as
// signed, so 0xFFFFFFFF becomes -1. NOT clears its bits from what stands before it: 7 | NOT 2 is
// 5. IDOK (1) and IDCANCEL (2) are known without any header.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberExpression,
    testing::Values(NumberCase{"0", 0}, NumberCase{"101", 101}, NumberCase{"0x10", 16},
                    NumberCase{"0X1fL", 31}, NumberCase{"16L", 16}, NumberCase{"7u", 7},
                    NumberCase{"-1", -1}, NumberCase{"IDC_STATIC", -1},
                    NumberCase{"0xFFFFFFFF", -1}, NumberCase{"4294967295", -1},
                    NumberCase{"1 | 2 | 4", 7}, NumberCase{"(1 | (2 | 8))", 11},
                    NumberCase{"7 | NOT 2", 5}, NumberCase{"IDOK | IDCANCEL", 3}));

TEST(Preprocessor, ReadsDefinesFromIncludedFilesAndIgnoresSystemHeaders) {
    // The reader has no windows.h, yet the script must parse. X_SIZE in more.h builds on IDC_GO,
    // which ids.h defines ahead of its nested #include: 0x3E8 | 1 is 1001.
    const Script script = Parse(
        "#include <windows.h>\n"
        "  #  include \"ids.h\" // the ids\n"
        "IDD_MAIN DIALOG 0, 0, X_SIZE, 10\n"
        "BEGIN\n"
        "    PUSHBUTTON \"Go\", IDC_GO, 0, 0, 10, 10\n"
        "END\n",
        {{"ids.h", "// ids\n#define IDD_MAIN 7\n#define IDC_GO 0x3E8L\n#include \"more.h\"\n"},
         {"more.h", "/* sizes */ #define X_SIZE (IDC_GO | 1)\n#define NEGATIVE (-1)\n"}});
    // The whole map is compared, so the constants known beforehand must not appear among the
    // script's defines.
    EXPECT_EQ(script.defines,
              (std::map<std::string, std::int64_t>{
                  {"IDD_MAIN", 7}, {"IDC_GO", 1000}, {"X_SIZE", 1001}, {"NEGATIVE", -1}}));
    EXPECT_EQ(script.dialogs.at(7).cx, 1001);
    EXPECT_EQ(script.dialogs.at(7).controls.at(0).id, 1000);
}

TEST(Preprocessor, DefinesOverrideTheKnownConstants) {
    // IDOK is 1 by default, so a string under 5 shows that the script's own value wins.
    const Script script = Parse("#define IDOK 5\nSTRINGTABLE BEGIN IDOK \"x\" END\n");
    EXPECT_EQ(script.strings.count(5), 1u);
}

TEST(Preprocessor, AcceptsTheSameDefineTwice) {
    // Values are compared, not spellings: 1 and 0x1 agree, while 1 and 2 are an error in
    // DefineRedefined.
    EXPECT_NO_THROW(Parse("#define A 1\n#define A 0x1\n"));
}

TEST(Scanner, ReadsWindowsLineEndingsAndAByteOrderMark) {
    const std::string unix =
        "#pragma code_page(65001)\n"
        "LANGUAGE 21, 1\n/* a\n   comment */\n1 DIALOG 0, 0, 9, 9\nCAPTION \"Imię\"\n"
        "BEGIN\n    LTEXT \"a\", -1, 1, 2, 3, 4\nEND\n";
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : unix) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const Script a = Parse(unix);
    const Script b = Parse(windows);
    EXPECT_EQ(b.dialogs.at(1).caption, "Imię");
    EXPECT_EQ(a.dialogs.at(1).caption, b.dialogs.at(1).caption);
    EXPECT_EQ(a.dialogs.at(1).controls.at(0).style, b.dialogs.at(1).controls.at(0).style);
    try {
        Parse(windows + "2 BITMAP \"x.bmp\"\r\n");
        // FAIL records the failure and returns from the test, so a script that is accepted never
        // reaches the catch.
        FAIL() << "no error";
    } catch (const ParseError& e) {
        EXPECT_EQ(e.line, 10);
    }
}

// Windows alone reads the version block: it is checked and skipped, and what follows it is
// read as ever.
TEST(VersionInfo, IsReadPastAndLeft) {
    // Covers versions of two and of four numbers, nested blocks closed by END or by a brace, and a
    // second resource with no fields at all.
    const Script script = Parse(
        "1 VERSIONINFO\n"
        " FILEVERSION 2,3\n"
        " PRODUCTVERSION 4,5,6,7\n"
        " FILEFLAGSMASK 0x3fL\n"
        " FILEFLAGS VS_FF_DEBUG | VS_FF_PRERELEASE\n"
        " FILEOS VOS_NT_WINDOWS32\n"
        " FILETYPE VFT_DLL\n"
        " FILESUBTYPE 0x0L\n"
        "BEGIN\n"
        "  BLOCK \"StringFileInfo\"\n"
        "  BEGIN\n"
        "    BLOCK \"041504e2\"\n"
        "    BEGIN\n"
        "      VALUE \"Empty\", \"\"\n"
        "      VALUE \"Name\", \"x\"\n"
        "    END\n"
        "  END\n"
        "  BLOCK \"VarFileInfo\"\n"
        "  {\n"
        "    VALUE \"Translation\", 0x415, 1250, 0x409, 1200\n"
        "  }\n"
        "END\n"
        "STRINGTABLE BEGIN 1 \"after\" END\n"
        "2 VERSIONINFO BEGIN END\n");
    // An exact comparison: no VALUE may end up in the string table, and "after" is found only if
    // the skipping stops at the block's own END.
    EXPECT_EQ(script.strings, (std::map<int, std::string>{{1, "after"}}));
    EXPECT_TRUE(script.dialogs.empty());
}

// A broken script, and the file and line its error must name.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    std::string text;
    std::string file;
    int line;
};

class BrokenScript : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScript, NamesTheFileAndLine) {
    const BrokenCase& c = GetParam();
    const auto reader = ReaderOf(
        {{"inc.h", "#define A 1\n#define B nope\n"}, {"self.h", "\n#include \"self.h\"\n"}});
    try {
        ParseScript(c.text, "test.rc", reader);
        FAIL() << "no error";
    } catch (const ParseError& e) {
        EXPECT_EQ(e.file, c.file) << e.what();
        EXPECT_EQ(e.line, c.line) << e.what();
        const std::string prefix = c.file + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix);
    }
}

const char* const kDialogStart = "1 DIALOG 0, 0, 9, 9\nBEGIN\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScript,
    testing::Values(
        BrokenCase{"UnterminatedString", "\n\nSTRINGTABLE BEGIN 1 \"abc\nEND\n", "test.rc", 3},
        BrokenCase{"StringAtEndOfFile", "STRINGTABLE BEGIN 1 \"abc", "test.rc", 1},
        BrokenCase{"MissingEnd", std::string(kDialogStart) + "LTEXT \"a\", 1, 1, 1, 1, 1\n\n",
                   "test.rc", 4},
        BrokenCase{"UnknownName", std::string(kDialogStart) + "EDITTEXT IDC_NOPE, 1, 1, 1, 1\n",
                   "test.rc", 3},
        BrokenCase{"UnknownControl", std::string(kDialogStart) + "\nLISTBOX 1, 1, 1, 1, 1\nEND\n",
                   "test.rc", 4},
        BrokenCase{"MissingComma", std::string(kDialogStart) + "PUSHBUTTON \"a\" 1, 1, 1, 1, 1\n",
                   "test.rc", 3},
        BrokenCase{"MissingArgument", std::string(kDialogStart) + "EDITTEXT 1, 1, 1, 1\nEND\n",
                   "test.rc", 4},
        BrokenCase{"TextWithoutString", std::string(kDialogStart) + "LTEXT 5, 1, 1, 1, 1, 1\n",
                   "test.rc", 3},
        BrokenCase{"UnknownResourceType", "\n1 BITMAP \"a.bmp\"\n", "test.rc", 2},
        BrokenCase{"UnknownDialogOption", "1 DIALOG 0, 0, 9, 9\nMENU 5\nBEGIN\nEND\n", "test.rc",
                   2},
        BrokenCase{"ClassicDialogFontWeight",
                   "1 DIALOG 0, 0, 9, 9\nFONT 8, \"f\", 700\nBEGIN\nEND\n", "test.rc", 2},
        BrokenCase{"DuplicateDialog", "1 DIALOG 0,0,1,1 BEGIN END\n\n1 DIALOGEX 0,0,1,1 {}\n",
                   "test.rc", 3},
        BrokenCase{"DuplicateString", "STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "test.rc", 3},
        BrokenCase{"UnsupportedDirective", "\n#ifdef X\n#endif\n", "test.rc", 2},
        BrokenCase{"UnsupportedPragma", "#pragma once\n", "test.rc", 1},
        BrokenCase{"OtherCodePage", "\n\n#pragma code_page(1250)\n", "test.rc", 3},
        BrokenCase{"MissingInclude", "\n#include \"missing.h\"\n", "test.rc", 2},
        BrokenCase{"ErrorInInclude", "#include \"inc.h\"\n", "inc.h", 2},
        BrokenCase{"IncludeLoop", "#include \"self.h\"\n", "self.h", 2},
        BrokenCase{"DefineWithoutValue", "#define GUARD\n", "test.rc", 1},
        BrokenCase{"DefineWithTwoValues", "\n#define A 1 2\n", "test.rc", 2},
        BrokenCase{"DefineRedefined", "#define A 1\n#define A 2\n", "test.rc", 2},
        BrokenCase{"NonAsciiWithoutCodePage", "\nSTRINGTABLE BEGIN 1 \"Imię\" END\n", "test.rc", 2},
        BrokenCase{"InvalidUtf8", "#pragma code_page(65001)\nSTRINGTABLE BEGIN 1 \"\xC5\" END\n",
                   "test.rc", 2},
        BrokenCase{"EscapeAboveAscii", "STRINGTABLE BEGIN 1 \"\\xC5\" END\n", "test.rc", 1},
        BrokenCase{"UnknownEscape", "STRINGTABLE BEGIN 1 \"\\q\" END\n", "test.rc", 1},
        BrokenCase{"NumberTooLarge", "\nSTRINGTABLE BEGIN 0x100000000 \"a\" END\n", "test.rc", 2},
        BrokenCase{"MalformedNumber", "STRINGTABLE BEGIN\n12ab \"a\" END\n", "test.rc", 2},
        BrokenCase{"HexWithoutDigits", "STRINGTABLE BEGIN\n0x \"a\" END\n", "test.rc", 2},
        BrokenCase{"StrayCharacter", "STRINGTABLE BEGIN 1 \"a\" END\n\n@\n", "test.rc", 3},
        BrokenCase{"UnterminatedComment", "\n/* one\ntwo\n", "test.rc", 2},
        BrokenCase{"LineAfterLongComment", "/* one\ntwo\nthree */ LANGUAGE 9 1\n", "test.rc", 3},
        BrokenCase{"UnknownVersionField", "1 VERSIONINFO\nFILEVERSIONS 1\nBEGIN END\n", "test.rc",
                   2},
        BrokenCase{"UnknownNameInVersion", "1 VERSIONINFO\nFILEOS VOS_NOPE\nBEGIN END\n", "test.rc",
                   2},
        BrokenCase{"VersionBlockWithoutEnd",
                   "1 VERSIONINFO\nBEGIN\nBLOCK \"a\"\nBEGIN\nVALUE \"b\", 1\nEND\n", "test.rc", 6},
        BrokenCase{"StatementInVersionBlock", "1 VERSIONINFO\nBEGIN\n\n2 ICON \"a.ico\"\nEND\n",
                   "test.rc", 4}),
    [](const testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

}  // namespace
