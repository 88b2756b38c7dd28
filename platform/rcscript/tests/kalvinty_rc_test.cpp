// The program's own resource script, read as the Qt backend reads it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform_strings.h"
#include "platform/rcscript/rc_script.h"
#include "platform/rcscript/rc_styles.h"

namespace {

// Parses the program's real resource script from the source tree and compares the result with
// values written out by hand. The fixture reads and parses the script once, serving its includes
// from the same directory, and the tests share the result read-only. Both dialog tests pass a
// table of expected controls to one helper, which compares them row by row in template order. A
// change to the script's layout, texts or ids therefore has to be matched here.
const std::filesystem::path kResDir = std::filesystem::path(KALVINTY_SOURCE_DIR) / "res";

// Returns nothing only when the file cannot be opened, which is how an IncludeReader reports an
// absent file; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode hands the parser the bytes as stored, without the line-end translation that text
    // mode does on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KalvintyScript : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::optional<std::string> text = ReadFile(kResDir / "kalvinty.rc");
        // Leaves the function when the file was not read, so that the empty optional is not
        // dereferenced below.
        ASSERT_TRUE(text) << kResDir / "kalvinty.rc";
        script_ = plat::rc::ParseScript(*text, "kalvinty.rc", [](std::string_view name) {
            return ReadFile(kResDir / std::string(name));
        });
    }
    static const plat::rc::Script& Script() { return script_; }

private:
    // Static because the suite's setup runs before any fixture object exists; until then it is an
    // empty script.
    static inline plat::rc::Script script_;
};

using namespace plat::rc::styles;

// Comes to 0x50810080. EDITTEXT supplies all of it but ES_AUTOHSCROLL, which the script has to
// name.
constexpr std::uint32_t kField = kWsChild | kWsVisible | kWsBorder | kWsTabStop | kEsAutoHScroll;
constexpr std::uint32_t kButton = kWsChild | kWsVisible | kWsTabStop | kBsPushButton;
// Comes to 0x50020000, what an LTEXT without a style gets. With a style, the parser starts without
// WS_GROUP, so the script must then name it.
constexpr std::uint32_t kText = kWsChild | kWsVisible | kWsGroup | kSsLeft;
constexpr std::uint32_t kChartFrame = kWsChild | kWsVisible | kWsBorder | kSsSunken | kSsWhiteRect;

// Rows are filled by position, so reordering these fields would break the tables.
struct Expected {
    int id;
    const char* windowClass;
    // Null accepts any text that is not empty, while "" demands an empty one.
    const char* text;
    std::array<int, 4> rect;
    std::uint32_t style;
};

void ExpectControls(const plat::rc::DialogTemplate& dialog, const std::vector<Expected>& table) {
    // Stops before the loop could index past the shorter list. It returns only from this helper;
    // the calling test goes on.
    ASSERT_EQ(dialog.controls.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const plat::rc::Control& control = dialog.controls[i];
        const Expected& expected = table[i];
        // Names the row as well as the id, because many static controls share the id -1.
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(expected.id));
        EXPECT_EQ(control.id, expected.id);
        EXPECT_EQ(control.windowClass, expected.windowClass);
        if (expected.text != nullptr) {
            EXPECT_EQ(control.text, expected.text);
        } else {
            EXPECT_FALSE(control.text.empty());
        }
        // The inner parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array{control.x, control.y, control.cx, control.cy}), expected.rect);
        EXPECT_EQ(control.style, expected.style) << std::hex << control.style;
    }
}

TEST_F(KalvintyScript, MainDialogIsTemplate102) {
    // A missing dialog makes at() throw, which fails the test.
    const plat::rc::DialogTemplate& dialog = Script().dialogs.at(102);
    EXPECT_EQ((std::array{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::array{0, 0, 477, 210}));
    EXPECT_EQ(dialog.caption, "Kalvinty 1.0");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontSize, 8);
    // Zero is the template's initial value, kept when the FONT line gives no weight.
    EXPECT_EQ(dialog.fontWeight, 0);
    EXPECT_FALSE(dialog.fontItalic);
    // popup, visible, caption, system menu, modal frame, set-font; no minimise or maximise box
    EXPECT_EQ(dialog.style, 0x90C800C0u) << std::hex << dialog.style;

    const char* const heads = "dd        mm       rrrr";
    // The rows follow the script's order, not the ids: 1006 stands between 1002 and 1003. As this
    // is the tab order, moving a control in the script fails the test even if its rectangle stays
    // the same.
    ExpectControls(dialog, {
                               {1000, "Edit", "", {5, 192, 20, 14}, kField},
                               {1001, "Edit", "", {25, 192, 20, 14}, kField},
                               {1002, "Edit", "", {45, 192, 30, 14}, kField},
                               {1006, "Edit", "", {81, 192, 20, 14}, kField},
                               {1003, "Edit", "", {149, 192, 20, 14}, kField},
                               {1004, "Edit", "", {169, 192, 20, 14}, kField},
                               {1005, "Edit", "", {189, 192, 30, 14}, kField},
                               {1009, "Button", "Licz kalvint", {425, 23, 50, 14}, kButton},
                               {1010, "Button", "Wydrukuj", {425, 38, 50, 14}, kButton},
                               {2, "Button", "Koniec", {425, 5, 50, 14}, kButton},
                               {-1, "Static", heads, {5, 182, 70, 10}, kText},
                               {-1, "Static", "Godzina", {81, 182, 30, 10}, kText},
                               {1008, "Edit", "", {270, 192, 40, 14}, kField | kEsReadOnly},
                               {-1,
                                "Static",
                                "Dni \xC5\xBC"
                                "ycia",
                                {270, 182, 30, 8},
                                kText},
                               {1012, "Static", "", {5, 5, 415, 165}, kChartFrame},
                               {1011, "Button", "O Programie", {425, 60, 50, 14}, kButton},
                               {-1, "Static", "Data urodzenia", {5, 173, 100, 8}, kText},
                               {-1, "Static", "Data kalvintu", {149, 173, 69, 8}, kText},
                               {-1, "Static", heads, {150, 182, 70, 10}, kText},
                               {1013, "Edit", "", {320, 192, 115, 14}, kField},
                               {-1, "Static", "Imi\xC4\x99", {320, 182, 14, 8}, kText},
                           });
}

TEST_F(KalvintyScript, AboutBoxIsTemplate100) {
    const plat::rc::DialogTemplate& dialog = Script().dialogs.at(100);
    EXPECT_EQ((std::array{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::array{0, 0, 235, 55}));
    EXPECT_EQ(dialog.caption, "About kalvinty");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontSize, 8);
    // popup, caption, system menu, modal frame, set-font; not visible
    EXPECT_EQ(dialog.style, 0x80C800C0u) << std::hex << dialog.style;
    constexpr std::uint32_t kIcon = kWsChild | kWsVisible | kSsIcon;
    constexpr std::uint32_t kDefButton = kButton | kWsGroup | kBsDefPushButton;
    // The icon's text is its numeric id turned into a string. Its size of 20 by 20 cannot come
    // from an ICON statement, for which the parser leaves 0, 0; a CONTROL statement keeps its
    // rectangle.
    ExpectControls(dialog,
                   {
                       {-1, "Static", "128", {11, 17, 20, 20}, kIcon},
                       {-1, "Static", "kalvinty Version 1.0", {40, 10, 119, 8}, kText | kSsNoPrefix},
                       {-1, "Static", nullptr, {40, 30, 119, 8}, kText},
                       {1, "Button", "OK", {178, 7, 50, 14}, kDefButton},
                       {-1, "Static", nullptr, {40, 20, 119, 8}, kText},
                   });
}

TEST_F(KalvintyScript, HasTheSystemMenuStringAndTheIcon) {
    ASSERT_EQ(Script().strings.count(101), 1u);
    EXPECT_EQ(Script().strings.at(101), "&About kalvinty...");
    // Compares the whole map, so a second icon in the script would fail too.
    EXPECT_EQ(Script().icons, (std::map<int, std::string>{{128, "kalvinty.ico"}}));
    // The parser records the icon's file name without opening the file, so its presence is checked
    // here.
    EXPECT_TRUE(std::filesystem::is_regular_file(kResDir / Script().icons.at(128)));
}

TEST_F(KalvintyScript, WordsThePlatformsOwnTextsInPolish) {
    const std::map<int, std::string>& strings = Script().strings;
    EXPECT_EQ(strings.at(IDS_PLAT_MESSAGE_TITLE), "Kalvinty");
    EXPECT_EQ(strings.at(IDS_PLAT_NOT_AN_INTEGER), "Wpisz liczb\xC4\x99 ca\xC5\x82kowit\xC4\x85.");
    // The reader leaves %1 and %2 in the text as they stand.
    EXPECT_EQ(strings.at(IDS_PLAT_INTEGER_RANGE),
              "Wpisz liczb\xC4\x99 ca\xC5\x82kowit\xC4\x85 z zakresu od %1 do %2.");
    EXPECT_EQ(strings.at(IDS_PLAT_MINIMIZE), "&Minimalizuj");
    EXPECT_EQ(strings.at(IDS_PLAT_CLOSE), "&Zamknij");
}

// These names arrive through #include and #define, so the test also covers the include reader. The
// values are the keys used above, such as 102 for the main dialog and 128 for the icon.
TEST_F(KalvintyScript, TakesItsIdsFromResourceH) {
    const std::map<std::string, std::int64_t>& defines = Script().defines;
    EXPECT_EQ(defines.at("IDD_KALVINTY_DIALOG"), 102);
    EXPECT_EQ(defines.at("IDD_ABOUTBOX"), 100);
    EXPECT_EQ(defines.at("IDS_ABOUTBOX"), 101);
    EXPECT_EQ(defines.at("IDR_MAINFRAME"), 128);
    EXPECT_EQ(defines.at("IDM_ABOUTBOX"), 0x10);
}

}  // namespace
