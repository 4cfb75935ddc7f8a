/*
 * Keeps linked data per prototype in memory blocks the archive owns: SaveLinkedData copies the
 * caller's bytes in, GetLinkedData lends out the stored pointer, and the destructor frees them.
 */
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SubstanceArchive, false)

SubstanceArchive::~SubstanceArchive()
{
    for (auto& entry : linkedData)
        FreeWithLabel(entry.second, kMemSubstance);
}

// The pointer stays the archive's: callers must not free it or use it after the archive is
// destroyed.
UInt8* SubstanceArchive::GetLinkedData(const std::string& prototype) const
{
    auto it = linkedData.find(prototype);
    return it == linkedData.end() ? nullptr : it->second;
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototype, const UInt8* data, size_t length)
{
    if (HasLinkedData(prototype))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // Zero length still asks for one byte, so null here means that memory ran out.
    auto* copy = static_cast<UInt8*>(MallocWithLabel(length ? length : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!copy)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (length)
        std::memcpy(copy, data, length);
    linkedData[prototype] = copy;
    return true;
}
