// The floor of a batch's writing: writes the files of a pack into a folder, each by one open,
// one write and one close, then flushes the file system once (syncfs), as the least any
// program must do to leave the same files on the disk.
//
//     kalvinty_bench_flush_floor PACK FOLDER
//
// A pack is the files one after another, each as its name, a NUL, its size in decimal, a
// NUL, and its bytes; it is read in one piece before the writing starts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PACK FOLDER\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string pack{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string folder = argv[2];
    std::size_t at = 0;
    while (at < pack.size()) {
        const std::size_t nameEnd = pack.find('\0', at);
        const std::size_t sizeEnd = pack.find('\0', nameEnd + 1);
        const std::string name = pack.substr(at, nameEnd - at);
        const std::size_t size = std::stoul(pack.substr(nameEnd + 1, sizeEnd - nameEnd - 1));
        const int fd = ::open((folder + '/' + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, pack.data() + sizeEnd + 1, size) != static_cast<ssize_t>(size) ||
            ::close(fd) != 0) {
            std::perror(name.c_str());
            return 1;
        }
        at = sizeEnd + 1 + size;
    }
    const int where = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (where < 0 || ::syncfs(where) != 0) {
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
