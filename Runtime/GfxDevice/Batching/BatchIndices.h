#pragma once
// The index routines of draw batching: static-batch appends, re-based copies into a dynamic chunk,
// and the rewrites of quads and line strips into lists the batch draws as triangles or lines.
// Index lists are 16-bit.

#include <cstdint>

// Smallest and largest source index a copy has read; empty while lowest > highest.
struct BatchIndexRange
{
    uint32_t lowest = 0xFFFFFFFFu;
    uint32_t highest = 0;

    void Add(uint32_t index)
    {
        lowest = index < lowest ? index : lowest;
        highest = index > highest ? index : highest;
    }
    // Every index read lies in [first, first + count).
    bool Within(uint32_t first, uint32_t count) const
    {
        return lowest > highest || (lowest >= first && highest < first + count);
    }
};

// Appends count indices at destination[indexCount] and advances indexCount. With the strip flag
// and indices already present, the last index and the first new one are written first (two
// degenerate triangles join the strips); an odd strip gets its last index repeated so that the
// next strip starts on an even position.
void AppendStaticBatchIndices(uint16_t* destination, uint32_t& indexCount, const uint16_t* source, uint32_t count,
                              bool strip, BatchIndexRange* range = nullptr);

// Writes the count source indices at indexBase + byteOffset plus (verticesInBatch - firstVertex).
// With the strip flag: joined to what the batch holds (the index before destination repeated and
// the first new one written) when vertices are already in the batch, and the last one repeated
// after an odd count. Answers the indices written, joins and repeats included.
uint32_t CopyIndicesWithOffset(uint16_t* destination, const void* indexBase, uint32_t byteOffset, uint32_t count,
                               uint32_t firstVertex, uint32_t verticesInBatch, bool strip,
                               BatchIndexRange* range = nullptr);

// Quads (a, b, c, d) as the triangles (a, b, c, a, c, d); a trailing incomplete quad is dropped.
// Answers the indices written, 6 per whole quad.
uint32_t ExpandQuadsToTriangles(uint16_t* destination, const uint16_t* source, uint32_t count);

// A line strip of count indices as its count - 1 line pairs; answers 2 x (count - 1), 0 for fewer
// than 2 indices.
uint32_t ExpandLineStripToLines(uint16_t* destination, const uint16_t* source, uint32_t count);
