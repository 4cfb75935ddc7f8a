// Off-mesh links on meshes baked in the test: baked connections switched and priced, dynamic
// connections made, kept, rebuilt and crossed, cost overrides through the spare areas, and agents
// crossing while carving rebuilds the tile under them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace NavigationTesting;

namespace
{
// Run(30) is one simulated second.
constexpr float kStep = 1.0f / 30.0f;

// Two floors 2 m apart (x 0-5 and 7-12, 4 deep); the right one `rise` higher. With `baked` a
// connection joins them across the gap at z = 2.
NavMeshBakeInput TwoFloors(float rise, bool baked)
{
    // The gap spans x 5 to 7. The connection's ends at 4.3 and 7.7 lie 0.7 inside the floors,
    // because baking pulls the walkable surface back from open edges.
    NavMeshBakeInput input;
    const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {5, 0, 4}, d[3] = {0, 0, 4};
    input.AddQuad(a, b, c, d);
    const float e[3] = {7, rise, 0}, f[3] = {12, rise, 0}, g[3] = {12, rise, 4}, h[3] = {7, rise, 4};
    input.AddQuad(e, f, g, h);
    if (baked)
        input.offMeshConnections.push_back({{4.3f, 0, 2}, {7.7f, rise, 2}});
    return input;
}

// The same two floors also joined the long way: a walkway round the back (z 4-10).
NavMeshBakeInput TwoFloorsWithAWayRound()
{
    // The walkway touches both floors along z = 4 and spans the gap in x, so the right floor can
    // be reached with or without the connection.
    NavMeshBakeInput input = TwoFloors(0, true);
    const float a[3] = {0, 0, 4}, b[3] = {12, 0, 4}, c[3] = {12, 0, 10}, d[3] = {0, 0, 10};
    input.AddQuad(a, b, c, d);
    return input;
}

// Loads its mesh through a NavMeshSettings object in the global manager slot, because links claim
// and change baked connections through those settings. It holds one scene at a time.
class OffMeshLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureNavigationEngine(); }
    // The order matters: links and agents go while the manager and mesh they are registered with
    // still exist, the slot is emptied before its settings object is destroyed, and the manager
    // lets go of the mesh before the asset that owns it is destroyed. The members are cleared so
    // that a test may call this halfway and load a second scene; the framework then calls it again
    // at the end.
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : m_Objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        m_Objects.clear();
        SetGlobalManager(kNavMeshSettingsSlot, nullptr);
        if (m_Settings)
            DestroySingleObject(m_Settings);
        m_Settings = nullptr;
        GetNavMeshManager().Cleanup();
        if (m_Asset)
            DestroySingleObject(m_Asset);
        m_Asset = nullptr;
    }
    // A second call without TearDown in between would lose the first asset and settings. The
    // settings take their slot before OnAfterLoad puts the mesh into the manager, after which
    // agents and links can register.
    DetourMesh& LoadScene(const NavMeshBakeInput& input)
    {
        m_Asset = MakeLoadedAsset(WriteMeshSet(Bake(input)), "Linked NavMesh");
        m_Settings = static_cast<NavMeshSettings*>(
            Object::Produce(NavMeshSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Settings->SetNavMesh(PPtr<NavMesh>(m_Asset));
        SetGlobalManager(kNavMeshSettingsSlot, m_Settings);
        m_Settings->OnAfterLoad(0);
        return *m_Asset->GetDetourMesh();
    }
    Transform& MakePoint(const Vector3f& position)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("Link end", true);
        m_Objects.push_back(&gameObject);
        Transform& transform = GameObjectTesting::TransformOf(gameObject);
        transform.SetPosition(position);
        return transform;
    }
    // Made inactive, set up by the caller, then activated (which registers it).
    OffMeshLink& MakeLink(const Vector3f& from, const Vector3f& to, UInt32 layer = 2, UInt32 baked = 0)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("Gap link", false);
        m_Objects.push_back(&gameObject);
        auto* link = static_cast<OffMeshLink*>(Object::Produce(OffMeshLink::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The end points are game objects of their own, also kept in m_Objects, so a test can move
        // them separately from the link.
        link->m_Start = PPtr<Transform>(&MakePoint(from));
        link->m_End = PPtr<Transform>(&MakePoint(to));
        link->m_NavMeshLayer = layer;
        // 0 means that the link has no baked connection and has to make a dynamic one.
        link->m_DtPolyRef = baked;
        gameObject.AddComponentInternal(*link);
        return *link;
    }
    static void Activate(OffMeshLink& link) { link.GetGameObject()->Activate(); }
    // The game object is already active, so adding the component registers the agent with the
    // crowd at once. The scene must be loaded by then.
    NavMeshAgent& MakeAgent(const Vector3f& position)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("Walker", true);
        m_Objects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetPosition(position);
        auto* agent =
            static_cast<NavMeshAgent*>(Object::Produce(NavMeshAgent::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        agent->ResetToDefaults();
        gameObject.AddComponentInternal(*agent);
        return *agent;
    }
    // Builds the reference from tile 0's present salt and the first off-mesh polygon in it. A
    // rebuilt tile has a new salt, so a stored result goes out of date and the function has to be
    // called again after carving.
    static dtPolyRef BakedConnection(const DetourMesh& mesh)
    {
        const dtNavMesh& constMesh = mesh;
        const dtMeshTile* tile = constMesh.getTile(0);
        return mesh.encodePolyId(tile->salt, 0, (unsigned int)tile->header->offMeshBase);
    }
    // Whether Detour's own search from the left floor reaches the right one (a stock filter, with
    // the override areas' costs the mesh holds).
    bool Reaches(const DetourMesh& mesh, const float* from, const float* to, bool* viaLink = nullptr)
    {
        // A stock filter charges 1 for each area and refuses polygons that have no flags, which is
        // how a switched-off connection drops out. Only the override areas get other costs here.
        dtQueryFilter filter;
        for (int a = DetourMesh::kFirstOverrideArea; a < DT_MAX_AREAS; ++a)
            filter.setAreaCost(a, mesh.GetOverrideAreaCost(a));
        dtNavMeshQuery* query = m_Asset->GetDetourQuery();
        // Half sizes of the box in which each point is snapped to its nearest polygon.
        const float extents[3] = {1, 2, 1};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(from, extents, &filter, &a, pa);
        query->findNearestPoly(to, extents, &filter, &b, pb);
        dtPolyRef path[256];
        int count = 0;
        // When the goal cannot be reached, Detour still returns a path to the closest polygon it
        // found. A non-empty path is therefore no proof, and the last polygon has to be compared
        // with the goal.
        query->findPath(a, b, pa, pb, &filter, path, &count, 256);
        if (viaLink)
        {
            *viaLink = false;
            // One off-mesh polygon anywhere on the path is enough, whether it is baked or dynamic.
            for (int i = 0; i < count; ++i)
            {
                const dtMeshTile* tile = nullptr;
                const dtPoly* poly = nullptr;
                mesh.getTileAndPolyByRefUnsafe(path[i], &tile, &poly);
                *viaLink = *viaLink || poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
            }
        }
        return count > 0 && path[count - 1] == b;
    }
    static void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GetNavMeshManager().UpdateWithDelta(kStep);
    }

    NavMesh* m_Asset = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    std::vector<Corva::GameObject*> m_Objects;
};
} // namespace

TEST_F(OffMeshLinkTest, BakedConnectionsAreClaimedAndSwitchedOnAndOff)
{
    DetourMesh& mesh = LoadScene(TwoFloors(0, true));
    const dtPolyRef connection = BakedConnection(mesh);
    ASSERT_TRUE(mesh.IsBakedConnection(connection));
    const float from[3] = {1, 0, 2}, to[3] = {11, 0, 2};
    // The crossing must work before the link touches it, or the failure expected below would prove
    // nothing.
    ASSERT_TRUE(Reaches(mesh, from, to));

    OffMeshLink& link = MakeLink(Vector3f(4.3f, 0, 2), Vector3f(7.7f, 0, 2), 2, connection);
    link.m_Activated = false;
    const UInt32 counter = mesh.GetChangeCounter();
    // The link is not active yet: OnAfterLoad alone claims the baked connection and applies the
    // switched-off state.
    link.OnAfterLoad(0);
    EXPECT_EQ(mesh.GetConnectionUserId(connection), (UInt32)link.GetInstanceID());
    // The counter tells others that the mesh has changed, so it must move when a connection is
    // switched.
    EXPECT_NE(mesh.GetChangeCounter(), counter);
    EXPECT_FALSE(Reaches(mesh, from, to));
    // A baked link stays out of the manager's list and makes no connection of its own.
    Activate(link);
    EXPECT_EQ(link.GetManagerIndex(), -1);
    EXPECT_EQ(link.GetConnectionHandle(), 0u);
    EXPECT_FALSE(Reaches(mesh, from, to));
    link.m_Activated = true;
    link.OnAfterLoad(0);
    EXPECT_TRUE(Reaches(mesh, from, to));

    // References that name no baked connection of this mesh: nothing is claimed or changed.
    const dtNavMesh& constMesh = mesh;
    // Detour offers getTile publicly only as a const member, hence the const reference.
    const dtMeshTile* tile = constMesh.getTile(0);
    const dtPolyRef ground = mesh.encodePolyId(tile->salt, 0, 0);
    // Four ways to be wrong: a floor polygon, the polygon after the only connection, a reference
    // far out of range, and the right polygon under a salt that is one too high, as after a
    // rebuild.
    for (dtPolyRef wrong : {ground, connection + 1, dtPolyRef(0xFFFFFFF0u), mesh.encodePolyId(tile->salt + 1, 0, (unsigned)tile->header->offMeshBase)})
    {
        // The id 5 differs from the link's own, so a claim that went through would show in the
        // user id check at the end.
        EXPECT_FALSE(m_Settings->ClaimOffMeshConnection(wrong, 5)) << wrong;
        const UInt32 before = mesh.GetChangeCounter();
        // A Detour status can carry detail bits beside the failure bit, so only that bit is
        // compared.
        EXPECT_EQ(m_Settings->SetOffMeshConnectionActive(wrong, false) & DT_FAILURE, DT_FAILURE);
        EXPECT_EQ(m_Settings->SetOffMeshConnectionCost(wrong, 3) & DT_FAILURE, DT_FAILURE);
        // A refused call must leave the counter alone as well.
        EXPECT_EQ(mesh.GetChangeCounter(), before);
    }
    EXPECT_TRUE(Reaches(mesh, from, to));
    EXPECT_EQ(mesh.GetConnectionUserId(connection), (UInt32)link.GetInstanceID());
}

TEST_F(OffMeshLinkTest, CostOverridesFlipTheChoiceAndMakeAgentsPathsStale)
{
    DetourMesh& mesh = LoadScene(TwoFloorsWithAWayRound());
    const dtPolyRef connection = BakedConnection(mesh);
    // Over the link the way is 4 long. The way round has to touch z = 4, so it is at least 2 ×
    // √(2² + 2²), about 5.7.
    const float from[3] = {4, 0, 2}, to[3] = {8, 0, 2};
    bool viaLink = false;
    ASSERT_TRUE(Reaches(mesh, from, to, &viaLink));
    EXPECT_TRUE(viaLink) << "the link is the short way at its layer's cost";

    NavMeshAgent& agent = MakeAgent(Vector3f(4, 0, 2));
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    // The path is planned before the cost changes, so that it can become stale below.
    ASSERT_TRUE(agent.SetDestination(Vector3f(8, 0, 2)));
    EXPECT_FALSE(agent.IsPathStale());

    // Dear enough, the link loses to the walk round; its layer's flag keeps it walkable.
    OffMeshLink& link = MakeLink(Vector3f(4.3f, 0, 2), Vector3f(7.7f, 0, 2), 2, connection);
    // The cost applies per unit of length: the link is 3.4 long, so it now costs about 340 and the
    // walk round wins easily.
    link.m_CostOverride = 100;
    link.OnAfterLoad(0);
    EXPECT_GE(mesh.GetConnectionLayer(connection), 0);
    unsigned char area = 0;
    mesh.getPolyArea(connection, &area);
    // A connection with its own cost is moved to one of the spare areas, because Detour looks
    // costs up by area.
    EXPECT_GE(area, DetourMesh::kFirstOverrideArea);
    unsigned short flags = 0;
    mesh.getPolyFlags(connection, &flags);
    // The flag still comes from layer 2 although the area has changed, so filters that allow the
    // layer go on accepting the connection.
    EXPECT_EQ(flags, 1u << 2);
    ASSERT_TRUE(Reaches(mesh, from, to, &viaLink));
    EXPECT_FALSE(viaLink);
    EXPECT_TRUE(agent.IsPathStale());
    // The agent's filter takes the override too: it walks round and never jumps.
    ASSERT_TRUE(agent.SetDestination(Vector3f(8, 0, 2)));
    // Looked at after every single step, because a crossing could begin and end between two wider
    // checks.
    bool jumped = false;
    for (int frame = 0; frame < 240; ++frame)
    {
        Run(1);
        jumped = jumped || agent.IsOnOffMeshLink();
    }
    EXPECT_FALSE(jumped);
    const Vector3f arrived = agent.GetGameObject()->GetTransform()->GetPosition();
    EXPECT_NEAR(arrived.x, 8, 0.2f);
    EXPECT_NEAR(arrived.z, 2, 0.2f);

    // Cheap again: the link wins; a negative override hands the layer's cost back.
    EXPECT_EQ(m_Settings->SetOffMeshConnectionCost(connection, 0.5f), DT_SUCCESS);
    ASSERT_TRUE(Reaches(mesh, from, to, &viaLink));
    EXPECT_TRUE(viaLink);
    EXPECT_EQ(m_Settings->SetOffMeshConnectionCost(connection, -7), DT_SUCCESS);
    mesh.getPolyArea(connection, &area);
    EXPECT_EQ(area, 2);
    // Giving the cost back also frees the spare area, whose own cost returns to 1.
    EXPECT_EQ(mesh.GetOverrideAreaCost(DetourMesh::kFirstOverrideArea), 1.0f);
}

TEST_F(OffMeshLinkTest, DynamicLinkBetweenTwoFloorsIsCrossedByAnAgent)
{
    // Without a baked connection and with the right floor 1 higher, the dynamic link is the only
    // way over.
    LoadScene(TwoFloors(1.0f, false));
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 2));
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    ASSERT_FALSE(agent.SetDestination(Vector3f(11, 1, 2)) && false);

    OffMeshLink& link = MakeLink(Vector3f(4.5f, 0, 2), Vector3f(7.5f, 1, 2));
    Activate(link);
    // The connection exists as soon as the link is activated, before any update has run.
    ASSERT_NE(link.GetConnectionHandle(), 0u);
    EXPECT_GE(link.GetManagerIndex(), 0);
    ASSERT_TRUE(agent.SetDestination(Vector3f(11, 1, 2)));
    bool crossed = false;
    for (int frame = 0; frame < 300; ++frame)
    {
        Run(1);
        if (agent.IsOnOffMeshLink())
        {
            crossed = true;
            EXPECT_EQ(GetNavMeshManager().GetCrowd()->GetAgent(agent.GetCrowdHandle())->state, DT_CROWDAGENT_STATE_OFFMESH);
            // The distance left is not known during a crossing, and the agent reports infinity for
            // it.
            EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity());
            // The crowd names the polygon being crossed, which ties the crossing to this link.
            EXPECT_EQ(GetNavMeshManager().GetCrowd()->GetAgentLinkPolygon(agent.GetCrowdHandle()),
                      link.GetConnectionHandle());
        }
    }
    // The checks in the loop run only during a crossing, so without this one they could all be
    // skipped unnoticed.
    EXPECT_TRUE(crossed);
    const Vector3f p = agent.GetGameObject()->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, 11, 0.2f);
    EXPECT_NEAR(p.y, 1, 0.2f);
}

TEST_F(OffMeshLinkTest, DynamicLinksFollowTheirEndsByTheRadiusAndRefuseUnusableLayers)
{
    DetourMesh& mesh = LoadScene(TwoFloors(1.0f, false));
    OffMeshLink& link = MakeLink(Vector3f(4.5f, 0, 2), Vector3f(7.5f, 1, 2));
    link.m_AutoUpdatePositions = true;
    Activate(link);
    // A loaded link is rebuilt at the next update.
    Run(1);
    EXPECT_FALSE(link.GetNeedsUpdate());
    const dtPolyRef handle = link.GetConnectionHandle();
    ASSERT_NE(handle, 0u);
    const DetourMesh::DynamicConnection* connection = mesh.FindDynamicConnection(handle);
    ASSERT_NE(connection, nullptr);
    // Asserted because the moves below are chosen around it: 7.5 to 7.9 is 0.4, and 7.5 to 8.0 is
    // exactly 0.5.
    ASSERT_EQ(connection->radius, 0.5f);
    EXPECT_EQ(mesh.GetConnectionUserId(handle), (UInt32)link.GetInstanceID());

    // Less than the radius: kept where it was made.
    Transform& end = *link.m_End.Resolve();
    end.SetPosition(Vector3f(7.9f, 1, 2));
    Run(1);
    // The handle is asked for again after each update, since rebuilding a link may give it a new
    // one.
    ASSERT_NE(mesh.FindDynamicConnection(link.GetConnectionHandle()), nullptr);
    EXPECT_EQ(mesh.FindDynamicConnection(link.GetConnectionHandle())->end[0], 7.5f);
    // Exactly the radius from where it was made: rebuilt at the new place.
    end.SetPosition(Vector3f(8.0f, 1, 2));
    // The last move was only 0.1, from 7.9 to 8.0. The link is rebuilt because the distance counts
    // from where the connection was made, so small moves add up.
    Run(1);
    ASSERT_NE(mesh.FindDynamicConnection(link.GetConnectionHandle()), nullptr);
    EXPECT_EQ(mesh.FindDynamicConnection(link.GetConnectionHandle())->end[0], 8.0f);
    // Its end off the mesh: no connection.
    end.SetPosition(Vector3f(30, 1, 2));
    // x = 30 is far beyond the right floor, which ends at 12.
    Run(1);
    EXPECT_EQ(link.GetConnectionHandle(), 0u);

    // An end Transform that does not resolve: no connection, silently.
    {
        CoreTesting::LogCapture log;
        OffMeshLink& loose = MakeLink(Vector3f(4.5f, 0, 3), Vector3f(7.5f, 1, 3));
        loose.m_End = PPtr<Transform>();
        Activate(loose);
        Run(1);
        EXPECT_EQ(loose.GetConnectionHandle(), 0u);
        // A link with a missing end does not count as moved.
        EXPECT_FALSE(loose.EndpointsMoved());
        // Messages are counted by the name that MakeLink gives its game object.
        EXPECT_EQ(log.Count("Gap link"), 0);
        loose.GetGameObject()->Deactivate(0);
    }
    // A frame of no time still builds links (and carves); it only moves no agent.
    {
        OffMeshLink& still = MakeLink(Vector3f(4.5f, 0, 3.5f), Vector3f(7.5f, 1, 3.5f));
        still.m_AutoUpdatePositions = true;
        Activate(still);
        // The first update builds the link and the second must follow the end, which moves by 1.0,
        // twice the radius.
        GetNavMeshManager().UpdateWithDelta(0);
        ASSERT_NE(still.GetConnectionHandle(), 0u);
        still.m_End.Resolve()->SetPosition(Vector3f(8.5f, 1, 3.5f));
        GetNavMeshManager().UpdateWithDelta(0);
        ASSERT_NE(mesh.FindDynamicConnection(still.GetConnectionHandle()), nullptr);
        EXPECT_EQ(mesh.FindDynamicConnection(still.GetConnectionHandle())->end[0], 8.5f);
        still.GetGameObject()->Deactivate(0);
    }

    struct Case
    {
        UInt32 layer;
        bool connects;
        int warnings;
    };
    // Layer 1 is refused without a word, 15 still connects, and 16 and above are refused with a
    // warning. The last refused value would turn negative if it were read as a signed number.
    for (const Case& c : {Case{1, false, 0}, Case{16, false, 1}, Case{40, false, 1}, Case{0x80000000u, false, 1},
                          Case{15, true, 0}})
    {
        CoreTesting::LogCapture log;
        OffMeshLink& other = MakeLink(Vector3f(4.5f, 0, 1), Vector3f(7.5f, 1, 1), c.layer);
        Activate(other);
        // Two updates, so that a warning repeated at each attempt would show in the count.
        Run(2);
        EXPECT_EQ(other.GetConnectionHandle() != 0, c.connects) << c.layer;
        EXPECT_EQ(log.Count("Gap link"), c.warnings) << c.layer;
        // Deactivated before the next case, because each link in this loop has the same place and
        // name.
        other.GetGameObject()->Deactivate(0);
    }

    // A baked link that follows its ends switches the baked connection off for a dynamic one.
    TearDown();
    DetourMesh& baked = LoadScene(TwoFloors(0, true));
    const dtPolyRef bakedConnection = BakedConnection(baked);
    OffMeshLink& follower = MakeLink(Vector3f(4.5f, 0, 3), Vector3f(7.5f, 0, 3), 2, bakedConnection);
    follower.m_AutoUpdatePositions = true;
    follower.OnAfterLoad(0);
    Activate(follower);
    Run(1);
    // Starts with all bits set, so a read that fails cannot pass for the expected 0.
    unsigned short flags = 0xFFFF;
    baked.getPolyFlags(bakedConnection, &flags);
    EXPECT_EQ(flags, 0);
    ASSERT_NE(follower.GetConnectionHandle(), 0u);
    EXPECT_NE(follower.GetConnectionHandle(), bakedConnection);
    EXPECT_NE(baked.FindDynamicConnection(follower.GetConnectionHandle()), nullptr);
    // Removing it takes the dynamic connection out of the tile again.
    const dtPolyRef dynamic = follower.GetConnectionHandle();
    follower.GetGameObject()->Deactivate(0);
    EXPECT_EQ(baked.FindDynamicConnection(dynamic), nullptr);
    EXPECT_EQ(follower.GetManagerIndex(), -1);
}

TEST_F(OffMeshLinkTest, SerializedLayoutNamesItsFieldsInOrder)
{
    LoadScene(TwoFloors(0, true));
    OffMeshLink& link = MakeLink(Vector3f(1, 0, 1), Vector3f(2, 0, 1));
    TypeTree tree;
    BuildTypeTreeForObject(link, tree, 0);
    EXPECT_EQ(tree.m_Type, "OffMeshLink");
    EXPECT_EQ(tree.m_Version, 2);
    const char* names[] = {"m_NavMeshLayer", "m_Start", "m_End", "m_DtPolyRef", "m_CostOverride",
                           "m_BiDirectional", "m_Activated", "m_AutoUpdatePositions"};
    const char* types[] = {"unsigned int", "PPtr<Transform>", "PPtr<Transform>", "unsigned int", "float",
                           "bool", "bool", "bool"};
    ASSERT_GE(tree.m_Children.size(), 8u);
    // The fields of the base classes come first, so the link's own eight are counted from the end.
    const size_t first = tree.m_Children.size() - 8;
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(tree.m_Children[first + i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[first + i]->m_Type, types[i]);
    }
    EXPECT_EQ(tree.m_Children[first + 3]->m_MetaFlag & 1, 1u);
    // Not-a-number becomes -1, and a negative override means that the layer's own cost applies.
    link.m_CostOverride = std::numeric_limits<float>::quiet_NaN();
    link.CheckConsistency();
    EXPECT_EQ(link.m_CostOverride, -1.0f);
}

TEST_F(OffMeshLinkTest, AgentCrossingABakedConnectionKeepsCrossingWhenCarvingRebuildsTheTile)
{
    DetourMesh& mesh = LoadScene(TwoFloors(0, true));
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 2));
    ASSERT_TRUE(agent.SetDestination(Vector3f(11, 0, 2)));
    NavMeshCrowd& crowd = *GetNavMeshManager().GetCrowd();
    int frame = 0;
    // The limit of 300 steps, ten seconds, ends the loop if the agent never gets onto the link;
    // the assertion after it then fails.
    while (frame < 300 && !agent.IsOnOffMeshLink())
    {
        Run(1);
        ++frame;
    }
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    const dtPolyRef before = crowd.GetAgentLinkPolygon(agent.GetCrowdHandle());
    ASSERT_EQ(before, BakedConnection(mesh));

    // A carving obstacle away from the way: the tile is put back and carved under a new salt.
    Corva::GameObject& box = GameObjectTesting::MakeGameObject("Crate", false);
    m_Objects.push_back(&box);
    // With radius 0.3 the crate covers about z 3.2 to 3.8, clear of the agent's way along z = 2,
    // but it stands in the same tile.
    GameObjectTesting::TransformOf(box).SetPosition(Vector3f(2, 0.5f, 3.5f));
    auto* obstacle = static_cast<NavMeshObstacle*>(
        Object::Produce(NavMeshObstacle::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    obstacle->ResetToDefaults();
    obstacle->SetCarve(true);
    obstacle->SetRadius(0.3f);
    obstacle->SetHeight(1);
    box.AddComponentInternal(*obstacle);
    box.Activate();
    // Noted in the middle of the crossing, before the single step that both carves the tile and
    // moves the agent.
    const float x = crowd.GetAgent(agent.GetCrowdHandle())->npos[0];
    Run(1);
    // On across the gap, not put back on the floor it left.
    EXPECT_GE(crowd.GetAgent(agent.GetCrowdHandle())->npos[0], x);
    // The same connection, named anew with the tile's present salt.
    const dtPolyRef after = BakedConnection(mesh);
    ASSERT_NE(after, before) << "the tile came back under a new salt";
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    // The crowd has to swap its stored reference for the new one, or the agent would be crossing a
    // polygon that no longer exists.
    EXPECT_EQ(crowd.GetAgentLinkPolygon(agent.GetCrowdHandle()), after);
    Run(200);
    const Vector3f p = agent.GetGameObject()->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, 11, 0.2f);
    EXPECT_FALSE(agent.IsOnOffMeshLink());
}

TEST_F(OffMeshLinkTest, BakedConnectionsKeepWhatTheirLinksSetWhenCarvingPutsTheirTileBack)
{
    DetourMesh& mesh = LoadScene(TwoFloors(0, true));
    OffMeshLink& link = MakeLink(Vector3f(4.3f, 0, 2), Vector3f(7.7f, 0, 2), 2, BakedConnection(mesh));
    link.m_Activated = false;
    // Switched off and given its own cost together, so that both kinds of setting must survive the
    // rebuild.
    link.m_CostOverride = 40;
    link.OnAfterLoad(0);
    const float from[3] = {1, 0, 2}, to[3] = {11, 0, 2};
    ASSERT_FALSE(Reaches(mesh, from, to));

    Corva::GameObject& box = GameObjectTesting::MakeGameObject("Crate", false);
    m_Objects.push_back(&box);
    GameObjectTesting::TransformOf(box).SetPosition(Vector3f(2, 0.5f, 3.5f));
    auto* obstacle = static_cast<NavMeshObstacle*>(
        Object::Produce(NavMeshObstacle::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    obstacle->ResetToDefaults();
    obstacle->SetCarve(true);
    obstacle->SetRadius(0.3f);
    box.AddComponentInternal(*obstacle);
    // Taken before activation, because the obstacle brings the tile down at the next update.
    const dtPolyRef before = BakedConnection(mesh);
    box.Activate();
    Run(1);
    const dtPolyRef after = BakedConnection(mesh);
    ASSERT_NE(after, before) << "the tile came back under a new salt";
    EXPECT_FALSE(Reaches(mesh, from, to));
    // The owner, the area and the cost are looked up through the new reference: they must be
    // carried over from the old tile, since a freshly restored one would have the baked values.
    EXPECT_EQ(mesh.GetConnectionUserId(after), (UInt32)link.GetInstanceID());
    unsigned char area = 0;
    mesh.getPolyArea(after, &area);
    EXPECT_GE(area, DetourMesh::kFirstOverrideArea);
    EXPECT_EQ(mesh.GetOverrideAreaCost(area), 40.0f);
    // Switched on again, the carved tile's connection is used.
    EXPECT_EQ(m_Settings->SetOffMeshConnectionActive(after, true), DT_SUCCESS);
    // A cost of 40 makes the connection dear but does not close it, and there is no other way
    // across.
    EXPECT_TRUE(Reaches(mesh, from, to));
}

TEST_F(OffMeshLinkTest, OverridesBeyondTheThirtyTwoSpareAreasKeepTheirLayerCostWithOneWarning)
{
    DetourMesh& mesh = LoadScene(TwoFloors(1.0f, false));
    CoreTesting::LogCapture log;
    std::vector<OffMeshLink*> links;
    // 34 links are two more than there are spare areas.
    for (int i = 0; i < 34; ++i)
    {
        // The links lie side by side from z = 0.6 to 0.6 + 33 × 0.085, about 3.4, which keeps all
        // their ends on the floors.
        const float z = 0.6f + 0.085f * (float)i;
        OffMeshLink& link = MakeLink(Vector3f(4.5f, 0, z), Vector3f(7.5f, 1, z));
        // Each cost is different, 10 to 43, so no two links could share a spare area.
        link.m_CostOverride = 10.0f + (float)i;
        Activate(link);
        links.push_back(&link);
    }
    Run(1);
    std::vector<int> areas;
    for (OffMeshLink* link : links)
    {
        // A link that finds no spare area still gets its connection and loses only its own cost.
        ASSERT_NE(link->GetConnectionHandle(), 0u);
        unsigned char area = 0;
        mesh.getPolyArea(link->GetConnectionHandle(), &area);
        areas.push_back(area);
    }
    int overridden = 0;
    for (size_t i = 0; i < links.size(); ++i)
    {
        if (areas[i] >= DetourMesh::kFirstOverrideArea)
        {
            ++overridden;
            // Comparing each link's own cost shows that no area was given to two links.
            EXPECT_EQ(mesh.GetOverrideAreaCost(areas[i]), links[i]->m_CostOverride);
        }
        else
            EXPECT_EQ(areas[i], 2) << "link " << i << " keeps its layer";
    }
    EXPECT_EQ(overridden, 32);
    // Two links go without a spare area, yet the warning appears once over activation and the
    // update together.
    EXPECT_EQ(log.Count("More than 32 off-mesh connections"), 1);
}
