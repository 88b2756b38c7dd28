// Whatever the text of an edit field, ParseFieldInteger agrees with a reference written
// apart from it: trim spaces and tabs, one optional sign, then only digits, accumulated in a
// 128-bit integer that stops growing far past 32 bits, and a final range check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/field_integer.h"

namespace {

__extension__ typedef __int128 Wide;

std::optional<std::int32_t> Reference(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    Wide sign = 1;
    if (first < last && (text[first] == '+' || text[first] == '-')) {
        sign = text[first] == '-' ? -1 : 1;
        ++first;
    }
    if (first == last) {
        return std::nullopt;
    }
    constexpr Wide kCap = Wide{1} << 40;
    Wide value = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        if (value < kCap) {
            value = value * 10 + (text[i] - '0');
        }
    }
    value *= sign;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (plat::ParseFieldInteger(text) != Reference(text)) {
        std::abort();
    }
    return 0;
}
