/*
 * Uses the texture ID itself, cast to a pointer, as the tracker key.
 */
#include "Runtime/GfxDevice/GLES/TextureMemoryAccounting.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Memory/GfxMemoryTracker.h"

namespace
{
// The key is only an identity, not an address to read. Passing through uint32_t keeps a negative
// ID from being sign-extended.
const void* TextureAccountingKey(int textureID)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(textureID)));
}
} // namespace

void ForgetTextureMemory(int textureID)
{
    UnregisterGfxMemoryAllocation(TextureAccountingKey(textureID));
}

void RecordTextureMemory(int textureID, int64_t total)
{
    // The old entry goes first, so a second upload replaces the count.
    UnregisterGfxMemoryAllocation(TextureAccountingKey(textureID));
    RegisterGfxMemoryAllocation(TextureAccountingKey(textureID), static_cast<int>(std::min<int64_t>(total, INT32_MAX)),
                                TextureAccountingKey(textureID), __FILE__, __LINE__);
}
