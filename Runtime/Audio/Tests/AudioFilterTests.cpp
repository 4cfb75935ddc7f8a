// The six built-in filters on the kit's offline output: their defaults, clamps and the values
// their units receive, the reverb presets, the low-pass distance step of a source, and where a
// filter acts (a source's wet group, the listener's FX branch) as heard in the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using namespace AudioSourceTesting;
using AudioTesting::Render;
using AudioTesting::ScopedAudioManager;

namespace
{
// Filters are tested in two ways here: Loose gives a filter on no source or listener, whose unit
// is read back through Parameter, while AddTo hangs one on a live object so that its effect can be
// read from rendered samples. Constant supplies the input for the second way, since a flat signal
// makes one output sample enough to judge the level.
class AudioFilters : public OfflineAudioTest
{
protected:
    // A filter added to the game object, enabled, after its load.
    template <class T>
    T& AddTo(Corva::GameObject& gameObject)
    {
        // The defaults are set before the component joins the object and before OnAfterLoad runs,
        // so the load step already finds valid fields. A test that changes a field afterwards
        // calls Update itself to send it to the unit.
        T* filter = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemAudio, kCreateAndRegister));
        filter->ResetToDefaults();
        gameObject.AddComponentInternal(*filter);
        filter->OnAfterLoad(0x1);
        return *filter;
    }
    AudioClip* Constant(int16_t value, bool threeD = false)
    {
        // 8192 equal mono samples last about 0.19 s at 44100 Hz, which covers one render of 2048
        // but not five in a row; a test that renders more often has to loop the source.
        AudioClip* clip = ClipFromSamples(std::vector<int16_t>(8192, value), 1, 44100, threeD);
        clips.push_back(clip);
        return clip;
    }
    static float Parameter(AudioFilter& filter, int index)
    {
        // The odd start value matches no expected parameter, so a read that fails without writing
        // also fails the caller's comparison. EXPECT is used because gtest's ASSERT macros need a
        // function returning void.
        float value = -12345.0f;
        EXPECT_EQ(filter.GetDSP().getParameter(index, &value), AudioKit::RESULT_OK);
        return value;
    }
};

// The distortion curve of the kit's contract.
double Distorted(double x, double k)
{
    // For k = 0.5, a is 2 and the curve is 3x / (1 + 2|x|), so 0.25 becomes 0.75 / 1.5 = 0.5. k =
    // 0 leaves x unchanged, and k must stay below 1 or the division is by zero.
    const double a = 2 * k / (1 - k);
    return (1 + a) * x / (1 + a * std::fabs(x));
}
} // namespace

TEST_F(AudioFilters, DefaultsReachTheUnitsAtTheirIndices)
{
    struct Case
    {
        AudioFilter* filter;
        int type;
        // Pairs of unit parameter index and expected value. Indices need not be consecutive: the
        // echo's list goes from 1 to 3.
        std::vector<std::pair<int, float>> sent;
    };
    Case cases[] = {
        {&Loose<AudioChorusFilter>(), 12, {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 40}, {5, 0.8f}, {6, 0.03f}}},
        {&Loose<AudioDistortionFilter>(), 8, {{0, 0.5f}}},
        {&Loose<AudioEchoFilter>(), 6, {{0, 500}, {1, 0.5f}, {3, 1}, {4, 1}}},
        {&Loose<AudioHighPassFilter>(), 5, {{0, 5000}, {1, 1}}},
        {&Loose<AudioLowPassFilter>(), 3, {{0, 5000}, {1, 1}}},
        {&Loose<AudioReverbFilter>(), 17,
         {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0.5f}, {5, -10000}, {6, 0}, {7, 0}, {8, 0.04f}, {9, 100}, {10, 100},
          {11, 5000}, {12, 0}, {13, 250}}},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(c.filter->GetDSPType(), c.type);
        // Values the kit's own defaults do not hold, so the filter's are seen arriving.
        for (int i = 0; i < 14; ++i)
            c.filter->GetDSP().setParameter(i, -777.0f);
        // Update has to come after the marker writes, otherwise they would overwrite what the
        // filter sent. The marker loop runs to 13 because that is the reverb's highest index, and
        // its results are not checked as the other units list fewer parameters.
        c.filter->Update();
        for (const auto& [index, value] : c.sent)
            EXPECT_FLOAT_EQ(Parameter(*c.filter, index), value) << c.type << " index " << index;
    }
}

TEST_F(AudioFilters, TheConsistencyCheckClampsEveryFieldWithNaNAtItsLowerBound)
{
    const float nan = NAN, inf = INFINITY;
    AudioChorusFilter& chorus = Loose<AudioChorusFilter>();
    // One input goes into all seven fields, so each row shows three ranges at once: 0 to 1 for the
    // mixes and the depth (column dry), 0.1 to 100 for the delay and 0 to 20 for the rate. That is
    // why 0.05 survives as a mix and as a rate but is raised to 0.1 as a delay.
    struct ChorusCase
    {
        float in;
        float dry, delay, rate;
    } chorusCases[] = {{nan, 0, 0.1f, 0}, {inf, 1, 100, 20}, {-inf, 0, 0.1f, 0}, {0.05f, 0.05f, 0.1f, 0.05f}};
    for (const ChorusCase& c : chorusCases)
    {
        chorus.SetDryMix(c.in);
        chorus.SetWetMix1(c.in);
        chorus.SetWetMix2(c.in);
        chorus.SetWetMix3(c.in);
        chorus.SetDelay(c.in);
        chorus.SetRate(c.in);
        chorus.SetDepth(c.in);
        chorus.CheckConsistency();
        EXPECT_EQ(chorus.GetDryMix(), c.dry) << c.in;
        EXPECT_EQ(chorus.GetWetMix1(), c.dry) << c.in;
        EXPECT_EQ(chorus.GetWetMix3(), c.dry) << c.in;
        EXPECT_EQ(chorus.GetDepth(), c.dry) << c.in;
        EXPECT_EQ(chorus.GetDelay(), c.delay) << c.in;
        EXPECT_EQ(chorus.GetRate(), c.rate) << c.in;
    }
    AudioDistortionFilter& distortion = Loose<AudioDistortionFilter>();
    // Spelling out std::pair in the first element gives the braced list its element type; the
    // later elements convert to it.
    for (auto [in, out] : {std::pair{nan, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}})
    {
        distortion.SetDistortionLevel(in);
        distortion.CheckConsistency();
        EXPECT_EQ(distortion.GetDistortionLevel(), out) << in;
    }
    AudioHighPassFilter& high = Loose<AudioHighPassFilter>();
    AudioLowPassFilter& low = Loose<AudioLowPassFilter>();
    // The same number is tried as cutoff (10 to 22000) and as resonance (1 to 10). 5 is therefore
    // raised to 10 as a cutoff and kept as a resonance, while 30000 is cut to 22000 and to 10.
    struct PassCase
    {
        float in, cutoff, q;
    } passCases[] = {{nan, 10, 1}, {inf, 22000, 10}, {5.0f, 10, 5}, {30000, 22000, 10}, {4.0f, 10, 4}};
    for (const PassCase& c : passCases)
    {
        high.SetCutoffFrequency(c.in);
        high.SetHighpassResonanceQ(c.in);
        low.SetCutoffFrequency(c.in);
        low.SetLowpassResonanceQ(c.in);
        high.CheckConsistency();
        low.CheckConsistency();
        EXPECT_EQ(high.GetCutoffFrequency(), c.cutoff) << c.in;
        EXPECT_EQ(high.GetHighpassResonanceQ(), c.q) << c.in;
        EXPECT_EQ(low.GetCutoffFrequency(), c.cutoff) << c.in;
        EXPECT_EQ(low.GetLowpassResonanceQ(), c.q) << c.in;
    }
    AudioEchoFilter& echo = Loose<AudioEchoFilter>();
    echo.SetDecayRatio(nan);
    echo.SetDryMix(inf);
    echo.SetWetMix(-2.0f);
    echo.CheckConsistency();
    EXPECT_EQ(echo.GetDecayRatio(), 0.0f);
    EXPECT_EQ(echo.GetDryMix(), 1.0f);
    EXPECT_EQ(echo.GetWetMix(), 0.0f);

    AudioReverbFilter& reverb = Loose<AudioReverbFilter>();
    // A member pointer with its bounds lets one loop check fields whose ranges differ.
    struct ReverbField
    {
        float AudioReverbFilter::*field;
        float lo, hi;
    } fields[] = {{&AudioReverbFilter::m_DryLevel, -10000, 0},       {&AudioReverbFilter::m_Room, -10000, 0},
                  {&AudioReverbFilter::m_RoomHF, -10000, 0},         {&AudioReverbFilter::m_RoomRolloff, 0, 10},
                  {&AudioReverbFilter::m_DecayTime, 0.1f, 20},       {&AudioReverbFilter::m_DecayHFRatio, 0.1f, 2},
                  {&AudioReverbFilter::m_ReflectionsLevel, -10000, 1000},
                  {&AudioReverbFilter::m_ReverbLevel, -10000, 2000}, {&AudioReverbFilter::m_ReverbDelay, 0, 0.1f},
                  {&AudioReverbFilter::m_Diffusion, 0, 100},         {&AudioReverbFilter::m_Density, 0, 100},
                  {&AudioReverbFilter::m_HFReference, 20, 20000},    {&AudioReverbFilter::m_RoomLF, -10000, 0},
                  {&AudioReverbFilter::m_LFReference, 20, 10000}};
    for (const ReverbField& f : fields)
    {
        // Both infinities, NaN and one step outside each bound. For m_DecayTime the last two
        // inputs are -0.9 and 21, which must come back as 0.1 and 20.
        for (auto [in, out] : {std::pair{nan, f.lo}, {-inf, f.lo}, {inf, f.hi}, {f.lo - 1, f.lo}, {f.hi + 1, f.hi}})
        {
            reverb.*f.field = in;
            reverb.CheckConsistency();
            // The field's position in the table is printed, as a member pointer has no name to
            // show. The subtraction works because f is a reference into the array and not a copy.
            EXPECT_EQ(reverb.*f.field, out) << "field " << (&f - fields) << " from " << in;
        }
    }
    reverb.m_ReflectionsDelay = 7.0f;
    reverb.CheckConsistency();
    EXPECT_EQ(reverb.m_ReflectionsDelay, 7.0f) << "the reflections delay has no range";
}

TEST_F(AudioFilters, TheEchoDelayIsClampedAsAWholeNumberAndSentAsAFloat)
{
    AudioEchoFilter& echo = Loose<AudioEchoFilter>();
    // The unit must exist before the loop: Update sends nothing for a filter whose unit has not
    // been made.
    ASSERT_TRUE(echo.GetDSP()) << "made on first use";
    // The delay is unsigned, so 0 is the smallest input possible and is raised to 10 like 7 is.
    // The top end stops at 5000.
    for (auto [in, out] : {std::pair{7u, 10u}, {6000u, 5000u}, {10u, 10u}, {4999u, 4999u}, {0u, 10u}})
    {
        echo.SetDelay(in);
        echo.CheckConsistency();
        EXPECT_EQ(echo.GetDelay(), out) << in;
        echo.Update();
        EXPECT_EQ(Parameter(echo, 0), float(out)) << in;
    }
}

TEST_F(AudioFilters, AReverbPresetOverwritesTheRoomButKeepsTheDryLevelRolloffAndReflectionsDelay)
{
    AudioReverbFilter& reverb = Loose<AudioReverbFilter>();
    ASSERT_TRUE(reverb.GetDSP());
    reverb.m_ReverbPreset = 1;
    // Room and decay time get values far from the preset's, so the -1000 and 1.49 read below can
    // only come from the preset. The dry level, rolloff and reflections delay get values of their
    // own to show that they are kept.
    reverb.m_Room = -5000;
    reverb.m_DecayTime = 9.0f;
    reverb.m_DryLevel = -300;
    reverb.m_RoomRolloff = 4.0f;
    reverb.m_ReflectionsDelay = 0.2f;
    reverb.Update();
    EXPECT_EQ(Parameter(reverb, 1), -1000.0f);
    EXPECT_EQ(Parameter(reverb, 3), 1.49f);
    EXPECT_EQ(Parameter(reverb, 2), -100.0f);
    EXPECT_EQ(Parameter(reverb, 5), -2602.0f);
    EXPECT_EQ(Parameter(reverb, 7), 200.0f);
    EXPECT_EQ(Parameter(reverb, 0), -300.0f) << "its own dry level";
    EXPECT_EQ(Parameter(reverb, 6), 0.2f) << "its own reflections delay";
    // The rolloff is checked on the component and not at a unit index.
    EXPECT_EQ(reverb.m_RoomRolloff, 4.0f);
    // The user preset sends the fields as they are.
    reverb.m_ReverbPreset = 27;
    // Written again so that the expected value does not depend on what the preset left in the
    // field.
    reverb.m_Room = -5000;
    reverb.Update();
    EXPECT_EQ(Parameter(reverb, 1), -5000.0f);
    reverb.m_ReverbPreset = -3;
    // Different from the -5000 sent before, so a stale parameter in the unit cannot pass for a new
    // one.
    reverb.m_Room = -4000;
    reverb.Update();
    EXPECT_EQ(Parameter(reverb, 1), -4000.0f) << "a negative preset has no record: the fields";
}

TEST_F(AudioFilters, ANewLowPassGetsItsCurveKeyAndFollowsDistanceOnlyWithTwoKeys)
{
    AudioLowPassFilter& fresh = Loose<AudioLowPassFilter>();
    ASSERT_EQ(fresh.GetCustomLowpassLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(fresh.GetCustomLowpassLevelCurve().GetKey(0).time, 0.0f);
    // The key's value is derived from the default cutoff: 1 - 5000 / 22000, about 0.773.
    EXPECT_FLOAT_EQ(fresh.GetCustomLowpassLevelCurve().GetKey(0).value, 1.0f - 5000.0f / 22000.0f);

    Listener(Vector3f::zero);
    // A 3D clip and a listener at the origin make the distance equal to the source's z, 10 of at
    // most 100 here.
    AudioSource& source = Source(Constant(8000, true), Vector3f(0, 0, 10));
    source.SetMaxDistance(100.0f);
    AudioLowPassFilter& filter = AddTo<AudioLowPassFilter>(*source.GetGameObject());
    source.Play();
    manager->Update();
    EXPECT_EQ(Parameter(filter, 0), 5000.0f) << "one key: the cutoff stays as set";

    AnimationCurve& curve = filter.GetCustomLowpassLevelCurve();
    curve.GetKeys().clear();
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    for (float d : {10.0f, 40.0f, 75.0f, 150.0f})
    {
        GameObjectTesting::TransformOf(*source.GetGameObject()).SetPosition(Vector3f(0, 0, d));
        manager->Update();
        // The curve is read at distance over maximum distance, held at 1, so 150 gives the same
        // cutoff as 100 would. A curve value of 0 opens the filter to 22000 and a value of 1
        // closes it to 22000 - 21990 = 10. Evaluate is used instead of t because the curve between
        // two keys need not be a straight line.
        const float t = std::min(d / 100.0f, 1.0f);
        EXPECT_FLOAT_EQ(Parameter(filter, 0), curve.Evaluate(t) * -21990.0f + 22000.0f) << d;
    }
}

TEST_F(AudioFilters, AFilterOnTheListenersObjectActsThroughTheFXBranchOnly)
{
    AudioListener& listener = Listener();
    AudioDistortionFilter& distortion = AddTo<AudioDistortionFilter>(*listener.GetGameObject());
    distortion.SetDistortionLevel(0.8f);
    distortion.Update();
    // The 16-bit sample 8192 is 0.25 of full scale, then multiplied by the kCentre gain.
    const double x = 8192.0 / 32768.0 * kCentre;

    AudioSource& through = Source(Constant(8192));
    through.Play();
    manager->Update();
    std::vector<float> out = Render(*manager, 2048);
    EXPECT_NEAR(out[2000], Distorted(x, double(0.8f)), 1e-5) << "through the listener's filter";
    // Without this stop the first source would still be sounding and would add to the second
    // measurement.
    through.Stop(true);

    AudioSource& bypassing = Source(Constant(8192));
    bypassing.SetBypassListenerEffects(true);
    bypassing.Play();
    manager->Update();
    out = Render(*manager, 2048);
    EXPECT_NEAR(out[2000], x, 1e-6) << "BypassListenerEffects routes round it";
}

TEST_F(AudioFilters, BypassEffectsAndDisablingTakeASourcesFilterOutAndEnablingPutsItBack)
{
    AudioSource& source = Source(Constant(8192));
    AudioDistortionFilter& distortion = AddTo<AudioDistortionFilter>(*source.GetGameObject());
    distortion.SetDistortionLevel(0.5f);
    distortion.Update();
    // The five calls of level ask for 10240 samples, more than the clip's 8192, so without looping
    // the last checks would hear silence.
    source.SetLoop(true);
    source.Play();
    manager->Update();
    const double x = 8192.0 / 32768.0 * kCentre, y = Distorted(x, 0.5);
    // The manager is updated before each render so that a flag changed just before is in effect
    // when the samples are mixed.
    auto level = [&] {
        manager->Update();
        return Render(*manager, 2048)[2000];
    };
    EXPECT_NEAR(level(), y, 1e-5);
    source.SetBypassEffects(true);
    EXPECT_NEAR(level(), x, 1e-6) << "the wet group is out";
    source.SetBypassEffects(false);
    EXPECT_NEAR(level(), y, 1e-5);
    distortion.SetEnabled(false);
    EXPECT_NEAR(level(), x, 1e-6) << "disabled: bypassed";
    bool bypass = false;
    ASSERT_EQ(distortion.GetDSP().getBypass(&bypass), AudioKit::RESULT_OK);
    EXPECT_TRUE(bypass);
    distortion.SetEnabled(true);
    EXPECT_NEAR(level(), y, 1e-5) << "enabled again";
}

TEST_F(AudioFilters, AddingAFilterToAnEnabledListenersObjectHangsEveryFilterOnFXIgnoreVolInOrder)
{
    AudioListener& listener = Listener();
    AudioEchoFilter& echo = AddTo<AudioEchoFilter>(*listener.GetGameObject());
    echo.SetDelay(10);
    // With the wet mix at 0 the echo only halves the signal, which turns it into a plain gain
    // whose place in the chain can be heard.
    echo.SetDryMix(0.5f);
    echo.SetWetMix(0.0f);
    echo.CheckConsistency();
    echo.Update();
    // Taken off FX_IgnoreVol behind the listener's back: the next component added puts it back.
    ASSERT_EQ(echo.GetDSP().remove(), AudioKit::RESULT_OK);
    AudioDistortionFilter& distortion = AddTo<AudioDistortionFilter>(*listener.GetGameObject());
    distortion.SetDistortionLevel(0.5f);
    distortion.Update();
    AudioSource& source = Source(Constant(8192));
    source.Play();
    manager->Update();
    // The order shows because the distortion is not linear. Taking x as 0.25, halving first gives
    // 0.125 and then 0.375 / 1.25 = 0.3, while distorting first gives 0.5 and then 0.25.
    const double x = 8192.0 / 32768.0 * kCentre;
    // Echo first (dry × 0.5), then the distortion.
    EXPECT_NEAR(Render(*manager, 2048)[2000], Distorted(0.5 * x, 0.5), 1e-5);
}
