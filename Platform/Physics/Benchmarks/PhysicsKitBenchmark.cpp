// The physics kit against the simulation library used directly, in the same run:
// - 500 boxes piling onto a ground for 300 steps, through the kit and through a world built and
//   stepped directly (the same broad phase, solver, iteration count, sleeping and friction); goal:
//   the kit at most 1.25 x the direct world. The engine's fixed step (PhysicsManager::FixedUpdate,
//   with the write-back of every moved body's transform) is reported beside them.
// - 100,000 rays against 1,000 static boxes through PhysicsManager::Raycast and through the
//   library's rayTest with its closest-hit callback; goal: at most 1.2 x.
// Run on one core: taskset -c 2 build/Platform/Physics/PhysicsKitBenchmark
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/PhysicsKit.h"
#include "Platform/Physics/Tests/KitTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace
{
constexpr int kBoxes = 500;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;
constexpr int kIterations = 10;
// The friction wanted for a contact. The kit's material holds 0.5 itself, while DirectWorld gives
// each body the square root, about 0.707, since 0.707 x 0.707 is 0.5 again.
constexpr float kFriction = 0.5f;

// Box n of the pile: 10 x 10 columns, five layers, a little apart and turned so that they tumble.
btTransform PileTransform(int n)
{
    // Box 237 is column 37 of layer 2: x = 7 x 1.2 - 6 = 2.4, z = 3 x 1.2 - 6 = -2.4, y = 1 + 2 x
    // 1.3 = 3.6, turned by 0.1 x (237 % 7) = 0.6 radians. The boxes have edges of 1, so the
    // spacing leaves 0.2 between columns and 0.3 between layers before turning.
    int column = n % 100, layer = n / 100;
    float x = float(column % 10) * 1.2f - 6, z = float(column / 10) * 1.2f - 6, y = 1 + float(layer) * 1.3f;
    btQuaternion q(btVector3(0.3f, 1, 0.2f).normalized(), 0.1f * float(n % 7));
    return btTransform(q, btVector3(x, y, z));
}

// The library's side of the pile. The solver parts precede the world that points to them, and the
// two shapes are shared by the bodies, so both must outlive what uses them; the destructor removes
// the bodies while all of these still exist.
struct DirectWorld
{
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ground{btVector3(50, 1, 50)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<btRigidBody*> bodies;

    // The deactivation time is a global of the library, not a setting of this world, so it stays
    // in force for worlds stepped later in the process.
    DirectWorld()
    {
        // The kit's sleeping: below the thresholds for 0.4 s.
        gDeactivationTime = 0.4f;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = kIterations;
        // These two lines are the counterpart of SetKitParameters: the bounce threshold of 2 and
        // the slop of 0.01 must be changed in both places, or the two piles no longer do
        // comparable work.
        world.getSolverInfo().m_restitutionVelocityThreshold = 2;
        world.getSolverInfo().m_linearSlop = 0.01f;
        // The ground goes in first and becomes bodies[0], so box i is bodies[i + 1]. Its centre at
        // -1 and half height of 1 put its top at y = 0.
        Add(0, ground, btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i)
            Add(1, box, PileTransform(i));
    }
    void Add(float mass, btCollisionShape& shape, const btTransform& transform)
    {
        btVector3 inertia(0, 0, 0);
        // Mass zero makes a static body, which keeps zero inertia.
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start transform is taken from the description and
        // results are read straight from the body.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = transform;
        // Multiplied by the library: the same combined friction as the kit's average.
        info.m_friction = std::sqrt(kFriction);
        btRigidBody* body = new btRigidBody(info);
        // The roots are 0.15 for linear and 0.14 for angular speed, as the library compares plain
        // speeds given here.
        body->setSleepingThresholds(std::sqrt(0.0225f), std::sqrt(0.0196f));
        world.addRigidBody(body);
        bodies.push_back(body);
    }
    ~DirectWorld()
    {
        for (btRigidBody* body : bodies)
        {
            world.removeRigidBody(body);
            delete body;
        }
    }
};

PhysicsKit::Pose ToPose(const btTransform& t)
{
    btQuaternion q = t.getRotation();
    return PhysicsKit::Pose{PhysicsKit::Quat{q.x(), q.y(), q.z(), q.w()},
                            PhysicsKit::Vec3{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()}};
}

// Builds the same pile as DirectWorld, ground first and then the boxes in the order of
// PileTransform, so that an index means the same body in both.
void BuildKitPile(PhysicsKit::Scene& scene)
{
    // The shapes below name no material, so the friction is set on the scene's material 0.
    scene.getMaterialFromIndex(0)->loadFromDesc(PhysicsKit::MaterialDesc{kFriction, kFriction});
    PhysicsKit::ShapeDesc ground;
    ground.halfExtents = PhysicsKit::Vec3{50, 1, 50};
    PhysicsKit::ActorDesc groundActor;
    groundActor.globalPose.position = PhysicsKit::Vec3{0, -1, 0};
    groundActor.shapes = &ground;
    groundActor.shapeCount = 1;
    scene.createActor(groundActor);
    PhysicsKit::ShapeDesc box;
    box.halfExtents = PhysicsKit::Vec3{0.5f, 0.5f, 0.5f};
    PhysicsKit::BodyDesc body;
    body.mass = 1;
    // The direct bodies keep the library's default damping of zero; setting it here keeps the
    // motion alike.
    body.angularDamping = 0;
    body.solverIterationCount = kIterations;
    for (int i = 0; i < kBoxes; ++i)
    {
        PhysicsKit::ActorDesc desc;
        desc.globalPose = ToPose(PileTransform(i));
        // One body and one shape description serve all 500 actors, and just the pose changes. The
        // description holds their addresses, so they must live until createActor returns.
        desc.body = &body;
        desc.shapes = &box;
        desc.shapeCount = 1;
        scene.createActor(desc);
    }
}

// Applied both to the SDK made by PileThroughTheKit and to the engine's own, so that all three
// pile runs use the same contact settings. The bounce threshold is negative here where the library
// takes a positive 2.
void SetKitParameters(PhysicsKit::SDK& sdk)
{
    sdk.setParameter(PhysicsKit::kParamSkinWidth, 0.01f);
    sdk.setParameter(PhysicsKit::kParamBounceThreshold, -2);
}

void PileDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        DirectWorld* world = new DirectWorld();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->world.stepSimulation(kStep, 0);
        state.PauseTiming();
        // Reads a result of the simulation so that the compiler cannot treat the work as unused.
        benchmark::DoNotOptimize(world->bodies[kBoxes / 2]->getWorldTransform().getOrigin().y());
        delete world;
        state.ResumeTiming();
    }
}
BENCHMARK(PileDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void PileThroughTheKit(benchmark::State& state)
{
    PhysicsKitTest::CountingAllocator allocator;
    PhysicsKitTest::RecordingOutput output;
    // The SDK lives across the iterations and each one makes and releases a scene of its own. The
    // allocator and output are declared first, so they are still there when the SDK is released
    // after the loop.
    PhysicsKit::SDK* sdk = PhysicsKit::CreatePhysicsSDK(allocator, output);
    SetKitParameters(*sdk);
    for (auto _ : state)
    {
        state.PauseTiming();
        PhysicsKit::SceneDesc desc;
        desc.gravity = PhysicsKit::Vec3{0, -9.81f, 0};
        PhysicsKit::Scene* scene = sdk->createScene(desc);
        BuildKitPile(*scene);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            scene->simulate(kStep);
        state.PauseTiming();
        benchmark::DoNotOptimize(scene->getActors()[kBoxes / 2]->getGlobalPosition().y);
        sdk->releaseScene(*scene);
        state.ResumeTiming();
    }
    PhysicsKit::ReleasePhysicsSDK(sdk);
}
BENCHMARK(PileThroughTheKit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine: a time manager and a physics manager in their slots, game objects with colliders.
struct Engine
{
    Engine()
    {
        // The order matters: the engine support comes first, then the time manager in its slot,
        // then the physics manager, and the SDK is fetched for its parameters after the manager
        // has loaded. FixedUpdate takes no step length, so kStep is set on the time manager.
        PhysicsTesting::EnsurePhysicsEngine();
        time = PhysicsTesting::Produce<TimeManager>();
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetFixedDeltaTime(kStep);
        manager = PhysicsTesting::Produce<PhysicsManager>();
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->OnAfterLoad(0);
        manager->SetSolverIterationCount(kIterations);
        SetKitParameters(*GetPhysicsSDK());
    }
    // Defaults are restored before the component is attached, and the returned reference lets the
    // caller change settings afterwards; the other way round, the reset would wipe them.
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        T* component = PhysicsTesting::Produce<T>();
        component->ResetToDefaults();
        gameObject.AddComponentInternal(*component);
        return *component;
    }
    // Remembers the object, in creation order, for DestroyAll; an object made in another way would
    // stay in the shared engine.
    Corva::GameObject& Make(const btTransform& t)
    {
        Corva::GameObject& gameObject = PhysicsTesting::MakeGameObject(
            "body", Vector3f(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()));
        btQuaternion q = t.getRotation();
        gameObject.GetTransform()->SetRotation(Quaternionf(q.x(), q.y(), q.z(), q.w()));
        objects.push_back(&gameObject);
        return gameObject;
    }
    void DestroyAll()
    {
        for (Corva::GameObject* gameObject : objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        objects.clear();
    }
    TimeManager* time;
    PhysicsManager* manager;
    std::vector<Corva::GameObject*> objects;
};

// Built on first use and shared by the pile and ray benchmarks, whichever runs first. Each must
// therefore call DestroyAll when done, or its objects would weigh on the next measurement.
Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

void PileThroughTheFixedStep(benchmark::State& state)
{
    Engine& engine = GetEngine();
    for (auto _ : state)
    {
        state.PauseTiming();
        Corva::GameObject& ground = engine.Make(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        // The collider takes full edge lengths: 100 x 2 x 100 here is the half extents 50, 1, 50
        // of the other two piles.
        engine.Add<BoxCollider>(ground).SetSize(Vector3f(100, 2, 100));
        for (int i = 0; i < kBoxes; ++i)
        {
            Corva::GameObject& crate = engine.Make(PileTransform(i));
            engine.Add<BoxCollider>(crate);
            engine.Add<Rigidbody>(crate).SetAngularDrag(0);
        }
        GetDynamicsScene()->getMaterialFromIndex(0)->loadFromDesc(PhysicsKit::MaterialDesc{kFriction, kFriction});
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            engine.manager->FixedUpdate();
        state.PauseTiming();
        benchmark::DoNotOptimize(engine.objects[kBoxes / 2]->GetTransform()->GetPosition().y);
        engine.DestroyAll();
        state.ResumeTiming();
    }
}
BENCHMARK(PileThroughTheFixedStep)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kRays = 100000;
constexpr int kStaticBoxes = 1000;

// Draws four numbers per box: a turn about y within 1 radian, x and z within 100 and y within 10.
// The place depends on the generator's state, so both ray benchmarks start from seed 99 and call
// this in the same order to get the same field.
btTransform BoxField(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(-100, 100);
    return btTransform(btQuaternion(btVector3(0, 1, 0), u(rng) * 0.01f), btVector3(u(rng), u(rng) * 0.1f, u(rng)));
}

// The fixed seed gives both benchmarks the same rays. They run from y = 20 down to y = -20, while
// the boxes stay within 11 of zero, so each ray starts outside every box and crosses the whole
// layer.
struct RaySet
{
    std::vector<btVector3> from, to;
    RaySet()
    {
        std::mt19937 rng(1000);
        std::uniform_real_distribution<float> u(-100, 100);
        for (int i = 0; i < kRays; ++i)
        {
            from.emplace_back(u(rng), 20, u(rng));
            to.emplace_back(u(rng), -20, u(rng));
        }
    }
};

void RaysDirect(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape box(btVector3(1, 1, 1));
    std::vector<btCollisionObject*> objects;
    std::mt19937 rng(99);
    for (int i = 0; i < kStaticBoxes; ++i)
    {
        auto* object = new btCollisionObject();
        object->setCollisionShape(&box);
        object->setWorldTransform(BoxField(i, rng));
        world.addCollisionObject(object);
        objects.push_back(object);
    }
    world.updateAabbs();
    RaySet rays;
    int hits = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kRays; ++i)
        {
            // A new callback for each ray, because it keeps the closest fraction found so far; a
            // reused one would ignore hits farther than an earlier ray's.
            btCollisionWorld::ClosestRayResultCallback callback(rays.from[size_t(i)], rays.to[size_t(i)]);
            world.rayTest(rays.from[size_t(i)], rays.to[size_t(i)], callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    // Hits add up over all iterations, so dividing gives the count for one pass of 100,000 rays.
    // Comparing it with the other ray benchmark shows whether both answer the same question.
    state.counters["hits"] = double(hits) / double(state.iterations());
    for (btCollisionObject* object : objects)
    {
        world.removeCollisionObject(object);
        delete object;
    }
}
BENCHMARK(RaysDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void RaysThroughTheManager(benchmark::State& state)
{
    Engine& engine = GetEngine();
    std::mt19937 rng(99);
    for (int i = 0; i < kStaticBoxes; ++i)
    {
        Corva::GameObject& wall = engine.Make(BoxField(i, rng));
        engine.Add<BoxCollider>(wall).SetSize(Vector3f(2, 2, 2));
    }
    RaySet rays;
    int hits = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kRays; ++i)
        {
            // The manager wants an origin, a unit direction and a length instead of two end
            // points, and this conversion is part of the timed loop. The length is at least 40,
            // the drop in y, so the division cannot be by zero.
            btVector3 d = rays.to[size_t(i)] - rays.from[size_t(i)];
            float length = d.length();
            d /= length;
            RaycastHit hit;
            const btVector3& o = rays.from[size_t(i)];
            hits += engine.manager->Raycast(Vector3f(o.x(), o.y(), o.z()), Vector3f(d.x(), d.y(), d.z()), length, hit, -1)
                        ? 1
                        : 0;
        }
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
    engine.DestroyAll();
}
BENCHMARK(RaysThroughTheManager)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
