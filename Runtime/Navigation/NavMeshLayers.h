#pragma once
// The names and traversal costs of the 32 navigation layers (Detour areas), once per process in
// global manager slot 15. Agents copy the costs into their filters when they are created.

#include <string>

#include "Runtime/Core/Managers/GameManager.h"

struct NavMeshLayerData
{
    enum EditFlags
    {
        kEditName = 1,
        kEditCost = 2,
    };

    std::string name;
    float cost = 1.0f;
    int editType = kEditName | kEditCost;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshLayers : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(NavMeshLayers, GlobalGameManager, 126)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    NavMeshLayers(int memoryLabel, ObjectCreationMode mode);
    ~NavMeshLayers() override;

    void ResetToDefaults() override;

    // 0 with "Index out of bounds" for an index outside 0-31.
    float GetLayerCost(int index) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    NavMeshLayerData& GetLayer(int index) { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// The layers of slot 15; the pointer form answers null when there are none.
NavMeshLayers& GetNavMeshLayers();
NavMeshLayers* GetNavMeshLayersPtr();
