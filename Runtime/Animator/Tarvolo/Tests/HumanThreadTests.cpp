// A thousand humanoids sharing one human and one muscle clip constant, evaluated frame after frame
// by the job scheduler's workers (muscle clip, retarget, look-at and goals, twist), end in the bytes
// of a serial run: the kernels only read the shared records (ThreadSanitizer builds run this test).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/Tests/DenseMuscleClip.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"
#include "Runtime/Core/Threads/JobScheduler.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// Steps two identically seeded crowds through the same frames, one serially and one split into
// jobs, and compares their bytes after each frame. Shared holds the rig and clip, which Step takes
// as const; whatever Step writes lives in the Humanoid it is given. Clip memory and motion carry
// over from one frame to the next, so a frame's jobs must all finish before the next frame starts.
// RunChunk adapts Step to the scheduler's callback and walks one disjoint range of humanoids.
constexpr int kHumanoids = 1000, kFrames = 6, kJobs = 40;
// 55 curves: seven for the root, seven for each of four goals, and 20 muscles.
constexpr UInt32 kCurves = 7 + 28 + 20;

struct Shared
{
    HumanoidRig rig{0, 3};
    DenseMuscleClip clip{kCurves, Frames(), 4.0f};
    Shared()
    {
        ClipMuscleConstant& c = *clip.constant;
        // Entries 7 to 41 take curves 0 to 34 and entries 60 to 79 take curves 35 to 54, so each
        // curve is used once.
        for (int k = 0; k < 35; ++k)
            c.m_IndexArray[7 + k] = k;
        for (int k = 0; k < 20; ++k)
            c.m_IndexArray[42 + 18 + k] = 35 + k;
        c.m_StartTime = 0;
        c.m_StopTime = 1;
        c.m_LoopTime = true;
        c.m_LoopBlend = true;
        c.m_DeltaPose.m_RootX.t = float4(0.1f, 0, 0.4f, 0);
    }
    // Static, as it runs in the initialiser of clip, before the constructor body.
    static std::vector<float> Frames()
    {
        Random random(81);
        std::vector<float> frames;
        for (int f = 0; f < 5; ++f)
            for (UInt32 curve = 0; curve < kCurves; ++curve)
            {
                // Curves below 35 come in groups of seven; the muscles get 9, which matches no
                // special case. Curve 13 is lane 6 and stays within 0.7 to 1, away from zero,
                // while curve 8 is lane 1 but not of the first group, so it gets the wide range.
                const UInt32 lane = curve < 35 ? curve % 7 : 9;
                frames.push_back(lane == 6 ? random.Uniform(0.7f, 1.0f)
                                           : lane == 1 && curve < 7 ? random.Uniform(0.9f, 1.1f)
                                                                    : random.Uniform(-0.4f, 0.4f));
            }
        return frames;
    }
};

struct Humanoid
{
    std::vector<xform> local, global, scratch;
    SkeletonPose l, g, s;
    ClipMemory memory;
    MotionOutput motion;
    HumanPose pose, retargeted;
    std::vector<float> values;
    float phase = 0;
    float4 target;

    // The initialisers run in the order of the fields, so local must stay declared before global
    // and scratch, which copy it.
    Humanoid(const Shared& shared, Random& random)
        : local(shared.rig.reference), global(local), scratch(local), values(kCurves), phase(random.Uniform(0, 1))
    {
        for (auto [pose, xs] : {std::pair{&l, &local}, {&g, &global}, {&s, &scratch}})
        {
            pose->m_Count = (UInt32)xs->size();
            pose->m_X.Set(xs->data());
        }
        target = float4(random.Uniform(-1, 1), random.Uniform(1, 2), random.Uniform(1, 3), 0);
    }
    Humanoid(const Humanoid&) = delete;
    // Growing the vectors needs this, as copying is deleted. The poses are pointed at the moved
    // arrays again. Memory, motion and both human poses start afresh, so a humanoid may be moved
    // only before its first Step.
    Humanoid(Humanoid&& other) noexcept
        : local(std::move(other.local)), global(std::move(other.global)), scratch(std::move(other.scratch)),
          values(std::move(other.values)), phase(other.phase), target(other.target)
    {
        for (auto [pose, xs] : {std::pair{&l, &local}, {&g, &global}, {&s, &scratch}})
        {
            pose->m_Count = (UInt32)xs->size();
            pose->m_X.Set(xs->data());
        }
    }
};

void Step(const Shared& shared, Humanoid& h, int frame)
{
    const ClipMuscleConstant& c = *shared.clip.constant;
    ClipMuscleInput in;
    // Six steps of 0.2 carry every humanoid past the clip's end at 1: with phase 0.5, frame 2 goes
    // from 0.9 to 1.1.
    in.previousTime = h.phase + 0.2f * (float)frame;
    in.time = in.previousTime + 0.2f;
    in.targetIndex = frame % 6;
    in.targetTime = in.time + 0.5f;
    float normalized, whole;
    const float time = ComputeClipTime(in.time, c.m_StartTime, c.m_StopTime, c.m_CycleOffset, true, false, normalized, whole);
    ClipOutput output;
    output.values = h.values.data();
    SampleClip(shared.clip.clip, ClipInput{time}, h.memory, output);
    SamplePreviousRootAndFeet(c, in, h.motion, h.memory);
    EvaluateMuscleClip(c, in, h.values.data(), h.motion, h.pose, h.memory);
    const Human& human = shared.rig.human;
    HumanPoseToSkeletonPose(human, h.pose, nullptr, xform(), h.retargeted, h.l, h.g);
    // The look-at and goals a script would set.
    h.retargeted.m_LookAtPosition = h.target;
    // Set after the retarget, which writes the goal transforms itself and would overwrite these.
    h.retargeted.m_LookAtWeight = float4(0.5f, 0.3f, 1, 1);
    for (int k = 0; k < 4; ++k)
    {
        h.retargeted.m_GoalArray[k].m_X.t = float4(h.target.x * 0.2f, 0.5f + 0.3f * (float)k, 0.3f, 0);
        h.retargeted.m_GoalArray[k].m_WeightT = 0.25f * (float)(k + 1);
        h.retargeted.m_GoalArray[k].m_WeightR = 0.5f;
    }
    // The IK pass takes local and global poses together, so the globals are rebuilt from the
    // retargeted locals first.
    SkeletonPoseLocalToGlobal(shared.rig.skeleton, h.l, h.g);
    HumanIKPass(human, h.retargeted, h.l, h.g, h.s);
    HumanTwistPass(human, h.l, h.s);
}

struct Chunk
{
    const Shared* shared;
    Humanoid* first;
    int count, frame;
};

void* RunChunk(void* data)
{
    Chunk& chunk = *static_cast<Chunk*>(data);
    for (int i = 0; i < chunk.count; ++i)
        Step(*chunk.shared, chunk.first[i], chunk.frame);
    return nullptr;
}
} // namespace

TEST(TarvoloHumanThreads, WorkersSharingOneHumanAndClipMatchASerialRun)
{
    Shared shared;
    // Equal seeds give serial[i] and parallel[i] the same phase and target.
    Random seeds(82), again(82);
    std::vector<Humanoid> serial, parallel;
    for (int i = 0; i < kHumanoids; ++i)
    {
        serial.emplace_back(shared, seeds);
        parallel.emplace_back(shared, again);
    }
    JobScheduler scheduler(4);
    std::vector<Chunk> chunks(kJobs);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (Humanoid& h : serial)
            Step(shared, h, frame);
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int j = 0; j < kJobs; ++j)
        {
            // Each job gets 1000 / 40 = 25 humanoids, job 39 those from 975 to 999. The division
            // must leave no remainder, or the last humanoids would not be stepped. The scheduler
            // is handed a pointer into chunks, so the vector keeps its size while jobs run.
            chunks[j] = {&shared, &parallel[(size_t)j * (kHumanoids / kJobs)], kHumanoids / kJobs, frame};
            ASSERT_TRUE(scheduler.SubmitJob(group, RunChunk, &chunks[j], nullptr));
        }
        // Comparing, or refilling chunks for the next frame, has to wait until the workers are
        // done with them.
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kHumanoids; ++i)
        {
            const Humanoid &a = serial[(size_t)i], &b = parallel[(size_t)i];
            ASSERT_EQ(std::memcmp(a.local.data(), b.local.data(), a.local.size() * sizeof(xform)), 0) << i;
            ASSERT_EQ(std::memcmp(&a.motion, &b.motion, sizeof(MotionOutput)), 0) << i;
            ASSERT_EQ(std::memcmp(&a.retargeted, &b.retargeted, sizeof(HumanPose)), 0) << i;
            // Two identical NaNs pass a byte comparison, so finite values are checked separately.
            for (const xform& x : a.local)
                ASSERT_TRUE(std::isfinite(x.q.x) && std::isfinite(x.q.w) && std::isfinite(x.t.y)) << i;
        }
    }
}
