// Writes the program's icon: make_icon FILE.ico, or for desktop packaging the outlined
// desktop icon, make_icon --png SIZE FILE.png and make_icon --svg FILE.svg, or for the Qt
// build make_icon --pixels NAME FILE.cpp, the pictures it shows for the icon file NAME as
// pixels (res/embedded.h).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "res/tools/icon_art.h"

namespace {

// The stream's failure state carries through open, write and close, so one test at the end reports
// a failure of any of them.
bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the state is tested pushes the buffered bytes out, so a disk that fills up
    // during the last flush still counts as a failure.
    out.close();
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kalvinty_make_icon FILE.ico\n"
                 "       kalvinty_make_icon --png 16|32|48|64|128|256 FILE.png\n"
                 "       kalvinty_make_icon --svg FILE.svg\n"
                 "       kalvinty_make_icon --pixels NAME FILE.cpp\n");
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
        const int pixels =
            size.find_first_not_of("0123456789") == std::string::npos && size.size() <= 3
                ? std::stoi(size)
                : 0;
        if (kalvinty::icon::IsSupportedSize(pixels) || kalvinty::icon::IsLargeSize(pixels)) {
            bytes = kalvinty::icon::EncodeDesktopPng(pixels);
        } else {
            return Usage();
        }
        path = argv[3];
    } else if (argc == 4 && std::string(argv[1]) == "--pixels") {
        const std::string source = kalvinty::icon::EncodePixelSource(argv[2]);
        bytes.assign(source.begin(), source.end());
        path = argv[3];
    } else if (argc == 3 && std::string(argv[1]) == "--svg") {
        const std::string svg = kalvinty::icon::EncodeSvg();
        bytes.assign(svg.begin(), svg.end());
        path = argv[2];
    } else {
        return Usage();
    }
    if (!WriteFile(path, bytes)) {
        std::fprintf(stderr, "kalvinty_make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
