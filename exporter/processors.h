// How many processors this process may run on: the default number of a batch's workers.
#pragma once

namespace kalvinty::exporter {

// Returns the processors of the process's affinity mask (which a container or taskset may
// narrow below the machine's), at least 1.
int AvailableProcessors();

}  // namespace kalvinty::exporter
