/*
 * Fills the numbered marks in one left-to-right scan of the text, copying all other characters
 * unchanged.
 */
#include "platform/format.h"

namespace plat {

std::string WithArguments(std::string_view text,
                          std::initializer_list<std::string_view> arguments) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t number =
            next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '0') : 0;
        if (text[i] == '%' && number >= 1 && number <= arguments.size()) {
            result += arguments.begin()[number - 1];
            // Skips the digit as well; with two arguments, "%3" fails the test above and both its
            // characters are copied.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace plat
