// The part of the file rules that needs no operating system: naming temporary files.
#include "store/safe_file.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

namespace kalvinty::files {

std::string TemporaryName() {
    // The system's entropy where there is any; else the clock and the stack's address, which
    // is randomised per process, still differ between two programs saving at once.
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
    std::mt19937_64 random(seed);
    std::uint64_t bits = random();
    // Eight hexadecimal digits: a collision costs only a retry with a new name.
    std::string name = ".kalvinty-";
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) {
        name += "0123456789abcdef"[bits & 0xF];
    }
    return name + ".tmp";
}

}  // namespace kalvinty::files
