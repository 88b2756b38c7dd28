// The part of the file rules that needs no operating system: naming temporary files.
#include "store/safe_file.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

namespace kalvinty::files {

namespace {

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

std::string TemporaryName() {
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
    std::string name = ".kalvinty-";
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) {
        name += "0123456789abcdef"[bits & 0xF];
    }
    return name + ".tmp";
}

}  // namespace kalvinty::files
