// How busy the machine is while a benchmark measures: medians stretch on a machine other programs
// keep busy, so the benchmarks print the load beside them.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// The one-minute load average, as the system reports it.
inline std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string average;
    in >> average;
    return average.empty() ? "unknown" : average;
}

}  // namespace bench
