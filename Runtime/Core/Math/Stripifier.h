#pragma once
// Greedy triangle stripifier of the mesh code: builds triangle adjacency over shared edges and
// walks strips that keep each triangle's orientation.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

struct StripifierResult
{
    int stripCount;
    const int32_t* stripLengths;  // one per strip
    const int32_t* indices;       // all strips back to back
};

class Stripifier
{
public:
    Stripifier() = default;
    ~Stripifier() { Release(); }
    Stripifier(const Stripifier&) = delete;
    Stripifier& operator=(const Stripifier&) = delete;

    void ResetConfig();
    // One of the two index pointers is given, the other null. 1 on success, 0 when the input
    // cannot be used (no triangles, or both or neither pointer given); nothing is held then.
    int Init(int triangleCount, const uint32_t* indices32, const uint16_t* indices16);
    // 1 on success; the result points into storage held until Release.
    int Compute(StripifierResult& result);
    void Release();

private:
    struct EdgeEntry
    {
        uint64_t edge;  // smaller vertex in the high half
        int32_t triangle;
    };

    uint32_t Vertex(int triangle, int corner) const { return m_Triangles[size_t(triangle) * 3 + size_t(corner)]; }
    // The unused triangle that, emitted at strip position `position` after (a, b), keeps the
    // orientation; its third vertex goes to outVertex. -1 when there is none.
    int FindNext(uint32_t a, uint32_t b, int position, uint32_t& outVertex) const;
    int StripLengthFrom(int triangle, int rotation);
    int UnusedNeighbourCount(int triangle) const;

    int m_TriangleCount = 0;
    dynamic_array<uint32_t> m_Triangles;
    dynamic_array<EdgeEntry> m_Edges;  // sorted by edge
    dynamic_array<uint8_t> m_Used;
    dynamic_array<int32_t> m_StripLengths;
    dynamic_array<int32_t> m_StripIndices;
};
