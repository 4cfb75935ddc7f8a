// One frame of N generic Animators (both update passes), each with 20 bound transforms and a
// looping dense clip on their positions and rotations, against a plain single-thread loop that
// interpolates the same frames into the same transforms. The Animators run with 4 worker threads
// and with none; each benchmark reports the cost per Animator. BM_AnimatorPass runs one pass
// alone at N = 1,000, to show which half of the frame a change moves.
// Goals, printed after the figures: 1,000 Animators with no worker at most 3x the plain loop, and
// with 4 workers at least 2.5x faster than with none, on 4 cores.
// Run: taskset -c 0-3 AnimatorUpdateBenchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Threads/JobScheduler.h"

namespace
{
constexpr int kBones = 20;
constexpr UInt32 kFrames = 31;
constexpr float kRate = 30.0f;
constexpr UInt32 kCurves = kBones * 7;
constexpr float kStep = 1.0f / 60.0f;

struct Scene
{
    std::vector<float> frames;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Corva::GameObject*> roots;
    std::vector<Animator*> animators;
    // Per Animator its 20 bones, for the plain loop.
    std::vector<Transform*> bones;

    explicit Scene(int count)
    {
        static bool initialised = false;
        if (!initialised)
        {
            initialised = true;
            RegisterAnimationClipClass();
            RegisterAnimatorControllerClass();
            RegisterAnimatorClass();
            RegisterAvatarClass();
            MeshRendererTesting::EnsureEngineInitialized();
        }
        std::vector<GenericBinding> bindings;
        for (int b = 0; b < kBones; ++b)
        {
            const std::string name = "B" + std::to_string(b);
            bindings.push_back(AnimatorAssetBuilders::TransformBinding(name.c_str(), 1));
            bindings.push_back(AnimatorAssetBuilders::TransformBinding(name.c_str(), 2));
        }
        for (UInt32 f = 0; f < kFrames; ++f)
            for (int b = 0; b < kBones; ++b)
            {
                const float a = 0.05f * (float)f + 0.1f * (float)b;
                for (float v : {std::sin(a), 0.1f * (float)b, std::cos(a), 0.0f, std::sin(0.5f * a), 0.0f,
                                std::cos(0.5f * a)})
                    frames.push_back(v);
            }
        clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName("Sway");
        AnimatorAssetBuilders::SetDenseGenericCurves(*clip, bindings, frames, kFrames, kRate, true);
        controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        AnimatorAssetBuilders::SetOneLayerController(*controller, {clip});
        for (int i = 0; i < count; ++i)
        {
            Corva::GameObject& g = GameObjectTesting::MakeGameObject("Rig");
            for (int b = 0; b < kBones; ++b)
            {
                Corva::GameObject& bone = GameObjectTesting::MakeGameObject(("B" + std::to_string(b)).c_str());
                GameObjectTesting::TransformOf(bone).SetParent(&GameObjectTesting::TransformOf(g));
                bones.push_back(&GameObjectTesting::TransformOf(bone));
            }
            auto* animator =
                static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
            animator->ResetToDefaults();
            animator->SetController(controller);
            g.AddComponentInternal(*animator);
            animator->OnAfterLoad(0);
            animator->IsInitialized();
            roots.push_back(&g);
            animators.push_back(animator);
        }
    }
    ~Scene()
    {
        for (Animator* a : animators)
            a->SetController(nullptr);
        for (Corva::GameObject* g : roots)
            GameObjectTesting::DestroyHierarchy(*g);
        DestroySingleObject(controller);
        DestroySingleObject(clip);
    }
};

void PerAnimator(benchmark::State& state, int count)
{
    state.counters["per_animator"] =
        benchmark::Counter((double)count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimatorFrame(benchmark::State& state)
{
    const int count = (int)state.range(0);
    const int workers = (int)state.range(1);
    CreateJobSchedulerForProcessors(workers + 1);
    {
        Scene scene(count);
        for (auto _ : state)
        {
            Animator::UpdateAnimators(scene.animators.data(), count, kStep, 1, 0, 0.0f);
            Animator::UpdateAnimators(scene.animators.data(), count, kStep, 0, 1, 0.0f);
            benchmark::ClobberMemory();
        }
        PerAnimator(state, count);
    }
    DestroyJobScheduler();
}

// One of the two passes alone, no workers: where the frame's time goes.
void BM_AnimatorPass(benchmark::State& state)
{
    const int count = (int)state.range(0);
    const int first = state.range(1) == 1 ? 1 : 0;
    Scene scene(count);
    Animator::UpdateAnimators(scene.animators.data(), count, kStep, 1, 1, 0.0f);
    for (auto _ : state)
    {
        Animator::UpdateAnimators(scene.animators.data(), count, kStep, first, 1 - first, 0.0f);
        benchmark::ClobberMemory();
    }
    PerAnimator(state, count);
}

// The same frames interpolated at the looping clip time into the same transforms, one by one.
void BM_PlainLoopFrame(benchmark::State& state)
{
    const int count = (int)state.range(0);
    Scene scene(count);
    double time = 0.0;
    for (auto _ : state)
    {
        time = std::fmod(time + kStep, (double)(kFrames - 1) / kRate);
        const float x = (float)time * kRate;
        const UInt32 left = (UInt32)x, right = left + 1 < kFrames ? left + 1 : kFrames - 1;
        const float f = x - (float)left;
        const float* a = &scene.frames[left * kCurves];
        const float* b = &scene.frames[right * kCurves];
        for (int i = 0; i < count; ++i)
            for (int bone = 0; bone < kBones; ++bone)
            {
                const int c = bone * 7;
                Transform& t = *scene.bones[(size_t)(i * kBones + bone)];
                *t.GetLocalPositionAddress() =
                    Vector3f(a[c] + f * (b[c] - a[c]), a[c + 1] + f * (b[c + 1] - a[c + 1]), a[c + 2] + f * (b[c + 2] - a[c + 2]));
                float q[4];
                for (int k = 0; k < 4; ++k)
                    q[k] = a[c + 3 + k] + f * (b[c + 3 + k] - a[c + 3 + k]);
                const float n = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
                *t.GetLocalRotationAddress() = Quaternionf(q[0] * n, q[1] * n, q[2] * n, q[3] * n);
            }
        benchmark::ClobberMemory();
    }
    PerAnimator(state, count);
}
} // namespace

BENCHMARK(BM_PlainLoopFrame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorFrame)
    ->Args({1, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1, 4})
    ->Args({100, 4})
    ->Args({1000, 4})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorPass)->Args({1000, 1})->Args({1000, 2})->Unit(benchmark::kMicrosecond);

namespace
{
// The console's output, and each run's wall time per iteration kept for the goals.
class FrameReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

// "figure against baseline: ratio (goal: met)" when both ran; ratio = figure / baseline, or
// baseline / figure for a speed-up, whose goal is a floor.
void Goal(const FrameReporter& reporter, const char* what, const char* figure, const char* baseline, double goal,
          bool speedUp)
{
    const auto a = reporter.seconds.find(figure), b = reporter.seconds.find(baseline);
    if (a == reporter.seconds.end() || b == reporter.seconds.end())
        return;
    const double ratio = speedUp ? b->second / a->second : a->second / b->second;
    const bool met = speedUp ? ratio >= goal : ratio <= goal;
    std::printf("%s: %s %.1f us against %s %.1f us: %.2fx%s (goal %s%.1fx: %s)\n", what, figure, a->second * 1e6,
                baseline, b->second * 1e6, ratio, speedUp ? " faster" : "", speedUp ? ">= " : "<= ", goal,
                met ? "met" : "missed");
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Goal(reporter, "1,000 Animators, no worker", "BM_AnimatorFrame/1000/0", "BM_PlainLoopFrame/1000", 3.0, false);
    Goal(reporter, "1,000 Animators, 4 workers", "BM_AnimatorFrame/1000/4", "BM_AnimatorFrame/1000/0", 2.5, true);
    return 0;
}
