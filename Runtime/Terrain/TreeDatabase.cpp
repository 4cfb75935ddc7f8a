/*
 * Keeps the per-prototype records and the tree instances in step with the prototype list. Neither
 * pass calls the other, so a change to the prototypes needs both.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Terrain/TerrainData.h"

TreeDatabase::TreeDatabase(TerrainData* owner) : m_Owner(owner)
{
}

TreeDatabase::~TreeDatabase() = default;

void TreeDatabase::RefreshPrototypes()
{
    m_PrototypeData.clear();
    m_PrototypeData.resize(m_Prototypes.size());
    for (size_t i = 0; i < m_Prototypes.size(); ++i)
        m_PrototypeData[i].Set(m_Prototypes[i], m_Prototypes[i].bendFactor, *m_Owner);
    // Sent last, so users that respond find the rebuilt records.
    m_Owner->NotifyUsers(kTerrainChangedLoaded);
}

void TreeDatabase::ValidateTrees()
{
    const int prototypeCount = (int)m_Prototypes.size();
    // A set, so each bad index is reported once, however many trees share it.
    std::set<int> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance tree = m_Instances[i];
        tree.position.x = std::clamp(tree.position.x, 0.0f, 1.0f);
        tree.position.y = std::clamp(tree.position.y, 0.0f, 1.0f);
        tree.position.z = std::clamp(tree.position.z, 0.0f, 1.0f);
        if (tree.index < 0 || tree.index >= prototypeCount)
        {
            invalid.insert(tree.index);
            continue;
        }
        // Compacts in place and keeps the order; kept never passes i. With two prototypes, indices
        // 0, 5, 1 become 0, 1 and kept ends at 2.
        m_Instances[kept++] = tree;
    }
    m_Instances.resize_uninitialized(kept);
    for (int index : invalid)
    {
        char message[64];
        std::snprintf(message, sizeof message, "Tree removed: invalid prototype index %d", index);
        ErrorStringObject(message, m_Owner->GetInstanceID());
    }
}
