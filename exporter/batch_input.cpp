#include "exporter/batch_input.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <streambuf>
#include <system_error>
#include <utility>
#include <vector>

#include "exporter/command_line/batch_line.h"
#include "store/safe_file.h"

namespace kalvinty::exporter {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// Reads a C file as a stream buffer: the scratch file has no name that a file stream could
// open, and the regular file is the one that the file rules opened and looked at.
class FileReader final : public std::streambuf {
public:
    explicit FileReader(std::FILE* file) : file_(file) {}

    // Forgets what was read ahead, once the file has been moved back to its start.
    void Discard() { setg(nullptr, nullptr, nullptr); }

    // The error of the read that failed, or 0.
    int error() const { return error_; }

protected:
    int_type underflow() override {
        const std::size_t size = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (size == 0) {
            if (std::ferror(file_) != 0) {
                error_ = errno;
            }
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + size);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::FILE* file_;
    std::array<char, 16 * 1024> buffer_{};
    int error_ = 0;
};

Message Reason(int error) {
    return SystemReason(std::error_code(error, std::generic_category()));
}

// Returns the message of the id for the path, because of the error.
Message Failed(MessageId id, const std::string& path, int error) {
    return Because(MessageOf(id, {path}), Reason(error));
}

}  // namespace

struct BatchInput::State {
    State(std::string name, File opened) : path(std::move(name)), file(std::move(opened)) {}

    std::string path;
    File file;  // the regular file, or the scratch file that holds the copy
    FileReader reader{file.get()};
    std::istream fromFile{&reader};
    std::ifstream other;           // a named input that is no regular file
    std::istream* in = &fromFile;  // what the lines are read from now
    bool copying = false;
    std::vector<char> line = std::vector<char>(kMaxBatchLineBytes + 1);
    std::optional<Message> problem;
};

std::variant<BatchInput, Message> BatchInput::Open(const std::string& path,
                                                   std::istream& standardInput) {
    if (path != "-") {
        if (std::FILE* regular = files::OpenRegularFile(path)) {
            return BatchInput(std::make_unique<State>(path, File(regular)));
        }
    }
    std::ifstream other;
    if (path != "-") {
        other.open(path, std::ios::binary);
        if (!other) {
            return Failed(MessageId::CannotReadInput, path, errno);
        }
    }
    const files::ScratchFile scratch = files::OpenScratchFile();
    if (scratch.file == nullptr) {
        return Because(MessageOf(MessageId::CannotCopyInput, {path}), SystemReason(scratch.error));
    }
    auto state = std::make_unique<State>(path, File(scratch.file));
    state->copying = true;
    if (path == "-") {
        state->in = &standardInput;
    } else {
        state->other = std::move(other);
        state->in = &state->other;
    }
    return BatchInput(std::move(state));
}

BatchInput::BatchInput(std::unique_ptr<State> state) : state_(std::move(state)) {}
BatchInput::BatchInput(BatchInput&&) noexcept = default;
BatchInput& BatchInput::operator=(BatchInput&&) noexcept = default;
BatchInput::~BatchInput() = default;

BatchInput::Got BatchInput::Next(std::string_view& line) {
    State& state = *state_;
    std::istream& in = *state.in;
    // Stops at the line end, at the end of the input, or with the line's buffer full; a
    // full buffer followed by anything but a line end is a line too long.
    in.getline(state.line.data(), static_cast<std::streamsize>(state.line.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    if (in.bad() || state.reader.error() != 0) {
        state.problem = Failed(MessageId::CannotReadInput, state.path,
                               state.reader.error() != 0 ? state.reader.error() : errno);
        return Got::Failed;
    }
    if (in.fail() && !in.eof()) {
        return Got::TooLong;
    }
    if (count == 0 && in.eof()) {
        return Got::End;
    }
    // The count holds the line end where there was one.
    line = std::string_view(state.line.data(), in.eof() ? count : count - 1);
    if (state.copying) {
        std::FILE* copy = state.file.get();
        if (std::fwrite(line.data(), 1, line.size(), copy) != line.size() ||
            std::fputc('\n', copy) == EOF) {
            state.problem = Failed(MessageId::CannotCopyInput, state.path, errno);
            return Got::Failed;
        }
    }
    return Got::Line;
}

void BatchInput::StopCopying() {
    state_->copying = false;
}

bool BatchInput::Rewind() {
    State& state = *state_;
    std::FILE* file = state.file.get();
    if (state.copying && std::fflush(file) != 0) {
        state.problem = Failed(MessageId::CannotCopyInput, state.path, errno);
        return false;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        state.problem = Failed(MessageId::CannotReadInputAgain, state.path, errno);
        return false;
    }
    state.reader.Discard();
    state.fromFile.clear();
    state.in = &state.fromFile;
    state.copying = false;
    return true;
}

const std::optional<Message>& BatchInput::Problem() const {
    return state_->problem;
}

}  // namespace kalvinty::exporter
