#pragma once
// The memory manager's per-thread set-up and tear-down, run by every engine thread around its
// entry function. Kept apart so the thread wrapper does not depend on the memory manager's headers.

void ThreadMemoryInitialize();
void ThreadMemoryCleanup();
