// libmd computes the SHA-1 (the small digest library of the BSD systems, which Debian keeps;
// the standard library has none); the UUID's bits are laid out here as RFC 4122 lays them.
#include "exporter/formats/event_uid.h"

#include <sha1.h>

#include <array>
#include <cstdint>

namespace kalvinty::exporter {

namespace {

// Kalvinty's namespace: a random UUID, chosen once and never to change, since every
// identifier an export has given depends on it (74d794f0-fb74-4fbc-b35c-a2a860bb7ad2).
constexpr std::array<std::uint8_t, 16> kNamespace = {0x74, 0xd7, 0x94, 0xf0, 0xfb, 0x74,
                                                     0x4f, 0xbc, 0xb3, 0x5c, 0xa2, 0xa8,
                                                     0x60, 0xbb, 0x7a, 0xd2};

}  // namespace

std::string NameBasedUuid(std::string_view text) {
    SHA1_CTX context;
    SHA1Init(&context);
    SHA1Update(&context, kNamespace.data(), kNamespace.size());
    SHA1Update(&context, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::array<std::uint8_t, SHA1_DIGEST_LENGTH> digest{};
    SHA1Final(digest.data(), &context);
    // The first 16 bytes of the digest, with the version (5) and the variant (10xx) set.
    digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50);
    digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80);
    std::string uuid;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            uuid += '-';
        }
        uuid += "0123456789abcdef"[digest[i] >> 4];
        uuid += "0123456789abcdef"[digest[i] & 0x0F];
    }
    return uuid;
}

}  // namespace kalvinty::exporter
