#pragma once
// Where the kit's controller manager takes its memory: the system heap (malloc and free), apart
// from the engine's labelled allocations, as the controllers' shared state has it.

#include "Platform/Physics/PhysicsKitTypes.h"

class ControllerManagerAllocator final : public PhysicsKit::Allocator
{
public:
    void* Allocate(size_t size) override;
    void Free(void* block) override;
};
