#pragma once
// Triangle lists compared as sets that keep each triangle's winding, for the strip tests.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TriangleTesting
{
typedef std::array<uint32_t, 3> Tri;

// Smallest index first keeps the winding: two triangles are equal exactly when one is a
// rotation of the other.
inline Tri Oriented(uint32_t a, uint32_t b, uint32_t c)
{
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

inline std::vector<Tri> OrientedMultiset(const uint32_t* indices, size_t count)
{
    std::vector<Tri> tris;
    for (size_t i = 0; i + 2 < count; i += 3)
        tris.push_back(Oriented(indices[i], indices[i + 1], indices[i + 2]));
    std::sort(tris.begin(), tris.end());
    return tris;
}
} // namespace TriangleTesting
