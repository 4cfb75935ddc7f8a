#include "Runtime/Core/Math/Stripifier.h"

#include <algorithm>

namespace
{
inline uint64_t EdgeKey(uint32_t a, uint32_t b)
{
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// True when (x, y, z) is a cyclic rotation of triangle (t0, t1, t2), i.e. the same orientation.
inline bool SameOrientation(uint32_t x, uint32_t y, uint32_t z, uint32_t t0, uint32_t t1, uint32_t t2)
{
    return (x == t0 && y == t1 && z == t2) || (x == t1 && y == t2 && z == t0) || (x == t2 && y == t0 && z == t1);
}
}  // namespace

void Stripifier::ResetConfig()
{
    m_TriangleCount = 0;
}

int Stripifier::Init(int triangleCount, const uint32_t* indices32, const uint16_t* indices16)
{
    Release();
    if (triangleCount <= 0 || (indices32 == nullptr) == (indices16 == nullptr))
        return 0;

    m_TriangleCount = triangleCount;
    m_Triangles.resize_uninitialized(size_t(triangleCount) * 3);
    for (size_t i = 0; i < m_Triangles.size(); ++i)
        m_Triangles[i] = indices32 ? indices32[i] : indices16[i];

    m_Edges.resize_uninitialized(size_t(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t)
        for (int c = 0; c < 3; ++c)
            m_Edges[size_t(t) * 3 + size_t(c)] = EdgeEntry{EdgeKey(Vertex(t, c), Vertex(t, (c + 1) % 3)), t};
    std::sort(m_Edges.begin(), m_Edges.end(), [](const EdgeEntry& a, const EdgeEntry& b) {
        return a.edge != b.edge ? a.edge < b.edge : a.triangle < b.triangle;
    });
    m_Used.resize_initialized(size_t(triangleCount), 0);
    return 1;
}

int Stripifier::FindNext(uint32_t a, uint32_t b, int position, uint32_t& outVertex) const
{
    const uint64_t key = EdgeKey(a, b);
    const EdgeEntry* it = std::lower_bound(m_Edges.begin(), m_Edges.end(), key,
                                           [](const EdgeEntry& e, uint64_t k) { return e.edge < k; });
    for (; it != m_Edges.end() && it->edge == key; ++it)
    {
        const int t = it->triangle;
        if (m_Used[size_t(t)])
            continue;
        const uint32_t t0 = Vertex(t, 0), t1 = Vertex(t, 1), t2 = Vertex(t, 2);
        uint32_t c;
        if (t0 != a && t0 != b)
            c = t0;
        else if (t1 != a && t1 != b)
            c = t1;
        else
            c = t2;
        const bool fits = (position & 1) ? SameOrientation(b, a, c, t0, t1, t2) : SameOrientation(a, b, c, t0, t1, t2);
        if (fits)
        {
            outVertex = c;
            return t;
        }
    }
    return -1;
}

int Stripifier::StripLengthFrom(int triangle, int rotation)
{
    // Walks without keeping anything; marks are undone before returning.
    uint32_t a = Vertex(triangle, (rotation + 1) % 3);
    uint32_t b = Vertex(triangle, (rotation + 2) % 3);
    dynamic_array<int32_t> visited;
    m_Used[size_t(triangle)] = 1;
    int length = 1;
    for (int position = 1;; ++position)
    {
        uint32_t c;
        int next = FindNext(a, b, position, c);
        if (next < 0)
            break;
        m_Used[size_t(next)] = 1;
        visited.push_back(next);
        a = b;
        b = c;
        ++length;
    }
    m_Used[size_t(triangle)] = 0;
    for (int32_t t : visited)
        m_Used[size_t(t)] = 0;
    return length;
}

int Stripifier::UnusedNeighbourCount(int triangle) const
{
    int count = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint64_t key = EdgeKey(Vertex(triangle, c), Vertex(triangle, (c + 1) % 3));
        const EdgeEntry* it = std::lower_bound(m_Edges.begin(), m_Edges.end(), key,
                                               [](const EdgeEntry& e, uint64_t k) { return e.edge < k; });
        for (; it != m_Edges.end() && it->edge == key; ++it)
            if (it->triangle != triangle && !m_Used[size_t(it->triangle)])
                ++count;
    }
    return count;
}

int Stripifier::Compute(StripifierResult& result)
{
    if (m_TriangleCount <= 0)
        return 0;
    m_StripLengths.clear();
    m_StripIndices.clear();

    // Strips start where the fewest neighbours are (the ends of strip-shaped regions); the order
    // is fixed once so that choosing a start stays linear over the whole mesh.
    dynamic_array<int32_t> order;
    order.resize_uninitialized(size_t(m_TriangleCount));
    dynamic_array<int32_t> neighbours;
    neighbours.resize_uninitialized(size_t(m_TriangleCount));
    for (int t = 0; t < m_TriangleCount; ++t)
    {
        order[size_t(t)] = t;
        neighbours[size_t(t)] = UnusedNeighbourCount(t);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t x, int32_t y) { return neighbours[size_t(x)] < neighbours[size_t(y)]; });

    size_t cursor = 0;
    int remaining = m_TriangleCount;
    while (remaining > 0)
    {
        while (m_Used[size_t(order[cursor])])
            ++cursor;
        const int start = order[cursor];

        int bestRotation = 0, bestLength = 0;
        for (int r = 0; r < 3; ++r)
        {
            int length = StripLengthFrom(start, r);
            if (length > bestLength)
            {
                bestLength = length;
                bestRotation = r;
            }
        }

        uint32_t a = Vertex(start, (bestRotation + 1) % 3);
        uint32_t b = Vertex(start, (bestRotation + 2) % 3);
        m_StripIndices.push_back(int32_t(Vertex(start, bestRotation)));
        m_StripIndices.push_back(int32_t(a));
        m_StripIndices.push_back(int32_t(b));
        m_Used[size_t(start)] = 1;
        --remaining;
        int length = 3;
        for (int position = 1;; ++position)
        {
            uint32_t c;
            int next = FindNext(a, b, position, c);
            if (next < 0)
                break;
            m_Used[size_t(next)] = 1;
            --remaining;
            m_StripIndices.push_back(int32_t(c));
            ++length;
            a = b;
            b = c;
        }
        m_StripLengths.push_back(length);
    }

    result.stripCount = static_cast<int>(m_StripLengths.size());
    result.stripLengths = m_StripLengths.data();
    result.indices = m_StripIndices.data();
    return 1;
}

void Stripifier::Release()
{
    m_Triangles.clear();
    m_Edges.clear();
    m_Used.clear();
    m_StripLengths.clear();
    m_StripIndices.clear();
    m_TriangleCount = 0;
}
