// A window's system menu, as far as a dialog may extend it.
#pragma once

#include <string_view>

namespace plat {

class Menu {
public:
    virtual ~Menu() = default;
    virtual void AppendSeparator() = 0;
    // Choosing the item sends the system command id to the window.
    virtual void AppendItem(unsigned id, std::string_view utf8Text) = 0;

protected:
    Menu() = default;
};

// System commands that the platform handles itself.
inline constexpr unsigned kScMinimize = 0xF020;
inline constexpr unsigned kScClose = 0xF060;

}  // namespace plat
