// The texts of --help and --version. Every limit and default that --help names is taken from
// the constant that the program checks or uses, so that the two cannot disagree.
#pragma once

#include <string>
#include <string_view>

#include "exporter/messages/locale.h"

namespace kalvinty::exporter {

// The text of --help in the locale's language and charset, in help2man's layout (the manual
// page is made from the English one), every line within 80 columns.
std::string HelpText(const TextLocale& locale);

// The text of --version: the program's name and the project's version, one line.
std::string_view VersionText();

}  // namespace kalvinty::exporter
