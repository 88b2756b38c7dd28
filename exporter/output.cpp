/*
 * Hands the bytes to the file store in binary mode and turns its outcome into a message, or
 * nothing on success.
 */
#include "exporter/output.h"

#include <filesystem>

#include "store/safe_file.h"

namespace kalvinty::exporter {

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes) {
    // A path such as "charts/" ends in a separator and names no file, so it is refused before
    // anything is written.
    if (!std::filesystem::path(path).has_filename()) {
        return "not a file name";
    }
    const files::WriteResult result =
        files::WriteFile(path, bytes, {files::Mode::Binary, files::OtherKinds::WriteDirectly});
    switch (result.outcome) {
        case files::WriteOutcome::Written:
            return std::nullopt;
        case files::WriteOutcome::WriteProtected:
            return "the file is write-protected and was left as it is";
        case files::WriteOutcome::NotRegular:
            return "not a regular file";
        case files::WriteOutcome::Failed:
            // Only this outcome takes its message from the system error.
            break;
    }
    return result.error.message();
}

}  // namespace kalvinty::exporter
