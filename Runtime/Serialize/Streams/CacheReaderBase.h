#pragma once
// Block sources for reading and block sinks for writing. A cacher presents its data as
// numbered blocks of one size; only the last block may be shorter.

#include <cstddef>
#include <string>

#include "Runtime/Core/BaseTypes.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;
    // Copies size bytes at the absolute position straight into destination, bypassing the blocks.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    // Makes block index available: [start, end) are its readable bytes. Returns the block's lock count.
    virtual int LockCacheBlock(size_t index, UInt8** start, UInt8** end) = 0;
    virtual void UnlockCacheBlock(size_t index) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole data when it is contiguous in memory; null (with a logged error) otherwise.
    virtual const UInt8* GetAddressOfMemory();
};

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;
    // The data is complete and size bytes long.
    virtual bool CompleteWriting(size_t size) = 0;
    // Makes block index writable, growing the sink when needed. Returns the writer's lock count.
    virtual int LockCacheBlock(size_t index, UInt8** start, UInt8** end) = 0;
    virtual void UnlockCacheBlock(size_t index) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual UInt8* GetAddressOfMemory();
};
