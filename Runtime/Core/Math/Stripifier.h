#pragma once
// Greedy triangle stripifier: builds the edge adjacency of the triangles, grows strips from the
// least-connected triangles keeping every triangle's winding, and joins all strips into one
// with degenerate connecting triangles.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/TriangleAdjacency.h"

class ChunkedIntList;

struct StripifierResult
{
    int stripCount;
    const int32_t* stripLengths;  // one per strip, in indices
    const int32_t* indices;       // all strips back to back
};

class Stripifier
{
public:
    Stripifier();
    ~Stripifier() { Release(); }
    Stripifier(const Stripifier&) = delete;
    Stripifier& operator=(const Stripifier&) = delete;

    void ResetConfig();
    // From the 16-bit indices when given, else the 32-bit ones. 1 on success; 0, with nothing
    // kept, for no triangles, no indices or an edge shared by more than two triangles.
    int Init(int triangleCount, const uint32_t* indices32, const uint16_t* indices16);
    // 1 on success: the result is one joined strip pointing into storage held until Release.
    int Compute(StripifierResult& result);
    void Release();

private:
    // Per start edge: the strip's indices and triangles and the marks of the walk.
    struct Walk
    {
        dynamic_array<int32_t> indices;
        dynamic_array<int32_t> triangles;
    };

    int StripFrom(uint32_t triangle, ChunkedIntList& lengths, ChunkedIntList& indices);
    int TrackStrip(uint32_t triangle, uint32_t a, uint32_t b, int32_t* indexOut, int32_t* triangleOut, int parity);
    bool IsMarked(uint32_t triangle) const { return m_Used[triangle] != 0 || m_WalkStamp[triangle] == m_Stamp; }
    void JoinStrips(StripifierResult& result);

    TriangleAdjacency m_Adjacency;
    bool m_Initialized = false;
    dynamic_array<uint8_t> m_Used;
    // Stands in for a fresh copy of the used flags per start edge: a triangle walked by the
    // current start edge carries the current stamp.
    dynamic_array<uint32_t> m_WalkStamp;
    uint32_t m_Stamp = 0;
    Walk m_Walks[3];
    int m_StripCount = 0;
    dynamic_array<int32_t> m_StripLengths;
    dynamic_array<int32_t> m_StripIndices;
    int32_t m_JoinedLength = 0;
    dynamic_array<int32_t> m_Joined;
};
