// The crowd simulation against Detour's stock crowd on the same baked mesh with the same agents
// and parameters, and against itself cut into one job or sixteen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/Crowd/CrowdSimulation.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"

using namespace NavigationTesting;

namespace
{
// Seconds per update: 300 frames are 10 s, in which an agent at 3.5 m/s can cover up to 35 m.
constexpr float kStep = 1.0f / 30.0f;
// The manager's placement size for the tests' default walkable radius of 0.5 (10 radii).
constexpr float kPlacementSize = 5.0f;

// Value initialisation zeroes the fields not set below. The query range is 12 radii and the path
// optimisation range 30 radii, so both need changing along with the radius. The avoidance type
// picks one of the crowd's parameter sets.
dtCrowdAgentParams WalkerParams(unsigned char avoidanceType = 3)
{
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = avoidanceType;
    // The stock crowd picks its filter by this index, and its filter 0 is default-constructed,
    // like the dtQueryFilter the tests hand to AddAgent; both crowds thus weigh polygons alike.
    params.queryFilterType = 0;
    return params;
}

// Owns the mesh for the length of a test. The tests declare it before their simulations, so it is
// destroyed after them and the mesh outlives its users.
struct MeshHolder
{
    explicit MeshHolder(const BakedNavMesh& baked) : mesh(CreateStockNavMesh(baked)) {}
    ~MeshHolder() { dtFreeNavMesh(mesh); }
    dtNavMesh* mesh;
};

struct Walk
{
    float from[3];
    float to[3];
};

// Both crowds, the same agents added in the same order, stepped side by side: every frame every
// agent's position and corners agree within 1e-3.
void ExpectSameAsStock(const BakedNavMesh& baked, const std::vector<Walk>& walks, int frames, float arrival)
{
    MeshHolder holder(baked);
    ASSERT_NE(holder.mesh, nullptr);
    dtCrowd* stock = dtAllocCrowd();
    // The stock crowd's capacity is fixed here, one slot per walk; CrowdSimulation takes no count
    // and grows as agents are added.
    ASSERT_TRUE(stock->init((int)walks.size(), kPlacementSize, holder.mesh));
    CrowdSimulation ours;
    ASSERT_TRUE(ours.Init(holder.mesh, kPlacementSize));
    const dtCrowdAgentParams params = WalkerParams();
    const dtQueryFilter filter;
    std::vector<int> stockAgents, ourAgents;
    for (const Walk& walk : walks)
    {
        // Each crowd's handles are kept in a list of their own, so the comparison does not depend
        // on both numbering their agents alike.
        stockAgents.push_back(stock->addAgent(walk.from, &params));
        ourAgents.push_back(ours.AddAgent(walk.from, params, filter));
        ASSERT_GE(stockAgents.back(), 0);
        ASSERT_GE(ourAgents.back(), 0);
        const float extents[3] = {2, 4, 2};
        dtPolyRef target = 0;
        float nearest[3];
        // Looked up once and given to both crowds, so a difference in the walks cannot come from
        // different targets. The reference holds in both because they share one mesh.
        stock->getNavMeshQuery()->findNearestPoly(walk.to, extents, &filter, &target, nearest);
        ASSERT_NE(target, 0u);
        ASSERT_TRUE(stock->requestMoveTarget(stockAgents.back(), target, nearest));
        ASSERT_TRUE(ours.RequestMoveTarget(ourAgents.back(), target, nearest));
    }
    int cornersSeen = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        stock->update(kStep, nullptr);
        ours.Update(kStep, nullptr, nullptr);
        for (size_t i = 0; i < walks.size(); ++i)
        {
            const dtCrowdAgent& a = *stock->getAgent(stockAgents[i]);
            const dtCrowdAgent& b = *ours.GetAgent(ourAgents[i]);
            // Checked after each frame, so a failure names the first frame where the crowds part,
            // before a small difference has grown through later steps.
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(b.npos[c], a.npos[c], 1e-3f) << "agent " << i << " frame " << frame << " axis " << c;
            // The counts must agree before the corners are compared: the loop below reads
            // a.ncorners corners from both agents.
            ASSERT_EQ(b.ncorners, a.ncorners) << "agent " << i << " frame " << frame;
            for (int k = 0; k < a.ncorners * 3; ++k)
                ASSERT_NEAR(b.cornerVerts[k], a.cornerVerts[k], 1e-3f) << "agent " << i << " frame " << frame;
            cornersSeen += a.ncorners;
            ASSERT_EQ(b.state, a.state);
            ASSERT_EQ(b.targetState, a.targetState);
        }
    }
    // Without a single corner seen, the corner loop would have passed while comparing nothing.
    EXPECT_GT(cornersSeen, 0);
    // They got where they were sent.
    for (size_t i = 0; i < walks.size(); ++i)
        EXPECT_LT(dtVdist2D(ours.GetAgent(ourAgents[i])->npos, walks[i].to), arrival) << "agent " << i;
    dtFreeCrowd(stock);
}

// Joins the raw bytes of position, three velocities and the corners in use, agent by agent in the
// order of the handles, for a bit-for-bit comparison. An agent gives 48 bytes plus 12 per corner,
// so 72 with two corners. Corners past ncorners are left out because they may hold old values.
std::vector<UInt8> AgentBytes(const CrowdSimulation& simulation, const std::vector<int>& agents)
{
    std::vector<UInt8> bytes;
    for (int handle : agents)
    {
        const dtCrowdAgent& agent = *simulation.GetAgent(handle);
        for (const float* values : {agent.npos, agent.vel, agent.dvel, agent.nvel})
        {
            const UInt8* raw = reinterpret_cast<const UInt8*>(values);
            bytes.insert(bytes.end(), raw, raw + 3 * sizeof(float));
        }
        const UInt8* corners = reinterpret_cast<const UInt8*>(agent.cornerVerts);
        bytes.insert(bytes.end(), corners, corners + agent.ncorners * 3 * sizeof(float));
    }
    return bytes;
}
} // namespace

TEST(CrowdSimulation, AvoidanceDefaultsAreTheStockCrowds)
{
    MeshHolder holder(Bake(FloorWithBoxHole()));
    dtCrowd* stock = dtAllocCrowd();
    ASSERT_TRUE(stock->init(4, kPlacementSize, holder.mesh));
    CrowdSimulation ours;
    ASSERT_TRUE(ours.Init(holder.mesh, kPlacementSize));
    for (int type = 0; type < CrowdSimulation::kAvoidanceTypeCount; ++type)
        EXPECT_EQ(std::memcmp(ours.GetObstacleAvoidanceParams(type), stock->getObstacleAvoidanceParams(type),
                              sizeof(dtObstacleAvoidanceParams)),
                  0)
            << "type " << type;
    // These extents bound the search for the polygon an agent is placed on, so both crowds need
    // the same ones to start agents alike.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(ours.GetPlacementExtents()[c], stock->getQueryHalfExtents()[c]);
    dtFreeCrowd(stock);
}

// A lone agent has no neighbours, so path following is compared here without separation or
// collisions. The straight distance is 11.3 m, a little over 3 s at full speed out of the 10 s
// simulated.
TEST(CrowdSimulation, OneAgentRoundTheBoxWalksAsTheStockCrowd)
{
    ExpectSameAsStock(Bake(FloorWithBoxHole()), {{{1, 0, 1}, {9, 0, 9}}}, 300, 0.1f);
}

TEST(CrowdSimulation, TenAgentsCrossingEachOtherWalkAsTheStockCrowd)
{
    // Two rows of five swap sides past the box, meeting in the middle: avoidance and separation
    // take part.
    std::vector<Walk> walks;
    // For i = 0 the pairs run from (1, 1) to (9, 9) and from (1, 9) to (9, 1); for i = 2 both keep
    // x = 5 and meet head on.
    for (int i = 0; i < 5; ++i)
    {
        const float x = 1.0f + 2.0f * i;
        walks.push_back({{x, 0, 1}, {9.0f - 2.0f * i, 0, 9}});
        walks.push_back({{x, 0, 9}, {9.0f - 2.0f * i, 0, 1}});
    }
    // Targets in a row lie 2 m apart, so an arrival distance of 1 m still tells an agent's own
    // target from the next one.
    ExpectSameAsStock(Bake(FloorWithBoxHole()), walks, 300, 1.0f);
}

TEST(CrowdSimulation, TenAgentsStartingOnTopOfEachOtherWalkAsTheStockCrowd)
{
    // Overlapping from the start (0.6 apart, radius 0.5) and all sent to one corner: collisions
    // are resolved every frame until they have spread out, and again where they crowd together.
    std::vector<Walk> walks;
    // The remainder gives the column and the integer division the row: i = 7 starts at (2.7, 2.1).
    for (int i = 0; i < 10; ++i)
        walks.push_back({{1.5f + 0.6f * (i % 5), 0, 1.5f + 0.6f * (i / 5)}, {8.5f, 0, 8.5f}});
    // Ten agents of radius 0.5 cannot stand on one point, hence the arrival distance of 3 m.
    ExpectSameAsStock(Bake(FloorWithBoxHole()), walks, 300, 3.0f);
}

// Runs the same thousand agents through two simulations, one updated without a scheduler and one
// with it, and wants identical results after each frame.
TEST(CrowdSimulation, SixteenJobsGiveTheSameAgentsAsOne)
{
    const BakedNavMesh baked = Bake(LargeFloor(), FourTileSettings());
    MeshHolder holder(baked);
    ASSERT_NE(holder.mesh, nullptr);
    CrowdSimulation inline1, jobs16;
    ASSERT_TRUE(inline1.Init(holder.mesh, kPlacementSize));
    ASSERT_TRUE(jobs16.Init(holder.mesh, kPlacementSize));
    // The fixed seed repeats the same crowd on each run, so a failing frame can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.7f, 19.3f);
    const dtQueryFilter filter;
    const dtCrowdAgentParams params = WalkerParams(4);
    std::vector<int> agents;
    const float extents[3] = {2, 4, 2};
    // A thousand agents make the pools grow: seven doublings of four give 512, too few, and the
    // eighth gives 1,024.
    for (int i = 0; i < 1000; ++i)
    {
        // A braced list is evaluated left to right, so x is drawn before z.
        const float from[3] = {coordinate(random), 0, coordinate(random)};
        const float to[3] = {coordinate(random), 0, coordinate(random)};
        const int a = inline1.AddAgent(from, params, filter);
        const int b = jobs16.AddAgent(from, params, filter);
        // Equal handles let the one list of agents serve both simulations in the comparison below.
        ASSERT_EQ(a, b);
        agents.push_back(a);
        dtPolyRef target = 0;
        float nearest[3];
        inline1.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
        ASSERT_TRUE(inline1.RequestMoveTarget(a, target, nearest));
        ASSERT_TRUE(jobs16.RequestMoveTarget(b, target, nearest));
    }
    // The pools doubled from four to 1,024.
    EXPECT_EQ(inline1.GetAgentCapacity(), 1024);
    JobScheduler scheduler(8);
    for (int frame = 0; frame < 40; ++frame)
    {
        inline1.Update(kStep, nullptr, nullptr);
        jobs16.Update(kStep, &scheduler, nullptr);
        // Shows that the work really was divided; otherwise equal bytes could come from two
        // undivided runs.
        ASSERT_EQ(inline1.GetLastJobCount(), 1);
        ASSERT_EQ(jobs16.GetLastJobCount(), 16);
        // Exact bytes with no tolerance: the result may not depend on how agents are split among
        // jobs or on which job ends first. A step that read a neighbour's value while another job
        // was writing it would break this.
        ASSERT_EQ(AgentBytes(inline1, agents), AgentBytes(jobs16, agents)) << "frame " << frame;
    }
    // They moved.
    float moved = 0;
    // A thousand agents standing still would also match byte for byte, so the mean speed has to
    // exceed 0.5 m/s.
    for (int handle : agents)
        moved += dtVlen(inline1.GetAgent(handle)->vel);
    EXPECT_GT(moved / agents.size(), 0.5f);
}

// Two agents walk parallel lanes, at z = 10 and z = 4. The first is stopped on its way, while the
// second has automatic braking off and runs on to its target.
TEST(CrowdSimulation, StoppedAgentsBrakeOnTheirPathAndBrakingIsOptional)
{
    MeshHolder holder(Bake(LargeFloor(), FourTileSettings()));
    CrowdSimulation simulation;
    ASSERT_TRUE(simulation.Init(holder.mesh, kPlacementSize));
    const dtQueryFilter filter;
    const float from[3] = {2, 0, 10}, to[3] = {12, 0, 10};
    const float extents[3] = {2, 4, 2};
    dtPolyRef target = 0;
    float nearest[3];
    simulation.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
    const int braking = simulation.AddAgent(from, WalkerParams(), filter);
    const float from2[3] = {2, 0, 4};
    const int plain = simulation.AddAgent(from2, WalkerParams(), filter);
    simulation.SetAgentAutoBraking(plain, false);
    const float to2[3] = {12, 0, 4};
    dtPolyRef target2 = 0;
    float nearest2[3];
    simulation.GetQuery()->findNearestPoly(to2, extents, &filter, &target2, nearest2);
    ASSERT_TRUE(simulation.RequestMoveTarget(braking, target, nearest));
    ASSERT_TRUE(simulation.RequestMoveTarget(plain, target2, nearest2));
    // Two seconds: full speed is reached after about 0.44 s, and at most 7 of the 10 m are
    // covered, so the agent is cruising and still short of its target when stopped.
    for (int frame = 0; frame < 60; ++frame)
        simulation.Update(kStep, nullptr, nullptr);
    ASSERT_GT(dtVlen(simulation.GetAgent(braking)->vel), 3.0f);
    // Stopped: the desired speed is 0, and the acceleration limit brakes it (8 m/s² from 3.5 m/s
    // takes under half a second), on its path.
    simulation.SetAgentStopped(braking, true);
    // The walk runs along x, so z shows only sideways drift. The braking distance, about 3.5² / 16
    // = 0.77 m, lies along x and is not checked.
    const float zBefore = simulation.GetAgent(braking)->npos[2];
    for (int frame = 0; frame < 30; ++frame)
        simulation.Update(kStep, nullptr, nullptr);
    EXPECT_LT(dtVlen(simulation.GetAgent(braking)->vel), 0.01f);
    EXPECT_NEAR(simulation.GetAgent(braking)->npos[2], zBefore, 0.05f);
    // Stopping does not drop the request: the target remains valid while the agent stands.
    EXPECT_EQ(simulation.GetAgent(braking)->targetState, DT_CROWDAGENT_TARGET_VALID);
    // The agent without braking reaches its target at full speed (and overshoots the slowing
    // radius a braking agent keeps to).
    float fastest = 0;
    // The second agent has walked for 90 frames by now, about 9.7 of its 10 m at full speed, so
    // this loop catches its arrival.
    for (int frame = 0; frame < 120; ++frame)
    {
        simulation.Update(kStep, nullptr, nullptr);
        const dtCrowdAgent& agent = *simulation.GetAgent(plain);
        // Speed counts only within 0.5 m of the target, as a high speed earlier says nothing about
        // braking. An agent that never gets there leaves 0 and fails as well.
        if (dtVdist2D(agent.npos, nearest2) < 0.5f)
            fastest = std::max(fastest, dtVlen(agent.vel));
    }
    EXPECT_GT(fastest, 2.5f);
}

TEST(CrowdSimulation, ObstaclesAreAvoided)
{
    MeshHolder holder(Bake(LargeFloor(), FourTileSettings()));
    CrowdSimulation simulation;
    ASSERT_TRUE(simulation.Init(holder.mesh, kPlacementSize));
    const dtQueryFilter filter;
    const float from[3] = {2, 0, 10}, to[3] = {18, 0, 10};
    const float extents[3] = {2, 4, 2};
    dtPolyRef target = 0;
    float nearest[3];
    simulation.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
    const int agent = simulation.AddAgent(from, WalkerParams(), filter);
    ASSERT_TRUE(simulation.RequestMoveTarget(agent, target, nearest));
    // A pillar of radius 1 stands on the straight line.
    int slots[5];
    // Five slots for one pillar: the fifth makes the pool grow to 8. The other four are given
    // back, so just the first takes part.
    for (int& slot : slots)
        slot = simulation.AddObstacle();
    EXPECT_EQ(simulation.GetObstacleCapacity(), 8);
    for (int i = 1; i < 5; ++i)
        simulation.RemoveObstacle(slots[i]);
    // Fetched once all slots are added, so the pool does not grow while the pointer is held.
    CrowdObstacle* pillar = simulation.GetObstacle(slots[0]);
    ASSERT_NE(pillar, nullptr);
    dtVset(pillar->position, 10, 0, 10);
    pillar->radius = 1.0f;
    pillar->height = 2.0f;
    float closest = 100;
    // Eight seconds for 16 m, which take about 4.6 s at full speed, leave time for the way round.
    for (int frame = 0; frame < 240; ++frame)
    {
        simulation.Update(kStep, nullptr, nullptr);
        closest = std::min(closest, dtVdist2D(simulation.GetAgent(agent)->npos, pillar->position));
    }
    // Pillar and agent touch when their centres are 1.5 m apart; 0.1 m of overlap is allowed, so
    // the limit is 1.4 m.
    EXPECT_GT(closest, 1.0f + 0.5f - 0.1f);
    EXPECT_LT(dtVdist2D(simulation.GetAgent(agent)->npos, nearest), 0.5f);
}

namespace
{
// Two floors 2 m apart (x 0-5 and 7-12, 4 deep) joined only by an off-mesh link across the gap.
NavMeshBakeInput FloorsJoinedByALink()
{
    NavMeshBakeInput input;
    const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {5, 0, 4}, d[3] = {0, 0, 4};
    input.AddQuad(a, b, c, d);
    const float e[3] = {7, 0, 0}, f[3] = {12, 0, 0}, g[3] = {12, 0, 4}, h[3] = {7, 0, 4};
    input.AddQuad(e, f, g, h);
    // Each end lies 0.7 m inside its floor's edge (5 - 4.3 and 7.7 - 7), more than the walkable
    // radius of 0.5 by which the baked surface draws back, so both ends find a polygon.
    NavMeshBakeInput::OffMeshConnection link{{4.3f, 0, 2}, {7.7f, 0, 2}};
    input.offMeshConnections.push_back(link);
    return input;
}
} // namespace

// The helper's comparison of states matters most here: both crowds have to enter and leave the
// crossing on the same frame.
TEST(CrowdSimulation, OneAgentCrossesAnOffMeshLinkAsTheStockCrowd)
{
    ExpectSameAsStock(Bake(FloorsJoinedByALink()), {{{1, 0, 2}, {11, 0, 2}}}, 200, 0.1f);
}

TEST(CrowdSimulation, OneAgentAtATimeCrossesALinkAndTheOthersWaitAtItsStart)
{
    MeshHolder holder(Bake(FloorsJoinedByALink()));
    ASSERT_NE(holder.mesh, nullptr);
    CrowdSimulation simulation;
    ASSERT_TRUE(simulation.Init(holder.mesh, kPlacementSize));
    const dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    const float to[3] = {11, 0, 2};
    dtPolyRef target = 0;
    float nearest[3];
    simulation.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
    ASSERT_NE(target, 0u);
    std::vector<int> agents;
    // The starts mirror each other about the link's line at z = 2, so both agents reach it at
    // nearly the same time and one has to wait.
    for (const float z : {1.2f, 2.8f})
    {
        const float from[3] = {1, 0, z};
        agents.push_back(simulation.AddAgent(from, WalkerParams(), filter));
        ASSERT_TRUE(simulation.RequestMoveTarget(agents.back(), target, nearest));
    }
    bool waited = false, bothCrossing = false, crossed[2] = {false, false};
    for (int frame = 0; frame < 400; ++frame)
    {
        simulation.Update(kStep, nullptr, nullptr);
        int crossing = 0;
        for (int i = 0; i < 2; ++i)
        {
            const dtCrowdAgent& agent = *simulation.GetAgent(agents[i]);
            // The waiting state is the simulation's own value, kept in the same field as Detour's
            // agent states.
            waited = waited || agent.state == CrowdSimulation::kStateWaitingAtLink;
            if (agent.state == DT_CROWDAGENT_STATE_OFFMESH)
            {
                ++crossing;
                crossed[i] = true;
                EXPECT_NE(simulation.GetAgentLinkPolygon(agents[i]), 0u);
            }
            if (agent.state == CrowdSimulation::kStateWaitingAtLink)
            {
                // Exactly zero: a waiting agent is held in place, not slowed down over several
                // frames.
                EXPECT_EQ(dtVlen(agent.vel), 0.0f);
            }
        }
        // Counted frame by frame, because both agents do cross in the end, one after the other.
        bothCrossing = bothCrossing || crossing == 2;
    }
    EXPECT_TRUE(waited);
    EXPECT_FALSE(bothCrossing);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(crossed[i]) << "agent " << i;
        // Both were sent to the same point and keep each other off it, so the limit is wider than
        // the 0.1 m used for a lone agent.
        EXPECT_LT(dtVdist2D(simulation.GetAgent(agents[i])->npos, nearest), 1.5f) << "agent " << i;
        EXPECT_EQ(simulation.GetAgentLinkPolygon(agents[i]), 0u);
    }
}

TEST(CrowdSimulation, WalkingAgentsVelocitiesAreTheirDisplacementOverTheStep)
{
    // Agents pushed apart by collision resolution and held on the surface move off the course
    // their integrated velocity gives: the velocity is what they really moved.
    MeshHolder holder(Bake(FloorWithBoxHole()));
    ASSERT_NE(holder.mesh, nullptr);
    CrowdSimulation simulation;
    ASSERT_TRUE(simulation.Init(holder.mesh, kPlacementSize));
    const dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    const float to[3] = {8.5f, 0, 8.5f};
    dtPolyRef target = 0;
    float nearest[3];
    simulation.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
    ASSERT_NE(target, 0u);
    std::vector<int> agents;
    for (int i = 0; i < 10; ++i)
    {
        // The starts overlap, at 0.6 m apart with a radius of 0.5, so collision resolution has to
        // move agents from the first frames on.
        const float from[3] = {1.5f + 0.6f * (i % 5), 0, 1.5f + 0.6f * (i / 5)};
        agents.push_back(simulation.AddAgent(from, WalkerParams(), filter));
        ASSERT_TRUE(simulation.RequestMoveTarget(agents.back(), target, nearest));
    }
    int compared = 0;
    float largestCorrection = 0.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        // Positions before the step, in the order of agents, so that index i means the same agent
        // in both.
        std::vector<std::array<float, 3>> before;
        for (int handle : agents)
        {
            const dtCrowdAgent& agent = *simulation.GetAgent(handle);
            before.push_back({agent.npos[0], agent.npos[1], agent.npos[2]});
        }
        simulation.Update(kStep, nullptr, nullptr);
        for (size_t i = 0; i < agents.size(); ++i)
        {
            const dtCrowdAgent& agent = *simulation.GetAgent(agents[i]);
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            for (int c = 0; c < 3; ++c)
            {
                const float displacement = (agent.npos[c] - before[i][c]) / kStep;
                // Neighbouring floats between 8 and 16 lie about 1e-6 apart, and dividing by the
                // step multiplies that by 30, to about 3e-5; the tolerance leaves room for this
                // rounding.
                ASSERT_NEAR(agent.vel[c], displacement, 1e-4f)
                    << "agent " << i << " frame " << frame << " axis " << c;
                // How far the planned velocity was from what happened.
                largestCorrection = std::max(largestCorrection, std::fabs(agent.nvel[c] - displacement));
            }
            ++compared;
        }
    }
    // Ten agents over 200 frames give at most 2,000 comparisons; at least half must have been
    // made, so skipping agents that are not walking cannot empty the test.
    EXPECT_GT(compared, 1000);
    // If planned and actual velocity never differed, the check above could not tell one from the
    // other.
    EXPECT_GT(largestCorrection, 0.01f) << "the agents were moved off their planned course";
}

TEST(CrowdSimulation, AnAgentThatDoesNotTraverseLinksByItselfWaitsAtTheStartUntilTold)
{
    MeshHolder holder(Bake(FloorsJoinedByALink()));
    ASSERT_NE(holder.mesh, nullptr);
    const dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    const float to[3] = {11, 0, 2};
    const float from[3] = {1, 0, 2};
    // Each pass has a new simulation: the first agent is held at the link, and the second shows
    // that the same walk succeeds with automatic crossing.
    for (const bool automatic : {false, true})
    {
        CrowdSimulation simulation;
        ASSERT_TRUE(simulation.Init(holder.mesh, kPlacementSize));
        dtPolyRef target = 0;
        float nearest[3];
        simulation.GetQuery()->findNearestPoly(to, extents, &filter, &target, nearest);
        ASSERT_NE(target, 0u);
        const int agent = simulation.AddAgent(from, WalkerParams(), filter);
        simulation.SetAgentAutoTraverse(agent, automatic);
        ASSERT_TRUE(simulation.RequestMoveTarget(agent, target, nearest));
        EXPECT_FALSE(simulation.TraverseOffMeshLink(agent)) << "not at a link yet";
        bool crossed = false;
        for (int frame = 0; frame < 200; ++frame)
        {
            simulation.Update(kStep, nullptr, nullptr);
            crossed = crossed || simulation.GetAgent(agent)->state == DT_CROWDAGENT_STATE_OFFMESH;
        }
        const dtCrowdAgent& state = *simulation.GetAgent(agent);
        if (automatic)
        {
            EXPECT_TRUE(crossed);
            EXPECT_LT(dtVdist2D(state.npos, nearest), 0.1f);
            continue;
        }
        // Held at the link's start (4.3, 2), within the trigger distance of 2.25 radii, standing.
        EXPECT_FALSE(crossed);
        EXPECT_EQ(state.state, CrowdSimulation::kStateWaitingAtLink);
        const float linkStart[3] = {4.3f, 0, 2};
        // The trigger distance is 2.25 × 0.5 = 1.125 m, with 0.05 m of slack.
        EXPECT_LT(dtVdist2D(state.npos, linkStart), 2.25f * 0.5f + 0.05f);
        EXPECT_EQ(dtVlen(state.vel), 0.0f);
        // Waiting is not crossing: the link polygon stays 0 until the agent sets out over the
        // link.
        EXPECT_EQ(simulation.GetAgentLinkPolygon(agent), 0u);
        // Told once: it crosses and walks on to the target.
        EXPECT_TRUE(simulation.TraverseOffMeshLink(agent));
        for (int frame = 0; frame < 200; ++frame)
        {
            simulation.Update(kStep, nullptr, nullptr);
            // The flag was still false when the agent was told to go, so it can turn true only
            // through the crossing that followed.
            crossed = crossed || simulation.GetAgent(agent)->state == DT_CROWDAGENT_STATE_OFFMESH;
        }
        EXPECT_TRUE(crossed);
        EXPECT_LT(dtVdist2D(simulation.GetAgent(agent)->npos, nearest), 0.1f);
    }
}
