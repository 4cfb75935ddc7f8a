/*
 * Runs the navigation simulation from one process-wide manager. Components register in three
 * pointer lists, and loading a mesh creates or reuses the crowd and then attaches the listed
 * components to it. Each frame the player loop hook notes which agents are on links, lets carving
 * rebuild tiles, refreshes the links, puts the agents back on them and steps the crowd. Cleanup
 * drops the crowd but keeps the lists, so a later load can attach the same components again. The
 * lists hold plain pointers, so a component has to leave before it is destroyed.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Crowd/CrowdProfiler.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
NavMeshManager* g_NavMeshManager = nullptr;

// The crowd's placement size in walkable radii of tile 0.
constexpr float kPlacementRadii = 10.0f;

void NavMeshUpdateHook()
{
    // CleanupClass leaves the hook installed, so it can still run when there is no manager.
    if (g_NavMeshManager)
        g_NavMeshManager->Update();
}

// Unordered membership: the last member takes the leaving one's place and index.
template <class Component>
void SwapRemove(dynamic_array<Component*>& members, int& index)
{
    // An index of −1 ends here, which makes removing a component twice harmless.
    if (index < 0 || index >= (int)members.size())
        return;
    // Removing index 0 from [A, B, C] moves C to the front, giving [C, B] with C's index set to 0.
    Component* last = members.back();
    members[(size_t)index] = last;
    last->GetManagerIndex() = index;
    members.pop_back();
    // This must come last: when the leaving member is itself the last one, the line that stores
    // the moved member's index writes to this same variable.
    index = -1;
}

struct AvoidanceQuality
{
    unsigned char divisions, rings, depth;
};
// Row n holds the settings of avoidance type n + 1, so type 1 gets 5, 2, 1 and type 4 gets 7, 3,
// 3.
constexpr AvoidanceQuality kAvoidanceTypes[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
} // namespace

NavMeshManager& GetNavMeshManager()
{
    return *g_NavMeshManager;
}

NavMeshManager* GetNavMeshManagerPtr()
{
    return g_NavMeshManager;
}

void NavMeshManager::InitClass()
{
    if (!g_NavMeshManager)
        g_NavMeshManager = NewObjectWithLabel<NavMeshManager>(kMemNavigation);
    GetPlayerLoopHooks().navMeshUpdate = &NavMeshUpdateHook;
}

void NavMeshManager::CleanupClass()
{
    // The global pointer has to stay valid during the delete: the destructor runs Cleanup, and the
    // obstacles called from there find the crowd through that pointer.
    DeleteObjectWithLabel(g_NavMeshManager, kMemNavigation);
    g_NavMeshManager = nullptr;
}

NavMeshManager::NavMeshManager()
{
    m_Profiler = NewObjectWithLabel<CrowdProfiler>(kMemNavigation);
}

NavMeshManager::~NavMeshManager()
{
    Cleanup();
    DeleteObjectWithLabel(m_Profiler, kMemNavigation);
    DeleteObjectWithLabel(m_Carving, kMemNavigation);
}

void NavMeshManager::AddAgent(NavMeshAgent& agent, int& index)
{
    index = (int)m_Agents.size();
    m_Agents.push_back(&agent);
}

void NavMeshManager::RemoveAgent(int& index)
{
    SwapRemove(m_Agents, index);
}

void NavMeshManager::AddObstacle(NavMeshObstacle& obstacle, int& index)
{
    index = (int)m_Obstacles.size();
    m_Obstacles.push_back(&obstacle);
}

void NavMeshManager::RemoveObstacle(int& index)
{
    SwapRemove(m_Obstacles, index);
}

void NavMeshManager::AddOffMeshLink(OffMeshLink& link, int& index)
{
    index = (int)m_Links.size();
    m_Links.push_back(&link);
}

void NavMeshManager::RemoveOffMeshLink(int& index)
{
    SwapRemove(m_Links, index);
}

bool NavMeshManager::HasNavMesh() const
{
    return m_Crowd && m_Crowd->GetQuery();
}

const dtNavMesh* NavMeshManager::GetDetourNavMesh() const
{
    return m_Crowd ? m_Crowd->GetNavMesh() : nullptr;
}

void NavMeshManager::LoadNavMesh(DetourMesh* mesh, HeightMeshQuery* heightQuery)
{
    // Carving is made before the mesh is checked, so it exists even after a load that ends in
    // Cleanup. Cleanup leaves it alone; the destructor deletes it.
    if (!m_Carving)
        m_Carving = NewObjectWithLabel<NavMeshCarving>(kMemNavigation);
    m_Carving->ClearDirtyBounds();
    const dtNavMesh* constMesh = mesh;
    const dtMeshTile* first = (mesh && mesh->getMaxTiles() > 0) ? constMesh->getTile(0) : nullptr;
    // The walkable radius comes from the header in tile slot 0, so an empty slot 0 leaves nothing
    // to size the crowd with.
    if (!first || !first->header)
    {
        Cleanup();
        return;
    }
    if (!InitCrowd(mesh, heightQuery, first->header->walkableRadius))
    {
        Cleanup();
        return;
    }
    SetupAvoidanceTypes();
    ReplaceAgents();
    // The crowd must be on its mesh by now, because an obstacle joins only when HasNavMesh is
    // true.
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->ReattachAfterLoad();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->ResetForNewMesh();
}

void NavMeshManager::ReplaceAgents()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->ReplaceOrCreate();
}

bool NavMeshManager::InitCrowd(DetourMesh* mesh, HeightMeshQuery* heightQuery, float walkableRadius)
{
    if (!m_Crowd)
        m_Crowd = NewObjectWithLabel<NavMeshCrowd>(kMemNavigation);
    // A walkable radius of 0.5 gives a placement size of 5. On failure the caller runs Cleanup,
    // which also removes a crowd made just above.
    if (!m_Crowd || !m_Crowd->SetNavMesh(mesh, kPlacementRadii * walkableRadius))
        return false;
    m_Crowd->SetHeightQuery(heightQuery);
    return true;
}

void NavMeshManager::SetupAvoidanceTypes()
{
    // Type 0 is read and left as it is. The other types copy it and replace only the three
    // sampling values, so every other parameter stays equal to type 0.
    const dtObstacleAvoidanceParams base = *m_Crowd->GetObstacleAvoidanceParams(0);
    for (int type = 1; type <= 4; ++type)
    {
        dtObstacleAvoidanceParams params = base;
        params.adaptiveDivs = kAvoidanceTypes[type - 1].divisions;
        params.adaptiveRings = kAvoidanceTypes[type - 1].rings;
        params.adaptiveDepth = kAvoidanceTypes[type - 1].depth;
        m_Crowd->SetObstacleAvoidanceParams(type, params);
    }
}

void NavMeshManager::Cleanup()
{
    // Components let go first, while the crowd still exists, because their handles refer to it and
    // obstacles hand theirs back through it. Deleting the crowd earlier would leave them nothing
    // to return the handles to.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveCrowdAgent();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->RemoveCrowdObstacle();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->ClearConnectionHandle();
    if (m_Crowd)
    {
        m_Crowd->Purge();
        DeleteObjectWithLabel(m_Crowd, kMemNavigation);
        // With the pointer null, HasNavMesh is false, the frame step stops early and a second
        // Cleanup skips this block.
        m_Crowd = nullptr;
    }
}

void NavMeshManager::OnNavMeshUnloading(const dtNavMesh* mesh)
{
    // Unloading a mesh the crowd does not use leaves the simulation running.
    if (mesh == GetDetourNavMesh())
        Cleanup();
}

void NavMeshManager::Update()
{
    TimeManager* time = GetTimeManager();
    // Without a time manager the delta is 0, so links and carving are still updated but the crowd
    // does not step.
    UpdateWithDelta(time ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::UpdateWithDelta(float delta)
{
    if (!HasNavMesh())
        return;
    // Records are taken before carving runs, because rebuilding a tile can make the agents'
    // polygon references stale. They name a link by tile and connection, or by owner, which can be
    // resolved again afterwards.
    dynamic_array<LinkRecord> records(kMemDynamicArray);
    CollectLinkRecords(records);
    // Carving rebuilt tiles: the dynamic connections go and every agent is placed again.
    if (m_Carving && m_Carving->Update())
        Relink();
    UpdateOffMeshLinks();
    // This follows the link update because it reads the connection handles the links hold after
    // it.
    RestoreLinkRecords(records);
    if (delta == 0.0f)
        return;
    m_Crowd->Update(delta, m_Profiler, GetJobScheduler());
    // Two passes, so every agent's state is up to date before the first transform is written.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateState();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->SyncTransform(delta);
}

void NavMeshManager::CollectLinkRecords(dynamic_array<LinkRecord>& records)
{
    const DetourMesh* mesh = m_Crowd->GetDetourMesh();
    if (!mesh)
        return;
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const int handle = m_Agents[i]->GetCrowdHandle();
        const dtPolyRef polygon = handle >= 0 ? m_Crowd->GetAgentLinkPolygon(handle) : 0;
        if (!polygon)
            continue;
        // A baked connection is recorded by its index in the tile and keeps owner 0. A negative
        // index means the connection is not baked, so the user id stored with it is kept to find
        // the owning link.
        LinkRecord record{(int)i, (int)mesh->decodePolyIdTile(polygon), mesh->GetBakedConnectionIndex(polygon), 0};
        if (record.connection < 0)
            record.owner = (int)mesh->GetConnectionUserId(polygon);
        records.push_back(record);
    }
}

void NavMeshManager::Relink()
{
    if (DetourMesh* mesh = m_Crowd->GetDetourMesh())
        mesh->ClearDynamicConnections();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->ResetForNewMesh();
    ReplaceAgents();
}

void NavMeshManager::UpdateOffMeshLinks()
{
    // Scene edits move links anywhere while not playing: each is rebuilt every frame.
    const bool playing = Object::IsWorldPlaying();
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        if (playing)
            m_Links[i]->PlayingUpdate();
        else
            m_Links[i]->RebuildConnection();
    }
}

void NavMeshManager::RestoreLinkRecords(const dynamic_array<LinkRecord>& records)
{
    const DetourMesh* mesh = m_Crowd->GetDetourMesh();
    if (!mesh)
        return;
    for (const LinkRecord& record : records)
    {
        // A record names its agent by list position, so the order of m_Agents must not change
        // between collecting and restoring.
        if (record.agent >= (int)m_Agents.size())
            continue;
        const int handle = m_Agents[(size_t)record.agent]->GetCrowdHandle();
        if (handle < 0)
            continue;
        dtPolyRef polygon = 0;
        if (record.owner != 0)
        {
            // The owner is looked up by id because it may be gone by now, and the class check
            // guards the cast. If either test fails, polygon stays 0 and the agent is not put back
            // on a link.
            Object* owner = FindInstanceID(record.owner);
            if (owner && Object::IsDerivedFrom(owner->GetClassID(), OffMeshLink::ClassID))
                polygon = static_cast<OffMeshLink*>(owner)->GetConnectionHandle();
        }
        else if (record.connection >= 0)
        {
            const dtMeshTile* tile = mesh->getTile(record.tile);
            // The rebuilt tile may be empty or have fewer connections than before. The reference
            // is encoded with the tile's current salt: with offMeshBase 40 and connection 2 it
            // names polygon 42 of that tile.
            if (tile && tile->header && record.connection < tile->header->offMeshConCount)
                polygon = mesh->encodePolyId(tile->salt, (unsigned int)record.tile,
                                             (unsigned int)(tile->header->offMeshBase + record.connection));
        }
        if (polygon)
            m_Crowd->SetAgentLinkPolygon(handle, polygon);
    }
}
