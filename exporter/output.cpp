#include "exporter/output.h"

#include <filesystem>
#include <functional>

#include "store/safe_file.h"

namespace kalvinty::exporter {

std::optional<Message> WriteOutputFile(const std::string& path, std::string_view bytes) {
    if (!std::filesystem::path(path).has_filename()) {
        return MessageOf(MessageId::NotAFileName);
    }
    const files::WriteResult result =
        files::WriteFile(path, bytes, {files::Mode::Binary, files::OtherKinds::WriteDirectly});
    switch (result.outcome) {
        case files::WriteOutcome::Written:
            return std::nullopt;
        case files::WriteOutcome::WriteProtected:
            return MessageOf(MessageId::WriteProtected);
        case files::WriteOutcome::NotRegular:
            return MessageOf(MessageId::NotARegularFile);
        case files::WriteOutcome::Failed:
            break;
    }
    return SystemReason(result.error);
}

std::optional<int> OutputRegister::Claim(const std::string& path, int line) {
    // A file that is there has one identity whatever its name, and a file that is not there
    // yet has no name but its resolved path: one of the two keys says it all.
    const std::optional<files::FileIdentity> identity = files::IdentityOf(path);
    // Multiplying by an odd number is one-to-one: two files of one device never share a key.
    const auto [entry, fresh] =
        identity
            ? byFile_.emplace(identity->number ^ (identity->device * 0x9E3779B97F4A7C15u), line)
            : byPath_.emplace(std::hash<std::string>{}(files::ResolvedPath(path)), line);
    if (fresh) {
        return std::nullopt;
    }
    return entry->second;
}

}  // namespace kalvinty::exporter
