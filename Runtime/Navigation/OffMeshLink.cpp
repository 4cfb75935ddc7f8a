/*
 * Steers a link along one of two paths, chosen by its baked polygon reference. A link with a
 * reference that does not follow its ends claims that connection on load and writes its cost and
 * state there; other links register with the manager and ask for a rebuild, which PlayingUpdate
 * carries out. The methods share two guards: a connection handle of 0 means no dynamic connection,
 * and a negative manager index means not registered.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(OffMeshLink, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

namespace
{
// Detour's polygon flags are 16 bits: a layer's flag 1 << layer exists below 16 only.
constexpr UInt32 kFlagLayers = 16;
constexpr UInt32 kMetaNotEditable = 1;
} // namespace

OffMeshLink::OffMeshLink(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode)
{
}

OffMeshLink::~OffMeshLink()
{
    DestroyDynamicConnection(true);
}

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kMetaNotEditable);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

void OffMeshLink::CheckConsistency()
{
    Super::CheckConsistency();
    // Negative or not a number: the layer's cost applies.
    if (!(m_CostOverride >= 0))
        m_CostOverride = -1.0f;
}

void OffMeshLink::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        // Only requests the connection; PlayingUpdate builds it. A link loaded again while
        // registered keeps its index instead of registering twice.
        m_NeedsUpdate = true;
        if (m_ManagerIndex < 0)
            if (NavMeshManager* manager = GetNavMeshManagerPtr())
                manager->AddOffMeshLink(*this, m_ManagerIndex);
        return;
    }
    // A link that was dynamic before this load gives up its connection and registration, as a
    // baked one uses neither.
    DestroyDynamicConnection(true);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    // Cost and state are written only once the claim succeeds, so a reference that is no baked
    // connection of the current mesh changes nothing.
    if (settings && settings->ClaimOffMeshConnection(m_DtPolyRef, GetInstanceID()))
    {
        settings->SetOffMeshConnectionCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef == 0)
    {
        RebuildConnection();
        return;
    }
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::RemoveFromManager()
{
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
            settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
    DestroyDynamicConnection(true);
}

void OffMeshLink::CreateDynamicConnection()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    // Registers before the early exits below, so a link that cannot connect yet, for want of a
    // mesh say, is still known to the manager.
    if (manager && m_ManagerIndex < 0)
        manager->AddOffMeshLink(*this, m_ManagerIndex);
    if (m_ConnectionHandle != 0 || !m_Activated)
        return;
    Transform* start = m_Start.Resolve();
    Transform* end = m_End.Resolve();
    if (!start || !end || m_NavMeshLayer == kNotWalkableLayer)
        return;
    if (m_NavMeshLayer >= kFlagLayers)
    {
        // The layer's flag bit 1 << layer does not exist (from 32 on the shift itself is undefined).
        if (!m_WarnedLayer)
        {
            // One warning per link object: a link that follows its ends and has no handle is tried
            // again on each PlayingUpdate and would log every time.
            m_WarnedLayer = true;
            const std::string message =
                FormatString("Off-mesh link '%s' is on navigation layer %u; layers from 16 on make no connection",
                             GetGameObject() ? GetGameObject()->GetName() : "", m_NavMeshLayer);
            LogEngineMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        }
        return;
    }
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    DetourMesh* mesh = settings ? settings->GetDetourNavMesh() : nullptr;
    if (!mesh)
        return;
    const Vector3f a = start->GetPosition();
    const Vector3f b = end->GetPosition();
    const float from[3] = {a.x, a.y, a.z};
    const float to[3] = {b.x, b.y, b.z};
    m_ConnectionHandle =
        mesh->AddDynamicConnection(from, to, (UInt32)GetInstanceID(), m_BiDirectional, (UInt8)m_NavMeshLayer);
    // The dynamic handle goes through the same call as a baked polygon reference.
    if (m_ConnectionHandle != 0)
        settings->SetOffMeshConnectionCost(m_ConnectionHandle, m_CostOverride);
}

// With unregister false the manager index survives: RebuildConnection replaces the connection
// while the link keeps its registration.
void OffMeshLink::DestroyDynamicConnection(bool unregister)
{
    if (unregister && m_ManagerIndex >= 0)
        if (NavMeshManager* manager = GetNavMeshManagerPtr())
            manager->RemoveOffMeshLink(m_ManagerIndex);
    if (m_ConnectionHandle == 0)
        return;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    if (DetourMesh* mesh = settings ? settings->GetDetourNavMesh() : nullptr)
        mesh->RemoveDynamicConnection(m_ConnectionHandle);
    // Cleared even when no mesh was found, since the handle means nothing without the mesh that
    // issued it.
    m_ConnectionHandle = 0;
}

void OffMeshLink::RebuildConnection()
{
    Corva::GameObject* gameObject = GetGameObject();
    // Leaves m_NeedsUpdate as it was, so a pending rebuild outlasts the time the object is
    // inactive.
    if (!gameObject || !gameObject->IsActiveInHierarchy())
        return;
    // A link that has a baked polygon but follows its ends gets a dynamic connection instead, so
    // the baked one is switched off first.
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshConnectionActive(m_DtPolyRef, false);
    DestroyDynamicConnection(false);
    CreateDynamicConnection();
    // Cleared even if no connection came about. A link that follows its ends is tried again
    // through EndpointsMoved; another waits until something sets the flag.
    m_NeedsUpdate = false;
}

bool OffMeshLink::EndpointsMoved()
{
    Transform* start = m_Start.Resolve();
    Transform* end = m_End.Resolve();
    if (!start || !end)
        return false;
    // Both ends exist but no connection does: reporting a move makes PlayingUpdate try to build
    // one.
    if (m_ConnectionHandle == 0)
        return true;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    DetourMesh* mesh = settings ? settings->GetDetourNavMesh() : nullptr;
    if (!mesh)
        return false;
    const DetourMesh::DynamicConnection* connection = mesh->FindDynamicConnection(m_ConnectionHandle);
    if (!connection)
        return true;
    const float radiusSquared = connection->radius * connection->radius;
    const Vector3f a = start->GetPosition();
    const Vector3f b = end->GetPosition();
    const Vector3f storedStart(connection->start[0], connection->start[1], connection->start[2]);
    const Vector3f storedEnd(connection->end[0], connection->end[1], connection->end[2]);
    return SqrMagnitude(a - storedStart) >= radiusSquared || SqrMagnitude(b - storedEnd) >= radiusSquared;
}

void OffMeshLink::PlayingUpdate()
{
    if (!m_NeedsUpdate)
    {
        if (!m_AutoUpdatePositions)
            return;
        m_NeedsUpdate = EndpointsMoved();
        if (!m_NeedsUpdate)
            return;
    }
    RebuildConnection();
}
