#pragma once
// Tag and layer names and the sorting layers. The name tables are process-wide (they outlive the
// manager object); reading a TagManager resets them to the built-in names and adds the project's.

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"

struct SortingLayerEntry
{
    std::string name;
    UInt32 userID = 0;
    UInt32 uniqueID = 0;
    // Carried with the entry; never serialized.
    bool locked = false;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

enum
{
    kFirstProjectTag = 20000,
    kLastProjectTag = 30000,
    kLayerCount = 32,
    kFirstProjectLayer = 8,
    kIgnoreRaycastLayer = 2,
};

class TagManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(TagManager, GlobalGameManager, 78)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    TagManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

    bool QueryClassFlag() const override { return true; }

    // -1 when the name is not registered.
    static int StringToTag(const std::string& name);
    // Empty when the number is not registered.
    static const std::string& TagToString(int tag);
    static int LayerNameToIndex(const std::string& name);
    // Logs an error and answers an empty name for an index outside 0-31.
    static const std::string& LayerToName(int index);
    static void RegisterTag(int tag, const std::string& name);
    static void RegisterLayer(int index, const std::string& name);
    static void RegisterDefaultTagsAndLayers();
    // Position relative to the default sorting layer; 0 for the default layer and unknown IDs.
    static int SortingLayerIDToIndex(UInt32 uniqueID);

    void EnsureDefaultSortingLayer();
    void FindDefaultSortingLayer();

    std::vector<SortingLayerEntry> m_SortingLayers;
    int defaultSortingLayerIndex = 0;
};

// The manager of global slot 2, or null.
TagManager* GetTagManager();
