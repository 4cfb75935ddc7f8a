#include "Platform/System/ProcessorCount.h"

#include <unistd.h>

int GetProcessorCount()
{
    // Cores that are online now, not the ones the machine could bring up later.
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : (int)count;
}
