#include "Runtime/Core/Threads/ThreadMemory.h"

// The memory manager is not part of the build yet: nothing to set up per thread. Once it is,
// these call MemoryManagerThreadInitialize and MemoryManagerThreadCleanup.
void ThreadMemoryInitialize()
{
}

void ThreadMemoryCleanup()
{
}
