#pragma once
// One pool managed with the two-level segregated-fit method: constant-time allocation and free
// inside a single memory block. The control structure sits at the start of the block and the
// managed blocks follow it.

#include <cstddef>

namespace TlsfPool
{
struct Control;
using Walker = void (*)(void* payload, size_t size, bool used, void* user);

// The smallest and largest pool, control structure included (cut to a multiple of 8 first).
size_t GetMinPoolBytes();
size_t GetMaxPoolBytes();
// Payload bytes a pool of the given size can serve in one block.
size_t GetUsableBytes(size_t poolBytes);

// Null, with a message on standard output, when the size is out of range.
Control* Create(void* memory, size_t bytes);
void Destroy(Control* control);
void* Allocate(Control* control, size_t size);
void Free(Control* control, void* block);
void* Reallocate(Control* control, void* block, size_t size);
// 0 when the pool is sound, otherwise minus the number of failed checks.
int Check(Control* control);
void Walk(Control* control, Walker walker, void* user);
// Payload size of a used block.
size_t GetBlockSize(const void* block);
} // namespace TlsfPool
