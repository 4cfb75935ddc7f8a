#include "Runtime/Core/Files/File.h"

#include <sys/stat.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
const char* const kOpenModes[] = {"rb", "wb", "r+b", "ab"};
constexpr int kOpenAttempts = 5;
constexpr double kRetryDelaySeconds = 0.2;
} // namespace

bool File::Open(const std::string& path, int mode, int options)
{
    Close();
    m_Path = path;
    if (mode < kFileReadMode || mode > kFileAppendMode)
    {
        ErrorString(FormatString("Invalid open mode %d for file at path: %s", mode, path.c_str()));
        m_Path.clear();
        return false;
    }

    const std::string absolute = PathToAbsolutePath(path);
    m_Stream = fopen(absolute.c_str(), kOpenModes[mode]);
    m_Position = 0;
    m_LastAccess = kAccessNone;
    for (int attempt = 1; !m_Stream && (options & kFileOptionRetry) && attempt < kOpenAttempts; ++attempt)
    {
        Thread::Sleep(kRetryDelaySeconds);
        m_Stream = fopen(absolute.c_str(), kOpenModes[mode]);
    }

    if (m_Stream)
    {
        if (mode == kFileAppendMode && fseeko(m_Stream, 0, SEEK_END) == 0)
            m_Position = ftello(m_Stream);
        return true;
    }

    if (!(options & kFileOptionSilentFail))
        ErrorString("Failed to open file at path: " + path);
    m_Path.clear();
    return false;
}

bool File::Close()
{
    if (m_Stream)
    {
        if (fclose(m_Stream) != 0)
            ErrorString("Closing file " + m_Path);
    }
    m_Stream = nullptr;
    m_Path.clear();
    m_LastAccess = kAccessNone;
    return true;
}

bool File::Write(const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (m_LastAccess == kAccessRead && m_Position >= 0)
        fseeko(m_Stream, (off_t)m_Position, SEEK_SET);
    m_LastAccess = kAccessWrite;
    // An empty write may come with no buffer at all, which fwrite must not be handed.
    if (length == 0)
        return true;
    if (fwrite(data, 1, length, m_Stream) != length)
        return false;
    m_Position += (int64_t)length;
    return true;
}

bool File::SeekTo(int64_t offset, Access access)
{
    // Standard I/O needs a seek between a write and a following read (and back), even in place.
    const bool switching = m_LastAccess != kAccessNone && m_LastAccess != access;
    m_LastAccess = access;
    if (offset == m_Position && !switching)
        return true;
    if (offset < 0 || fseeko(m_Stream, (off_t)offset, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = offset;
    return true;
}

size_t File::ReadAt(int64_t offset, void* buffer, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(offset, kAccessRead))
        return 0;
    const size_t count = fread(buffer, 1, length, m_Stream);
    if (count == length || !ferror(m_Stream))
    {
        m_Position += (int64_t)count;
        return count;
    }
    clearerr(m_Stream);
    m_Position = -1;
    return 0;
}

bool File::WriteAt(int64_t offset, const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(offset, kAccessWrite))
        return false;
    if (fwrite(data, 1, length, m_Stream) != length)
    {
        clearerr(m_Stream);
        m_Position = -1;
        return false;
    }
    m_Position += (int64_t)length;
    return true;
}

int File::GetFileDescriptor() const
{
    return m_Stream ? fileno(m_Stream) : -1;
}

int64_t File::GetSize() const
{
    struct stat status;
    if (!m_Stream || fstat(fileno(m_Stream), &status) != 0)
        return -1;
    return (int64_t)status.st_size;
}
