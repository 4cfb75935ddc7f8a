// One legacy animation manager pass over 200 Animation components, each looping a clip of 30 curves
// (position, rotation and scale of 10 transforms, 60 keys each), against a plain loop that finds
// each segment with std::upper_bound, evaluates the same Hermite polynomials and stores the same
// floats into an array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"

using namespace AnimationTesting;

namespace
{
constexpr int kComponents = 200;
constexpr int kTransforms = 10;
constexpr int kKeys = 60;
constexpr float kLength = 2.0f;
constexpr double kFrame = 1.0 / 60.0;

// One curve flattened: component c of key k sits at k * components + c, so the third component of
// rotation key 2 is at 2 * 4 + 2 = 10.
struct PlainCurve
{
    std::vector<float> times;
    // Per key: value and slope of each component.
    std::vector<float> values, slopes;
    int components;
};

// T must be laid out as the given number of consecutive floats, because its value and slopes are
// filled through float pointers. Both forms of the curve receive the same numbers.
template <class T>
void FillKeys(std::mt19937& random, dynamic_array<KeyframeTpl<T>>& keys, PlainCurve& plain, int components)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    plain.components = components;
    for (int k = 0; k < kKeys; ++k)
    {
        KeyframeTpl<T> key;
        // Dividing by kKeys - 1 puts the last key exactly at the clip's end: key 1 is at 2 / 59,
        // about 0.034, and key 59 at 2. The times ascend, as the binary search needs.
        key.time = kLength * float(k) / float(kKeys - 1);
        float* v = reinterpret_cast<float*>(&key.value);
        float* in = reinterpret_cast<float*>(&key.inSlope);
        float* out = reinterpret_cast<float*>(&key.outSlope);
        plain.times.push_back(key.time);
        for (int c = 0; c < components; ++c)
        {
            v[c] = value(random);
            // With equal in and out slopes, one slope per key serves the segments on both sides of
            // it in the plain curve.
            in[c] = out[c] = value(random);
            plain.values.push_back(v[c]);
            plain.slopes.push_back(out[c]);
        }
        keys.push_back(key);
    }
}

// t0 and t1 must differ. Slopes are per second, so dt scales them to the unit segment; with zero
// slopes, values 0 and 1 and t halfway, the result is -0.25 + 0.75 = 0.5.
float Hermite(float t0, float t1, float p0, float m0, float p1, float m1, float t)
{
    const float dt = t1 - t0;
    const float u = (t - t0) / dt;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * dt * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * dt * m1;
}

struct World
{
    World()
    {
        EnsureAnimationEngine();
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetTime(0.0);
        std::mt19937 random(108);
        clip = &NewPositionClip("loop", kLength, kWrapLoop, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        clip->GetPositionCurves().clear();
        for (int t = 0; t < kTransforms; ++t)
        {
            const std::string path = t == 0 ? std::string() : "c" + std::to_string(t);
            Vector3Curve position, scale;
            QuaternionCurve rotation;
            position.path = scale.path = rotation.path = path;
            plain.emplace_back();
            FillKeys(random, position.curve.GetKeys(), plain.back(), 3);
            plain.emplace_back();
            FillKeys(random, rotation.curve.GetKeys(), plain.back(), 4);
            plain.emplace_back();
            FillKeys(random, scale.curve.GetKeys(), plain.back(), 3);
            // The keys were filled directly through GetKeys, so anything cached from an earlier
            // key array has to be dropped.
            position.curve.InvalidateCache();
            rotation.curve.InvalidateCache();
            scale.curve.InvalidateCache();
            clip->GetPositionCurves().push_back(position);
            clip->GetRotationCurves().push_back(rotation);
            clip->GetScaleCurves().push_back(scale);
        }
        clip->OnAfterLoad(0);
        for (int i = 0; i < kComponents; ++i)
        {
            Corva::GameObject& root = GameObjectTesting::MakeGameObject("root");
            // These names must equal the curve paths above; transform 0 is the root, so the
            // children start at 1.
            for (int t = 1; t < kTransforms; ++t)
            {
                Corva::GameObject& child = GameObjectTesting::MakeGameObject(("c" + std::to_string(t)).c_str());
                child.GetTransform()->SetParent(root.GetTransform());
            }
            Animation& animation = AddAnimation(root, {clip});
            animation.Play("loop", 0);
        }
        // A transform takes 3 + 4 + 3 = 10 floats, so a pass fills exactly 200 * 10 * 10 = 20,000
        // and the running output pointer stays in bounds.
        output.resize(size_t(kComponents) * kTransforms * 10);
    }

    TimeManager* time = nullptr;
    AnimationClip* clip = nullptr;
    std::vector<PlainCurve> plain;
    std::vector<float> output;
    // Lives in the shared world because the library may call a benchmark several times while
    // choosing an iteration count: the manager's clock then runs on instead of jumping back.
    double now = 0;
};

// Built on the first call, which comes before the timed loop, so setup is not measured.
World& TheWorld()
{
    static World world;
    return world;
}

void BM_LegacyAnimationManagerPass(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
    {
        world.now += kFrame;
        world.time->SetTime(world.now);
        GetLegacyAnimationManager()->Update(world.now, false);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LegacyAnimationManagerPass);

void BM_PlainHermiteLoop(benchmark::State& state)
{
    World& world = TheWorld();
    double now = 0;
    for (auto _ : state)
    {
        now += kFrame;
        // Wrapping in double before narrowing keeps the phase precise as now grows.
        const float t = float(std::fmod(now, double(kLength)));
        float* out = world.output.data();
        for (int i = 0; i < kComponents; ++i)
            for (const PlainCurve& curve : world.plain)
            {
                const auto at = std::upper_bound(curve.times.begin(), curve.times.end(), t);
                // At t = 0 the search gives key 1, so left is 0. Narrowing can round t up to 2,
                // where the search gives 60; the clamp makes that 59 and left 58. The two keys
                // always differ, so dt is never zero.
                const int right = std::min(int(at - curve.times.begin()), kKeys - 1);
                const int left = std::max(right - 1, 0);
                const int n = curve.components;
                for (int c = 0; c < n; ++c)
                    *out++ = Hermite(curve.times[size_t(left)], curve.times[size_t(right)],
                                     curve.values[size_t(left * n + c)], curve.slopes[size_t(left * n + c)],
                                     curve.values[size_t(right * n + c)], curve.slopes[size_t(right * n + c)], t);
            }
        // Nothing reads the output, so these keep the compiler from discarding the stores.
        benchmark::DoNotOptimize(world.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainHermiteLoop);
} // namespace

BENCHMARK_MAIN();
