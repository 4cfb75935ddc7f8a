// The report pass, the character controller and mesh cooking against their baselines, each in the
// same run:
// - 500 boxes resting on a ground (never sleeping, each handling the stay message): one step
//   with the kit's report pass and ProcessRecordedReports to native receivers, against the bare
//   step (no report sinks). Goal: the report pass (the difference) at most 0.5 x the bare step.
// - CharacterController::Move across a furnished room against one raw capsule convexSweepTest of
//   the same motion in the same world. Goal: at most 4 x.
// - Cooking a 10,000-triangle mesh and creating the kit mesh from the stream against building the
//   library's tree shape from the same arrays. Goal: at most 1.5 x.
// Run on one core: taskset -c 2 build/Platform/Physics/PhysicsReportsBenchmark
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/PhysicsKit.h"
#include "Platform/Physics/Tests/KitTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace
{
// Handles the stay message (actor group 2) and counts what reaches it.
class StayReceiver : public Corva::Component
{
    // One class covers the whole pile: every box gets its own receiver, and all of them add to the
    // single counter g_Received.
    CORVA_OBJECT_CLASS(StayReceiver, Corva::Component, 37)
public:
    StayReceiver(int label, ObjectCreationMode mode) : Component(label, mode) {}
    // Enter and exit are claimed along with stay because the registration below sends all three to
    // Count, so g_Received is a total over the three messages and not over stay alone.
    int GetSupportedMessageMask() const override { return kSupportsCollisionStay | kSupportsCollisionEnterExit; }
};
CORVA_IMPLEMENT_OBJECT_CLASS(StayReceiver, false)

long long g_Received = 0;
void Count(Object*, int, MessageData&)
{
    ++g_Received;
}

// Handed over during static initialization, while the engine starts only on the first GetEngine
// call, so both functions are in place before EnsurePhysicsEngine runs. The first one registers
// the class, the second its message handlers.
PhysicsTesting::EngineExtensionRegistrar g_Receiver(
    [] { Object::RegisterClassCallbacks(StayReceiver::ClassID, &StayReceiver::RegisterClass, nullptr, nullptr, nullptr); },
    [] {
        RegisterMessageCallback(StayReceiver::ClassID, kOnCollisionStay, &Count, kParamCollision);
        RegisterMessageCallback(StayReceiver::ClassID, kOnCollisionEnter, &Count, kParamCollision);
        RegisterMessageCallback(StayReceiver::ClassID, kOnCollisionExit, &Count, kParamCollision);
    });

struct Engine
{
    // Each manager is put in its global slot as soon as it is made, the time manager before the
    // physics manager. The fixed step of 0.02 matches the length the pile benchmarks pass to
    // simulate, so settling and timing use the same step.
    Engine()
    {
        PhysicsTesting::EnsurePhysicsEngine();
        time = PhysicsTesting::Produce<TimeManager>();
        SetGlobalManager(kTimeManagerSlot, time);
        manager = PhysicsTesting::Produce<PhysicsManager>();
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->OnAfterLoad(0);
        time->SetFixedDeltaTime(0.02f);
    }
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        T* component = PhysicsTesting::Produce<T>();
        component->ResetToDefaults();
        gameObject.AddComponentInternal(*component);
        return *component;
    }
    // With body false the object gets a collider and no Rigidbody, which is how the ground is
    // made. The scale is set before the collider is added.
    Corva::GameObject& Box(const Vector3f& position, const Vector3f& scale, bool body)
    {
        Corva::GameObject& box = PhysicsTesting::MakeGameObject("box", position);
        box.GetTransform()->SetLocalScale(scale);
        if (body)
            Add<Rigidbody>(box);
        Add<BoxCollider>(box);
        return box;
    }
    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
};

// Built on first use and then shared by the benchmarks for the rest of the process, so they all
// work on one scene and one SDK.
Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

// 500 boxes on a ground, settled, never sleeping.
void BuildRestingPile()
{
    // The benchmark library calls a benchmark function several times while it looks for an
    // iteration count, and two benchmarks use the pile. Without this flag every call would stack
    // another 500 boxes in the same places.
    static bool built = false;
    if (built)
        return;
    built = true;
    Engine& engine = GetEngine();
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    // Zero thresholds are set before the boxes exist. A body that fell asleep would drop out of
    // the step and make the timings look better than the load really is.
    sdk->setParameter(PhysicsKit::kParamSleepLinearVelocitySquared, 0);
    sdk->setParameter(PhysicsKit::kParamSleepAngularVelocitySquared, 0);
    // The ground is 1 high and centred at -0.5, so its top lies at 0, where the unit boxes centred
    // at 0.5 rest without falling.
    engine.Box(Vector3f(0, -0.5f, 0), Vector3f(100, 1, 100), false);
    // Twenty rows of 25: x runs from -18 to 18 and z from -15 to 13.5. A spacing of 1.5 leaves
    // gaps of 0.5 between the unit boxes, so each box touches the ground and no neighbour.
    for (int i = 0; i < 500; ++i)
    {
        Corva::GameObject& box =
            engine.Box(Vector3f(float(i % 25) * 1.5f - 18, 0.5f, float(i / 25) * 1.5f - 15), Vector3f(1, 1, 1), true);
        engine.Add<StayReceiver>(box);
        box.UpdateSupportedMessages();
    }
    // Fifty updates let the contacts form and settle here, outside the timed loops.
    for (int i = 0; i < 50; ++i)
        engine.manager->FixedUpdate();
}

// Steps the scene directly and not through the manager's FixedUpdate, as the report benchmark does
// too, so the two timings differ by the reports alone.
void RestingPileBareStep(benchmark::State& state)
{
    BuildRestingPile();
    PhysicsKit::Scene& scene = *GetDynamicsScene();
    PhysicsKit::UserContactReport* contacts = scene.getUserContactReport();
    PhysicsKit::UserTriggerReport* triggers = scene.getUserTriggerReport();
    scene.setUserContactReport(nullptr);
    scene.setUserTriggerReport(nullptr);
    for (auto _ : state)
        scene.simulate(0.02f);
    // The sinks must go back: the scene is shared, and the report benchmark that runs next would
    // otherwise have nothing to deliver.
    scene.setUserContactReport(contacts);
    scene.setUserTriggerReport(triggers);
}
BENCHMARK(RestingPileBareStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void RestingPileStepWithReports(benchmark::State& state)
{
    BuildRestingPile();
    PhysicsKit::Scene& scene = *GetDynamicsScene();
    PhysicsManager& manager = *GetEngine().manager;
    // Cleared on each call, since the function may run several times with different iteration
    // counts and the counter below divides by this run's iterations only. One message per box and
    // step would read as 500.
    g_Received = 0;
    for (auto _ : state)
    {
        scene.simulate(0.02f);
        // Delivery comes after simulate and inside the timed loop, so the cost of recording and
        // the cost of calling the receivers are both measured.
        manager.ProcessRecordedReports();
    }
    state.counters["messages/step"] = double(g_Received) / double(state.iterations());
}
BENCHMARK(RestingPileStepWithReports)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A 20 x 20 room with four walls and a grid of pillars, in the engine's main scene far from the
// pile (one SDK at a time), with a controller of the engine's controller manager.
constexpr float kRoomX = 200;

// The pile's ground ends at x = 50 and the room spans about 189 to 211, so the two loads share a
// scene without touching.
struct Room
{
    PhysicsKit::Controller* controller = nullptr;
    // Takes coordinates relative to the room's centre and shifts x by kRoomX. The descriptor
    // points at the local shape, so it must not be kept beyond this call.
    PhysicsKit::Actor* StaticBox(PhysicsKit::Vec3 centre, PhysicsKit::Vec3 halfExtents)
    {
        PhysicsKit::ShapeDesc shape;
        shape.type = PhysicsKit::kShapeBox;
        shape.halfExtents = halfExtents;
        PhysicsKit::ActorDesc desc;
        desc.globalPose.position = PhysicsKit::Vec3{centre.x + kRoomX, centre.y, centre.z};
        desc.shapes = &shape;
        desc.shapeCount = 1;
        return GetDynamicsScene()->createActor(desc);
    }
    Room()
    {
        // Starts the engine if no other benchmark has, as when a filter runs this one alone; the
        // scene and the controller manager are needed below.
        GetEngine();
        StaticBox(PhysicsKit::Vec3{0, -1, 0}, PhysicsKit::Vec3{10, 1, 10});
        StaticBox(PhysicsKit::Vec3{10.5f, 1, 0}, PhysicsKit::Vec3{0.5f, 2, 10});
        StaticBox(PhysicsKit::Vec3{-10.5f, 1, 0}, PhysicsKit::Vec3{0.5f, 2, 10});
        StaticBox(PhysicsKit::Vec3{0, 1, 10.5f}, PhysicsKit::Vec3{10, 2, 0.5f});
        StaticBox(PhysicsKit::Vec3{0, 1, -10.5f}, PhysicsKit::Vec3{10, 2, 0.5f});
        // Pillars stand at -6, -2, 2 and 6 on both axes. Their tops lie at 1.0, 1.1 or 1.2, well
        // above the step offset of 0.3, so the controller has to slide round them.
        for (int i = 0; i < 16; ++i)
            StaticBox(PhysicsKit::Vec3{float(i % 4) * 4 - 6, 0.5f, float(i / 4) * 4 - 6},
                      PhysicsKit::Vec3{0.4f, 0.5f + 0.1f * float(i % 3), 0.4f});
        PhysicsKit::CapsuleControllerDesc desc;
        // The height 1.08 is half the capsule's height 0.7, plus its radius 0.3, plus the skin
        // 0.08, so the controller starts one skin width above the floor.
        desc.position = PhysicsKit::ExtendedVec3{kRoomX - 8, 1.08, -8};
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = 0.7071f;
        controller = GetControllerManager()->createController(*GetDynamicsScene(), desc);
        GetDynamicsScene()->simulate(0);
    }
};

Room& GetRoom()
{
    static Room room;
    return room;
}

// The downward part keeps the motion pressing on the floor. From the start height the bare
// capsule's lowest point goes from 0.08 to -0.02, so the raw sweep meets the floor as well.
const PhysicsKit::Vec3 kWalk{0.13f, -0.1f, 0.07f};

void ControllerMoveAcrossTheRoom(benchmark::State& state)
{
    Room& room = GetRoom();
    uint32_t flags = 0;
    for (auto _ : state)
    {
        room.controller->move(kWalk, 0xFFFFFFFFu, 0, flags);
        // Returns to the start corner before the far walls are reached, so the walk goes on
        // crossing the room and does not end up pushing into a corner.
        if (room.controller->getPosition().x > kRoomX + 8 || room.controller->getPosition().z > 8)
            room.controller->setPosition(PhysicsKit::ExtendedVec3{kRoomX - 8, 1.08, -8});
        benchmark::DoNotOptimize(flags);
    }
}

void RawCapsuleSweep(benchmark::State& state)
{
    // The room is made for its walls in the scene, which the sweep meets; the sweep itself uses none
    // of its handles.
    GetRoom();
    // The same radius and height as the controller's capsule, so both benchmarks sweep the same
    // shape.
    btCapsuleShape capsule(0.3f, 1.4f);
    btSoftRigidDynamicsWorld& world = GetDynamicsScene()->GetWorld();
    btVector3 position(kRoomX - 8, 1.08f, -8);
    for (auto _ : state)
    {
        btTransform from(btQuaternion::getIdentity(), position);
        btTransform to(btQuaternion::getIdentity(), position + btVector3(kWalk.x, kWalk.y, kWalk.z));
        // Made anew for each sweep: the callback keeps the closest fraction found so far, and a
        // reused one would cut later sweeps short.
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        world.convexSweepTest(&capsule, from, to, callback, 0);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
        // Advances by the level part only and ignores the hit, so y stays at 1.08. At 0.13 a step,
        // x covers the 16 units to the reset in about 124 sweeps.
        position += btVector3(kWalk.x, 0, kWalk.z);
        if (position.x() > kRoomX + 8 || position.z() > 8)
            position = btVector3(kRoomX - 8, 1.08f, -8);
    }
}

// A 71 x 71 grid of quads: 10,082 triangles.
struct GridMesh
{
    std::vector<PhysicsKit::Vec3> points;
    std::vector<uint32_t> indices;
    GridMesh()
    {
        const int n = 72;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.push_back(PhysicsKit::Vec3{float(i), std::sin(float(i) * 0.3f) * std::cos(float(j) * 0.2f), float(j)});
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j)
            {
                // Both triangles of a quad wind the same way. For the first quad a, b, c and d are
                // 0, 1, 72 and 73, which gives 0 1 72 and 1 73 72.
                const uint32_t a = uint32_t(i * n + j), b = a + 1, c = a + uint32_t(n), d = c + 1;
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
    }
};

void CookAndCreateMesh(benchmark::State& state)
{
    GetEngine();
    static GridMesh grid;
    PhysicsKit::TriangleMeshDesc desc;
    desc.numVertices = uint32_t(grid.points.size());
    desc.points = grid.points.data();
    desc.numTriangles = uint32_t(grid.indices.size() / 3);
    desc.triangles = grid.indices.data();
    for (auto _ : state)
    {
        PhysicsKitTest::BytesStream stream;
        // 12 bytes a point, 4 an index and some room for a header, reserved at once so that
        // growing the buffer adds little to the cooking time.
        stream.bytes.reserve(grid.points.size() * 12 + grid.indices.size() * 4 + 64);
        PhysicsKit::CookTriangleMesh(desc, stream);
        PhysicsKit::TriangleMesh* mesh = GetPhysicsSDK()->createTriangleMesh(stream);
        benchmark::DoNotOptimize(mesh);
        // Released in the loop so meshes do not pile up; the time counts, just as the destruction
        // of the library's shape does below.
        GetPhysicsSDK()->releaseTriangleMesh(*mesh);
    }
    state.counters["triangles"] = double(desc.numTriangles);
}

void LibraryTreeFromArrays(benchmark::State& state)
{
    static GridMesh grid;
    for (auto _ : state)
    {
        btIndexedMesh part;
        part.m_numTriangles = int(grid.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.indices.data());
        // Three 4-byte indices to a triangle, and below three floats to a point. The library keeps
        // these pointers and does not copy the arrays, so the grid must outlive the shape.
        part.m_triangleIndexStride = 12;
        part.m_numVertices = int(grid.points.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.points.data());
        part.m_vertexStride = 12;
        btTriangleIndexVertexArray arrays;
        arrays.addIndexedMesh(part, PHY_INTEGER);
        // The two flags ask for quantized boxes and for the tree to be built in the constructor,
        // which is the work being timed.
        btBvhTriangleMeshShape tree(&arrays, true, true);
        benchmark::DoNotOptimize(&tree);
    }
}
} // namespace

// The two sides of each comparison share a time unit, so their ratio can be read straight from the
// output.
BENCHMARK(ControllerMoveAcrossTheRoom)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(RawCapsuleSweep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(CookAndCreateMesh)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LibraryTreeFromArrays)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
