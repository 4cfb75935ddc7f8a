#pragma once
// Writes the files of a download into a temporary folder of the web cache as the data arrives,
// and moves the folder into place at the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"

class FileStream;

// The directory must lie within this many bytes at the front of the data.
constexpr uint32_t kWebFileDirectoryLimitDiskCache = 262144;

// What both disk-cache streams do with the data after the header.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& cacheURL, int cacheVersion);
    // Deletes the temporary folder when the download never moved into place.
    ~DiskCacheWriter();

    // False when no temporary folder could be made.
    bool IsUsable() const { return !m_TempFolder.empty() && m_LockFile.IsOpen(); }
    // Takes the next bytes of the data; totalSize is the data's full size.
    void Write(FileStream& stream, const uint8_t* data, size_t length, uint32_t totalSize);
    // Moves the finished download into the cache.
    void Finish(FileStream& stream);

    const std::string& GetTempFolder() const { return m_TempFolder; }
    const std::string& GetTargetFolder() const { return m_TargetFolder; }
    uint32_t GetWrittenBytes() const { return m_Written; }

private:
    void WritePiece(FileStream& stream, const uint8_t* data, size_t length);
    bool CheckCRC(FileStream& stream);
    void CloseDataFile();

    std::string m_CacheURL;
    int m_CacheVersion;
    std::string m_TempFolder;
    std::string m_TargetFolder;
    File m_LockFile;
    File m_DataFile;
    std::string m_DataFileName;
    uint32_t m_Written = 0;
    bool m_DirectoryRead = false;
    // Bytes from the front of the data, kept until the directory in them can be read.
    std::vector<uint8_t> m_Staging;
    uint32_t m_Position = 0;  // data bytes handled so far
    std::vector<bool> m_FileCreated;
};
