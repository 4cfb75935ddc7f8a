#pragma once
// The physics kit's allocator: every block the kit and its simulation library take comes from the
// engine's labelled allocator under the physics label, 16-byte aligned.

#include "Platform/Physics/PhysicsKitTypes.h"

class PhysicsKitAllocator : public PhysicsKit::Allocator
{
public:
    void* Allocate(size_t size) override;
    void Free(void* block) override;
};
