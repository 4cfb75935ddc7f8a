#pragma once
// Cachers over memory: a list of caller-owned blocks, and one growable byte array for reading
// or writing (blocks of 256 bytes).

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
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
    void LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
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
