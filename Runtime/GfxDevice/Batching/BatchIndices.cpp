/*
 * Builds the 16-bit index lists of batches, keeping no state between calls. Quads and line strips
 * are first expanded into lists; the result is then appended unchanged to a static batch, or
 * copied into a dynamic chunk with each index shifted to where its vertex lands. Both copies can
 * record the source indices they read, so that the caller can check them against the mesh's
 * vertices. No routine here knows the size of its destination: the caller must have checked the
 * room.
 */
#include "Runtime/GfxDevice/Batching/BatchIndices.h"

#include <cstring>

namespace
{
// The source is read ahead in 32-byte steps.
inline void PrefetchIndices(const uint16_t* source, uint32_t count)
{
    const char* begin = reinterpret_cast<const char*>(source);
    const char* end = begin + count * 2u;
    for (const char* p = begin; p < end && p < begin + 256; p += 32)
        __builtin_prefetch(p);
}
} // namespace

void AppendStaticBatchIndices(uint16_t* destination, uint32_t& indexCount, const uint16_t* source, uint32_t count,
                              bool strip, BatchIndexRange* range)
{
    if (count == 0)
        return;
    PrefetchIndices(source, count);
    uint16_t* out = destination + indexCount;
    // With 4 indices present and a, b, c to add, the list grows by last, a, a, b, c, c to 10. The
    // even total keeps the winding of the next strip.
    if (strip && indexCount > 0)
    {
        *out++ = destination[indexCount - 1];
        *out++ = source[0];
    }
    std::memcpy(out, source, count * sizeof(uint16_t));
    if (range != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            range->Add(source[i]);
    out += count;
    if (strip && (count & 1u) != 0)
    {
        *out = out[-1];
        ++out;
    }
    indexCount = static_cast<uint32_t>(out - destination);
}

uint32_t CopyIndicesWithOffset(uint16_t* destination, const void* indexBase, uint32_t byteOffset, uint32_t count,
                               uint32_t firstVertex, uint32_t verticesInBatch, bool strip, BatchIndexRange* range)
{
    if (count == 0)
        return 0;
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(indexBase) + byteOffset);
    PrefetchIndices(source, count);
    // Unsigned wrap makes a downward shift work: firstVertex 100 with 40 vertices in the batch
    // gives 65476, and index 103 becomes 65579, which is 43 in 16 bits.
    const uint16_t delta = static_cast<uint16_t>(verticesInBatch - firstVertex);
    uint16_t* out = destination;
    if (strip && verticesInBatch > 0)
    {
        // The destination must directly follow the batch's earlier indices. The one before it is
        // already re-based, while the new one still needs the delta.
        out[0] = destination[-1];
        out[1] = static_cast<uint16_t>(source[0] + delta);
        out += 2;
    }
    // Two indices a step, the delta added to both halves of the word (no carry crosses: each half
    // wraps at 16 bits as the index itself does).
    uint32_t i = 0;
    for (; i + 2 <= count; i += 2)
    {
        uint32_t pair;
        // memcpy allows source and out to lie on a 2-byte boundary.
        std::memcpy(&pair, source + i, 4);
        if (range != nullptr)
        {
            range->Add(pair & 0xFFFFu);
            range->Add(pair >> 16);
        }
        const uint32_t low = (pair + delta) & 0xFFFFu;
        const uint32_t high = ((pair >> 16) + delta) & 0xFFFFu;
        pair = low | high << 16;
        std::memcpy(out, &pair, 4);
        out += 2;
    }
    if (i < count)
    {
        if (range != nullptr)
            range->Add(source[i]);
        *out++ = static_cast<uint16_t>(source[i] + delta);
    }
    if (strip && (count & 1u) != 0)
    {
        *out = out[-1];
        ++out;
    }
    return static_cast<uint32_t>(out - destination);
}

uint32_t ExpandQuadsToTriangles(uint16_t* destination, const uint16_t* source, uint32_t count)
{
    const uint32_t quads = count / 4;
    for (uint32_t q = 0; q < quads; ++q)
    {
        const uint16_t* quad = source + q * 4;
        uint16_t* out = destination + q * 6;
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[0];
        out[4] = quad[2];
        out[5] = quad[3];
    }
    return quads * 6;
}

uint32_t ExpandLineStripToLines(uint16_t* destination, const uint16_t* source, uint32_t count)
{
    // For a count of 0 the count - 1 below would wrap to a huge number.
    if (count < 2)
        return 0;
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        destination[2 * i] = source[i];
        destination[2 * i + 1] = source[i + 1];
    }
    return 2 * (count - 1);
}
