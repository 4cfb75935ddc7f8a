#include "Runtime/Core/Threads/ThreadMemory.h"

#include "Runtime/Core/Memory/MemoryManager.h"

// Gives the thread its own temp stack once the manager is set up; before that the manager
// serves the thread from its fallback heap and this does nothing.
void ThreadMemoryInitialize()
{
    MemoryManagerThreadInitialize();
}

void ThreadMemoryCleanup()
{
    MemoryManagerThreadCleanup();
}
