// The Windows program's icon is compiled into its resources: it carries no pixels of it.
#include "res/embedded.h"

namespace kalvinty::res {

std::span<const std::uint32_t> EmbeddedIconPixels(std::string_view, std::size_t) {
    return {};
}

std::span<const std::uint32_t> EmbeddedLargeIconPixels(std::string_view, std::size_t) {
    return {};
}

std::span<const std::uint32_t> EmbeddedWindowIconPixels(std::string_view, std::size_t) {
    return {};
}

}  // namespace kalvinty::res
