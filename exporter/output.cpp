#include "exporter/output.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace kalvinty::exporter {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// Creates a fresh file beside the target, named after it so that a left-over one is easy
// to recognise. "x" opens exclusively, so another writer's temporary is never reused.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temporary, int& error) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + ".tmp" +
                                   std::to_string(random() % 1000000));
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
            return file;
        }
        error = errno;
        if (error != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const fs::path target(path);
    if (!target.has_filename()) {
        return "not a file name";
    }
    fs::path temporary;
    int error = 0;
    std::FILE* file = CreateTemporary(target, temporary, error);
    if (file == nullptr) {
        return Reason(error);
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) {
        error = errno;
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    std::error_code ec;
    if (written) {
        fs::rename(temporary, target, ec);
        if (!ec) {
            return std::nullopt;
        }
        error = ec.value();
    }
    fs::remove(temporary, ec);
    return Reason(error);
}

}  // namespace kalvinty::exporter
