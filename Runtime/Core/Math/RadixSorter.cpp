/*
 * Sorts by moving ranks through up to four byte passes, lowest byte first. One scan fills the
 * histograms for all four bytes and checks whether the ranks kept from the last call already order
 * the new keys; if so, they are returned as they are. Otherwise each pass scatters ranks into the
 * scratch array and swaps the two.
 */
#include "Runtime/Core/Math/RadixSorter.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/MemoryLabels.h"

RadixSorter::RadixSorter() : m_Ranks(kMemDynamicArray), m_Scratch(kMemDynamicArray)
{
    memset(m_Histogram, 0, sizeof(m_Histogram));
}

const uint32_t* RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned)
{
    // The previous ranks are only a permutation of this call's indices when the count is the
    // same; a shorter input would otherwise keep ranks pointing past its keys.
    if (count != m_PreviousCount || m_Ranks.size() != count)
    {
        m_Ranks.resize_uninitialized(count);
        m_Scratch.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
        m_PreviousCount = count;
    }
    if (count == 0)
        return m_Ranks.data();

    memset(m_Histogram, 0, sizeof(m_Histogram));
    bool ordered = true;
    {
        const uint32_t* rank = m_Ranks.data();
        uint32_t previous = keys[rank[0]];
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t key = keys[rank[i]];
            if (ordered)
            {
                // Equal keys do not count as out of order, so ties keep the order of the previous
                // call.
                const bool less = isSigned ? int32_t(key) < int32_t(previous) : key < previous;
                if (less)
                    ordered = false;
                previous = key;
            }
            const uint32_t k = keys[i];
            ++m_Histogram[k & 0xFF];
            ++m_Histogram[256 + ((k >> 8) & 0xFF)];
            ++m_Histogram[512 + ((k >> 16) & 0xFF)];
            ++m_Histogram[768 + (k >> 24)];
        }
    }
    if (ordered)
        return m_Ranks.data();

    for (int pass = 0; pass < 4; ++pass)
    {
        const uint32_t* histogram = m_Histogram + pass * 256;
        const int shift = pass * 8;
        const uint32_t firstByte = (keys[0] >> shift) & 0xFF;
        // All keys share this byte, so the pass would only copy the ranks. Keys 3, 7, 5 need pass
        // 0 alone.
        if (histogram[firstByte] == count)
            continue;

        uint32_t offsets[256];
        if (isSigned && pass == 3)
        {
            // Negative values (top byte 128-255) sort before the positive ones.
            uint32_t running = 0;
            // Top bytes 0x00, 0xFF and 0x80, one key each, get offsets 2, 1 and 0.
            for (int b = 128; b < 256; ++b)
            {
                offsets[b] = running;
                running += histogram[b];
            }
            for (int b = 0; b < 128; ++b)
            {
                offsets[b] = running;
                running += histogram[b];
            }
        }
        else
        {
            uint32_t running = 0;
            for (int b = 0; b < 256; ++b)
            {
                offsets[b] = running;
                running += histogram[b];
            }
        }

        const uint32_t* from = m_Ranks.data();
        uint32_t* to = m_Scratch.data();
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = from[i];
            // Reading ranks in their current order keeps equal bytes in order, which preserves the
            // work of the lower bytes. Bytes 2, 1, 2 from ranks 0, 1, 2 give 1, 0, 2.
            to[offsets[(keys[index] >> shift) & 0xFF]++] = index;
        }
        std::swap(m_Ranks, m_Scratch);
    }
    return m_Ranks.data();
}
