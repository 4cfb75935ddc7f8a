// The crowd update with 1,000 agents on a 20 x 20 floor baked in four tiles, every agent sent to a
// random point: the crowd simulation in one job against Detour's stock crowd on the same scene in
// the same run, and the simulation on a scheduler of four workers (16 jobs). Each iteration makes
// the scene afresh (not timed) and times 30 updates of 1/30 s, while every agent still walks.
// Run on four processors: taskset -c 0-3 build/Runtime/Navigation/CrowdBenchmark

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/Bake/NavMeshBaker.h"
#include "Runtime/Navigation/Crowd/CrowdSimulation.h"
#include "Runtime/Navigation/NavigationAllocator.h"

namespace
{
constexpr int kAgents = 1000;
// Thirty steps of 1/30 s simulate one second per iteration.
constexpr int kFrames = 30;
constexpr float kStep = 1.0f / 30.0f;
// Given to both crowds' init. Detour takes it as the largest agent radius and sizes its polygon
// search from it, so both sides must use the same value for a fair comparison.
constexpr float kPlacementSize = 5.0f;

// Holds what the benchmarks share: the mesh, the walks and the agent settings. None of it changes
// while they run, so each crowd starts from equal conditions.
struct Scene
{
    Scene()
    {
        InstallNavigationAllocator();
        NavMeshBakeInput input;
        const float a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {20, 0, 20}, d[3] = {0, 0, 20};
        input.AddQuad(a, b, c, d);
        NavMeshBakeSettings settings;
        settings.cellSize = 0.2f;
        // The floor is 20 / 0.2 = 100 cells wide, so 50 cells per tile make 2 x 2 tiles.
        settings.tileSize = 50;
        BakeNavMesh(input, settings, baked);
        mesh = CreateStockNavMesh(baked);
        // A fixed seed gives every crowd the same starts and targets.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(0.7f, 19.3f);
        // Each walk holds six floats, the start point and then the target point. The braces
        // evaluate from left to right, so the order of the random draws is fixed.
        for (int i = 0; i < kAgents; ++i)
            walks.push_back({coordinate(random), 0, coordinate(random), coordinate(random), 0, coordinate(random)});
        params.radius = 0.5f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        params.collisionQueryRange = 6.0f;
        params.pathOptimizationRange = 15.0f;
        params.separationWeight = 2.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        params.obstacleAvoidanceType = 3;
    }
    ~Scene() { dtFreeNavMesh(mesh); }

    BakedNavMesh baked;
    dtNavMesh* mesh = nullptr;
    std::vector<std::vector<float>> walks;
    dtCrowdAgentParams params{};
};

// Built on first use and kept until exit. The benchmarks call it before they make a crowd, so the
// navigation allocator is installed by then.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Takes the two operations as callables because the crowds share no base type. Agents are added in
// the same order for both, and each target is snapped to the mesh with the query of the crowd
// under test.
template <class AddAgent, class RequestTarget>
void Populate(const dtNavMeshQuery& query, AddAgent add, RequestTarget request)
{
    const Scene& scene = TheScene();
    const dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    for (const std::vector<float>& walk : scene.walks)
    {
        const int handle = add(walk.data());
        dtPolyRef target = 0;
        float nearest[3];
        // The target starts three floats into the walk. If no polygon lies within the extents, the
        // reference stays 0.
        query.findNearestPoly(walk.data() + 3, extents, &filter, &target, nearest);
        request(handle, target, nearest);
    }
}

void RunSimulation(benchmark::State& state, JobScheduler* scheduler)
{
    Scene& scene = TheScene();
    const dtQueryFilter filter;
    for (auto _ : state)
    {
        // Adding a thousand agents and finding their targets is kept out of the measured time.
        state.PauseTiming();
        CrowdSimulation crowd;
        crowd.Init(scene.mesh, kPlacementSize);
        Populate(
            *crowd.GetQuery(), [&](const float* from) { return crowd.AddAgent(from, scene.params, filter); },
            [&](int handle, dtPolyRef target, const float* at) { crowd.RequestMoveTarget(handle, target, at); });
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame)
            crowd.Update(kStep, scheduler, nullptr);
        state.counters["jobs"] = crowd.GetLastJobCount();
    }
}

void BM_CrowdSimulationOneJob(benchmark::State& state)
{
    RunSimulation(state, nullptr);
}

void BM_CrowdSimulationFourWorkers(benchmark::State& state)
{
    // Made once outside the measured loop, so starting the workers is not counted.
    JobScheduler scheduler(4);
    RunSimulation(state, &scheduler);
}

void BM_StockCrowd(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        state.PauseTiming();
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(kAgents, kPlacementSize, scene.mesh);
        Populate(
            *crowd->getNavMeshQuery(), [&](const float* from) { return crowd->addAgent(from, &scene.params); },
            [&](int handle, dtPolyRef target, const float* at) { crowd->requestMoveTarget(handle, target, at); });
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame)
            crowd->update(kStep, nullptr);
        state.PauseTiming();
        dtFreeCrowd(crowd);
        // The timer must run again here, because the next iteration begins by pausing it.
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_StockCrowd)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CrowdSimulationOneJob)->Unit(benchmark::kMillisecond)->Iterations(10);
// The work is spread over worker threads, so wall time is reported; the main thread's CPU time
// would miss their share.
BENCHMARK(BM_CrowdSimulationFourWorkers)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_MAIN();
