// The analytics client's device identifier: the install identifier kept in the library folder,
// never a hardware address.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Assets/Editor/NativeBridges/InstallIdentifier.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"

// A string result is a copy from the C heap: the managed side's marshalling takes it and frees it
// with the C heap's free, so it cannot come from the engine's labelled allocator.
NATIVE_BRIDGE_ENTRY char* _zindoraMacAddress()
{
    std::string error;
    std::string identifier = LoadOrCreateInstallIdentifier(GetLibraryFolder(), error);
    if (!error.empty())
        WarningString(error);
    if (identifier.empty())
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(identifier.size() + 1));
    if (copy)
        std::memcpy(copy, identifier.c_str(), identifier.size() + 1);
    return copy;
}
