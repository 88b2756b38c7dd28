// The option table of kalvinty-chart and the scan of the words of its command line, or of
// one line of a batch, into the options they give.
// Only the spelling is checked here (known options, a value where one is needed, none where
// none is, each option once); what the values mean is the request's business
// (command_line/request.h).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "exporter/command_line/usage_error.h"

namespace kalvinty::exporter {

enum class Option {
    Help,
    Version,
    Birth,
    Hour,
    Date,
    Name,
    Layout,
    Size,
    Dpi,
    Format,
    Output,
    Batch,
    Jobs,
    Critical,
    From,
    To,
    Compare,
    Hour2,
    kCount  // the number of options
};

// The options given, by Option: a flag's value is empty.
struct Arguments {
    std::array<std::optional<std::string>, static_cast<std::size_t>(Option::kCount)> values;

    const std::optional<std::string>& operator[](Option option) const {
        return values[static_cast<std::size_t>(option)];
    }
    bool Has(Option option) const { return (*this)[option].has_value(); }
};

// Returns the option's name, "name", and its long spelling, "--name".
std::string_view OptionName(Option option);
std::string LongName(Option option);

// The scan of the command's options, by their table (options.cpp); each scan is a fresh
// one.
class OptionScanner {
public:
    // Returns the options that the words give, or what is wrong with their spelling.
    std::variant<Arguments, UsageError> Scan(std::span<const std::string> args) const;
};

}  // namespace kalvinty::exporter
