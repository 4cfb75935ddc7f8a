/*
 * Stores and answers the path lookups, and loads what an object depends on before it is used. The
 * container travels through files as a flat array of pairs and is rebuilt as a multimap on
 * reading, while the remap pass touches its references in place. The dependency list must be
 * sorted by instance ID before a preload, because preloading finds entries by binary search;
 * reading a manager sorts it as the last step. Code that fills the list through GetDependentAssets
 * has to call SortDependentAssets itself.
 */
#include "Runtime/Core/Managers/ResourceManager.h"

#include <algorithm>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/SerializedPair.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
// One entry of the container as it is stored: the key, then the reference.
using ContainerEntry = SerializedPair<std::string, PPtr<Object>>;
} // namespace

// An entry takes at least 12 bytes in a file (an empty key and a reference); a dependency entry
// as many (a reference and an empty list). Both bound the counts a file can claim.
template <>
struct SerializeTraits<ContainerEntry>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(ContainerEntry& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <>
struct SerializeTraits<ResourceManager_Dependency>
{
    static const char* GetTypeString() { return ResourceManager_Dependency::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(ResourceManager_Dependency& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// The container: a count and the (key, reference) pairs in key order. Reading empties it first;
// the remap pass visits the references in place.
template <>
struct SerializeTraits<ResourceManager::Container>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // An empty container is just its count, hence 4 bytes.
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(ResourceManager::Container& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            // Only the mapped references are visited. The keys hold none, and changing a mapped
            // value leaves the multimap's order intact.
            for (auto& entry : data)
                transfer.Transfer(entry.second, "second");
        }
        else
        {
            // A multimap's key is const, so entries pass through this array, whose keys can be
            // written on reading. It starts empty for a read and is filled from the container
            // otherwise.
            std::vector<ContainerEntry> entries;
            if constexpr (!TransferFunction::IsReading())
            {
                for (const auto& entry : data)
                    entries.push_back({entry.first, entry.second});
            }
            transfer.TransferSTLStyleArray(entries);
            if constexpr (TransferFunction::IsReading())
            {
                data.clear();
                // Keys are moved because the array is discarded afterwards. Entries with equal
                // keys are all kept, in the order they were stored.
                for (ContainerEntry& entry : entries)
                    data.emplace(std::move(entry.first), entry.second);
            }
        }
    }
};

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

CORVA_IMPLEMENT_OBJECT_CLASS(ResourceManager, false)

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if constexpr (TransferFunction::IsReading())
        SortDependentAssets();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager* GetResourceManager()
{
    // The cast is unchecked, so the slot must hold a ResourceManager; null passes through
    // unchanged.
    return static_cast<ResourceManager*>(GetGlobalManager(kResourceManagerSlot));
}

ResourceManager::~ResourceManager()
{
    m_Container.clear();
    m_DependentAssets.clear();
}

// The sort is stable, so entries for the same object keep their relative order and the lookup
// takes the first of them.
void ResourceManager::SortDependentAssets()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

// "Textures/Logo" finds entries stored under "textures/logo"; a key stored with capitals is not
// matched. Several objects may share one path, so the answer is a range, empty when nothing
// matches. Its iterators point into the container and end with it or with the erasure of their
// entries.
ResourceManager::Range ResourceManager::FindResources(const std::string& path) const
{
    return m_Container.equal_range(ToLower(path));
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    std::vector<int> visited;
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int instanceID, std::vector<int>& visited)
{
    // This ends cycles: if A lists B and B lists A, the second visit to A returns here.
    if (std::find(visited.begin(), visited.end(), instanceID) != visited.end())
        return;
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                  [](const ResourceManager_Dependency& entry, int id) {
                                      return entry.m_Object.GetInstanceID() < id;
                                  });
    // lower_bound gives the first ID not below the wanted one, which may belong to another object.
    // An object with no entry ends the recursion.
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return;
    // Recorded before the loop, since the recursion below can come back to this object.
    visited.push_back(instanceID);
    // The entry is copied: loading a dependency may run code that changes the list.
    const std::vector<PPtr<Object>> dependencies = found->m_Dependencies;
    for (const PPtr<Object>& dependency : dependencies)
    {
        dependency.Resolve();
        PreloadDependencies(dependency.GetInstanceID(), visited);
    }
}
