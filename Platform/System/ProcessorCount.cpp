#include "Platform/System/ProcessorCount.h"

#include <sched.h>
#include <unistd.h>

int GetProcessorCount()
{
    // The cores this process may run on: a container or a CPU set can allow fewer than are online.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        const int count = CPU_COUNT(&allowed);
        if (count >= 1)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1 : (int)online;
}
