#pragma once
// The data of an in-memory web file, held in fixed-size blocks so that no large contiguous
// buffer is needed and the files can be read in place. Blocks are allocated as data reaches
// them, so a size claimed by the header costs only the block table until the bytes arrive.

#include <cstddef>
#include <atomic>
#include <cstdint>

constexpr uint32_t kWebFileBlockSize = 102400;

class WebFileBlocks
{
public:
    WebFileBlocks() = default;
    ~WebFileBlocks();
    WebFileBlocks(const WebFileBlocks&) = delete;
    WebFileBlocks& operator=(const WebFileBlocks&) = delete;

    bool IsCreated() const { return m_Blocks != nullptr; }
    // Makes the table for totalSize / block size + 1 blocks; false (reported on the console)
    // when it cannot be allocated.
    bool Create(uint32_t totalSize);
    // Appends at the stored size. False when a block cannot be allocated or the bytes would
    // pass the table's end; the stored size then stays where the last stored byte was.
    bool Append(const uint8_t* data, size_t length);

    // Published after the bytes were copied: another thread may read everything below it.
    uint32_t GetStoredSize() const { return m_Stored.load(std::memory_order_acquire); }
    uint8_t* const* GetBlocks() const { return m_Blocks; }
    size_t GetBlockCount() const { return m_BlockCount; }
    // Copies stored bytes [position, position + length) out; the range must be stored.
    void Read(uint32_t position, void* destination, size_t length) const;
    // Calls visit(piece, length) for each block-sized piece of a stored range, in order.
    template <class Visitor>
    void Visit(uint32_t start, uint32_t end, Visitor&& visit) const
    {
        while (start < end)
        {
            const uint32_t offset = start % kWebFileBlockSize;
            uint32_t take = kWebFileBlockSize - offset;
            if (take > end - start)
                take = end - start;
            visit(m_Blocks[start / kWebFileBlockSize] + offset, size_t(take));
            start += take;
        }
    }

private:
    uint8_t** m_Blocks = nullptr;
    size_t m_BlockCount = 0;
    std::atomic<uint32_t> m_Stored{0};
};
