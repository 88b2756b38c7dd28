// The part of the file rules that needs no operating system: naming temporary files, and the
// bytes of a write in place.
#include "store/safe_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>
#include <utility>

namespace kalvinty::files {

namespace {

// A temporary file's name: the prefix, kNameDigits lowercase hexadecimal digits, the suffix.
constexpr std::string_view kNameSuffix = ".tmp";
constexpr std::size_t kNameDigits = 8;

// The spaces of a padded write end the new content for its reader; past a page they would
// only cost writing (a huge old file keeps its tail beyond them until the cut).
constexpr std::uint64_t kMaxPaddedSize = 4096;

// Returns 64 bits of the system's entropy, read once for the process: a batch saves
// thousands of files, and each std::random_device made costs more than the rest of a name
// (it asks the processor for its features, which traps in a virtual machine). 0 where there
// is no entropy source.
std::uint64_t ProcessEntropy() {
    static const std::uint64_t entropy = [] {
        try {
            std::random_device device;
            return (std::uint64_t{device()} << 32) ^ device();
        } catch (const std::exception&) {
            return std::uint64_t{0};
        }
    }();
    return entropy;
}

// Returns the seed with every bit of it spread over all 64 (SplitMix64's finaliser), so that
// seeds a nanosecond apart give unrelated names.
std::uint64_t Mixed(std::uint64_t seed) {
    std::uint64_t bits = seed + 0x9E3779B97F4A7C15u;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    return bits ^ (bits >> 31);
}

}  // namespace

PendingWrite::PendingWrite(PendingWrite&& other) noexcept
    : path(std::move(other.path)),
      target(std::move(other.target)),
      temporary(std::exchange(other.temporary, std::string())),
      rules(other.rules),
      replaced(other.replaced),
      mode(other.mode),
      owner(other.owner),
      group(other.group),
      device(other.device) {}

PendingWrite& PendingWrite::operator=(PendingWrite&& other) noexcept {
    if (this != &other) {
        // What this write still held is given up, its new file removed.
        PendingWrite given(std::move(*this));
        path = std::move(other.path);
        target = std::move(other.target);
        temporary = std::exchange(other.temporary, std::string());
        rules = other.rules;
        replaced = other.replaced;
        mode = other.mode;
        owner = other.owner;
        group = other.group;
        device = other.device;
    }
    return *this;
}

std::string InPlaceWrite(std::string_view bytes, std::uint64_t oldSize, InPlace inPlace) {
    std::string written(bytes);
    if (inPlace == InPlace::PadWithSpaces && oldSize > bytes.size()) {
        // At least one space, so that a number at the end of the new content never runs on
        // into what is left of the old one.
        const std::uint64_t size =
            std::min(oldSize, std::max<std::uint64_t>(bytes.size() + 1, kMaxPaddedSize));
        written.resize(static_cast<std::size_t>(size), ' ');
    }
    return written;
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kNameDigits + kNameSuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kNameSuffix)) {
        return false;
    }
    const std::string_view digits = name.substr(kTemporaryPrefix.size(), kNameDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string TemporaryName(std::string_view prefix) {
    // The clock tells the calls of one process apart; the entropy and the stack's address,
    // which is randomised per process, tell two programs saving at once apart, and the
    // entropy keeps the names from being guessed.
    const int local = 0;
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)) << 16;
    seed ^= ProcessEntropy();
    std::uint64_t bits = Mixed(seed);
    // Eight hexadecimal digits: a collision costs only a retry with a new name.
    std::string name(prefix);
    for (std::size_t digit = 0; digit < kNameDigits; ++digit, bits >>= 4) {
        name += "0123456789abcdef"[bits & 0xF];
    }
    return name.append(kNameSuffix);
}

}  // namespace kalvinty::files
