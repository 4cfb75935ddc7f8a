#pragma once
// A list of closed paths (the last point of each joins its first) that together outline an area:
// what a polygon collider decomposes into convex pieces.

#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

class Polygon2D
{
public:
    using Path = std::vector<Vector2f>;

    Polygon2D();

    // One path: the square (−1, −1), (−1, 1), (1, 1), (1, −1).
    void Reset();
    int GetPathCount() const { return int(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[size_t(index)]; }
    void SetPathCount(int count);
    // Index 0 on an empty list adds the first path; another index outside the list is an error.
    void SetPath(int index, const Vector2f* points, int count);
    // A regular pentagon of radius (rx, ry) about the centre, as the only path.
    void SetPentagon(const Vector2f& center, const Vector2f& radius);

    std::vector<Path>& GetPathsInternal() { return m_Paths; }

private:
    std::vector<Path> m_Paths;
};

template <>
struct SerializeTraits<Polygon2D>
{
    CORVA_RECORD_SERIALIZE_TRAITS("Polygon2D", 4, Polygon2D)
    {
        transfer.Transfer(data.GetPathsInternal(), "m_Paths");
    }
};
