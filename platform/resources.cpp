// The platform's own texts: the program gives them in its language, or they stay English.
#include "platform/resources.h"

#include "platform/platform_strings.h"

namespace plat {

namespace {

// Returns the platform's English text with the id.
std::string_view EnglishText(int id) {
    switch (id) {
        case IDS_PLAT_NOT_AN_INTEGER:
            return "Enter an integer.";
        case IDS_PLAT_INTEGER_RANGE:
            return "Enter an integer from %1 to %2.";
        case IDS_PLAT_MINIMIZE:
            return "&Minimize";
        case IDS_PLAT_CLOSE:
            return "&Close";
        default:
            // The message boxes' caption has no English default: it is the program's name.
            return {};
    }
}

}  // namespace

std::string PlatformText(int id) {
    std::string text = LoadResourceString(id);
    if (text.empty()) {
        text = EnglishText(id);
    }
    return text;
}

}  // namespace plat
