#pragma once
// Append-only list of signed 32-bit values in a chain of chunks that double in size, so that
// growing never copies what was already added; ToArray concatenates once at the end.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class ChunkedIntList
{
public:
    ChunkedIntList() = default;
    ~ChunkedIntList();
    ChunkedIntList(const ChunkedIntList&) = delete;
    ChunkedIntList& operator=(const ChunkedIntList&) = delete;

    void Add(int32_t value);
    uint32_t GetSize() const { return m_Size; }
    // All values in order; empty (no storage) when nothing was added.
    void ToArray(dynamic_array<int32_t>& out) const;
    void Clear();

private:
    struct Chunk
    {
        Chunk* next;
        uint32_t capacity;
        uint32_t used;
        int32_t* Values() { return reinterpret_cast<int32_t*>(this + 1); }
        const int32_t* Values() const { return reinterpret_cast<const int32_t*>(this + 1); }
    };
    static constexpr uint32_t kFirstChunkBytes = 4096;

    Chunk* m_First = nullptr;
    Chunk* m_Last = nullptr;
    uint32_t m_Size = 0;
};
