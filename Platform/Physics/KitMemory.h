#pragma once
// The kit's own objects take their memory where the simulation library's blocks go: the
// allocator of the live SDK.

#include <cstddef>

namespace PhysicsKit
{
void* KitAllocate(size_t size);
void KitFree(void* block);

struct KitObject
{
    static void* operator new(size_t size);
    static void operator delete(void* block) { KitFree(block); }
};
} // namespace PhysicsKit
