/*
 * Turns an indexed triangle list into one long strip. Init builds the adjacency, which Compute
 * needs; Compute then visits triangles from fewest neighbours to most, and StripFrom grows a strip
 * through each one not yet used. StripFrom tries three start edges with TrackStrip, keeps the
 * longest walk and corrects its winding. JoinStrips finally links the strips with degenerate
 * triangles, and the result points into member arrays.
 */
#include "Runtime/Core/Math/Stripifier.h"

#include <algorithm>

#include "Runtime/Core/Math/ChunkedIntList.h"
#include "Runtime/Core/Math/RadixSorter.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

Stripifier::Stripifier()
    : m_Used(kMemGeometry), m_WalkStamp(kMemGeometry), m_StripLengths(kMemGeometry), m_StripIndices(kMemGeometry),
      m_Joined(kMemGeometry)
{
}

// Drops all built data, so Init must succeed again before Compute will run.
void Stripifier::ResetConfig()
{
    Release();
}

int Stripifier::Init(int triangleCount, const uint32_t* indices32, const uint16_t* indices16)
{
    Release();
    if (triangleCount <= 0)
        return 0;
    if (!m_Adjacency.Build(uint32_t(triangleCount), indices32, indices16))
        return 0;
    m_Initialized = true;
    return 1;
}

void Stripifier::Release()
{
    m_Joined.clear();
    m_JoinedLength = 0;
    m_StripIndices.clear();
    m_StripLengths.clear();
    m_StripCount = 0;
    m_Used.clear();
    m_WalkStamp.clear();
    m_Stamp = 0;
    for (Walk& walk : m_Walks)
    {
        walk.indices.clear();
        walk.triangles.clear();
    }
    m_Adjacency.Release();
    m_Initialized = false;
}

int Stripifier::Compute(StripifierResult& result)
{
    if (!m_Initialized)
        return 0;
    const uint32_t count = m_Adjacency.GetTriangleCount();
    ChunkedIntList lengths;
    ChunkedIntList indices;

    m_Used.resize_initialized(count, 0);
    m_WalkStamp.resize_initialized(count, 0);
    // StripFrom raises the stamp before each walk, so the first walk uses 1 and an entry still at
    // 0 does not read as walked.
    m_Stamp = 0;
    for (Walk& walk : m_Walks)
    {
        // A strip of n triangles takes n + 2 indices, and one walk enters a triangle at most once,
        // so count + 2 indices is the most it can write.
        walk.indices.resize_uninitialized(size_t(count) + 5);
        walk.triangles.resize_uninitialized(size_t(count) + 2);
    }

    dynamic_array<uint32_t> neighbours(kMemTempAlloc);
    neighbours.resize_uninitialized(count);
    for (uint32_t t = 0; t < count; ++t)
    {
        const AdjacencyTriangle& triangle = m_Adjacency.GetTriangle(t);
        neighbours[t] = uint32_t(triangle.links[0] != TriangleAdjacency::kNoLink) +
                        uint32_t(triangle.links[1] != TriangleAdjacency::kNoLink) +
                        uint32_t(triangle.links[2] != TriangleAdjacency::kNoLink);
    }
    RadixSorter sorter;
    // Neighbour counts run from 0 to 3. Counts 3, 1, 2 give the order 1, 2, 0, so poorly connected
    // triangles are taken before their few neighbours are used up.
    const uint32_t* order = sorter.Sort(neighbours.data(), count, true);

    m_StripCount = 0;
    uint32_t covered = 0;
    for (uint32_t k = 0; k < count && covered < count; ++k)
    {
        const uint32_t t = order[k];
        if (m_Used[t])
            continue;
        covered += uint32_t(StripFrom(t, lengths, indices));
        ++m_StripCount;
    }

    lengths.ToArray(m_StripLengths);
    indices.ToArray(m_StripIndices);
    result.stripCount = m_StripCount;
    result.stripLengths = m_StripLengths.data();
    result.indices = m_StripIndices.data();
    JoinStrips(result);
    return 1;
}

int Stripifier::StripFrom(uint32_t t, ChunkedIntList& lengths, ChunkedIntList& indices)
{
    const uint32_t* v = m_Adjacency.GetTriangle(t).vertices;
    // Each pair is an edge in the triangle's own direction, so adding the opposite vertex gives a
    // rotation of v0, v1, v2 with the same winding.
    const uint32_t starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};
    int forwardLength[3];
    int totalLength[3];
    int best = 0;
    for (int s = 0; s < 3; ++s)
    {
        Walk& walk = m_Walks[s];
        // A new stamp frees the triangles walked from the previous start edge without clearing the
        // array.
        ++m_Stamp;
        int32_t* index = walk.indices.data();
        int32_t* triangles = walk.triangles.data();
        const int l1 = TrackStrip(t, starts[s][0], starts[s][1], index, triangles, 0);
        // The first walk leaves a, b, c, and so on. Reversed, it ends in c, b, a, so the second
        // walk can start from c, b in the same triangle and extend the other end. It rewrites
        // those three indices and that triangle with equal values, and starts at parity 1 because
        // c, b, a runs against the winding.
        std::reverse(index, index + l1);
        std::reverse(triangles, triangles + (l1 - 2));
        const int l2 = TrackStrip(t, uint32_t(index[l1 - 3]), uint32_t(index[l1 - 2]), index + (l1 - 3),
                                  triangles + (l1 - 3), 1);
        forwardLength[s] = l1;
        // The three indices of the start triangle are in both walks. Lengths 5 and 4 make 6
        // indices, or 4 triangles.
        totalLength[s] = l1 + l2 - 3;
        if (totalLength[s] > totalLength[best])
            best = s;
    }

    Walk& chosen = m_Walks[best];
    int length = totalLength[best];
    const int covered = length - 2;
    // Only the chosen walk claims its triangles; those reached by the other two attempts stay free
    // for later strips.
    for (int i = 0; i < covered; ++i)
        m_Used[uint32_t(chosen.triangles[size_t(i)])] = 1;

    int32_t* strip = chosen.indices.data();
    bool insertFirst = false;
    // The start triangle now sits at position forwardLength - 3 as c, b, a. An odd position flips
    // it back to its own winding; an even one, from an odd length, does not.
    if (forwardLength[best] & 1)
    {
        // The strip's first triangle would come out with the opposite winding.
        if (length == 3 || length == 4)
            std::swap(strip[1], strip[2]);
        else
        {
            // Reversing flips the winding only when the length is odd, as with 5. With 6 the
            // triangles also change between even and odd positions, which cancels the flip, so a
            // repeated first index shifts them by one.
            std::reverse(strip, strip + length);
            insertFirst = ((length - forwardLength[best]) & 1) != 0;
        }
    }
    if (insertFirst)
    {
        indices.Add(strip[0]);
        ++length;
    }
    for (int i = 0; i < (insertFirst ? length - 1 : length); ++i)
        indices.Add(strip[i]);
    lengths.Add(length);
    return covered;
}

int Stripifier::TrackStrip(uint32_t t, uint32_t a, uint32_t b, int32_t* indexOut, int32_t* triangleOut, int parity)
{
    indexOut[0] = int32_t(a);
    indexOut[1] = int32_t(b);
    int i = 2;
    int placed = 0;
    for (;;)
    {
        const int64_t d = m_Adjacency.OppositeVertex(t, a, b);
        indexOut[i++] = int32_t(d);
        triangleOut[placed++] = int32_t(t);
        m_WalkStamp[t] = m_Stamp;
        // The strip can only continue across the edge made by its last two vertices.
        const uint8_t e = m_Adjacency.FindEdge(t, b, uint32_t(d));
        if (e == TriangleAdjacency::kNoEdge)
            break;
        const uint32_t link = m_Adjacency.GetTriangle(t).links[e];
        if (link == TriangleAdjacency::kNoLink)
            break;
        const uint32_t n = link & TriangleAdjacency::kLinkTriangleMask;
        // Neighbours with matching winding run along the shared edge in opposite directions. At
        // parity 0 this triangle has b to d, so the next must have d to b; at parity 1 the roles
        // swap. A neighbour wound the other way ends the strip.
        const uint8_t directed = parity == 0 ? m_Adjacency.FindDirectedEdge(n, uint32_t(d), b)
                                             : m_Adjacency.FindDirectedEdge(n, b, uint32_t(d));
        if (directed == TriangleAdjacency::kNoEdge || IsMarked(n))
            break;
        t = n;
        a = b;
        b = uint32_t(d);
        parity = 1 - parity;
    }
    return i;
}

void Stripifier::JoinStrips(StripifierResult& result)
{
    ChunkedIntList joined;
    int32_t total = 0;
    const int32_t* strip = result.indices;
    const int32_t* previousStrip = nullptr;
    int32_t previousLength = 0;
    for (int k = 0; k < result.stripCount; ++k)
    {
        int32_t length = result.stripLengths[k];
        const int32_t* current = strip;
        if (k > 0)
        {
            const int32_t first = current[0];
            const bool odd = (total & 1) != 0;
            // Repeating the last index and the next first one makes only zero-area triangles
            // between the strips. Two indices leave the parity of total unchanged.
            joined.Add(previousStrip[previousLength - 1]);
            joined.Add(first);
            total += 2;
            if (odd)
            {
                // Keep the next strip's triangles on even positions so their winding survives.
                if (length > 1 && current[1] == first)
                {
                    // The strip already opens with a repeated index, so dropping one copy shifts
                    // it as an extra index would.
                    ++current;
                    --length;
                }
                else
                {
                    joined.Add(first);
                    ++total;
                }
            }
        }
        for (int32_t i = 0; i < length; ++i)
            joined.Add(current[i]);
        total += length;
        previousStrip = strip;
        previousLength = result.stripLengths[k];
        strip += result.stripLengths[k];
    }
    // Copied to its own array because the loop above still reads m_StripIndices through the
    // result, which is redirected only now.
    joined.ToArray(m_Joined);
    m_JoinedLength = total;
    result.stripCount = 1;
    result.stripLengths = &m_JoinedLength;
    result.indices = m_Joined.data();
}
