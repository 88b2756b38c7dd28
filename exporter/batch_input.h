// The lines of a batch, read twice: once while every line is checked, and again while their
// results are written, so that nothing of a line is held in between. A regular file is read
// again from its start; any other input (standard input, a pipe, a device) is copied as it
// is first read into a scratch file of the file rules (store/safe_file.h), which the second
// reading reads. A line holds at most kMaxBatchLineBytes: the reading stops at the first
// byte past them, so that an input without line ends (/dev/zero) costs neither memory nor
// time. What the lines say is command_line/batch_line.h's business.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "exporter/messages/catalogue.h"

namespace kalvinty::exporter {

class BatchInput {
public:
    // Opens the batch that path names, "-" being the given standard input. Returns the
    // input, or the message that tells the user why it cannot be read.
    static std::variant<BatchInput, Message> Open(const std::string& path,
                                                  std::istream& standardInput);

    BatchInput(BatchInput&&) noexcept;
    BatchInput& operator=(BatchInput&&) noexcept;
    ~BatchInput();

    enum class Got {
        Line,
        End,
        TooLong,  // the line runs past kMaxBatchLineBytes
        Failed,   // Problem() says what went wrong
    };

    // Reads the next line into line, without its line end; the text stays valid until the
    // next call.
    Got Next(std::string_view& line);

    // Copies no more lines: a bad line has been found, so that there will be no second
    // reading, and the copy of an endless input would only fill the disk.
    void StopCopying();

    // Starts the second reading at the first line. Returns whether it could: Problem() says
    // why not.
    bool Rewind();

    // The message that tells the user what went wrong, if anything did.
    const std::optional<Message>& Problem() const;

private:
    struct State;
    explicit BatchInput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace kalvinty::exporter
