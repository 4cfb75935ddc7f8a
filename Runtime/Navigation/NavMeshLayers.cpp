/*
 * Holds the fixed table of 32 navigation layers, fills it with default costs and edit rights, and
 * passes it field by field through the engine's transfer system. The table lives in a global
 * manager slot, which both accessors read. Each layer's edit bits travel with its data and decide
 * which of its fields the inspector may change.
 */
#include "Runtime/Navigation/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NavMeshLayers, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

namespace
{
// A field the inspector must not edit.
constexpr UInt32 kNotEditableMeta = 0x10;
// The edit type itself: hidden and not editable.
constexpr UInt32 kEditTypeMeta = 0x11;
} // namespace

template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // The edit bits are read before editType itself is transferred below, so a load picks the
    // flags from the value already held. With editType 0, as on layer 1 after a reset, both name
    // and cost get 0x10.
    transfer.Transfer(name, "name", (editType & kEditName) ? 0 : kNotEditableMeta);
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & kEditCost) ? 0 : kNotEditableMeta);
    transfer.Transfer(editType, "editType", kEditTypeMeta);
}

NavMeshLayers& GetNavMeshLayers()
{
    // Dereferences without a check, so the slot must be filled; use the pointer form where it may
    // be empty.
    return *GetNavMeshLayersPtr();
}

NavMeshLayers* GetNavMeshLayersPtr()
{
    return static_cast<NavMeshLayers*>(GetGlobalManagerIfExists(kNavMeshLayersSlot));
}

NavMeshLayers::NavMeshLayers(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    // Costs and edit types start at the reset values; the names start empty.
    ResetToDefaults();
}

NavMeshLayers::~NavMeshLayers() = default;

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    char fieldName[32];
    for (int i = 0; i < kLayerCount; ++i)
    {
        // Indices 0 to 2 give "Built-in Layer 0" to "Built-in Layer 2"; index 3 gives "User Layer
        // 0" and index 31 "User Layer 28".
        if (i < kBuiltinLayerCount)
            std::snprintf(fieldName, sizeof(fieldName), "Built-in Layer %d", i);
        else
            std::snprintf(fieldName, sizeof(fieldName), "User Layer %d", i - kBuiltinLayerCount);
        transfer.Transfer(m_Layers[i], fieldName);
    }
}

void NavMeshLayers::ResetToDefaults()
{
    m_Layers[0].name = "Default";
    m_Layers[0].cost = 1.0f;
    m_Layers[0].editType = NavMeshLayerData::kEditCost;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].cost = 1.0f;
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2.0f;
    m_Layers[2].editType = NavMeshLayerData::kEditCost;
    // Names are not written here, so a later reset keeps the user layers' names.
    for (int i = kBuiltinLayerCount; i < kLayerCount; ++i)
    {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = NavMeshLayerData::kEditName | NavMeshLayerData::kEditCost;
    }
}

float NavMeshLayers::GetLayerCost(int index) const
{
    if (index < 0 || index >= kLayerCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}
