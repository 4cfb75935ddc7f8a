#pragma once
// The objects scripts can load by path: a container from resource path (lower case as stored)
// to object, and for each such object the objects it depends on, loaded before it is used.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ResourceManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(ResourceManager, GlobalGameManager, 147)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // Keys compare byte-wise (std::string's ordering).
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    ResourceManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}
    ~ResourceManager() override;

    bool QueryClassFlag() const override { return true; }

    // Every entry whose key equals the ASCII lower-cased path.
    Range FindResources(const std::string& path) const;
    // Loads, recursively and each once, every dependency listed for the object.
    void PreloadDependencies(int instanceID);

    Container& GetContainer() { return m_Container; }
    std::vector<ResourceManager_Dependency>& GetDependentAssets() { return m_DependentAssets; }
    // Keeps the dependency list ordered by object instance ID, as the lookups need.
    void SortDependentAssets();

private:
    void PreloadDependencies(int instanceID, std::vector<int>& visited);

    std::vector<ResourceManager_Dependency> m_DependentAssets;
    Container m_Container;
};

// The manager of global slot 12, or null.
ResourceManager* GetResourceManager();
