#pragma once
// Cachers over memory: a list of caller-owned blocks, and one growable byte array for reading
// or writing (blocks of 256 bytes).

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"

class MemoryCacherReadBlocks final : public CacheReaderBase
{
public:
    // The blocks belong to the caller; block i holds blockSize bytes except the last. The name
    // is what messages about the data call it (the file it came from, or the caller's name).
    MemoryCacherReadBlocks(UInt8* const* blocks, size_t totalLength, size_t blockSize, std::string name = "none");

    void DirectRead(void* destination, size_t position, size_t size) override;
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
    void UnlockCacheBlock(size_t index) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Name; }
    size_t GetFileLength() const override { return m_TotalLength; }
    const UInt8* GetAddressOfMemory() override { return m_Blocks.empty() ? nullptr : m_Blocks[0]; }

private:
    std::vector<UInt8*> m_Blocks;
    size_t m_TotalLength;
    size_t m_BlockSize;
    std::string m_Name;
};

constexpr size_t kMemoryCacheBlockSize = 256;

class MemoryCacheReader final : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(dynamic_array<UInt8>& data) : m_Data(&data) {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
    void UnlockCacheBlock(size_t index) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data->size(); }
    const UInt8* GetAddressOfMemory() override { return m_Data->data(); }
    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<UInt8>* m_Data;
    int m_LockCount = 0;
};

class MemoryCacheWriter final : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(dynamic_array<UInt8>& data) : m_Data(&data) {}

    bool CompleteWriting(size_t size) override;
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
    void UnlockCacheBlock(size_t index) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data->size(); }
    UInt8* GetAddressOfMemory() override { return m_Data->data(); }
    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<UInt8>* m_Data;
    int m_LockCount = 0;
};

// --- Writing into fixed 256-byte blocks -----------------------------------------------------

constexpr size_t kBlockMemoryCacheBlockSize = 256;

// Keeps written data in a list of fixed blocks, so that objects of any size are written without
// one large contiguous buffer and without copying earlier data as they grow; a
// MemoryCacherReadBlocks over GetBlocks() reads them back. Reusable: a later, shorter write
// keeps using the blocks from 0 on. There is no contiguous address (GetAddressOfMemory is the
// base's error).
class BlockMemoryCacheWriter final : public CacheWriterBase
{
public:
    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Trims the list to size / 256 + 1 blocks.
    bool CompleteWriting(size_t size) override;
    // Grows the list to index + 1 blocks when needed.
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
    void UnlockCacheBlock(size_t index) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockMemoryCacheBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }

    size_t GetBlockCount() const { return m_Blocks.size(); }
    UInt8* const* GetBlocks() const { return m_Blocks.data(); }
    int GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlocks(size_t count);

    size_t m_Size = 0;
    int m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<UInt8*> m_Blocks;
};
