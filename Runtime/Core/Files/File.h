#pragma once
// A file over a buffered standard I/O stream with a tracked position: positioned reads and
// writes seek only when the offset differs from where the last access ended.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum FileOpenMode
{
    kFileReadMode = 0,       // the file must exist
    kFileWriteMode = 1,      // created or truncated
    kFileReadWriteMode = 2,  // the file must exist
    kFileAppendMode = 3,     // created when missing; writes go to the end
};

enum FileOpenOptions
{
    kFileOptionNone = 0,
    kFileOptionSilentFail = 1,
    kFileOptionRetry = 2,  // up to 5 attempts, 0.2 s apart
};

class File
{
public:
    File() = default;
    // Owners close the file with Close; the destructor only releases the path.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int mode, int options = kFileOptionNone);
    bool Close();
    bool Write(const void* data, size_t length);
    size_t ReadAt(int64_t offset, void* buffer, size_t length);
    bool WriteAt(int64_t offset, const void* data, size_t length);

    bool IsOpen() const { return m_Stream != nullptr; }
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }
    // -1 when closed.
    int GetFileDescriptor() const;
    // Size of the open file, -1 when closed or unknown.
    int64_t GetSize() const;

private:
    enum Access
    {
        kAccessNone,
        kAccessRead,
        kAccessWrite,
    };
    bool SeekTo(int64_t offset, Access access);

    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_Stream = nullptr;
    Access m_LastAccess = kAccessNone;
};
