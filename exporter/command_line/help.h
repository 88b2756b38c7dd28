// The texts of --help and --version. Every limit and default that --help names is taken from
// the constant that the program checks or uses, so that the two cannot disagree.
#pragma once

#include <string_view>

namespace kalvinty::exporter {

// The text of --help, in help2man's layout, since the manual page is made from it.
std::string_view HelpText();

// The text of --version: the program's name and the project's version, one line.
std::string_view VersionText();

}  // namespace kalvinty::exporter
