#include "Runtime/Core/Files/ApplicationFolders.h"

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"

namespace
{
std::string EnsureFolder(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}
} // namespace

std::string GetDataFolder()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

std::string GetStreamingAssetsFolder()
{
    return AppendPathName(GetDataFolder(), "Raw");
}

std::string GetPersistentDataPath()
{
    return EnsureFolder(GetDocumentsFolder());
}

std::string GetCachesFolderPath()
{
    return EnsureFolder(GetPathForResource());
}
