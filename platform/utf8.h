// Well-formed UTF-8, the form of every text the platform passes on: the decoding that the
// readers of text from outside (a resource script, a command line) check their input with.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace plat {

// Returns the code point whose sequence starts at text[at] and moves at past it; nothing,
// with at unchanged, when no well-formed sequence starts there (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, a value past U+10FFFF) or at is at
// the end.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& at);

// Returns whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace plat
