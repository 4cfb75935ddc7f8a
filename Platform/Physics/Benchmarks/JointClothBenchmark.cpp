// Joints and cloth of the physics kit against the simulation library used directly, in the same run:
// - 200 hinge chains of 10 links (the first hinged to the world) swinging for 300 steps, through
//   the kit's revolute joints and through the library's hinge constraints made directly; goal:
//   the kit at most 1.25 x.
// - A 32 x 32 cloth hanging from one edge for 300 steps, through the kit and as a bare soft body
//   of the same nodes, links, bending links and faces; goal: the kit at most 1.3 x.
// - Eight cloth scenes (a 32 x 32 cloth each) stepped 60 times on the job scheduler's four
//   workers against one thread; goal: at least 2.5 x faster.
// Run the first two on one core (taskset -c 2 build/Platform/Physics/JointClothBenchmark
// --benchmark_filter='Chains|Cloth(Direct|ThroughTheKit)'), the scenes on five cores
// (taskset -c 2-6 ... --benchmark_filter=Scenes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/PhysicsKit.h"
#include "Platform/Physics/Tests/KitTestSupport.h"
#include "Runtime/Core/Threads/JobScheduler.h"

namespace
{
constexpr int kChains = 200;
constexpr int kLinks = 10;
// 300 steps of 0.02 s make 6 simulated seconds per benchmark iteration; the scene benchmarks below
// run 60 steps instead, which is 1.2 s.
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;
constexpr int kIterations = 4;
constexpr float kLinkLength = 0.5f;
constexpr int kSide = 32;

// Link k of chain c: a ball below the previous one, the chain turned 30 degrees off vertical so
// that it swings.
btVector3 LinkPosition(int chain, int link)
{
    // Chains stand 20 to a row, 3 apart: chain 25 hangs at x = 15, z = 3. A link index of -1 gives
    // d = 0, so it yields the point the chain hangs from, at height 50; link 9 gives d = 5, about
    // 2.4 to the side, which still falls short of the next chain.
    float x = float(chain % 20) * 3, z = float(chain / 20) * 3;
    float s = std::sin(0.5f), c = std::cos(0.5f);
    float d = kLinkLength * float(link + 1);
    return btVector3(x + d * s, 50 - d * c, z);
}

// The library's side of the chain comparison: a complete world with 2,000 balls and 2,000 hinges.
// The world keeps pointers to the dispatcher, broad phase, solver and configuration, so these are
// declared before it and are destroyed after it. The single ball shape is shared by every body.
struct DirectChains
{
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape ball{0.2f};
    std::vector<btRigidBody*> bodies;
    std::vector<btTypedConstraint*> constraints;

    DirectChains()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = kIterations;
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        for (int c = 0; c < kChains; ++c)
        {
            btRigidBody* previous = nullptr;
            for (int k = 0; k < kLinks; ++k)
            {
                btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
                info.m_startWorldTransform.setOrigin(LinkPosition(c, k));
                auto* body = new btRigidBody(info);
                body->setSleepingThresholds(0.15f, 0.14f);
                // Links of a chain do not collide, as the kit's joints keep them apart.
                world.addRigidBody(body, 1, 0);
                bodies.push_back(body);
                // The first link turns about the hang point, each later one about the centre of
                // the link before it. The bodies are not stepped while building, so the previous
                // transform is still its start position.
                btVector3 pivot = k == 0 ? LinkPosition(c, -1) : previous->getWorldTransform().getOrigin();
                btTransform frameA = btTransform::getIdentity();
                btTransform frameB = btTransform::getIdentity();
                // Bodies start unrotated, so a difference of world positions is already an offset
                // in the body's own frame: about (-0.24, 0.44, 0), half a unit up along the chain.
                frameB.setOrigin(pivot - body->getWorldTransform().getOrigin());
                // The library's fixed body stands in for the world at the top of a chain. Its
                // frame is the world frame, which is why frameA takes the pivot in world
                // coordinates for k == 0 and the previous link's centre otherwise.
                btRigidBody& a = k == 0 ? btTypedConstraint::getFixedBody() : *previous;
                frameA.setOrigin(k == 0 ? pivot : btVector3(0, 0, 0));
                // The hinge turns about the z axis of its frames. Both have an identity basis, so
                // a chain swings in the x-y plane, the plane in which LinkPosition tilts it.
                auto* hinge = new btHingeConstraint(a, *body, frameA, frameB, false);
                world.addConstraint(hinge, true);
                constraints.push_back(hinge);
                previous = body;
            }
        }
    }
    // Constraints refer to their bodies, so they are removed and deleted first. The world, the
    // ball shape and the solver parts are members and outlive this body of the destructor.
    ~DirectChains()
    {
        for (btTypedConstraint* constraint : constraints)
        {
            world.removeConstraint(constraint);
            delete constraint;
        }
        for (btRigidBody* body : bodies)
        {
            world.removeRigidBody(body);
            delete body;
        }
    }
};

void ChainsDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Building and tearing down happen with the clock stopped, so the reported time covers the
        // 300 steps. Each iteration starts from a fresh world, because a stepped one would begin
        // with the chains already in motion.
        state.PauseTiming();
        auto* chains = new DirectChains();
        state.ResumeTiming();
        // With zero substeps allowed, the library advances by exactly the time passed in, one step
        // per call, with no accumulated remainder. That keeps the count at 300 real steps.
        for (int i = 0; i < kSteps; ++i)
            chains->world.stepSimulation(kStep, 0);
        state.PauseTiming();
        delete chains;
        state.ResumeTiming();
    }
}
// The iteration count is fixed at three, so the library does not search for one; the time per
// iteration is that of all 300 steps.
BENCHMARK(ChainsDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void ChainsThroughTheKit(benchmark::State& state)
{
    using namespace PhysicsKit;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* world = new PhysicsKitTest::KitWorld();
        // Each link in its own group, groups that do not collide with each other.
        world->scene->setGroupCollisionFlag(1, 1, false);
        for (int c = 0; c < kChains; ++c)
        {
            Actor* previous = nullptr;
            for (int k = 0; k < kLinks; ++k)
            {
                btVector3 p = LinkPosition(c, k);
                // Every link is made in group 1, and the flag set above stops group 1 from
                // colliding with itself. This matches the zero collision mask in DirectChains;
                // dropping it would add contact work to one side of the comparison.
                Actor* link = world->Body(Vec3{p.x(), p.y(), p.z()}, PhysicsKitTest::SphereDesc(0.2f, 1), 1);
                RevoluteJointDesc desc;
                desc.actor[0] = link;
                // Null for the first link, which joins it to the world; its anchor is then given
                // in world coordinates below. For later links the second anchor is the centre of
                // the previous ball.
                desc.actor[1] = previous;
                desc.localAxis[0] = desc.localAxis[1] = Vec3{0, 0, 1};
                btVector3 pivot = k == 0 ? LinkPosition(c, -1) : LinkPosition(c, k - 1);
                // The same offset as frameB in DirectChains, valid as a local anchor because the
                // links start unrotated.
                desc.localAnchor[0] = Vec3{pivot.x() - p.x(), pivot.y() - p.y(), pivot.z() - p.z()};
                desc.localAnchor[1] = k == 0 ? Vec3{pivot.x(), pivot.y(), pivot.z()} : Vec3{0, 0, 0};
                world->scene->createJoint(desc);
                previous = link;
            }
        }
        state.ResumeTiming();
        world->Step(kStep, kSteps);
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
}
BENCHMARK(ChainsThroughTheKit)->Unit(benchmark::kMillisecond)->Iterations(3);

// A flat unit square at height 10 with 32 x 32 = 1,024 points and 31 x 31 x 2 = 1,922 triangles.
// Points are stored row by row, so indices 0 to 31 are the edge z = 0, and DirectSoftBody relies
// on this to pin that edge. The largest index, 1,023, fits the 16-bit index type.
struct GridMesh
{
    GridMesh()
    {
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                points.push_back(PhysicsKit::Vec3{float(c) / (kSide - 1), 10, float(r) / (kSide - 1)});
        for (int r = 0; r + 1 < kSide; ++r)
        {
            for (int c = 0; c + 1 < kSide; ++c)
            {
                // The four corners of a cell: for the first cell a = 0, b = 1, d = 32, e = 33,
                // giving triangles (0, 32, 1) and (1, 32, 33). Both are wound so that their
                // normals point up; turning one round would make neighbouring normals cancel.
                uint16_t a = uint16_t(r * kSide + c), b = uint16_t(a + 1), d = uint16_t(a + kSide), e = uint16_t(d + 1);
                const uint16_t tri[] = {a, d, b, b, d, e};
                indices.insert(indices.end(), tri, tri + 6);
            }
        }
    }
    std::vector<PhysicsKit::Vec3> points;
    std::vector<uint16_t> indices;
};

// A kit cloth of the grid in the scene, hanging from the edge z = 0, with its receive buffers.
struct KitCloth
{
    // The mesh is described, cooked into a memory stream and read back by the SDK, and the cloth
    // is then created from it. The description handed to the scene points into this object's
    // vectors and counters, so it must stay at its address and must not be resized while the scene
    // is stepped.
    KitCloth(PhysicsKit::SDK& sdk, PhysicsKit::Scene& scene, const GridMesh& grid)
        : positions(grid.points.size()), normals(grid.points.size()), indices(grid.indices.size())
    {
        using namespace PhysicsKit;
        ClothMeshDesc meshDesc;
        meshDesc.numVertices = uint32_t(grid.points.size());
        meshDesc.points = grid.points.data();
        meshDesc.numTriangles = uint32_t(grid.indices.size() / 3);
        meshDesc.triangles = grid.indices.data();
        meshDesc.flags = kClothMesh16BitIndices;
        PhysicsKitTest::BytesStream stream;
        CookClothMesh(meshDesc, stream);
        mesh = sdk.createClothMesh(stream);
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.meshData.verticesPosBegin = positions.data();
        desc.meshData.verticesNormalBegin = normals.data();
        desc.meshData.maxVertices = uint32_t(positions.size());
        desc.meshData.numVerticesPtr = &vertexCount;
        desc.meshData.indicesBegin = indices.data();
        desc.meshData.maxIndices = uint32_t(indices.size());
        desc.meshData.numIndicesPtr = &indexCount;
        desc.meshData.flags = kClothMesh16BitIndices;
        desc.flags = kClothGravity | kClothBending;
        desc.bendingStiffness = 0.5f;
        cloth = scene.createCloth(desc);
        // The pole covers x from -0.1 to 1.1 and z within 0.02 of the edge. Row 0 lies inside it,
        // while row 1, at z = 1/31 or about 0.032, lies outside, so the box singles out the edge
        // to hang from.
        ShapeDesc box = PhysicsKitTest::BoxDesc(Vec3{0.6f, 0.02f, 0.02f});
        ActorDesc actor;
        actor.globalPose.position = Vec3{0.5f, 10, 0};
        actor.shapes = &box;
        actor.shapeCount = 1;
        pole = scene.createActor(actor);
        cloth->attachToShape(pole->getShapes()[0], 0);
    }
    // Plain pointers with no destructor behind them: deleting a KitCloth frees its receive buffers
    // and leaves these kit objects alone.
    PhysicsKit::ClothMesh* mesh = nullptr;
    PhysicsKit::Cloth* cloth = nullptr;
    PhysicsKit::Actor* pole = nullptr;
    std::vector<PhysicsKit::Vec3> positions, normals;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0, indexCount = 0;
};

// The kit's soft body made directly: nodes with the same masses, links along the edges, bending
// links two apart, faces, and the edge nodes fixed.
btSoftBody* DirectSoftBody(btSoftBodyWorldInfo& info, const GridMesh& grid)
{
    std::vector<btVector3> x;
    // Each triangle gives a third of its area to each corner, which is a density of 1. An inner
    // node touches six triangles of area 1/1922 and so gets 1/961; the whole sheet weighs 1 before
    // its edge is pinned.
    std::vector<btScalar> m(grid.points.size(), 0);
    for (const PhysicsKit::Vec3& p : grid.points)
        x.emplace_back(p.x, p.y, p.z);
    for (size_t t = 0; t < grid.indices.size(); t += 3)
    {
        const btVector3& a = x[grid.indices[t]];
        float area = 0.5f * (x[grid.indices[t + 1]] - a).cross(x[grid.indices[t + 2]] - a).length();
        for (int k = 0; k < 3; ++k)
            m[grid.indices[t + size_t(k)]] += area / 3;
    }
    auto* body = new btSoftBody(&info, int(x.size()), x.data(), m.data());
    // Neighbouring triangles share edges, such as 1-32 in the first cell. Storing the smaller
    // index first makes both directions the same key, so each edge becomes one link and is not
    // stiffened twice.
    std::set<std::pair<int, int>> edges;
    for (size_t t = 0; t < grid.indices.size(); t += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            int a = grid.indices[t + size_t(k)], b = grid.indices[t + size_t((k + 1) % 3)];
            if (edges.insert({std::min(a, b), std::max(a, b)}).second)
                body->appendLink(a, b);
        }
        body->appendFace(grid.indices[t], grid.indices[t + 1], grid.indices[t + 2]);
    }
    // A material of its own lets the bending links have stiffness 0.5 without changing the edge
    // links. They are derived from the links already present, so this has to follow the loop
    // above.
    btSoftBody::Material* bending = body->appendMaterial();
    bending->m_kLST = 0.5f;
    body->generateBendingConstraints(2, bending);
    body->m_cfg.piterations = 10;
    body->m_cfg.kDP = 0;
    body->getCollisionShape()->setMargin(0.01f);
    // Keeps the cloth from falling asleep, so that every one of the 300 steps does the full work.
    body->setActivationState(DISABLE_DEACTIVATION);
    // Zero mass makes a node immovable. The first kSide nodes are row 0, the edge z = 0.
    for (int c = 0; c < kSide; ++c)
        body->setMass(c, 0);
    return body;
}

void ClothDirect(benchmark::State& state)
{
    GridMesh grid;
    for (auto _ : state)
    {
        state.PauseTiming();
        btSoftBodyRigidBodyCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Soft bodies take gravity from the world info they are built with, not from the rigid
        // world's setting, so both are set.
        world.getWorldInfo().m_gravity = btVector3(0, -9.81f, 0);
        btSoftBody* body = DirectSoftBody(world.getWorldInfo(), grid);
        world.addSoftBody(body, 1, -1);
        btBoxShape poleShape(btVector3(0.6f, 0.02f, 0.02f));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &poleShape);
        info.m_startWorldTransform.setOrigin(btVector3(0.5f, 10, 0));
        btRigidBody pole(info);
        world.addRigidBody(&pole);
        std::vector<float> receive(grid.points.size() * 6);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
        {
            world.stepSimulation(kStep, 0);
            // The same write-out the kit does.
            body->updateNormals();
            // Six floats per node, position then normal: node 2 fills 12 to 14 and 15 to 17.
            for (int n = 0; n < body->m_nodes.size(); ++n)
            {
                const btSoftBody::Node& node = body->m_nodes[n];
                for (int k = 0; k < 3; ++k)
                {
                    receive[size_t(n) * 6 + size_t(k)] = node.m_x[k];
                    receive[size_t(n) * 6 + 3 + size_t(k)] = node.m_n[k];
                }
            }
        }
        benchmark::DoNotOptimize(receive.data());
        state.PauseTiming();
        // The pole and its shape are declared after the world and are destroyed before it, so the
        // world must let go of them here.
        world.removeRigidBody(&pole);
        world.removeSoftBody(body);
        delete body;
        state.ResumeTiming();
    }
}
BENCHMARK(ClothDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void ClothThroughTheKit(benchmark::State& state)
{
    GridMesh grid;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* world = new PhysicsKitTest::KitWorld();
        auto* cloth = new KitCloth(*world->sdk, *world->scene, grid);
        state.ResumeTiming();
        world->Step(kStep, kSteps);
        state.PauseTiming();
        // The receive buffers go once the last step is done; no step may run between this and the
        // deletion of the world.
        delete cloth;
        delete world;
        state.ResumeTiming();
    }
}
BENCHMARK(ClothThroughTheKit)->Unit(benchmark::kMillisecond)->Iterations(3);

// Eight scenes of one SDK, each with a cloth that has its own receive buffers, so scenes stepped
// at the same time write to separate ones. The grid is shared and is just read while the cloths
// are built.
struct EightScenes
{
    EightScenes()
    {
        for (int i = 0; i < 8; ++i)
        {
            PhysicsKit::SceneDesc desc;
            desc.gravity = PhysicsKit::Vec3{0, -9.81f, 0};
            scenes.push_back(world.sdk->createScene(desc));
            cloths.push_back(new KitCloth(*world.sdk, *scenes.back(), grid));
        }
    }
    ~EightScenes()
    {
        for (KitCloth* cloth : cloths)
            delete cloth;
    }
    // Takes and returns void* so that it can be handed to the scheduler as a job. The pointer must
    // be a Scene*, as it is cast back unchecked; the one-thread run calls the same function, so
    // the two differ in scheduling alone.
    static void* Step(void* scene)
    {
        static_cast<PhysicsKit::Scene*>(scene)->simulate(kStep);
        return nullptr;
    }
    GridMesh grid;
    PhysicsKitTest::KitWorld world;
    std::vector<PhysicsKit::Scene*> scenes;
    std::vector<KitCloth*> cloths;
};

void ScenesOnOneThread(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* eight = new EightScenes();
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame)
            for (PhysicsKit::Scene* scene : eight->scenes)
                EightScenes::Step(scene);
        state.PauseTiming();
        delete eight;
        state.ResumeTiming();
    }
}
BENCHMARK(ScenesOnOneThread)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ScenesOnFourWorkers(benchmark::State& state)
{
    // Made once outside the loop, so that starting the worker threads is not timed.
    JobScheduler scheduler(4);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* eight = new EightScenes();
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame)
        {
            // The group is opened for eight jobs, which must match the number of scenes submitted
            // below.
            int group = scheduler.BeginGroup(8);
            for (PhysicsKit::Scene* scene : eight->scenes)
                scheduler.SubmitJob(group, &EightScenes::Step, scene, nullptr);
            // Waiting in each frame keeps a scene from being stepped by two jobs at once. It also
            // means a frame lasts as long as its slowest worker, at best two scenes' time with
            // eight scenes on four workers.
            scheduler.WaitForGroup(group);
        }
        state.PauseTiming();
        delete eight;
        state.ResumeTiming();
    }
}
// Measured by wall clock: the main thread's processor time would leave out the work done on the
// workers. The one-thread run uses the same clock so that the ratio holds.
BENCHMARK(ScenesOnFourWorkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
