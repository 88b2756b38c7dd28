// The rule by which an edit field holds an integer: optional spaces, an optional sign,
// one or more decimal digits, optional spaces, and a value that fits 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

// Returns the integer the text holds, or nothing ("", "12a", "1e3", "2147483648").
std::optional<std::int32_t> ParseFieldInteger(std::string_view text);

}  // namespace plat
