/*
 * Keeps one process-wide map from texture ID to native name, built on first use, beside two
 * independent atomic counters for texture IDs and serials.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include <atomic>

#include "Runtime/Core/Objects/DenseHashMapInt.h"

namespace
{
// fetch_add returns the value before the addition, hence the + 1 at both uses: the first ID is 11.
std::atomic<int32_t> g_TextureIDCounter{10};
std::atomic<int32_t> g_SerialCounter{0};
}

namespace TextureIdMap
{
DenseHashMapInt& GetMap()
{
    static DenseHashMapInt map(32, -1, -2);
    return map;
}

void Update(TextureID texture, intptr_t nativeName) { GetMap().InsertOrAssign(texture.m_ID, (void*)nativeName); }

intptr_t Query(TextureID texture) { return (intptr_t)GetMap().Find(texture.m_ID); }

void Remove(TextureID texture) { GetMap().Erase(texture.m_ID); }
}

// Sequentially consistent: IDs may be created on loading threads too.
TextureID CreateNextTextureID() { return TextureID(g_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1); }

int NextGfxSerial() { return g_SerialCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
