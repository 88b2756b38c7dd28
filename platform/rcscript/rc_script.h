// A reader for the subset of the resource-script language that a dialog program's script
// uses (dialogs, string tables, icons and a version block), so that the Qt backend builds
// its dialogs from the same script that windres compiles for Windows. Controls come out
// normalised the way the resource compiler stores them: a window class ("Button", "Edit",
// "Static") and the full style bits, with the default styles of statements such as LTEXT or
// EDITTEXT filled in. What only Windows reads (languages, extended styles, character sets,
// the version block) is checked and not kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat::rc {

struct ParseError : std::runtime_error {
    ParseError(std::string file, int line, const std::string& message);
    std::string file;
    int line;
};

struct Control {
    int id = -1;
    std::string windowClass;           // "Button", "Edit", "Static"
    std::string text;                  // UTF-8; for an icon control, the icon's name or id
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; an ICON statement's size is 0, 0
    std::uint32_t style = 0;
};

struct DialogTemplate {
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    std::string fontName;
    int fontSize = 0;
    int fontWeight = 0;       // DIALOGEX only; 0 is the default weight
    bool fontItalic = false;  // DIALOGEX only
    std::uint32_t style = 0;
    std::vector<Control> controls;  // template order, which is the tab order
};

struct Script {
    std::map<int, DialogTemplate> dialogs;
    std::map<int, std::string> strings;           // string table, UTF-8
    std::map<int, std::string> icons;             // icon id -> file name as written
    std::map<std::string, std::int64_t> defines;  // every #define, the script's and its includes'
};

// Reads a file named by #include "..." (relative to the script); nothing when it is absent.
using IncludeReader = std::function<std::optional<std::string>(std::string_view name)>;

// Parses script text; throws ParseError naming the file and line of the first error.
Script ParseScript(std::string_view text, std::string_view fileName,
                   const IncludeReader& readInclude);

}  // namespace plat::rc
