// Saves one record into one file and ends: the process that the tests kill at each call of
// a save. POSIX: they run it under strace, which kills it at the call they choose. Windows: it
// links the counting file calls of ending_calls.cpp, which end it at the call it is told.
//
//     store_save_once FILE DAY MONTH YEAR HOUR [nobody]      (POSIX)
//     store_save_once FILE DAY MONTH YEAR HOUR END_AT_CALL   (Windows; 0 ends nowhere)
//
// Exit status 0 when the save reports success, 1 when it does not, 2 on bad arguments. On
// Windows it prints the number of file calls that the save made.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/birth_data.h"

#ifdef _WIN32
#include "store/tests/ending_calls.h"
#else
#include "store/tests/child_process.h"
#endif

namespace {

int Number(const char* text) {
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "usage: %s FILE DAY MONTH YEAR HOUR [...]\n", argv[0]);
        return 2;
    }
    const kalvinty::BirthData data{Number(argv[2]), Number(argv[3]), Number(argv[4]),
                                   Number(argv[5])};
#ifdef _WIN32
    kalvinty::test::EndAtCall(argc == 7 ? std::strtol(argv[6], nullptr, 10) : 0);
    const bool saved = kalvinty::SaveBirthData(argv[1], data);
    std::printf("%ld\n", kalvinty::test::CallsMade());
#else
    if (argc == 7 && std::string_view(argv[6]) == "nobody" && !kalvinty::test::BecomeNobody()) {
        return 2;
    }
    const bool saved = kalvinty::SaveBirthData(argv[1], data);
#endif
    return saved ? 0 : 1;
}
