/*
 * Decodes one sequence at a time, and checks a whole text by decoding it from end to end. The
 * position moves only on success, so after a failure it still marks the offending sequence.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace plat {

std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return char32_t{lead};
    }
    // The length of the sequence by its lead byte, and the smallest code point that needs it.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Indexed by length; the first two entries are never used as limits here.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || lead >= 0xF8 || text.size() - at < length) {
        return std::nullopt;
    }
    // Keeps the lead byte's payload bits. For C5 BC, 0xC5 & 0x1F is 5, and the loop makes it 5 *
    // 64 + 0x3C = 0x17C.
    char32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // C0 AF, for example, decodes to 0x2F, below the 0x80 that two bytes require.
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return code;
}

bool IsUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (!DecodeUtf8At(text, at)) {
            return false;
        }
    }
    return true;
}

}  // namespace plat
