// One line of a batch file: its words, split as a shell would split them, so that a line
// reads as the same command line would, and the request they make, which must name an
// output file. Reading the lines themselves is the command's (exporter/batch_input.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exporter/command_line/options.h"
#include "exporter/command_line/request.h"
#include "exporter/command_line/usage_error.h"

namespace kalvinty::exporter {

// The longest line of a batch, in bytes without its line end: far more than any request
// takes, and what an input without line ends (a device, a stray binary file) is read up to
// before it is refused.
inline constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;
static_assert(kMaxBatchLineBytes % 1024 == 0, "--help and the refusal give it in KiB");

using BatchLine = std::variant<ChartRequest, UsageError>;

// Reads the lines of one batch, each as ParseBatchLine does, with one option parser for all
// of them.
class BatchReader {
public:
    explicit BatchReader(RequestContext context);
    ~BatchReader();
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;

    BatchLine Read(std::string_view line);

private:
    RequestContext context_;
    OptionScanner scanner_;
};

// Reads one line of a batch: the options of the command line, which must name an output
// file; --help, --version, --batch and --jobs are not allowed.
BatchLine ParseBatchLine(std::string_view line, const RequestContext& context);

// Splits a batch line into arguments as a shell would: blanks separate, '...' and "..."
// group, and a backslash outside single quotes takes the next character as it is. An
// unterminated quote or a backslash at the end is an error.
std::variant<std::vector<std::string>, UsageError> SplitBatchLine(std::string_view line);

// Returns whether a batch line carries no request: blank, or a comment starting with '#'.
bool IsBlankBatchLine(std::string_view line);

}  // namespace kalvinty::exporter
