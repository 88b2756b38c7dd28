#include "exporter/output.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "store/safe_file.h"

namespace kalvinty::exporter {

namespace {

constexpr files::WriteRules kOutputRules{files::Mode::Binary, files::OtherKinds::WriteDirectly,
                                         files::InPlace::Exact, kOutputTemporaryPrefix};

// Returns the reason a path names no file to write, if it names none.
std::optional<Message> NoFileName(const std::string& path) {
    if (!std::filesystem::path(path).has_filename()) {
        return MessageOf(MessageId::NotAFileName);
    }
    return std::nullopt;
}

// Returns nothing for a file written, or the reason it was not.
std::optional<Message> ReasonOf(const files::WriteResult& result) {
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

}  // namespace

std::optional<Message> WriteOutputFile(const std::string& path, std::string_view bytes) {
    if (auto problem = NoFileName(path)) {
        return problem;
    }
    return ReasonOf(files::WriteFile(path, bytes, kOutputRules));
}

BegunOutput BeginOutputFile(const std::string& path, std::string_view bytes) {
    if (auto problem = NoFileName(path)) {
        return problem;
    }
    auto begun = files::BeginWrite(path, bytes, kOutputRules);
    if (auto* pending = std::get_if<files::PendingWrite>(&begun)) {
        return std::move(*pending);
    }
    return ReasonOf(std::get<files::WriteResult>(begun));
}

std::vector<std::optional<Message>> FinishOutputFiles(std::vector<files::PendingWrite>& writes) {
    std::vector<std::optional<Message>> reasons;
    for (const files::WriteResult& result : files::FinishWrites(writes)) {
        reasons.push_back(ReasonOf(result));
    }
    return reasons;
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
