#pragma once
// Every Detour allocation goes to the engine heap under the Navigation label, 16-byte aligned.
// This Detour has no reallocation hook; NavigationReallocate serves the engine's own arrays.

#include <cstddef>

void* NavigationAllocate(size_t size);
void* NavigationReallocate(void* block, size_t size);
void NavigationFree(void* block);

// Routes Detour's allocator to the functions above; harmless to run more than once.
void InstallNavigationAllocator();
