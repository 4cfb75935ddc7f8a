#pragma once
// Copies a record graph into one contiguous image through the engine's blob writer: each record
// is a block of its size and alignment with its fields in memory order, each link the distance to
// the block written next (0 for null), each array one block of count x element size. The image's
// layout is the records' in-memory layout, so the copy works at any address it is moved to.

#include <cstddef>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Core/Containers/dynamic_array.h"

namespace tarvolo
{
// The image of the memory graph (the root and everything reachable from it).
void WriteAvatarMemoryBlob(const AvatarMemory& memory, dynamic_array<UInt8>& image);
// The graph copied into one block of the allocator (alignment 16); null when the allocator
// refuses. size receives the image's length.
AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, size_t* size = nullptr);
} // namespace tarvolo
