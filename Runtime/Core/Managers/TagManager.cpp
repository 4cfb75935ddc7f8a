/*
 * Maps tags and layers between names and numbers through process-wide tables, and serializes them
 * with the manager's sorting layers. Reading first resets the tables to the built-in entries, then
 * registers the project's tags from 20000 upwards and its layers from index 8, and last makes sure
 * a default sorting layer exists and records its position. Registration keeps the first owner of a
 * name or number and logs later claims. The tables are created on demand by registration, whereas
 * the name and tag lookups answer "not found" while there are none.
 */
#include "Runtime/Core/Managers/TagManager.h"

#include <map>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
struct TagTables
{
    std::map<std::string, int> tagByName;
    std::map<int, std::string> nameByTag;
    std::map<std::string, int> layerByName;
    std::string layerNames[kLayerCount];
};

TagTables* g_Tables = nullptr;

// Does nothing when the tables exist, so names registered through Tables() before this initializer
// runs are kept.
void CreateTagTables()
{
    if (!g_Tables)
        g_Tables = new TagTables();
}

void DestroyTagTables()
{
    delete g_Tables;
    // Lookups test this pointer, so after shutdown they answer -1 or an empty name instead of
    // reading freed memory.
    g_Tables = nullptr;
}

CORVA_REGISTER_STATIC_INIT(CreateTagTables, DestroyTagTables, 0);

TagTables& Tables()
{
    CreateTagTables();
    return *g_Tables;
}

const std::string& EmptyName()
{
    static const std::string empty;
    return empty;
}

// Messages are tied to the manager when there is one, otherwise to instance ID 0, since names can
// be registered before it is loaded.
void LogRegistration(const std::string& message)
{
    TagManager* manager = GetTagManager();
    LogEngineMessage(message, 0, "", __LINE__, kLogModeLog, manager ? manager->GetInstanceID() : 0, 0);
}

// The project's tags as written back: numbers 20000-30000 in order, always ending with an empty name.
std::vector<std::string> ProjectTags()
{
    std::vector<std::string> tags;
    const std::map<int, std::string>& byTag = Tables().nameByTag;
    for (auto it = byTag.lower_bound(kFirstProjectTag); it != byTag.end() && it->first <= kLastProjectTag; ++it)
        tags.push_back(it->second);
    // With "Enemy" at 20000 the result is {"Enemy", ""}. Reading that back registers the empty
    // name at 20001, and the next write finds it last and adds no second one.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    return tags;
}
} // namespace

CORVA_IMPLEMENT_OBJECT_CLASS(TagManager, false)

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The manager holds no object references.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        std::vector<std::string> tags;
        // The reset has to come before the project's tags and layers are registered, otherwise
        // those of the previous read would still hold their names and numbers.
        if constexpr (TransferFunction::IsReading())
            RegisterDefaultTagsAndLayers();
        if constexpr (TransferFunction::IsWriting())
            tags = ProjectTags();
        transfer.Transfer(tags, "tags", 2048);
        if constexpr (TransferFunction::IsReading())
        {
            // A tag's number is its position: the third string becomes tag 20002.
            for (size_t i = 0; i < tags.size(); ++i)
                RegisterTag(kFirstProjectTag + (int)i, tags[i]);
        }

        for (int index = 0; index < kLayerCount; ++index)
        {
            std::string name;
            if constexpr (TransferFunction::IsWriting())
                name = Tables().layerNames[index];
            const bool builtin = index < kFirstProjectLayer;
            const std::string fieldName = FormatString(builtin ? "Builtin Layer %d" : "User Layer %d", index);
            // Built-in names are transferred even though a read drops them, because the fields
            // behind them depend on the stream position.
            transfer.Transfer(name, fieldName.c_str(), builtin ? 16 : 0);
            // The built-in names cannot be renamed by a settings file.
            if constexpr (TransferFunction::IsReading())
            {
                if (!builtin)
                    RegisterLayer(index, name);
            }
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        if constexpr (TransferFunction::IsReading())
        {
            // The order matters: adding the missing default layer inserts at the front and shifts
            // the positions that the search then records.
            EnsureDefaultSortingLayer();
            FindDefaultSortingLayer();
        }
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(TagManager)

TagManager* GetTagManager()
{
    return static_cast<TagManager*>(GetGlobalManager(kTagManagerSlot));
}

int TagManager::StringToTag(const std::string& name)
{
    if (!g_Tables)
        return -1;
    auto it = g_Tables->tagByName.find(name);
    return it == g_Tables->tagByName.end() ? -1 : it->second;
}

// The reference points into the table, so it must not be kept across a reset, which destroys the
// strings.
const std::string& TagManager::TagToString(int tag)
{
    if (!g_Tables)
        return EmptyName();
    auto it = g_Tables->nameByTag.find(tag);
    return it == g_Tables->nameByTag.end() ? EmptyName() : it->second;
}

int TagManager::LayerNameToIndex(const std::string& name)
{
    if (!g_Tables)
        return -1;
    auto it = g_Tables->layerByName.find(name);
    return it == g_Tables->layerByName.end() ? -1 : it->second;
}

const std::string& TagManager::LayerToName(int index)
{
    // The unsigned cast turns a negative index into a huge one, so a single comparison covers both
    // ends.
    if ((unsigned)index >= (unsigned)kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return EmptyName();
    }
    return Tables().layerNames[index];
}

// The two maps are filled independently. If a project tag at 20000 is also called "Player", the
// name still leads to the built-in 6, while 20000 reads back as "Player". Repeated empty names are
// expected and not logged.
void TagManager::RegisterTag(int tag, const std::string& name)
{
    TagTables& tables = Tables();
    if (!tables.tagByName.emplace(name, tag).second && !name.empty())
        LogRegistration("Default GameObject Tag: " + name + " already registered");
    if (!tables.nameByTag.emplace(tag, name).second)
        LogRegistration("Default GameObject Tag for name: " + name + " already registered");
}

void TagManager::RegisterLayer(int index, const std::string& name)
{
    if ((unsigned)index >= (unsigned)kLayerCount)
        return;
    TagTables& tables = Tables();
    if (!tables.layerByName.emplace(name, index).second && !name.empty())
        LogRegistration("Default GameObject BitMask: " + name + " already registered");
    // An empty string marks a free layer, so registering an empty name leaves the index open for a
    // later one.
    if (tables.layerNames[index].empty())
        tables.layerNames[index] = name;
    else
        LogRegistration("Default GameObject BitMask for name: " + name + " already registered");
}

void TagManager::RegisterDefaultTagsAndLayers()
{
    TagTables& tables = Tables();
    tables.tagByName.clear();
    tables.nameByTag.clear();
    tables.layerByName.clear();
    for (std::string& name : tables.layerNames)
        name.clear();

    // The tables are reset even without a manager; only the sorting layers need one. The manager
    // changed here is the one in the global slot.
    if (TagManager* manager = GetTagManager())
    {
        manager->m_SortingLayers.clear();
        SortingLayerEntry entry;
        entry.name = "Default";
        manager->m_SortingLayers.push_back(entry);
        manager->defaultSortingLayerIndex = 0;
    }

    static const struct
    {
        int tag;
        const char* name;
    } kBuiltinTags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"},
                        {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
    for (const auto& tag : kBuiltinTags)
        RegisterTag(tag.tag, tag.name);

    static const struct
    {
        int index;
        const char* name;
    } kBuiltinLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& layer : kBuiltinLayers)
        RegisterLayer(layer.index, layer.name);
}

// With the default layer at position 2, the layer at position 0 gives -2 and the one at position 3
// gives 1, so layers before the default are negative.
int TagManager::SortingLayerIDToIndex(UInt32 uniqueID)
{
    if (uniqueID == 0)
        return 0;
    TagManager* manager = GetTagManager();
    if (!manager)
        return 0;
    const std::vector<SortingLayerEntry>& layers = manager->m_SortingLayers;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (layers[i].uniqueID == uniqueID)
            return (int)i - manager->defaultSortingLayerIndex;
    }
    return 0;
}

// The default layer is recognised by userID 0, not by its name, and a new entry has that ID from
// its initializer.
void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.userID == 0)
            return;
    }
    SortingLayerEntry entry;
    entry.name = "Default";
    m_SortingLayers.insert(m_SortingLayers.begin(), entry);
}

// The first entry with userID 0 wins; the position stays 0 when there is none.
void TagManager::FindDefaultSortingLayer()
{
    defaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            defaultSortingLayerIndex = (int)i;
            return;
        }
    }
}
