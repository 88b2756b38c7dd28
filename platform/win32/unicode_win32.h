// The program keeps text in UTF-8; the wide Win32 functions take UTF-16. Text changes form
// only at that boundary.
#pragma once

#include <string>
#include <string_view>

namespace plat::win32 {

// Returns the UTF-16 form of UTF-8 text; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);

// Returns the UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace plat::win32
