// Whatever the bytes of the file, the reader assigns exactly the numbers that a "%d %d %d %d"
// scan limited to 32 bits reads, in order, and leaves every member past them as it was. The
// reference is a scanner of its own, character by character, with its own overflow rule (a
// magnitude that stops growing once it passes 2^31). Two sets of sentinels make sure that a
// member the reader left alone is not mistaken for one it assigned by chance.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "store/birth_data.h"

namespace {

using kalvinty::BirthData;

struct Scan {
    int count = 0;
    std::array<std::int32_t, 4> values{};
};

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Scan ReferenceScan(std::string_view text) {
    constexpr std::int64_t kCap = std::int64_t{1} << 31;
    Scan scan;
    std::size_t i = 0;
    while (scan.count < 4) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == text.size() || !IsDigit(text[i])) {
            break;
        }
        std::int64_t magnitude = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (magnitude <= kCap) {
                magnitude = magnitude * 10 + (text[i] - '0');
            }
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            break;
        }
        scan.values[static_cast<std::size_t>(scan.count++)] = static_cast<std::int32_t>(value);
    }
    return scan;
}

std::array<std::int32_t, 4> Members(const BirthData& data) {
    return {data.day, data.month, data.year, data.hour};
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Scan expected = ReferenceScan(text);
    constexpr BirthData kSentinels[] = {
        {-77, std::numeric_limits<std::int32_t>::max(), 0x5EED, -1},
        {77, std::numeric_limits<std::int32_t>::min(), -0x5EED, 1},
    };
    for (const BirthData& sentinel : kSentinels) {
        BirthData parsed = sentinel;
        Check(kalvinty::ParseBirthData(text, parsed) == expected.count);
        const auto got = Members(parsed);
        const auto kept = Members(sentinel);
        for (std::size_t k = 0; k < got.size(); ++k) {
            Check(got[k] == (static_cast<int>(k) < expected.count ? expected.values[k] : kept[k]));
        }
        // Whatever was read comes back whole from the written form.
        BirthData again{};
        Check(kalvinty::ParseBirthData(kalvinty::FormatBirthData(parsed), again) == 4);
        Check(again == parsed);
    }
    return 0;
}
