// Texts with numbered arguments, as the resource script's strings give them: "%1" stands for
// the first argument, "%2" for the second and so on up to "%9", wherever and as often as
// they stand, so that a translation may put them in its own order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

// Returns the text with each %1 to %9 replaced by the argument of that number, in one pass:
// an argument's own text is put in as it is. A mark without an argument, and any other %,
// stay as they are.
std::string WithArguments(std::string_view text, std::initializer_list<std::string_view> arguments);

}  // namespace plat
