#include "Runtime/Core/Files/PathNames.h"

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Set once during player start-up before other engine threads run, cleared at shut-down.
std::string g_ApplicationFolder;
} // namespace

bool IsAbsoluteFilePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string PathToAbsolutePath(const std::string& path)
{
    if (IsAbsoluteFilePath(path))
        return path;
    return AppendPathName(g_ApplicationFolder, path);
}

const std::string& GetApplicationFolder()
{
    return g_ApplicationFolder;
}

void SetApplicationFolder(const std::string& folder)
{
    g_ApplicationFolder = folder;
}

std::string AppendPathName(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (!aSlash && !bSlash)
        return a + "/" + b;
    return a + b;
}

std::string AppendPathNameExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string GetPathNameExtension(const std::string& path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        const char c = path[i - 1];
        if (c == '/')
            return std::string();
        if (c == '.')
            return path.substr(i);
    }
    return std::string();
}

std::string DeletePathNameExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return path;
    return path.substr(0, dot);
}

std::string GetLastPathNameComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DeleteLastPathNameComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> SplitString(const char* characters, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || characters[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(characters + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

bool AppendPathNameWithinFolder(const std::string& folder, const std::string& name, std::string& out)
{
    bool escapes = name.empty() || name[0] == '/' || name.find('\0') != std::string::npos;
    for (const std::string& component : SplitString(name.data(), name.size(), '/'))
    {
        if (component == "..")
            escapes = true;
    }
    if (escapes)
    {
        ErrorString("Refusing path name '" + name + "': it would not stay inside the folder '" + folder + "'");
        return false;
    }
    out = AppendPathName(folder, name);
    return true;
}
