// The option table of kalvinty-chart and the scan of the words of its command line, or of
// one line of a batch, into the options they give, by Qt Core's command-line parser (the
// one file of the command line that needs more than the standard library is options.cpp).
// Only the spelling is checked here (known options, a value where one is needed, none where
// none is, each option once); what the values mean is the request's business
// (command_line/request.h).
#pragma once

#include <array>
#include <memory>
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

// Qt's parser with the command's options. Setting it up costs as much as reading a batch
// line, so a batch keeps one scanner for all its lines; each scan forgets the one before.
class OptionScanner {
public:
    OptionScanner();
    ~OptionScanner();
    OptionScanner(const OptionScanner&) = delete;
    OptionScanner& operator=(const OptionScanner&) = delete;

    // Returns the options that the words give, or what is wrong with their spelling.
    std::variant<Arguments, UsageError> Scan(std::span<const std::string> args);

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

}  // namespace kalvinty::exporter
