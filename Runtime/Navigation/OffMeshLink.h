#pragma once
// A link between two points of the navigation mesh no walkable surface joins. A link naming a
// baked connection switches it on or off and sets its cost; any other link (or one that follows
// its ends) makes a dynamic connection between its two end Transforms and rebuilds it when they
// move.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"

class Transform;

class OffMeshLink : public Behaviour
{
    CORVA_OBJECT_CLASS(OffMeshLink, Behaviour, 191)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // The "Not Walkable" layer: a link on it makes no connection.
    static constexpr UInt32 kNotWalkableLayer = 1;

    OffMeshLink(int memoryLabel, ObjectCreationMode mode);
    ~OffMeshLink() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override {}
    void ResetWithContext() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

    void CreateDynamicConnection();
    void DestroyDynamicConnection(bool unregister);
    void RebuildConnection();
    bool EndpointsMoved();
    void PlayingUpdate();
    void ClearConnectionHandle() { m_ConnectionHandle = 0; }
    void ResetForNewMesh()
    {
        m_ConnectionHandle = 0;
        m_NeedsUpdate = true;
    }

    UInt32 GetConnectionHandle() const { return m_ConnectionHandle; }
    bool GetNeedsUpdate() const { return m_NeedsUpdate; }
    int& GetManagerIndex() { return m_ManagerIndex; }

    // The serialized settings, open to the tests and the bundle tool.
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    UInt32 m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    UInt32 m_DtPolyRef = 0;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;

private:
    bool m_NeedsUpdate = false;
    UInt32 m_ConnectionHandle = 0;
    SInt32 m_ManagerIndex = -1;
    bool m_WarnedLayer = false;
};
