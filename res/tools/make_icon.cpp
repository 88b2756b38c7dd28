// Writes the program's icon: make_icon FILE.ico, or make_icon --png SIZE FILE.png for the
// PNG files of desktop packaging.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "res/tools/icon_art.h"

namespace {

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kalvinty_make_icon FILE.ico\n"
                 "       kalvinty_make_icon --png 16|32|48 FILE.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint8_t> bytes;
    const char* path = nullptr;
    if (argc == 2 && argv[1][0] != '-') {
        bytes = kalvinty::icon::MakeIconFile();
        path = argv[1];
    } else if (argc == 4 && std::string(argv[1]) == "--png") {
        const std::string size = argv[2];
        if (size != "16" && size != "32" && size != "48") {
            return Usage();
        }
        bytes = kalvinty::icon::EncodePng(kalvinty::icon::Draw(std::stoi(size)));
        path = argv[3];
    } else {
        return Usage();
    }
    if (!WriteFile(path, bytes)) {
        std::fprintf(stderr, "kalvinty_make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
