/*
 * Spreads the sequential data of a web file over separate files in a locked temporary folder, then
 * moves that folder into the cache as one entry. Bytes are staged until the directory can be read;
 * after that, m_Position places each piece against the entries it overlaps. Errors are recorded on
 * the FileStream, and Write and Finish return at once when one is set. Finish must follow the last
 * Write, and a folder that it did not move is deleted by the destructor.
 */
#include "Runtime/Player/WebStream/DiskCacheWriter.h"

#include <sys/file.h>

#include <algorithm>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Player/WebCache/WebCache.h"
#include "Runtime/Player/WebCache/WebCacheManager.h"
#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"
#include "Runtime/Player/WebStream/WebStream.h"

DiskCacheWriter::DiskCacheWriter(const std::string& cacheURL, int cacheVersion)
    : m_CacheURL(cacheURL), m_CacheVersion(cacheVersion)
{
    GetWebCacheManager().CreateTempFolder(m_TempFolder);
    // Without a folder the lock file stays closed, and IsUsable() returns false.
    if (m_TempFolder.empty())
        return;
    // The open, locked lock file marks the folder as in use.
    if (m_LockFile.Open(AppendPathName(m_TempFolder, "__lock"), kFileWriteMode, kFileOptionSilentFail))
        flock(m_LockFile.GetFileDescriptor(), LOCK_EX | LOCK_NB);
}

DiskCacheWriter::~DiskCacheWriter()
{
    // Both files are closed before the folder that holds them is deleted.
    CloseDataFile();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    if (!m_TempFolder.empty() && IsDirectoryCreated(m_TempFolder))
        DeleteFileOrDirectory(m_TempFolder);
}

void DiskCacheWriter::CloseDataFile()
{
    if (m_DataFile.IsOpen())
        m_DataFile.Close();
    m_DataFileName.clear();
}

void DiskCacheWriter::Write(FileStream& stream, const uint8_t* data, size_t length, uint32_t totalSize)
{
    if (stream.HasError() || length == 0)
        return;
    if (!m_DirectoryRead)
    {
        // Staging is empty only before the first bytes are kept, so space for the full size is
        // requested once, before any file is written.
        if (m_Staging.empty())
        {
            WebCache& cache = GetWebCacheManager().GetCurrentCache();
            if (cache.GetBytesFree() < totalSize && !cache.MakeSpace(totalSize))
            {
                stream.SetError("Not enough space in cache to write file.");
                return;
            }
        }
        // Staging stops at 262144 bytes. With 260000 staged and 5000 arriving, take is 2144, and
        // the other 2856 go straight to WritePiece once the directory is read.
        const size_t room = kWebFileDirectoryLimitDiskCache - m_Staging.size();
        const size_t take = std::min(room, length);
        m_Staging.insert(m_Staging.end(), data, data + take);
        data += take;
        length -= take;
        const int result = ReadWebFileDirectory(stream, m_Staging.data(), m_Staging.size());
        if (result == kWebFileDirectoryIncomplete)
        {
            // Not there yet: wait for more, unless the directory cannot fit in the front bytes.
            if (m_Staging.size() < kWebFileDirectoryLimitDiskCache && m_Staging.size() < totalSize)
            {
                // An error left on the stream would make the next Write return at once.
                stream.ClearError();
                return;
            }
            return;
        }
        if (result != kWebFileDirectoryRead)
            return;
        m_DirectoryRead = true;
        m_FileCreated.assign(stream.GetDirectory().size(), false);
        std::vector<uint8_t> staged;
        // The staged front bytes, directory included, go through WritePiece as well, so that
        // m_Position counts from the first byte of the data, as the entries' start and end do.
        staged.swap(m_Staging);
        WritePiece(stream, staged.data(), staged.size());
    }
    if (length > 0)
        WritePiece(stream, data, length);
}

void DiskCacheWriter::WritePiece(FileStream& stream, const uint8_t* data, size_t length)
{
    const uint32_t pieceStart = m_Position;
    // The sum is made in 64 bits so that a piece crossing 4 GiB does not wrap round; m_Position
    // then stays at 0xFFFFFFFF.
    const uint64_t pieceEnd = uint64_t(pieceStart) + length;
    m_Position = uint32_t(pieceEnd > 0xFFFFFFFFull ? 0xFFFFFFFFull : pieceEnd);

    // Held for the whole pass, since entry refers into the stream's own directory.
    Mutex::AutoLock lock(stream.GetMutex());
    const std::vector<WebFileEntry>& directory = stream.GetDirectory();
    // One pass in directory order: a file that is written again later is reopened without
    // truncating, so any order of entries is handled and the pass always ends.
    for (size_t i = 0; i < directory.size(); ++i)
    {
        const WebFileEntry& entry = directory[i];
        // The overlap of piece and entry, in data offsets. For a piece from 1000 to 1500 and an
        // entry from 1200 to 3000, from is 1200 and to is 1500: 300 bytes, starting at data + 200,
        // go to offset 0 of the file.
        const uint64_t from = std::max<uint64_t>(entry.start, pieceStart);
        const uint64_t to = std::min<uint64_t>(entry.end, pieceEnd);
        if (from >= to)
            continue;
        if (m_DataFileName != entry.name || !m_DataFile.IsOpen())
        {
            CloseDataFile();
            std::string path;
            // Entry names come from the download; one that cannot be placed within the folder ends
            // the write with an error.
            if (!AppendPathNameWithinFolder(m_TempFolder, entry.name, path) ||
                !m_DataFile.Open(path, m_FileCreated[i] ? kFileReadWriteMode : kFileWriteMode, kFileOptionSilentFail))
            {
                stream.SetError("Couldn't write to cache file!");
                return;
            }
            m_FileCreated[i] = true;
            m_DataFileName = entry.name;
        }
        if (!m_DataFile.WriteAt(int64_t(from - entry.start), data + (from - pieceStart), size_t(to - from)))
        {
            stream.SetError("Couldn't write to cache file!");
            return;
        }
        m_Written += uint32_t(to - from);
        // A file that the piece leaves unfinished can stay open, so the next piece continues
        // without reopening it.
        if (to == entry.end)
            CloseDataFile();
    }
}

// Reads the files back in directory order and runs one CRC over all their contents, so it checks
// what is on disk rather than what arrived. An expected CRC of 0 turns the check off. Finish calls
// it with the stream's mutex held, so it takes no lock itself.
bool DiskCacheWriter::CheckCRC(FileStream& stream)
{
    if (stream.GetExpectedCRC() == 0)
        return true;
    uint32_t crc = 0xFFFFFFFFu;
    std::vector<uint8_t> buffer(65536);
    for (const WebFileEntry& entry : stream.GetDirectory())
    {
        File file;
        std::string path;
        if (!AppendPathNameWithinFolder(m_TempFolder, entry.name, path) ||
            !file.Open(path, kFileReadMode, kFileOptionSilentFail))
        {
            stream.SetError("Couldn't write to cache file!");
            return false;
        }
        for (uint32_t at = 0; at < entry.end - entry.start;)
        {
            const size_t want = std::min<size_t>(buffer.size(), entry.end - entry.start - at);
            const size_t got = file.ReadAt(at, buffer.data(), want);
            if (got != want)
            {
                file.Close();
                stream.SetError("Couldn't write to cache file!");
                return false;
            }
            crc = CRC32Update(crc, buffer.data(), got);
            at += uint32_t(got);
        }
        file.Close();
    }
    crc = ~crc;
    if (crc != stream.GetExpectedCRC())
    {
        stream.SetError(FormatWebFileCRCMismatch(stream.GetExpectedCRC(), crc));
        return false;
    }
    return true;
}

void DiskCacheWriter::Finish(FileStream& stream)
{
    if (stream.HasError())
        return;
    CloseDataFile();
    if (!m_DirectoryRead)
    {
        // A download with nothing staged and an expected size of 0 ends with neither an error nor
        // a cache entry.
        if (!m_Staging.empty() || stream.GetExpectedSize() > 0)
            stream.SetError("Invalid Corva Web File (Can't read Directory).");
        return;
    }
    Mutex::AutoLock lock(stream.GetMutex());
    const std::vector<WebFileEntry>& directory = stream.GetDirectory();
    // Files without bytes were never opened by a write.
    for (size_t i = 0; i < directory.size(); ++i)
    {
        if (m_FileCreated[i])
            continue;
        std::string path;
        if (!AppendPathNameWithinFolder(m_TempFolder, directory[i].name, path) || !WriteBytesToFile("", 0, path))
        {
            stream.SetError("Couldn't write to cache file!");
            return;
        }
        m_FileCreated[i] = true;
    }
    // The cache keeps only what matches the expected CRC.
    if (!CheckCRC(stream))
        return;

    WebCache& cache = GetWebCacheManager().GetCurrentCache();
    std::string cacheFolder;
    cache.GetPath(cacheFolder, "", true);
    std::vector<std::string> names;
    for (const WebFileEntry& entry : directory)
        names.push_back(entry.name);

    // Written into the temporary folder so that it moves together with the files; its bytes count
    // towards the entry's size.
    const uint32_t infoBytes = WriteEntryInfo(m_TempFolder, names);
    if (infoBytes == 0 || cacheFolder.empty())
    {
        stream.SetError("Couldn't write cache header file.");
        return;
    }
    m_Written += infoBytes;

    std::string entryName;
    cache.GetEntryFolderName(entryName, m_CacheURL, m_CacheVersion);
    const std::string target = AppendPathName(cacheFolder, entryName);

    // An existing entry is set aside rather than deleted first, so that a failed move leaves
    // the cache as it was.
    std::string setAside;
    if (IsDirectoryCreated(target))
    {
        // Only the path is wanted: the new folder is deleted again so that the old entry can be
        // moved to that name.
        GetWebCacheManager().CreateTempFolder(setAside);
        if (setAside.empty() || !DeleteFileOrDirectory(setAside) || !MoveFileOrDirectory(target, setAside))
        {
            stream.SetError("Couldn't remove existing cached file.");
            return;
        }
    }

    // The lock file goes before the move, so that it does not become part of the entry.
    m_LockFile.Close();
    DeleteFileOrDirectory(AppendPathName(m_TempFolder, "__lock"));
    if (!MoveFileOrDirectory(m_TempFolder, target))
    {
        if (!setAside.empty())
            MoveFileOrDirectory(setAside, target);
        stream.SetError("Couldn't move cache data into place.");
        return;
    }
    if (!setAside.empty())
    {
        // Old and new entry share one path, so the old record is removed before AddEntry adds the
        // new one.
        cache.RemoveEntry(target);
        DeleteFileOrDirectory(setAside);
    }
    // The empty name tells the destructor that there is no folder left to delete.
    m_TempFolder.clear();
    m_TargetFolder = target;
    // Backups are a concern of the device's platform layer; nothing to exclude here.
    PrintfToConsole("%s cached to %s\n", StripURLQuery(m_CacheURL).c_str(), target.c_str());
    cache.AddEntry(target, m_Written);
}
