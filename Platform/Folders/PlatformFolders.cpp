/*
 * Works out each folder as a string: an environment override wins, otherwise the path is built
 * from the XDG variables, HOME or the running executable. Nothing is created or checked on disk.
 * An empty string means undetermined and passes through the joining helpers unchanged.
 */
#include "Platform/Folders/PlatformFolders.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
const char kApplicationName[] = "Corva";

// An unset variable and an empty one look the same to the callers, so an empty override counts as
// none.
std::string Environment(const char* name)
{
    const char* value = getenv(name);
    return value ? std::string(value) : std::string();
}

// A folder given relative in the environment is taken from the folder the program was started in,
// so later changes of the working folder (and code that treats relative paths as the bundle's)
// cannot move it.
std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return path;
    const std::string folder(buffer);
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

std::string Join(const std::string& a, const std::string& b)
{
    // Keeps an undetermined base undetermined through nested joins; otherwise the result would be
    // a folder under the root, such as "/Corva".
    if (a.empty())
        return std::string();
    return a.back() == '/' ? a + b : a + "/" + b;
}

// XDG base folders are only honoured when absolute, as the base-directory rules require.
std::string XdgFolder(const char* variable, const char* homeRelative)
{
    std::string value = Environment(variable);
    if (!value.empty() && value[0] == '/')
        return value;
    std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/')
        return std::string();
    return Join(home, homeRelative);
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives an empty string.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ExecutableFolder()
{
    char buffer[4096];
    // readlink writes no terminator, so one byte is held back for it.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string(".");
    buffer[length] = '\0';
    return FolderOf(buffer);
}
} // namespace

const std::string& GetApplicationContentsPath()
{
    // The static's initializer runs once, so later changes of the variable have no effect.
    static const std::string path = [] {
        std::string overridden = Environment("CORVA_BUNDLE_DIR");
        return overridden.empty() ? ExecutableFolder() : Absolute(overridden);
    }();
    return path;
}

std::string GetDocumentsFolder()
{
    std::string overridden = Environment("CORVA_DOCUMENTS_DIR");
    if (!overridden.empty())
        return Absolute(overridden);
    return Join(Join(XdgFolder("XDG_DATA_HOME", ".local/share"), kApplicationName), "Documents");
}

std::string GetLibraryFolder()
{
    std::string overridden = Environment("CORVA_LIBRARY_DIR");
    if (!overridden.empty())
        return Absolute(overridden);
    return Join(Join(XdgFolder("XDG_DATA_HOME", ".local/share"), kApplicationName), "Library");
}

std::string GetPathForResource()
{
    std::string overridden = Environment("CORVA_CACHES_DIR");
    if (!overridden.empty())
        return Absolute(overridden);
    return Join(XdgFolder("XDG_CACHE_HOME", ".cache"), kApplicationName);
}

std::string GetRomsFolder()
{
    // Trailing slashes go first: "/data/Documents/" has to give "/data/Roms", not
    // "/data/Documents/Roms". A lone "/" is kept and gives "/Roms".
    std::string documents = GetDocumentsFolder();
    while (documents.size() > 1 && documents.back() == '/')
        documents.pop_back();
    return documents.empty() ? std::string() : Join(FolderOf(documents), "Roms");
}
