#include "Runtime/Core/Files/FileUtilities.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
bool StatPath(const std::string& path, struct stat& status)
{
    return stat(PathToAbsolutePath(path).c_str(), &status) == 0;
}

// Entry names of a folder except "." and "..", or false when it cannot be opened.
bool ListFolder(const std::string& absoluteFolder, std::vector<std::string>& names)
{
    DIR* dir = opendir(absoluteFolder.c_str());
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return true;
}

bool DeleteAbsolute(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    std::vector<std::string> names;
    if (!ListFolder(path, names))
        return false;
    for (const std::string& name : names)
    {
        std::string child;
        if (!AppendPathNameWithinFolder(path, name, child) || !DeleteAbsolute(child))
            return false;
    }
    return rmdir(path.c_str()) == 0;
}
} // namespace

bool ReadTextFile(std::string& out, const std::string& path)
{
    File file;
    if (!file.Open(path, kFileReadMode))
        return false;
    const int64_t size = file.GetSize();
    if (size < 0)
    {
        file.Close();
        return false;
    }
    out.resize((size_t)size);
    const size_t count = size > 0 ? file.ReadAt(0, out.data(), (size_t)size) : 0;
    file.Close();
    if (count != (size_t)size)
    {
        out.clear();
        return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, void* buffer, size_t length)
{
    File file;
    if (!file.Open(path, kFileReadMode))
        return false;
    const int64_t size = file.GetSize();
    const bool ok = size >= (int64_t)length && file.ReadAt(0, buffer, length) == length;
    file.Close();
    return ok;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kFileWriteMode, kFileOptionNone))
        return false;
    const bool ok = file.Write(data, length);
    file.Close();
    return ok;
}

int64_t GetFileLength(const std::string& path)
{
    File file;
    if (!file.Open(path, kFileReadMode, kFileOptionSilentFail))
        return 0;
    const int64_t size = file.GetSize();
    file.Close();
    return size < 0 ? 0 : size;
}

bool IsFileCreated(const std::string& path)
{
    struct stat status;
    return StatPath(path, status) && S_ISREG(status.st_mode);
}

bool IsDirectoryCreated(const std::string& path)
{
    struct stat status;
    return StatPath(path, status) && S_ISDIR(status.st_mode);
}

bool IsFileInUse(const std::string& path)
{
    struct stat status;
    if (!StatPath(path, status))
        return false;
    if (S_ISDIR(status.st_mode))
    {
        std::set<std::string> contents;
        GetFolderContents(path, contents);
        for (const std::string& entry : contents)
        {
            if (IsFileInUse(entry))
                return true;
        }
        return false;
    }
    if (!S_ISREG(status.st_mode))
        return false;

    File file;
    if (!file.Open(path, kFileReadMode, kFileOptionNone))
        return true;
    const int fd = file.GetFileDescriptor();
    bool inUse = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!inUse)
        flock(fd, LOCK_UN);
    file.Close();
    return inUse;
}

bool IsIgnoredFolderEntry(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (StrICmp(name.c_str(), "cvs") == 0)
        return true;
    return name.size() >= 4 && StrICmp(name.c_str() + name.size() - 4, ".tmp") == 0;
}

bool GetFolderContents(const std::string& folder, std::set<std::string>& out)
{
    std::vector<std::string> names;
    if (!ListFolder(PathToAbsolutePath(folder), names))
        return false;
    for (const std::string& name : names)
    {
        if (!IsIgnoredFolderEntry(name))
            out.insert(AppendPathName(folder, name));
    }
    return true;
}

// Another process (a parallel test, a second instance) may make the same folder between the check
// and mkdir; a folder that exists when mkdir says so is the success the caller asked for.
static bool MakeFolder(const std::string& path)
{
    if (mkdir(PathToAbsolutePath(path).c_str(), 0755) == 0)
        return true;
    return errno == EEXIST && IsDirectoryCreated(path);
}

bool CreateDirectory(const std::string& path)
{
    if (IsFileCreated(path))
        return false;
    if (IsDirectoryCreated(path))
        return true;
    return MakeFolder(path);
}

bool CreateDirectoryRecursive(const std::string& path)
{
    const std::string parent =
        path.rfind('/') == 0 ? std::string(1, '/') : DeleteLastPathNameComponent(path);
    if (IsDirectoryCreated(parent))
    {
        if (IsDirectoryCreated(path))
            return true;
        if (IsFileCreated(path))
            return false;
        return MakeFolder(path);
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    if (!CreateDirectoryRecursive(path.substr(0, slash)))
        return false;
    return CreateDirectoryRecursive(path);
}

bool DeleteFileOrDirectory(const std::string& path)
{
    return DeleteAbsolute(PathToAbsolutePath(path));
}

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}
