#pragma once
// The received-file streams of web files: they take the bytes after the web-file header,
// decompress them when needed, store them and read the web file's directory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"

class WebFileBlocks;

struct WebFileEntry
{
    std::string name;
    uint32_t start = 0;
    uint32_t end = 0;
    // The stream's block storage for in-memory streams; null for disk-cache streams.
    const WebFileBlocks* blocks = nullptr;
};

enum FileStreamStorageKind
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3,
};

// The in-memory streams look for the directory within this many bytes of the data.
constexpr uint32_t kWebFileDirectoryLimitMemory = 102400;

class FileStream
{
public:
    FileStream() = default;
    virtual ~FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Called by the directory reader for each entry that passed its checks.
    virtual void AddFile(const std::string& name, uint32_t start, uint32_t end) = 0;
    virtual void Finish() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetStorageKind() const = 0;
    virtual uint32_t GetExpectedSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;

    bool IsDiskCache() const
    {
        return GetStorageKind() == kFileStreamCompressedDiskCache || GetStorageKind() == kFileStreamUncompressedDiskCache;
    }

    // The in-memory streams re-read the directory from what has arrived; an incomplete
    // directory is not an error while data is still arriving. False when no directory could be read.
    virtual bool RefreshDirectory() { return false; }

    Mutex& GetMutex() { return m_Mutex; }
    // Read and rebuilt under the stream's mutex.
    std::vector<WebFileEntry>& GetDirectory() { return m_Directory; }
    const std::string& GetError() const { return m_Error; }
    bool HasError() const { return !m_Error.empty(); }
    // Keeps the first failure only.
    void SetError(const std::string& error)
    {
        if (m_Error.empty())
            m_Error = error;
    }
    void ClearError() { m_Error.clear(); }

    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    // 0 means no check.
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }

protected:
    std::vector<WebFileEntry> m_Directory;
    Mutex m_Mutex;
    std::string m_Error;
    uint32_t m_ExpectedCRC = 0;
};

enum WebFileDirectoryResult
{
    kWebFileDirectoryRead = 0,
    // Runs past the given bytes: may still complete as more data arrives.
    kWebFileDirectoryIncomplete = 1,
    // An entry that can never be valid (outside the data, a refused name).
    kWebFileDirectoryInvalid = 2,
};

// Rebuilds the stream's directory from the data after the header; sets the stream's error on failure.
int ReadWebFileDirectory(FileStream& stream, const uint8_t* data, size_t length);
inline bool ParseWebFileDirectory(FileStream& stream, const uint8_t* data, size_t length)
{
    return ReadWebFileDirectory(stream, data, length) == kWebFileDirectoryRead;
}

// Compares the expected CRC-32 with the directory entries' bytes (in-memory streams).
void CheckWebFileCRC(FileStream& stream);
std::string FormatWebFileCRCMismatch(uint32_t expected, uint32_t calculated);

// Names of entries become file names in the cache and names the persistent manager loads by:
// refuse anything that could leave the folder or replace the player's own level files.
// Answers true for an acceptable name, else false with the reason.
bool IsAcceptableWebFileEntryName(const std::string& name, std::string& reason);
