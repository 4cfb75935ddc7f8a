/*
 * Merges equal positions in one pass over the vertices, using a hash table whose chains link kept
 * vertices by their new numbers. Positions are compacted in place while remap is filled, and the
 * indices are rewritten last, once it is known that something merged.
 */
#include "Runtime/Core/Math/VertexWelding.h"

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
inline uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

inline uint32_t PositionHash(const Vector3f& p, uint32_t mask)
{
    // Unsigned arithmetic, so overflow simply wraps; the shifts mix high bits into the low ones
    // that the mask keeps.
    uint32_t h = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}
}  // namespace

bool WeldVertexPositions(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                         dynamic_array<int32_t>& remap)
{
    const size_t n = positions.size();

    // Checked first, so that a bad index leaves everything as it was instead of reading past the
    // remap table.
    for (size_t i = 0; i < indices.size(); ++i)
        if (size_t(indices[i]) >= n)
        {
            ErrorString(FormatString("Cannot weld vertices: index %d at position %d refers past the %d vertices",
                                     int(indices[i]), int(i), int(n)));
            return false;
        }

    // A power of two lets the mask replace a modulo: 5 vertices give 8 buckets and mask 7.
    size_t tableSize = 1;
    while (tableSize < n)
        tableSize *= 2;
    const uint32_t mask = uint32_t(tableSize - 1);

    dynamic_array<int32_t> table;
    // One allocation holds the bucket heads followed by one link per vertex; -1 ends a chain.
    table.resize_initialized(tableSize + n, -1);
    int32_t* heads = table.data();
    int32_t* links = table.data() + tableSize;
    remap.resize_uninitialized(n);

    int32_t kept = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3f p = positions[i];
        const uint32_t h = PositionHash(p, mask);
        int32_t match = -1;
        for (int32_t m = heads[h]; m != -1; m = links[m])
        {
            const Vector3f& q = positions[size_t(m)];
            if (q.x == p.x && q.y == p.y && q.z == p.z)
            {
                match = m;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = match;
            continue;
        }
        remap[i] = kept;
        // kept never exceeds i, so this cannot overwrite a position still to be read. Positions A,
        // B, A, C give remap 0, 1, 0, 2, and C moves to slot 2.
        positions[size_t(kept)] = p;
        links[kept] = heads[h];
        heads[h] = kept;
        ++kept;
    }

    // Nothing merged, so each position was written back onto itself and remap is the identity.
    if (size_t(kept) == n)
        return false;

    positions.resize_uninitialized(size_t(kept));
    // A new number is never larger than the old one, so it still fits 16 bits.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(remap[indices[i]]);
    return true;
}
