// The agent component in a crowd on meshes baked in the test: parameters, clamps, placement,
// walking, turning, write-back, messages and the manager's lifecycle around it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/Crowd/CrowdJobSlices.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/Tests/NavMeshWorldTest.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

using namespace NavigationTesting;

namespace
{
// Used for the yaw cases of the turning test, whose angles are in radians.
constexpr float kPi = 3.14159265358979323846f;
// Thirty updates make one simulated second, so the 300-frame runs below give an agent ten seconds,
// enough for about 35 units at 3.5 units a second.
constexpr float kStep = 1.0f / 30.0f;

// Shared helpers for the agent tests. Time passes only when a test calls Run, which makes frame
// counts exact and lets a test change fields, tiles or velocities between two updates without the
// crowd stepping in.
class NavMeshAgentTest : public NavMeshWorldTest
{
protected:
    // Reads the Transform, not the crowd agent, so checks made through it also cover the
    // write-back from crowd to Transform. Tests that want the crowd's own position read npos
    // instead.
    static Vector3f PositionOf(NavMeshAgent& agent)
    {
        return agent.GetGameObject()->GetTransform()->GetPosition();
    }
    // Dereferences the manager's crowd, so a mesh must be loaded. Reloading the asset leaves the
    // manager with a null crowd, which is why callers ask again each time and keep no reference.
    static NavMeshCrowd& Crowd() { return *GetNavMeshManager().GetCrowd(); }
    // Steps the whole manager, crowd and agents together. A step of zero is allowed and is used to
    // check that a paused frame changes nothing.
    static void Run(int frames, float step = kStep)
    {
        for (int i = 0; i < frames; ++i)
            GetNavMeshManager().UpdateWithDelta(step);
    }
};

// Distance in the xz plane with height ignored, as the agent's y may differ from that of the path
// corners. Detour returns the squared distance, hence the root, and writes the position along the
// segment to t, which is not needed. A point at (1, 5, 1) is 1 away from the segment (0, 0, 0) to
// (2, 0, 0).
float DistanceToSegment2D(const Vector3f& p, const float* a, const float* b)
{
    float t = 0;
    const float point[3] = {p.x, p.y, p.z};
    return std::sqrt(dtDistancePtSegSqr2D(point, a, b, t));
}
} // namespace

TEST_F(NavMeshAgentTest, CrowdParametersFollowSettingsAndScale)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(0, 0, 0));
    struct Case
    {
        int priority;
        int separation;
    };
    // The priority is first clamped to 0..99 and then turned round as 99 minus priority, so a low
    // avoidance priority gives a high separation priority: 150 becomes 99 and gives 0, -5 becomes
    // 0 and gives 99, 50 gives 49.
    for (const Case& c : {Case{150, 0}, Case{-5, 99}, Case{50, 49}, Case{0, 99}, Case{99, 0}})
    {
        agent.avoidancePriority = c.priority;
        agent.CheckConsistency();
        EXPECT_EQ(agent.BuildCrowdParams().separationPriority, c.separation) << c.priority;
    }
    Transform& transform = *agent.GetGameObject()->GetTransform();
    // Unequal factors on the three axes show which one is used where. The radius takes the larger
    // of x and z, 0.4 × 2 = 0.8, and the height takes y, 1.5 × 3 = 4.5.
    transform.SetLocalScale(Vector3f(2, 3, 0.5f));
    agent.m_Radius = 0.4f;
    agent.m_Height = 1.5f;
    agent.m_Acceleration = 6;
    agent.m_Speed = 2;
    // Type 0 means no avoidance flag at all, and with automatic traversal off too, braking is the
    // one flag left for the exact comparison below.
    agent.m_ObstacleAvoidanceType = 0;
    agent.m_AutoTraverseOffMeshLink = false;
    agent.m_WalkableMask = 0x5;
    CrowdAgentParams params = agent.BuildCrowdParams();
    EXPECT_FLOAT_EQ(params.radius, 0.8f);
    EXPECT_FLOAT_EQ(params.height, 4.5f);
    EXPECT_EQ(params.maxAcceleration, 6);
    EXPECT_EQ(params.maxSpeed, 2);
    EXPECT_EQ(params.updateFlags, CrowdAgentParams::kAutoBraking);
    EXPECT_EQ(params.obstacleAvoidanceType, 0);
    EXPECT_EQ(params.walkableMask, 0x5u);
    // All three switches are flipped, so a flag stuck on or off would show up in one of the two
    // comparisons.
    agent.m_ObstacleAvoidanceType = 3;
    agent.m_AutoTraverseOffMeshLink = true;
    agent.m_AutoBraking = false;
    params = agent.BuildCrowdParams();
    EXPECT_EQ(params.updateFlags, CrowdAgentParams::kObstacleAvoidance | CrowdAgentParams::kAutoTraverseOffMeshLink);
    EXPECT_EQ(params.obstacleAvoidanceType, 3);
    // A mirrored scale counts by its size.
    transform.SetLocalScale(Vector3f(-0.5f, -2, -3));
    // Taking the larger of -0.5 and -3 without their signs removed would pick -0.5 and give a
    // negative radius. By size the factor is 3, so the radius is 1.2.
    EXPECT_FLOAT_EQ(agent.BuildCrowdParams().radius, 0.4f * 3);
    EXPECT_FLOAT_EQ(agent.BuildCrowdParams().height, 1.5f * 2);
}

// Every comparison with NaN is false, so a clamp that only asks whether a value is below its bound
// would let NaN through. The expected values require NaN to end at the lower bound, just like a
// negative number.
TEST_F(NavMeshAgentTest, ConsistencyClampsAndTreatsNotANumberAsBelowTheBound)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(0, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Six inputs followed by the six expected results in the same order. Speed also has an upper
    // bound of 1e15, tried with a finite value and with infinity, while the last row puts height
    // and radius exactly on their lower bound, where they must stay.
    struct Case
    {
        float speed, stopping, acceleration, angular, height, radius;
        float wantSpeed, wantStopping, wantAcceleration, wantAngular, wantHeight, wantRadius;
    };
    const Case cases[] = {
        {-1, -1, -1, -1, 0, -2, 0, 0, 0, 0, 1e-5f, 1e-5f},
        {nan, nan, nan, nan, nan, nan, 0, 0, 0, 0, 1e-5f, 1e-5f},
        {2e15f, 3, 4, 5, 6, 7, 1e15f, 3, 4, 5, 6, 7},
        {std::numeric_limits<float>::infinity(), 0, 0, 0, 1e-5f, 1e-5f, 1e15f, 0, 0, 0, 1e-5f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        // The fields are written directly, past any setter, so that CheckConsistency is the only
        // thing that can correct them.
        agent.m_Speed = c.speed;
        agent.m_StoppingDistance = c.stopping;
        agent.m_Acceleration = c.acceleration;
        agent.m_AngularSpeed = c.angular;
        agent.m_Height = c.height;
        agent.m_Radius = c.radius;
        agent.CheckConsistency();
        EXPECT_EQ(agent.m_Speed, c.wantSpeed);
        EXPECT_EQ(agent.m_StoppingDistance, c.wantStopping);
        EXPECT_EQ(agent.m_Acceleration, c.wantAcceleration);
        EXPECT_EQ(agent.m_AngularSpeed, c.wantAngular);
        EXPECT_EQ(agent.m_Height, c.wantHeight);
        EXPECT_EQ(agent.m_Radius, c.wantRadius);
    }
}

TEST_F(NavMeshAgentTest, WithoutAMeshTheAgentWaitsAndItsQueriesSaySo)
{
    // Has to exist before the agent is made, because the first expected message is logged during
    // its creation.
    TerrainTesting::ContextLog log;
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 1));
    // The crowd handle and the manager index are separate numbers. An agent can be registered with
    // the manager and still have no crowd agent, which is what lets a later mesh load find it.
    EXPECT_EQ(agent.GetCrowdHandle(), -1);
    EXPECT_GE(agent.GetManagerIndex(), 0) << "registered all the same";
    EXPECT_EQ(log.Count("Failed to create agent because there is no valid NavMesh"), 1);
    // Infinity rather than zero, so a caller asking whether the remaining distance is small does
    // not take an unplaced agent for one that has arrived.
    EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.ContextOf("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."),
              agent.GetInstanceID());
    EXPECT_FALSE(agent.SetDestination(Vector3f(5, 0, 5)));
    EXPECT_EQ(log.ContextOf("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."),
              agent.GetInstanceID());

    // The next mesh load places it; one far from the mesh is refused with itself as the context.
    LoadMesh(FloorWithBoxHole());
    // Nothing was called on the agent itself: loading the mesh went through the registered agents
    // and gave this one its crowd agent.
    EXPECT_GE(agent.GetCrowdHandle(), 0);
    NavMeshAgent& far = MakeAgent(Vector3f(500, 0, 500), "Far");
    EXPECT_EQ(far.GetCrowdHandle(), -1);
    EXPECT_EQ(log.ContextOf("Failed to create agent because it is not close enough to the NavMesh"), far.GetInstanceID());
}

TEST_F(NavMeshAgentTest, AgentWalksAlongTheStraightPathAndArrives)
{
    NavMesh& asset = LoadMesh(FloorWithBoxHole());
    // Start and goal share z = 5 with the hole between them, so the direct line is blocked and the
    // agent has to go round.
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 5));
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    const Vector3f goal(9, 0, 5);
    ASSERT_TRUE(agent.SetDestination(goal));
    // The request is visible at once, before any update has looked for a path.
    EXPECT_EQ(agent.GetRequestedDestination().x, 9);
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kDestinationRequested, 0);

    // The stock query's straight path around the box.
    dtNavMeshQuery* query = asset.GetDetourQuery();
    dtQueryFilter filter;
    // Half sizes of the search box around each point, so a polygon up to 2 units away sideways and
    // 4 units up or down is considered.
    const float extents[3] = {2, 4, 2};
    const float start[3] = {1, 0, 5}, end[3] = {9, 0, 5};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    query->findNearestPoly(start, extents, &filter, &startRef, startPoint);
    query->findNearestPoly(end, extents, &filter, &endRef, endPoint);
    dtPolyRef path[256];
    int pathCount = 0;
    query->findPath(startRef, endRef, startPoint, endPoint, &filter, path, &pathCount, 256);
    // Corners are packed as x, y, z triples, room for 32 of them; corner c starts at index c * 3.
    float corners[3 * 32];
    int cornerCount = 0;
    query->findStraightPath(startPoint, endPoint, path, pathCount, corners, nullptr, nullptr, &cornerCount, 32);
    // An unobstructed path has two corners, its start and its end. A third proves that the path
    // bends, without which the walk below would test only a straight line.
    ASSERT_GE(cornerCount, 3) << "the box is in the way";

    // Tolerance around the ideal path. The crowd smooths its way round corners, so the agent may
    // leave the line but not by half a unit.
    const float radius = 0.5f;
    int arrivedAt = -1;
    for (int frame = 0; frame < 300; ++frame)
    {
        Run(1);
        const Vector3f p = PositionOf(agent);
        // Takes the nearest of all legs, as the test does not track which leg the agent is on.
        // With n corners there are n - 1 legs, hence the c + 1 bound.
        float nearest = 1e9f;
        for (int c = 0; c + 1 < cornerCount; ++c)
            nearest = std::fmin(nearest, DistanceToSegment2D(p, &corners[c * 3], &corners[(c + 1) * 3]));
        ASSERT_LT(nearest, radius) << "frame " << frame << " at " << p.x << " " << p.z;
        // Only the first arrival is recorded, and the loop goes on afterwards, so the agent must
        // also remain near the path for the rest of the 300 frames.
        if (arrivedAt < 0 && std::hypot(p.x - goal.x, p.z - goal.z) < 0.05f)
            arrivedAt = frame;
    }
    ASSERT_GE(arrivedAt, 0);
    // At 3.5 units a second the path of a little more than 8 units takes well over two seconds.
    EXPECT_GT(arrivedAt, 60);
    EXPECT_LT(agent.GetRemainingDistance(), 0.05f);
    // Facing the way it went: the last leg runs towards +x (yaw π/2).
    EXPECT_NEAR(std::sin(agent.GetYaw()), 1.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, StoppedAgentsBrakeAndAZeroDeltaMovesNothing)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshAgent& agent = MakeAgent(Vector3f(2, 0, 2));
    // Longer than any path here: the straight line from (2, 2) to (18, 18) is about 22.6 units, so
    // the agent counts as close enough as soon as it has a path.
    agent.m_StoppingDistance = 100;
    ASSERT_TRUE(agent.SetDestination(Vector3f(18, 0, 18)));
    Run(20);
    // Within its stopping distance from the first frame with a path: it never gathers speed.
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kWithinStoppingDistance, 0);
    // The agent passes its own decision on to the crowd: no one but its update has set the stopped
    // state at this point.
    EXPECT_TRUE(Crowd().IsAgentStopped(agent.GetCrowdHandle()));
    const Vector3f held = PositionOf(agent);
    EXPECT_LT(std::hypot(held.x - 2, held.z - 2), 0.2f);

    // Released, it walks; stopped again, it brakes to a halt instead of stopping dead.
    agent.m_StoppingDistance = 0;
    // No call to SetAgentStopped is made here. With the distance back at 0 the agent's own update
    // has to release the crowd agent, or the movement check below fails.
    Run(30);
    const Vector3f moving = PositionOf(agent);
    EXPECT_GT(std::hypot(moving.x - 2, moving.z - 2), 1.0f);
    Crowd().SetAgentStopped(agent.GetCrowdHandle(), true);
    // Raised along with the stop, because an agent outside its stopping distance is released again
    // by its update, as the step above relies on.
    agent.m_StoppingDistance = 1000;
    // Points into the live crowd agent, so reading it again after Run gives the new velocity
    // without another lookup.
    const float* velocity = Crowd().GetAgent(agent.GetCrowdHandle())->vel;
    const float before = std::hypot(velocity[0], velocity[2]);
    Run(1);
    const float after = std::hypot(velocity[0], velocity[2]);
    // The two bounds together describe braking: above zero rules out an instant stop, and below
    // the earlier speed rules out ignoring the stop.
    EXPECT_GT(after, 0.0f);
    EXPECT_LT(after, before);
    Run(60);
    EXPECT_LT(std::hypot(velocity[0], velocity[2]), 1e-3f);

    // A frame with delta 0 moves neither the crowd agent nor the transform.
    agent.m_StoppingDistance = 0;
    // Both halves of the stop are undone, and a few frames follow to get the agent moving, since a
    // freeze check on a resting agent would prove nothing.
    Crowd().SetAgentStopped(agent.GetCrowdHandle(), false);
    Run(5);
    const Vector3f frozen = PositionOf(agent);
    const float* npos = Crowd().GetAgent(agent.GetCrowdHandle())->npos;
    // Copied by value, as npos points at live data and would otherwise be compared with itself.
    const float crowdBefore[3] = {npos[0], npos[1], npos[2]};
    Run(3, 0.0f);
    // Exact equality is intended: with no time passing, not even a rounding difference may creep
    // in.
    EXPECT_EQ(PositionOf(agent).x, frozen.x);
    EXPECT_EQ(PositionOf(agent).z, frozen.z);
    EXPECT_EQ(npos[0], crowdBefore[0]);
    EXPECT_EQ(npos[2], crowdBefore[2]);
}

TEST_F(NavMeshAgentTest, OwnWriteBackDoesNotTeleportButAScriptMoveDoes)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshAgent& agent = MakeAgent(Vector3f(2, 0, 2));
    // Set on an agent that is already placed, so the offset has to be applied by the write-back of
    // the following updates.
    agent.m_BaseOffset = 1.0f;
    ASSERT_TRUE(agent.SetDestination(Vector3f(18, 0, 2)));
    Run(10);
    const float* npos = Crowd().GetAgent(agent.GetCrowdHandle())->npos;
    // The transform stands its base offset above the crowd agent's feet.
    EXPECT_NEAR(PositionOf(agent).y - npos[1], 1.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(agent).x, npos[0], 1e-5f);
    const float* velocity = Crowd().GetAgent(agent.GetCrowdHandle())->vel;
    // The check after the write-back means something only if there is a velocity to lose, hence
    // the assertion here.
    ASSERT_GT(velocity[0], 0.5f) << "walking";
    // Had the write-back teleported the agent, its corridor would start afresh with no velocity.
    agent.SyncTransform(kStep);
    EXPECT_GT(velocity[0], 0.5f);

    // The y of 1 matches the base offset, which puts the feet on the floor at height 0. No update
    // follows: the move has to reach the crowd agent from within SetPosition.
    GameObjectTesting::TransformOf(*agent.GetGameObject()).SetPosition(Vector3f(10, 1, 15));
    EXPECT_NEAR(npos[0], 10, 1e-3f);
    EXPECT_NEAR(npos[2], 15, 1e-3f);
    EXPECT_EQ(velocity[0], 0.0f) << "a teleport starts at rest";
    // Holds for infinity, which means that the heading is to be taken from the Transform, and for
    // every ordinary number. It fails on NaN alone, since NaN does not equal itself.
    EXPECT_TRUE(std::isinf(agent.GetYaw()) || agent.GetYaw() == agent.GetYaw());
}

TEST_F(NavMeshAgentTest, TurnsTheShortWayAtItsTurnRate)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshAgent& agent = MakeAgent(Vector3f(5, 0, 5));
    // The test sets the velocity itself and calls SyncTransform directly. Run is never called
    // here, as a crowd update would work out a velocity of its own.
    auto* crowdAgent = const_cast<dtCrowdAgent*>(Crowd().GetAgent(agent.GetCrowdHandle()));
    // The velocity gives the target heading, with +z as yaw 0 and +x as π/2. The expected yaw is
    // not wrapped back into -π..π, so a turn can run past -π.
    struct Case
    {
        float yaw;
        float vx, vz;
        float angularSpeed;
        float delta;
        float expected;
    };
    const Case cases[] = {
        // Target π/2 from yaw −π: 3π/2 ahead, turned −π/2 the short way, all in one step.
        {-kPi, 1, 0, 1e6f, 1.0f, -1.5f * kPi},
        // 90 degrees a second for 0.1 s: π/20 of the way.
        {-kPi, 1, 0, 90, 0.1f, -kPi - kPi / 20},
        // Slow near the heading: the remaining difference times (speed + 1) limits the step.
        {0.0f, std::sin(0.1f), std::cos(0.1f), 1e6f, 0.1f, 0.1f * 0.1f * 2},
        // Standing still keeps the heading.
        {0.3f, 0.01f, 0.01f, 1e6f, 1.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        // Each case sets the yaw, the turn rate and the velocity anew, so none depends on where
        // the one before it ended.
        agent.SetYaw(c.yaw);
        agent.m_AngularSpeed = c.angularSpeed;
        dtVset(crowdAgent->vel, c.vx, 0, c.vz);
        agent.SyncTransform(c.delta);
        EXPECT_NEAR(agent.GetYaw(), c.expected, 1e-4f) << c.yaw << " " << c.angularSpeed;
    }
    // +∞ takes the heading from the Transform.
    GameObjectTesting::TransformOf(*agent.GetGameObject()).SetRotation(EulerToQuaternion(Vector3f(0, 1.0f, 0)));
    EXPECT_TRUE(std::isinf(agent.GetYaw())) << "a rotation from outside resets the heading";
    // A resting agent does not turn, so the yaw read after the sync can only have come from the
    // Transform, whose rotation was given as 1 radian about y.
    dtVset(crowdAgent->vel, 0, 0, 0);
    agent.SyncTransform(kStep);
    EXPECT_NEAR(agent.GetYaw(), 1.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, WalkableMaskKeepsAgentsOutOfAnArea)
{
    // The band lies between the start at x = 1 and the goal at x = 11, with no way round it for an
    // agent that may not enter.
    LoadMesh(FloorWithBand(3));
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 2));
    // One bit for each area index: clearing bit 3 leaves 0xFFFFFFF7.
    agent.m_WalkableMask = ~(1u << 3);
    agent.UpdateCrowdParameters();
    const dtQueryFilter* filter = Crowd().GetAgentFilter(agent.GetCrowdHandle());
    ASSERT_NE(filter, nullptr);
    // Detour's include flags are 16 bits wide, so only the lower half of the mask arrives, here
    // 0xFFF7.
    EXPECT_EQ(filter->getIncludeFlags(), 0xFFFFu & ~(1u << 3));
    // The goal cannot be reached under this mask. The result is left unchecked, as what counts is
    // how far the agent gets.
    agent.SetDestination(Vector3f(11, 0, 2));
    for (int frame = 0; frame < 300; ++frame)
    {
        Run(1);
        // Tested in every frame and not just at the end, so even a brief step into the band is
        // caught.
        ASSERT_LT(PositionOf(agent).x, 4.0f) << "frame " << frame;
    }
    // With every area allowed the same agent crosses the band.
    agent.m_WalkableMask = 0xFFFFFFFFu;
    agent.UpdateCrowdParameters();
    // Asked for again so that a path is sought under the wider mask.
    agent.SetDestination(Vector3f(11, 0, 2));
    Run(300);
    EXPECT_GT(PositionOf(agent).x, 10.0f);
}

TEST_F(NavMeshAgentTest, CostlyAreasAreWalkedRound)
{
    // The layers' cost of the patch's area reaches the agent's filter when it joins the crowd.
    constexpr int kArea = 5;
    LoadMesh(FloorWithPatch(kArea));
    // Lives on this function's stack while the global slot points at it, so the slot has to be
    // emptied before the function returns or it would be left dangling.
    NavMeshLayers layers(kMemBaseObject, kCreateDeferRegistration);
    SetGlobalManager(kNavMeshLayersSlot, &layers);
    struct Case
    {
        float cost;
        bool crosses;
    } cases[] = {{1.0f, true}, {50.0f, false}};
    for (const Case& c : cases)
    {
        // Must come before MakeAgent, because the costs are read when the agent joins the crowd.
        layers.GetLayer(kArea).cost = c.cost;
        NavMeshAgent& agent = MakeAgent(Vector3f(6, 0, 1), c.cost > 1 ? "Costly" : "Cheap");
        ASSERT_GE(agent.GetCrowdHandle(), 0);
        EXPECT_EQ(Crowd().GetAgentFilter(agent.GetCrowdHandle())->getAreaCost(kArea), c.cost);
        // Detour multiplies distance by area cost. The direct way from z = 1 to z = 11 is 10
        // units, and the 3.4 units between z = 4.3 and 7.7 alone weigh 170 at cost 50, so a longer
        // way round the patch becomes cheaper.
        ASSERT_TRUE(agent.SetDestination(Vector3f(6, 0, 11)));
        // Stays true once set, so a single frame inside the patch is remembered to the end.
        bool inside = false;
        for (int frame = 0; frame < 300; ++frame)
        {
            Run(1);
            const Vector3f p = PositionOf(agent);
            // Inside the patch with a margin for the corners Detour cuts along its edges.
            inside = inside || (p.x > 2.3f && p.x < 9.7f && p.z > 4.3f && p.z < 7.7f);
        }
        EXPECT_EQ(inside, c.crosses) << "cost " << c.cost;
        // Checked for both costs: a high cost makes the agent choose another way, but unlike a
        // cleared mask bit it does not keep it from the goal.
        EXPECT_NEAR(PositionOf(agent).z, 11.0f, 0.1f) << "cost " << c.cost;
        // Takes the first agent out of the crowd, so it does not stand on the goal of the second.
        agent.RemoveFromManager();
    }
    SetGlobalManager(kNavMeshLayersSlot, nullptr);
}

TEST_F(NavMeshAgentTest, AgentsAreReplacedOnTheMeshWhenTheirTileGoesAndComesBack)
{
    NavMesh& asset = LoadMesh(LargeFloor(), FourTileSettings());
    DetourMesh& mesh = *asset.GetDetourMesh();
    NavMeshAgent& agent = MakeAgent(Vector3f(3, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vector3f(17, 0, 17)));
    Run(20);
    const Vector3f before = PositionOf(agent);
    // The agent must still be on the first tile, which ends at 10 on both axes, or the removal
    // below would not take the ground from under it.
    ASSERT_LT(before.x, 10.0f);
    ASSERT_LT(before.z, 10.0f);

    // The tile the agent stands on goes (its data copied first: the mesh frees its own).
    int tx = 0, ty = 0;
    const float point[3] = {before.x, before.y, before.z};
    mesh.calcTileLoc(point, &tx, &ty);
    const dtMeshTile* tile = mesh.getTileAt(tx, ty, 0);
    ASSERT_NE(tile, nullptr);
    const int size = tile->dataSize;
    // Allocated with dtAlloc because the mesh takes ownership of the copy later through
    // DT_TILE_FREE_DATA and releases it with Detour's matching free function.
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(copy, tile->data, size);
    const dtPolyRef oldPolygon = Crowd().GetAgent(agent.GetCrowdHandle())->corridor.getFirstPoly();
    ASSERT_TRUE(dtStatusSucceed(mesh.removeTile(mesh.getTileRef(tile), nullptr, nullptr)));
    // The test edits the tiles directly and raises the counter by hand after each change, before
    // it asks the agent to find its place again.
    mesh.IncrementChangeCounter();
    // Removing a tile changes the salt of its slot, and the salt is part of every polygon
    // reference, so old references are recognised as stale instead of pointing at whatever comes
    // next.
    EXPECT_FALSE(mesh.isValidPolyRef(oldPolygon));
    agent.ReplaceOnMesh();
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    const dtCrowdAgent& moved = *Crowd().GetAgent(agent.GetCrowdHandle());
    EXPECT_TRUE(mesh.isValidPolyRef(moved.corridor.getFirstPoly()));
    // On a neighbouring tile now, at its edge nearest to where the agent stood.
    EXPECT_TRUE(moved.npos[0] >= 9.9f || moved.npos[2] >= 9.9f) << moved.npos[0] << ", " << moved.npos[2];

    // Back in its slot with a new salt: the agent is found on it again and walks on to the target.
    dtTileRef restored = 0;
    // Passing 0 as the last reference asks for no particular slot or salt. From here on the mesh
    // owns the copy.
    ASSERT_TRUE(dtStatusSucceed(mesh.addTile(copy, size, DT_TILE_FREE_DATA, 0, &restored)));
    mesh.IncrementChangeCounter();
    agent.ReplaceOnMesh();
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    EXPECT_TRUE(mesh.isValidPolyRef(Crowd().GetAgent(agent.GetCrowdHandle())->corridor.getFirstPoly()));
    // SetDestination is not called again, so arriving at (17, 17) shows that the request survived
    // both replacements.
    Run(300);
    EXPECT_NEAR(PositionOf(agent).x, 17.0f, 0.1f);
    EXPECT_NEAR(PositionOf(agent).z, 17.0f, 0.1f);

    // With every tile gone there is nothing to stand on: the agent leaves the crowd.
    while (mesh.CountLoadedTiles() > 0)
        for (int i = 0; i < mesh.getMaxTiles(); ++i)
            if (const dtMeshTile* t = static_cast<const dtNavMesh&>(mesh).getTile(i); t && t->header)
                mesh.removeTile(mesh.getTileRef(t), nullptr, nullptr);
    mesh.IncrementChangeCounter();
    agent.ReplaceOnMesh();
    EXPECT_EQ(agent.GetCrowdHandle(), -1);
}

TEST_F(NavMeshAgentTest, ScenesWithoutAMeshDetachAgentsAndTheNextLoadReattachesThem)
{
    NavMesh& asset = LoadMesh(FloorWithBoxHole());
    auto* settings =
        static_cast<NavMeshSettings*>(Object::Produce(NavMeshSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    settings->SetNavMesh(PPtr<NavMesh>(&asset));
    // This call hands the asset's mesh to the manager, which builds the crowd; setting the
    // reference alone does not.
    settings->OnAfterLoad(0);
    NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 5));
    ASSERT_GE(agent.GetCrowdHandle(), 0);
    ASSERT_TRUE(agent.SetDestination(Vector3f(9, 0, 5)));
    Run(10);

    // Reloading the asset under a live crowd tears the crowd down; the agent stays registered.
    asset.LoadData();
    EXPECT_EQ(GetNavMeshManager().GetCrowd(), nullptr);
    EXPECT_EQ(agent.GetCrowdHandle(), -1);
    // The value reported when there is no target polygon, as here where the crowd agent is gone.
    EXPECT_EQ(agent.GetTargetPolygon(), 0xFFFFFFFFu);
    EXPECT_EQ(GetNavMeshManager().GetAgentCount(), 1);
    settings->OnAfterLoad(0);
    ASSERT_GE(agent.GetCrowdHandle(), 0) << "attached by the next load";
    // A new crowd agent starts where it stands, its destination there too.
    const Vector3f placed = PositionOf(agent);
    // The agent began at x = 1, so this shows that the Transform kept the walked position and the
    // new crowd agent was not put back at the start.
    EXPECT_GT(placed.x, 1.1f) << "it had walked before the reload";
    // The earlier destination at x = 9 went with the old crowd agent. The new one targets its own
    // position, so the next 30 frames must not move it.
    EXPECT_NEAR(agent.GetRequestedDestination().x, placed.x, 1e-3f);
    Run(30);
    EXPECT_NEAR(PositionOf(agent).x, placed.x, 1e-3f);
    ASSERT_TRUE(agent.SetDestination(Vector3f(9, 0, 5)));
    Run(300);
    EXPECT_NEAR(PositionOf(agent).x, 9, 0.1f);

    // An empty reference followed by OnAfterLoad stands for a scene without navigation data: the
    // manager drops its mesh and detaches the agents.
    settings->SetNavMesh(PPtr<NavMesh>());
    settings->OnAfterLoad(0);
    EXPECT_FALSE(GetNavMeshManager().HasNavMesh());
    EXPECT_EQ(agent.GetCrowdHandle(), -1);
    DestroySingleObject(settings);
}

TEST_F(NavMeshAgentTest, AgentTablesGrowByDoublingAndKeepTheirHandles)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    // Starts at 4 and doubles when full. The fifth agent takes it to 8 and the ninth to 16, so
    // nine agents are the fewest that cause two growths.
    EXPECT_EQ(Crowd().GetAgentCapacity(), 4);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 9; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "A%d", i);
        // Two units apart, from x = 2 to x = 18, so each agent can be told from its neighbours by
        // position.
        agents.push_back(&MakeAgent(Vector3f(2.0f + 2 * i, 0, 3), name));
        ASSERT_EQ(agents.back()->GetCrowdHandle(), i);
    }
    EXPECT_EQ(Crowd().GetAgentCapacity(), 16);
    for (int i = 0; i < 9; ++i)
    {
        // Looks each agent up by its old handle after both growths. A handle that had shifted
        // would find an agent at least 2 units off.
        const float* p = Crowd().GetAgent(i)->npos;
        EXPECT_NEAR(p[0], 2.0f + 2 * i, 1e-3f) << i;
    }
    // Removing from the middle moves the last registered agent into the freed list slot.
    Corva::GameObject* second = agents[1]->GetGameObject();
    // Saved beforehand, as removal resets the agent's own index to -1.
    const int removedIndex = agents[1]->GetManagerIndex();
    agents[1]->RemoveFromManager();
    EXPECT_EQ(agents[1]->GetManagerIndex(), -1);
    // Filling the gap with the last entry keeps the list dense, at the price that another agent's
    // index changes, so an index must not be kept across removals.
    EXPECT_EQ(agents[8]->GetManagerIndex(), removedIndex);
    EXPECT_EQ(GetNavMeshManager().GetAgentCount(), 8);
    (void)second;
}

TEST_F(NavMeshAgentTest, ResetWithContextFitsTheAgentToItsMesh)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshAgent& agent = MakeAgent(Vector3f(5, 0, 5));
    // Differs from the default, so that the reset has something to undo.
    agent.m_Radius = 3;
    agent.ResetWithContext();
    EXPECT_EQ(agent.m_Radius, 0.5f) << "without a mesh, the defaults";
    EXPECT_EQ(agent.m_Height, 2.0f);
    EXPECT_EQ(agent.m_BaseOffset, 0.0f);

    // A capsule-like box mesh 0.8 wide, 1.2 deep and 1.8 tall around its centre (0, 0.9 + 0.1, 0).
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The arguments are centre and half size. The offset centre matters: in x the box reaches 0.1
    // + 0.4 = 0.5 from the origin, in z 0.6, and upwards 1.0 + 0.9 = 1.9.
    mesh->SetBounds(AABB(Vector3f(0.1f, 1.0f, 0), Vector3f(0.4f, 0.9f, 0.6f)));
    auto* renderer = static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    renderer->ResetToDefaults();
    agent.GetGameObject()->AddComponentInternal(*renderer);
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    // The same call as before, but now the object carries a renderer with a mesh to measure.
    agent.ResetWithContext();
    EXPECT_FLOAT_EQ(agent.m_Radius, 0.6f) << "max(0.1 + 0.4, 0 + 0.6)";
    EXPECT_FLOAT_EQ(agent.m_Height, 3.8f) << "2 × (1.0 + 0.9)";
    // Half the height of 3.8, which puts the Transform at the middle of the fitted agent.
    EXPECT_FLOAT_EQ(agent.m_BaseOffset, 1.9f);
    // The transform now stands its base offset above the crowd agent's feet.
    const float* npos = Crowd().GetAgent(agent.GetCrowdHandle())->npos;
    EXPECT_NEAR(PositionOf(agent).y - npos[1], 1.9f, 1e-4f);
    // The new size has reached the crowd without a separate call to UpdateCrowdParameters.
    EXPECT_FLOAT_EQ(Crowd().GetAgent(agent.GetCrowdHandle())->params.radius, 0.6f);
    DestroySingleObject(mesh);
}

TEST(CrowdJobSlices, SliceTable)
{
    // A slice holds at least 50 agents, so 49 stay together however many workers there are. With
    // no workers there is one slice whatever the count, and 100 agents are just enough for two.
    EXPECT_EQ(CrowdJobSlices(49, 8), std::vector<int>{49});
    EXPECT_EQ(CrowdJobSlices(1000, 0), std::vector<int>{1000});
    EXPECT_EQ(CrowdJobSlices(100, 1), (std::vector<int>{50, 50}));
    // 1000 agents would allow 20 slices of 50, and 8 workers would allow 4 × 8 + 4 = 36, but the
    // number of slices ends at 16.
    const std::vector<int> sixteen = CrowdJobSlices(1000, 8);
    ASSERT_EQ(sixteen.size(), 16u);
    int total = 0;
    for (size_t i = 0; i < sixteen.size(); ++i)
    {
        // 1000 / 16 is 62 with 8 left over, so eight slices of 62 come first and eight of 63
        // follow: 496 + 504 = 1000.
        EXPECT_TRUE(sixteen[i] == 62 || sixteen[i] == 63) << i;
        if (i > 0)
        {
            EXPECT_GE(sixteen[i], sixteen[i - 1]) << "later slices take the remainder";
        }
        total += sixteen[i];
    }
    EXPECT_EQ(total, 1000);
    // Four per worker plus four: 2 workers give at most 12 jobs.
    EXPECT_EQ(CrowdJobCount(1000, 2), 12);
    // 149 / 50 rounds down to 2, as a third job would fall short of 50 agents.
    EXPECT_EQ(CrowdJobCount(149, 8), 2);
}

// The agent's automatic traversal setting reaches the crowd's off-mesh step: without it the agent
// waits at the start of the link between two floors until the crowd is told to let it cross; with
// it, it crosses by itself.
TEST_F(NavMeshAgentTest, AutoTraverseOffMeshLinkDecidesWhetherTheAgentCrossesByItself)
{
    NavMeshBakeInput floors;
    const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {5, 0, 4}, d[3] = {0, 0, 4};
    // Two floors of 5 by 4 units with a gap from x = 5 to x = 7, so the link is the only
    // connection. Its ends lie 0.7 inside the facing edges.
    floors.AddQuad(a, b, c, d);
    const float e[3] = {7, 0, 0}, f[3] = {12, 0, 0}, g[3] = {12, 0, 4}, h[3] = {7, 0, 4};
    floors.AddQuad(e, f, g, h);
    floors.offMeshConnections.push_back(NavMeshBakeInput::OffMeshConnection{{4.3f, 0, 2}, {7.7f, 0, 2}});
    LoadMesh(floors);
    const Vector3f goal(11, 0, 2);
    for (const bool automatic : {false, true})
    {
        NavMeshAgent& agent = MakeAgent(Vector3f(1, 0, 2), automatic ? "Crosses" : "Waits");
        ASSERT_GE(agent.GetCrowdHandle(), 0);
        agent.m_AutoTraverseOffMeshLink = automatic;
        // Passes the changed field on to the crowd agent before it sets out, so the setting is in
        // force when the link is reached.
        agent.UpdateCrowdParameters();
        ASSERT_TRUE(agent.SetDestination(goal));
        Run(200);
        if (automatic)
        {
            EXPECT_LT(std::hypot(PositionOf(agent).x - goal.x, PositionOf(agent).z - goal.z), 0.1f);
            continue;
        }
        EXPECT_LT(PositionOf(agent).x, 5.0f) << "still on the first floor";
        // The state tells waiting at the link apart from merely being stuck or slow, which the
        // position alone would not.
        EXPECT_EQ(Crowd().GetAgent(agent.GetCrowdHandle())->state, CrowdSimulation::kStateWaitingAtLink);
        // Waiting at the start does not count as being on the link; that begins with the crossing.
        EXPECT_FALSE(agent.IsOnOffMeshLink());
        ASSERT_TRUE(Crowd().TraverseOffMeshLink(agent.GetCrowdHandle()));
        Run(200);
        EXPECT_LT(std::hypot(PositionOf(agent).x - goal.x, PositionOf(agent).z - goal.z), 0.1f);
        // Only the waiting agent gets here. It now stands on the goal and is switched off so that
        // it does not block the second one.
        agent.GetGameObject()->SetActive(false);
    }
}
