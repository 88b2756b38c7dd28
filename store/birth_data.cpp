// The file is read the way "%d %d %d %d" scans and written the way "%d\n%d\n%d\n%d" prints
// in text mode, with two repairs: a number beyond 32 bits ends the scan instead of wrapping,
// and a save follows store/safe_file.h, so that a failure midway cannot leave a truncated
// file and no save lands where it must not.
//
// The scan is written here rather than left to fscanf, whose "%d" is undefined for a number
// beyond int. It reads the file as a stream and holds at most one number's significant
// digits, so a huge file costs reading time, never memory.
#include "store/birth_data.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <system_error>

#include "store/safe_file.h"

namespace kalvinty {
namespace {

// Significant digits of the longest 32-bit number, 2147483648 without its sign.
constexpr std::size_t kMaxDigits = 10;

// Returns whether c is white space in the "C" locale, as scanf skips it.
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns whether c is a decimal digit.
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// The bytes that a scan reads one at a time: a text in memory, or a file read in blocks.
class ByteSource {
public:
    explicit ByteSource(std::string_view text) : chunk_(text) {}
    explicit ByteSource(std::FILE* file) : file_(file) {}

    // Returns the next byte without taking it, or -1 at the end (or at a read error).
    int Peek() {
        if (chunk_.empty() && !Refill()) {
            return -1;
        }
        return static_cast<unsigned char>(chunk_.front());
    }

    // Takes the byte that Peek returned.
    void Skip() { chunk_.remove_prefix(1); }

private:
    bool Refill() {
        if (file_ == nullptr) {
            return false;
        }
        const std::size_t size = std::fread(block_.data(), 1, block_.size(), file_);
        chunk_ = std::string_view(block_.data(), size);
        return size > 0;
    }

    std::string_view chunk_;
    std::FILE* file_ = nullptr;
    std::array<char, 4096> block_{};
};

// Reads one "%d" item: white space, an optional sign directly followed by digits, the
// digits. Returns true with the number in value; returns false, leaving value alone, when
// there is no number there or it exceeds 32 bits. Either way the item's bytes are taken.
bool ScanInt(ByteSource& in, std::int32_t& value) {
    while (IsSpace(in.Peek())) {
        in.Skip();
    }
    // The sign and the digits after any leading zeros; from_chars takes no plus sign.
    std::array<char, 1 + kMaxDigits> number{};
    std::size_t size = 0;
    if (in.Peek() == '+' || in.Peek() == '-') {
        if (in.Peek() == '-') {
            number[size++] = '-';
        }
        in.Skip();
    }
    if (!IsDigit(in.Peek())) {
        return false;
    }
    while (in.Peek() == '0') {
        in.Skip();
    }
    const std::size_t first = size;
    bool tooLong = false;
    for (; IsDigit(in.Peek()); in.Skip()) {
        if (size - first == kMaxDigits) {
            tooLong = true;
        } else {
            number[size++] = static_cast<char>(in.Peek());
        }
    }
    if (tooLong) {
        return false;
    }
    if (size == first) {
        value = 0;
        return true;
    }
    std::int32_t parsed = 0;
    if (std::from_chars(number.data(), number.data() + size, parsed).ec != std::errc{}) {
        return false;
    }
    value = parsed;
    return true;
}

// Scans up to four numbers into data's members in order. Returns the count assigned.
int Scan(ByteSource& in, BirthData& data) {
    int assigned = 0;
    for (std::int32_t* member : {&data.day, &data.month, &data.year, &data.hour}) {
        if (!ScanInt(in, *member)) {
            break;
        }
        ++assigned;
    }
    return assigned;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int ParseBirthData(std::string_view text, BirthData& data) {
    ByteSource in(text);
    return Scan(in, data);
}

std::string FormatBirthData(const BirthData& data) {
    // Four numbers of at most 11 characters and three line ends.
    std::array<char, 48> text{};
    const int size = std::snprintf(text.data(), text.size(), "%d\n%d\n%d\n%d",
                                   static_cast<int>(data.day), static_cast<int>(data.month),
                                   static_cast<int>(data.year), static_cast<int>(data.hour));
    return std::string(text.data(), static_cast<std::size_t>(size));
}

LoadResult LoadBirthData(const std::string& file, BirthData& data) {
    const std::unique_ptr<std::FILE, FileCloser> in(files::OpenRegularFile(file));
    if (!in) {
        return {files::NameIsTaken(file), 0};
    }
    ByteSource source(in.get());
    return {true, Scan(source, data)};
}

LoadResult LoadBirthData(BirthData& data) {
    return LoadBirthData(kBirthDataFileName, data);
}

bool MayReplace(const LoadResult& found, bool allReplaced) {
    return allReplaced || !found.nameTaken || found.assigned > 0;
}

SaveResult SaveBirthData(const std::string& file, const BirthData& data) {
    files::RemoveStaleTemporaries(file);
    // The scan skips white space: a save killed while it rewrites the file in place leaves
    // the old record, or the new one followed by spaces.
    const files::WriteResult result =
        files::WriteFile(file, FormatBirthData(data),
                         {.mode = files::Mode::Text, .inPlace = files::InPlace::PadWithSpaces});
    switch (result.outcome) {
        case files::WriteOutcome::Written:
            return {SaveOutcome::Saved};
        case files::WriteOutcome::WriteProtected:
            return {SaveOutcome::NotAllowed};
        case files::WriteOutcome::NotRegular:
            return {SaveOutcome::Failed, files::FailureCause::WriteError};
        case files::WriteOutcome::Failed:
            break;
    }
    // A file that could not even be made (a folder the user may not write, a read-only
    // medium) is as write-protected as one that is there.
    const files::FailureCause cause = files::CauseOf(result.error);
    if (cause == files::FailureCause::NotPermitted) {
        return {SaveOutcome::NotAllowed};
    }
    return {SaveOutcome::Failed, cause};
}

SaveResult SaveBirthData(const BirthData& data) {
    return SaveBirthData(kBirthDataFileName, data);
}

}  // namespace kalvinty
