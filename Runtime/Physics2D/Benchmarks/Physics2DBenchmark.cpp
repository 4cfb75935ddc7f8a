// 1,000 boxes and circles piling up: the module's fixed step (simulate, write the poses back,
// report contacts) against Box2D's bare step of the same kind of world; and rebuilding a 64-point
// concave polygon collider against the bare tessellation of its outline.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/PolygonDecomposition2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr int kBodies = 1000;
// At 0.02 seconds a step this is 0.6 simulated seconds, run before timing starts so that the first
// moments of the fall are not measured.
constexpr int kWarmUpSteps = 30;

// The cast is unchecked and relies on T::ClassID naming T itself. The object is registered, so it
// lives until it is destroyed explicitly.
template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Each benchmark that needs the engine calls this, and the static flag makes the later calls
// return at once. The order matters: classes are registered before they are initialised, and the
// message handler exists before the class callbacks run, as those register message callbacks (see
// Collider2D::InitClass).
void EnsureEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPhysics2DClasses();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    GetMessageHandler()->Initialize();
    BuildGlobalManagerClassIDs();
    auto* time = Produce<TimeManager>();
    // The same step length that WorldStepAlone passes to Box2D, so both benchmarks simulate equal
    // time per iteration.
    time->SetFixedDeltaTime(0.02f);
    SetGlobalManager(kTimeManagerSlot, time);
    auto* settings = Produce<Physics2DSettings>();
    settings->ResetToDefaults();
    SetGlobalManager(kPhysics2DSettingsSlot, settings);
    settings->OnAfterLoad(0);
}

// The position is set before activation and before the caller adds any collider, so fixtures are
// first built at the final place.
Corva::GameObject& MakeObject(const Vector3f& position)
{
    auto* gameObject = Produce<Corva::GameObject>();
    gameObject->ResetToDefaults();
    auto* transform = Produce<Transform>();
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    transform->SetPosition(position);
    gameObject->Activate();
    return *gameObject;
}

template <class T>
T& Add(Corva::GameObject& gameObject)
{
    return GameObjectTesting::AddWithDefaults(gameObject, Produce<T>());
}

// The pile: a wide ground box and 1,000 bodies in a grid above it, every other one a circle.
std::vector<Corva::GameObject*> BuildPile()
{
    std::vector<Corva::GameObject*> objects;
    Corva::GameObject& ground = MakeObject(Vector3f(0, -1, 0));
    // Centred at y = -1 and 2 high, the ground has its top at y = 0 and reaches from x = -40 to
    // 40.
    Add<BoxCollider2D>(ground).SetSize(Vector2f(80, 2));
    objects.push_back(&ground);
    for (int i = 0; i < kBodies; ++i)
    {
        // Forty columns and 25 rows, 1.1 apart, so unit shapes start with gaps of 0.1. Body 41 is
        // in column 1 of row 1, at (-20.9, 2.1). The columns span x = -22 to 20.9, inside the
        // ground's width.
        Corva::GameObject& object = MakeObject(Vector3f(float(i % 40) * 1.1f - 22, 1 + float(i / 40) * 1.1f, 0));
        // Added before the collider, whose search for a body would otherwise end at the static
        // ground body.
        Add<Rigidbody2D>(object);
        if (i % 2)
            Add<CircleCollider2D>(object);
        else
            Add<BoxCollider2D>(object);
        objects.push_back(&object);
    }
    return objects;
}

void DestroyPile(std::vector<Corva::GameObject*>& objects)
{
    // Newest first, so the ground goes last. The list is then cleared because its pointers no
    // longer refer to live objects.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        GameObjectTesting::DestroyHierarchy(**it);
    objects.clear();
}

void ManagerFixedUpdate(benchmark::State& state)
{
    EnsureEngine();
    std::vector<Corva::GameObject*> pile = BuildPile();
    Physics2DManager& manager = *GetPhysics2DManager();
    for (int i = 0; i < kWarmUpSteps; ++i)
        manager.FixedUpdate();
    for (auto _ : state)
        manager.FixedUpdate();
    DestroyPile(pile);
}

// Builds the same pile but steps the Box2D world directly, bypassing the manager. The difference
// from ManagerFixedUpdate is the cost of the module's own work around the step.
void WorldStepAlone(benchmark::State& state)
{
    EnsureEngine();
    std::vector<Corva::GameObject*> pile = BuildPile();
    b2World& world = *GetPhysics2DWorld();
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.Step(0.02f, 8, 3);
    for (auto _ : state)
        world.Step(0.02f, 8, 3);
    DestroyPile(pile);
}

// A star with 32 tips: even points lie at radius 3, odd ones at radius 2, 5.625 degrees apart and
// counter-clockwise. Each odd point is a concave corner, so the outline has to be split. The first
// point is not repeated at the end.
std::vector<Vector2f> ConcaveOutline()
{
    std::vector<Vector2f> points;
    for (int i = 0; i < 64; ++i)
    {
        const float a = 6.2831855f * float(i) / 64;
        const float r = i % 2 ? 2.0f : 3.0f;
        points.push_back(Vector2f(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

void PolygonColliderRebuild(benchmark::State& state)
{
    EnsureEngine();
    Corva::GameObject& object = MakeObject(Vector3f(0, 50, 0));
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(object);
    const std::vector<Vector2f> outline = ConcaveOutline();
    polygon.SetPath(0, outline.data(), int(outline.size()));
    b2World& world = *GetPhysics2DWorld();
    // A rebuild between steps: a zero-length step pairs the new proxies, as the next fixed step
    // would, so Box2D's move buffer does not grow across rebuilds no game makes without a step.
    for (auto _ : state)
    {
        polygon.Recreate(false, nullptr);
        world.Step(0, 8, 3);
    }
    benchmark::DoNotOptimize(polygon.GetFixtures().size());
    GameObjectTesting::DestroyHierarchy(object);
}

void BareTessellation(benchmark::State& state)
{
    const std::vector<std::vector<Vector2f>> contours{ConcaveOutline()};
    // Pieces of at most 3 vertices: GLU's triangles as they come, nothing merged.
    for (auto _ : state)
        benchmark::DoNotOptimize(DecomposeOddWinding(contours, 3));
}
// The same contour as BareTessellation, but with pieces of up to 8 vertices, Box2D's usual polygon
// limit. Comparing the two shows what merging the triangles costs.
void MergedDecomposition(benchmark::State& state)
{
    const std::vector<std::vector<Vector2f>> contours{ConcaveOutline()};
    for (auto _ : state)
        benchmark::DoNotOptimize(DecomposeOddWinding(contours, 8));
}
} // namespace

BENCHMARK(MergedDecomposition)->Unit(benchmark::kMicrosecond);
// The pile keeps settling while it is timed, so a fixed count makes both pile benchmarks measure
// the same stretch, steps 31 to 330. The polygon benchmarks repeat identical work and can leave
// the count to the library.
BENCHMARK(WorldStepAlone)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(ManagerFixedUpdate)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareTessellation)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolygonColliderRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
