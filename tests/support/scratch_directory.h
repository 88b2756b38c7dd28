// A fresh empty directory for one test, the current one while the test runs and removed
// afterwards with whatever the test left in it, so that the files of one test never meet
// another's, whether the tests run one after another in one process or side by side in
// several. The dialog keeps "kalvint.txt" in the current directory; the tests of the store
// and of the exporter also name paths in it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kalvinty::test {

class ScratchDirectory {
public:
    // Creates the directory under the system's temporary directory and makes it the current
    // one; throws std::filesystem::filesystem_error when it cannot.
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::random_device random;
        // A name already there, a neighbour's or one left by a run that was killed, is
        // passed over.
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("kalvinty-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
        std::filesystem::current_path(path_);
    }

    // Puts the current directory back as it was at the start, gives the owner back the
    // rights on the directory that a test may have taken away, and removes it.
    ~ScratchDirectory() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }

    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The current directory when the object was made, which it puts back.
    const std::filesystem::path& previous() const { return previous_; }

    // Returns the path of a file in the directory, in the system's narrow encoding.
    std::string File(std::string_view name) const { return (path_ / name).string(); }

    // Returns the bytes of a file in the directory, line ends as they are; empty when it
    // does not open.
    std::string Read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes the bytes as the whole file, creating or replacing it.
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Returns the names in the directory, sorted: a temporary file left behind shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace kalvinty::test
