// The affinity mask is Linux's (sched_getaffinity); the standard library's count of
// hardware threads is the machine's, whatever the process may use.
#include "exporter/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace kalvinty::exporter {

int AvailableProcessors() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        return std::max(CPU_COUNT(&mask), 1);
    }
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace kalvinty::exporter
