// The file is read the way "%d %d %d %d" scans and written the way "%d\n%d\n%d\n%d" prints,
// with two repairs: a number beyond 32 bits ends the scan instead of wrapping, and a save
// goes through a temporary file so that a failure midway cannot leave a truncated file.
#include "store/birth_data.h"

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <fstream>
#include <ios>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

// Returns whether c is white space in the "C" locale, as scanf skips it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns whether c is a decimal digit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one "%d" item from the front of text: white space, an optional sign directly
// followed by digits, the digits. Returns true with the number in value and dropped from
// text; returns false, touching neither, when there is no number there or it exceeds 32 bits.
bool ScanInt(std::string_view& text, std::int32_t& value) {
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    // from_chars takes a minus sign but not a plus sign.
    if (at + 1 < text.size() && text[at] == '+' && IsDigit(text[at + 1])) {
        ++at;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc{}) {
        return false;
    }
    value = parsed;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Returns the whole content of file, or nothing when it does not open.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    // A read that fails (a directory of that name opens, then cannot be read) throws from
    // the stream buffer whatever the stream's exception mask says.
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// Returns a seed that differs between processes and between calls: the system's entropy
// where there is any, the clock and the stack's address (randomised per process) always.
std::uint64_t UniqueSeed() {
    const int local = 0;
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)) << 16;
    try {
        std::random_device device;
        seed ^= (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock and the address must do.
    }
    return seed;
}

// Returns a name for a temporary file beside file that no other save picks: two instances
// of the program may close at the same moment.
fs::path TemporaryPathFor(const fs::path& file) {
    std::mt19937_64 random(UniqueSeed());
    std::array<char, 16> hex{};  // a 64-bit number in hexadecimal always fits
    char* const end = std::to_chars(hex.data(), hex.data() + hex.size(), random(), 16).ptr;
    std::string suffix = ".";
    suffix.append(hex.data(), end);
    suffix += ".tmp";
    fs::path temporary = file;
    temporary += suffix;
    return temporary;
}

// Writes text to a new file in text mode. Returns whether all of it reached the file.
bool WriteNewFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    if (!out) {
        return false;
    }
    out << text;
    out.flush();
    out.close();
    return !out.fail();
}

}  // namespace

int ParseBirthData(std::string_view text, BirthData& data) {
    int assigned = 0;
    for (std::int32_t* member : {&data.day, &data.month, &data.year, &data.hour}) {
        if (!ScanInt(text, *member)) {
            break;
        }
        ++assigned;
    }
    return assigned;
}

std::string FormatBirthData(const BirthData& data) {
    return std::to_string(data.day) + '\n' + std::to_string(data.month) + '\n' +
           std::to_string(data.year) + '\n' + std::to_string(data.hour);
}

void LoadBirthData(const fs::path& file, BirthData& data) {
    if (const auto text = ReadFile(file)) {
        ParseBirthData(*text, data);
    }
}

void LoadBirthData(BirthData& data) {
    LoadBirthData(kBirthDataFileName, data);
}

bool SaveBirthData(const fs::path& file, const BirthData& data) {
    // A rename would replace even a file the user may not write: such a file is left alone,
    // as opening it for writing would fail. Opening to append changes nothing in it.
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (exists && !std::ofstream(file, std::ios::app)) {
        return false;
    }
    const fs::path temporary = TemporaryPathFor(file);
    if (!WriteNewFile(temporary, FormatBirthData(data))) {
        fs::remove(temporary, error);
        return false;
    }
    // The new file takes the old one's permissions, as rewriting it in place would keep them.
    if (exists) {
        fs::permissions(temporary, fs::status(file, error).permissions(), error);
    }
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

void SaveBirthData(const BirthData& data) {
    SaveBirthData(kBirthDataFileName, data);
}

}  // namespace kalvinty
