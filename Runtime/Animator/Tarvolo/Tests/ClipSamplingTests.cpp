// Clip curve sampling: key streams written here by the stream layout and sampled forward, backward
// and at key times against the cubic of each curve's last key; dense frames at, between and outside
// their range; constants; the single-curve form across the three stores; and one shared clip
// sampled by eight threads with memories of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

using namespace tarvolo;
using tarvolo::testdata::CountingAllocator;

namespace
{
// One key as it goes into the stream. The expected values are worked out from a list of these
// keys, not by reading the words back.
struct Key
{
    UInt32 curve;
    float time;
    // Highest power first, in seconds since this key's time, so c[3] is the curve's value at the
    // key itself.
    float c[4];
};

// A clip of S streamed curves keyed at random frames of a shared time line, D dense curves and K
// constants, with its stream written word by word: time, key count, then per key the curve index
// and four coefficients.
struct TestClip
{
    // Kept in stream order, so times never decrease; Streamed relies on that to find the last key.
    std::vector<Key> keys;
    // The clip is set to this vector's storage once it is complete, so adding words later could
    // leave the clip with a dangling pointer.
    std::vector<UInt32> words;
    std::vector<float> dense;
    std::vector<float> constants;
    std::vector<float> frameTimes;
    Clip clip;

    // All values come from one generator, so a seed repeats the same clip only while the draws
    // keep their order.
    TestClip(unsigned seed, UInt32 streamed, UInt32 denseCurves, SInt32 frames, UInt32 constantCount)
    {
        reference::Random random(seed);
        float t = 0.0f;
        // Makes frames 0 to 23, starting at time 0 with gaps of 0.02 to 0.2 seconds. Frame 23 is
        // therefore at about 4.6 at the latest, far below the closing frame at 100.
        for (int f = 0; f < 24; ++f)
        {
            frameTimes.push_back(t);
            t += random.Uniform(0.02f, 0.2f);
        }
        // The last frame lies after every sampled time.
        frameTimes.push_back(100.0f);
        // Without streamed curves no words are written; the fallback below would otherwise draw a
        // curve index from the range 0 to -1.
        for (size_t f = 0; streamed && f < frameTimes.size(); ++f)
        {
            std::vector<Key> frame;
            // Frame 0 keys every curve, so each curve has a cubic from time 0 on. Later frames key
            // a random subset, which leaves curves running on keys several frames old.
            for (UInt32 c = 0; c < streamed; ++c)
                if (f == 0 || random.Int(0, 2) == 0)
                    frame.push_back({c, frameTimes[f],
                                     {random.Uniform(-3, 3), random.Uniform(-3, 3), random.Uniform(-3, 3),
                                      random.Uniform(-3, 3)}});
            // No frame is written with a key count of 0; a frame that drew no curve gets one key
            // for a random curve.
            if (frame.empty())
                frame.push_back({(UInt32)random.Int(0, (int)streamed - 1), frameTimes[f], {0, 0, 1, 2}});
            // Keys of one frame in any curve order.
            std::shuffle(frame.begin(), frame.end(), random.engine);
            // A frame takes two words plus five per key, so one with 3 keys takes 2 + 3 * 5 = 17
            // words.
            Word(frameTimes[f]);
            words.push_back((UInt32)frame.size());
            for (const Key& k : frame)
            {
                words.push_back(k.curve);
                for (float c : k.c)
                    Word(c);
                keys.push_back(k);
            }
        }
        // Frame by frame, with all curves of a frame side by side; Frame indexes by the same
        // layout.
        for (SInt32 f = 0; f < frames; ++f)
            for (UInt32 c = 0; c < denseCurves; ++c)
                dense.push_back(random.Uniform(-5, 5));
        for (UInt32 k = 0; k < constantCount; ++k)
            constants.push_back(random.Uniform(-5, 5));
        clip.m_StreamedClip.curveCount = streamed;
        if (streamed)
        {
            clip.m_StreamedClip.m_DataCount = (UInt32)words.size();
            clip.m_StreamedClip.m_Data.Set(words.data());
        }
        // Frame f lies at 0.5 + f / 30 seconds, so 9 frames span 0.5 to about 0.767. Times before
        // 0.5 fall ahead of the dense range.
        clip.m_DenseClip.m_FrameCount = frames;
        clip.m_DenseClip.m_CurveCount = denseCurves;
        clip.m_DenseClip.m_SampleRate = 30.0f;
        clip.m_DenseClip.m_BeginTime = 0.5f;
        clip.m_DenseClip.m_SampleArraySize = (UInt32)dense.size();
        clip.m_DenseClip.m_SampleArray.Set(dense.empty() ? nullptr : dense.data());
        clip.m_ConstantClip.m_DataCount = constantCount;
        clip.m_ConstantClip.m_Data.Set(constants.empty() ? nullptr : constants.data());
    }
    // The clip is set to the storage of this object's own vectors. A copy would have vectors with
    // other storage, and its clip would not follow them.
    TestClip(const TestClip&) = delete;

    // Stores the float's bit pattern, not its value converted to an integer; memcpy does this
    // without breaking the aliasing rules.
    void Word(float f)
    {
        UInt32 w;
        std::memcpy(&w, &f, 4);
        words.push_back(w);
    }

    // The value of streamed curve c at t: the cubic of its last key at or before t.
    double Streamed(UInt32 c, double t) const
    {
        // Stays null if curve c has no key at or before t, so callers must pass an existing curve
        // and a time of at least 0, where frame 0 has keyed it.
        const Key* last = nullptr;
        for (const Key& k : keys)
            if (k.curve == c && k.time <= t)
                last = &k;
        // The scan doesn't stop at the first match: keys are in time order, so the last match is
        // the latest key. At exactly a key's time d is 0 and the result is c[3].
        const double d = t - last->time;
        // Horner's form in double. With coefficients 1, 2, 3, 4 and d = 0.5 it gives ((0.5 + 2) *
        // 0.5 + 3) * 0.5 + 4 = 6.125.
        return ((last->c[0] * d + last->c[1]) * d + last->c[2]) * d + last->c[3];
    }
    // With 5 curves, frame 3 of curve 2 is element 3 * 5 + 2 = 17.
    float Frame(SInt32 f, UInt32 c) const { return dense[(size_t)f * clip.m_DenseClip.m_CurveCount + c]; }
};

::testing::AssertionResult NearValue(double actual, double expected, const char* what, double t)
{
    // Absolute up to a magnitude of 1 and relative above it: 2e-5 for an expected 0.1, 1e-3 for an
    // expected 50. A NaN fails, since its comparison is false.
    const double tolerance = 2e-5 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at " << t << ": " << actual << " vs " << expected;
}
} // namespace

// One memory serves all three sweeps of a seed, so each sweep starts from the cursor the previous
// one left behind.
TEST(TarvoloClip, StreamedCurvesMatchTheirCubicsForwardBackwardAndAtKeys)
{
    for (unsigned seed = 1; seed <= 8; ++seed)
    {
        const UInt32 streamed = 1 + seed * 3;
        TestClip test(seed, streamed, 0, 0, 0);
        CountingAllocator allocator;
        ClipMemory* memory = CreateClipMemory(&test.clip, streamed, allocator);
        ClipOutput* output = CreateClipOutput(streamed, allocator);
        ASSERT_NE(memory, nullptr);
        std::vector<double> times;
        // Steps of 1/60 second to half a second past frame 23, so the last cubics are also sampled
        // beyond their key. The frame at 100 is never reached.
        for (double t = 0.0; t < test.frameTimes[23] + 0.5; t += 1.0 / 60.0)
            times.push_back(t);
        // Forward, then at every key time (a frame at exactly t applies), then backward.
        std::vector<double> keyTimes(test.frameTimes.begin(), test.frameTimes.end() - 1);
        // The key times begin again at 0 after the forward sweep has ended, so this list also
        // tests a jump back to the start.
        for (const std::vector<double>* list : {&times, &keyTimes})
            for (double t : *list)
            {
                SampleClip(test.clip, ClipInput{(float)t}, *memory, *output);
                // The expected value uses the same float-rounded time as the sampler. With the
                // unrounded double, a time next to a key could select a different cubic on each
                // side.
                for (UInt32 c = 0; c < streamed; ++c)
                    ASSERT_TRUE(NearValue(output->values[c], test.Streamed(c, (float)t), "curve", t)) << seed;
            }
        for (auto t = times.rbegin(); t != times.rend(); ++t)
        {
            SampleClip(test.clip, ClipInput{(float)*t}, *memory, *output);
            for (UInt32 c = 0; c < streamed; ++c)
                ASSERT_TRUE(NearValue(output->values[c], test.Streamed(c, (float)*t), "backward", *t)) << seed;
        }
        DestroyClipOutput(output, allocator);
        DestroyClipMemory(memory, allocator);
    }
}

TEST(TarvoloClip, SeekingTheSameTimeReadsNothingAndAnEarlierTimeRestarts)
{
    TestClip test(3, 6, 0, 0, 0);
    CountingAllocator allocator;
    ClipMemory* memory = CreateClipMemory(&test.clip, 6, allocator);
    StreamedClipMemory& cursor = memory->m_StreamedClipMemory;
    // Minus infinity lies before every finite time, so the first seek always counts as moving
    // forward from the first word.
    EXPECT_EQ(cursor.time, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(cursor.readPosition, 0u);
    // Gaps are at least 0.02, so this lies between frames 10 and 11.
    const float t = test.frameTimes[10] + 0.01f;
    SeekStreamedClip(test.clip.m_StreamedClip, cursor, t);
    const UInt32 position = cursor.readPosition;
    EXPECT_GT(position, 0u);
    // A second seek at the same time reads no frame: a planted entry survives it.
    cursor.caches[2].coefficients[3] = 12345.0f;
    // The planted value is the constant term. The other terms add at most about 43 here, since
    // coefficients stay within 3 and t within 2.01, so the result passes 10000 only if the entry
    // wasn't read again.
    EXPECT_GT(SampleStreamedClipAtIndex(test.clip.m_StreamedClip, cursor, 2, t), 10000.0f);
    EXPECT_EQ(cursor.readPosition, position);

    // Earlier: the stream is read again from the first frame and agrees with a fresh memory.
    const float earlier = test.frameTimes[4] + 0.03f;
    ClipOutput* output = CreateClipOutput(6, allocator);
    ClipOutput* fresh = CreateClipOutput(6, allocator);
    ClipMemory* other = CreateClipMemory(&test.clip, 6, allocator);
    SampleClip(test.clip, ClipInput{earlier}, *memory, *output);
    SampleClip(test.clip, ClipInput{earlier}, *other, *fresh);
    // Compared bit by bit. Frame 0 keys every curve, so a restart also overwrites the planted
    // entry; if it survived, curve 2 would differ.
    EXPECT_EQ(std::memcmp(output->values, fresh->values, 6 * sizeof(float)), 0);
    // The read position depends on the time sought, not on the path taken to it.
    EXPECT_EQ(memory->m_StreamedClipMemory.readPosition, other->m_StreamedClipMemory.readPosition);
    EXPECT_LT(memory->m_StreamedClipMemory.readPosition, position);
    for (ClipOutput* o : {output, fresh})
        DestroyClipOutput(o, allocator);
    DestroyClipMemory(other, allocator);
    DestroyClipMemory(memory, allocator);
}

TEST(TarvoloClip, DenseFramesAtBetweenAndOutsideTheirRange)
{
    TestClip test(11, 0, 5, 9, 0);
    const DenseClip& dense = test.clip.m_DenseClip;
    const double frame = 1.0 / 30.0;
    struct Case
    {
        const char* what;
        double time;
        // The expected value of curve c from frames 0..8.
        double (*expected)(const TestClip&, UInt32 c);
    };
    // Just before the first frame the line through frames 0 and 1 is extended: at half a frame
    // early the fraction is -0.5, giving 1.5 * frame 0 - 0.5 * frame 1. Two frames early, frame 0
    // is held instead, and past the end frame 8 is. At -1e30 the frame number fits no 32-bit
    // integer, so it must be limited before it is converted.
    const Case cases[] = {
        {"frame 0", 0.5, [](const TestClip& t, UInt32 c) { return (double)t.Frame(0, c); }},
        {"frame 3", 0.5 + 3 * frame, [](const TestClip& t, UInt32 c) { return (double)t.Frame(3, c); }},
        {"half-way 4 to 5", 0.5 + 4.5 * frame,
         [](const TestClip& t, UInt32 c) { return 0.5 * t.Frame(4, c) + 0.5 * t.Frame(5, c); }},
        {"half a frame early", 0.5 - 0.5 * frame,
         [](const TestClip& t, UInt32 c) { return 1.5 * t.Frame(0, c) - 0.5 * t.Frame(1, c); }},
        {"two frames early", 0.5 - 2 * frame, [](const TestClip& t, UInt32 c) { return (double)t.Frame(0, c); }},
        {"last frame", 0.5 + 8 * frame, [](const TestClip& t, UInt32 c) { return (double)t.Frame(8, c); }},
        {"after the end", 0.5 + 20 * frame, [](const TestClip& t, UInt32 c) { return (double)t.Frame(8, c); }},
        {"far before", -1e30, [](const TestClip& t, UInt32 c) { return (double)t.Frame(0, c); }},
    };
    CountingAllocator allocator;
    ClipMemory* memory = CreateClipMemory(&test.clip, 5, allocator);
    ClipOutput* output = CreateClipOutput(5, allocator);
    for (const Case& test_case : cases)
    {
        SampleClip(test.clip, ClipInput{(float)test_case.time}, *memory, *output);
        for (UInt32 c = 0; c < 5; ++c)
        {
            EXPECT_TRUE(NearValue(output->values[c], test_case.expected(test, c), test_case.what, test_case.time));
            // The single-curve form must give exactly the same float, not just one within the
            // tolerance.
            EXPECT_EQ(SampleDenseClipAtIndex(dense, c, (float)test_case.time), output->values[c]) << test_case.what;
        }
    }
    SInt32 left, right;
    float fraction;
    // The pair stays 0 and 1 before the start; the negative fraction alone carries the
    // extrapolation.
    FindDenseClipFrames(dense, 0.5f - 0.5f / 30.0f, left, right, fraction);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_NEAR(fraction, -0.5f, 1e-5f);
    DestroyClipOutput(output, allocator);
    DestroyClipMemory(memory, allocator);
}

TEST(TarvoloClip, ConstantsAndTheThreeStoresInOneIndexSpace)
{
    // Indices 0 to 6 are streamed, 7 to 9 dense and 10 to 13 constant.
    TestClip test(5, 7, 3, 6, 4);
    CountingAllocator allocator;
    ClipMuscleConstant muscle;
    muscle.m_Clip.Set(&test.clip);
    const UInt32 total = GetClipCurveCount(muscle);
    EXPECT_EQ(total, 7u + 3u + 4u);
    ClipMemory* memory = CreateClipMemory(&test.clip, total, allocator);
    // What remains of the requested count after the streamed and dense curves: 14 - 7 - 3 = 4.
    EXPECT_EQ(memory->constantCount, 4u);
    ClipOutput* output = CreateClipOutput(total, allocator);
    // The times cover the dense curves before, inside and past their 6 frames, and the final step
    // back to 0.2 makes the streamed cursor restart.
    const float times[] = {0.0f, 0.31f, 0.52f, 0.77f, 0.2f};
    for (float t : times)
    {
        SampleClip(test.clip, ClipInput{t}, *memory, *output);
        std::vector<float> all(output->values, output->values + total);
        // A new memory for each time, so the single-curve form has to seek by itself and can't
        // profit from the cursor of the whole sample.
        ClipMemory* single = CreateClipMemory(&test.clip, total, allocator);
        for (UInt32 index = 0; index < total; ++index)
            EXPECT_EQ(SampleClipAtIndex(test.clip, ClipInput{t}, *single, index), all[index]) << index << " at " << t;
        DestroyClipMemory(single, allocator);
        // Index S is the first dense curve, S + D the first constant.
        EXPECT_EQ(all[7], SampleDenseClipAtIndex(test.clip.m_DenseClip, 0, t));
        EXPECT_EQ(all[10], test.constants[0]);
        for (UInt32 k = 0; k < 4; ++k)
            EXPECT_EQ(all[10 + k], test.constants[k]);
    }

    // Fewer constants than stored: the whole sample writes only those; any index still answers.
    ClipMemory* fewer = CreateClipMemory(&test.clip, 7 + 3 + 2, allocator);
    EXPECT_EQ(fewer->constantCount, 2u);
    // Constants are drawn from -5 to 5, so -777 can only mean that the slot wasn't written.
    for (UInt32 i = 0; i < total; ++i)
        output->values[i] = -777.0f;
    SampleClip(test.clip, ClipInput{0.4f}, *fewer, *output);
    // Index 11 is constant 1, the last of the two this memory counts; 12 and 13 lie beyond it.
    EXPECT_EQ(output->values[11], test.constants[1]);
    EXPECT_EQ(output->values[12], -777.0f);
    EXPECT_EQ(output->values[13], -777.0f);
    // The single-curve form goes by the clip's own constants, not by the memory's count of 2.
    EXPECT_EQ(SampleClipAtIndex(test.clip, ClipInput{0.4f}, *fewer, 13), test.constants[3]);
    EXPECT_EQ(SampleConstantClipAtIndex(test.clip.m_ConstantClip, 2), test.constants[2]);
    DestroyClipMemory(fewer, allocator);
    DestroyClipOutput(output, allocator);
    DestroyClipMemory(memory, allocator);
}

TEST(TarvoloClip, CreatorsWithoutStreamedCurvesOrValuesAndRefusedAllocations)
{
    TestClip test(2, 0, 2, 3, 1);
    {
        CountingAllocator allocator;
        ClipMemory* memory = CreateClipMemory(&test.clip, 3, allocator);
        EXPECT_EQ(memory->m_StreamedClipMemory.caches, nullptr);
        EXPECT_EQ(memory->m_StreamedClipMemory.cacheCount, 0u);
        // Zero values is a valid request: the output exists with a null array, unlike the null
        // result of a refused allocation.
        ClipOutput* none = CreateClipOutput(0, allocator);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->values, nullptr);
        DestroyClipOutput(none, allocator);
        DestroyClipMemory(memory, allocator);
        // Both destroy functions must accept null, so callers can clean up after a failed create.
        DestroyClipMemory(nullptr, allocator);
        DestroyClipOutput(nullptr, allocator);
    }
    TestClip streamed(2, 4, 0, 0, 0);
    // Whichever of the two allocations is refused, the creator must return null and give back what
    // it already held, or Live would not be 0.
    for (long refuse = 0; refuse < 2; ++refuse)
    {
        CountingAllocator allocator(refuse);
        EXPECT_EQ(CreateClipMemory(&streamed.clip, 4, allocator), nullptr) << refuse;
        EXPECT_EQ(allocator.Live(), 0u);
    }
    for (long refuse = 0; refuse < 2; ++refuse)
    {
        CountingAllocator allocator(refuse);
        EXPECT_EQ(CreateClipOutput(4, allocator), nullptr) << refuse;
        EXPECT_EQ(allocator.Live(), 0u);
    }
}

// One clip constant, eight threads with their own memories: each gets the single-thread values.
TEST(TarvoloClip, SharedConstantSampledByEightThreads)
{
    TestClip test(9, 40, 6, 12, 5);
    const UInt32 total = 40 + 6 + 5;
    std::vector<float> times;
    // A ramp from 0 to 0.95, then 0.05, then 0 again, so each round steps back twice and forces
    // restarts. The 300 samples make three full rounds and nine steps of a fourth.
    for (int f = 0; f < 300; ++f)
        times.push_back(f % 97 == 96 ? 0.05f : 0.01f * (float)(f % 97));
    // Allocator, memory and output are local to each run. Threads share only the clip and the
    // times, which are read, and each writes a result vector of its own.
    auto run = [&](std::vector<float>& result) {
        CountingAllocator allocator;
        ClipMemory* memory = CreateClipMemory(&test.clip, total, allocator);
        ClipOutput* output = CreateClipOutput(total, allocator);
        for (float t : times)
        {
            SampleClip(test.clip, ClipInput{t}, *memory, *output);
            result.insert(result.end(), output->values, output->values + total);
        }
        DestroyClipOutput(output, allocator);
        DestroyClipMemory(memory, allocator);
    };
    std::vector<float> single;
    run(single);
    // Sized before any thread starts and never resized, since the threads hold references to its
    // elements.
    std::vector<std::vector<float>> results(8);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&run, &r] { run(r); });
    // All threads must have ended before the results are read and before the captured locals go
    // out of scope.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
    {
        // Stops the test on a size mismatch, because memcmp below reads r.size() floats from both
        // vectors.
        ASSERT_EQ(r.size(), single.size());
        EXPECT_EQ(std::memcmp(r.data(), single.data(), r.size() * sizeof(float)), 0);
    }
}
