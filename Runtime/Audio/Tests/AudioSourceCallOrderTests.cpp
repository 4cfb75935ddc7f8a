// The source's groups and the filters on its game object, and the listener's filters, on the
// recording fake: which group each group and unit hangs under, in the order the kit is asked.
// The manager's groups come out of InitFMOD as #1 master, #2 "FX_IgnoreVol", #3 "FX_UseVol",
// #4 "NoFX_IgnoreVol" and #5 "NoFX_UseVol".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/RecordingAudioKit.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

using namespace AudioSourceTesting;
using AudioKit::RecordingAudioKit;

namespace
{
// A built-in filter as far as sources and listeners see one: a unit of the kit's plain type.
class TestAudioFilter : public AudioFilter
{
    CORVA_OBJECT_CLASS(TestAudioFilter, AudioFilter, 16)
public:
    TestAudioFilter(int label, ObjectCreationMode mode) : AudioFilter(label, mode) { m_DSPType = 0; }
};
CORVA_IMPLEMENT_OBJECT_CLASS(TestAudioFilter, false)

const bool g_FilterRegistered =
    (Object::RegisterClassCallbacks(16, &TestAudioFilter::RegisterClass, nullptr, nullptr, nullptr), true);

using Calls = std::vector<std::string>;

class AudioSourceCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)g_FilterRegistered;
        EnsureWorld();
        kit.Install();
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(false);
        ASSERT_TRUE((*scope)->InitFMOD());
        kit.calls.clear();
    }
    void TearDown() override
    {
        for (Corva::Component* component : components)
            Destroy(*component);
        scope.reset();
    }
    // The calls on groups and units since the last look, the source's own handles named.
    Calls Take(const std::vector<std::string>& prefixes)
    {
        Calls taken;
        for (const std::string& call : kit.calls)
            for (const std::string& prefix : prefixes)
                if (call.compare(0, prefix.size(), prefix) == 0)
                    taken.push_back(call);
        kit.calls.clear();
        return taken;
    }
    TestAudioFilter& AddFilter(Corva::GameObject& gameObject)
    {
        auto* filter = static_cast<TestAudioFilter*>(Object::Produce(16, 0, kMemAudio, kCreateAndRegister));
        filter->ResetToDefaults();
        gameObject.AddComponentInternal(*filter);
        return *filter;
    }

    RecordingAudioKit kit;
    std::unique_ptr<AudioTesting::ScopedAudioManager> scope;
    std::vector<Corva::Component*> components;
};

const std::vector<std::string> kWiring = {"System::createChannelGroup", "ChannelGroup::addGroup",
                                          "ChannelGroup::addDSP", "DSP::remove", "DSP::setActive",
                                          "System::createDSPByType"};

TEST_F(AudioSourceCalls, TheDryGroupHangsUnderTheWetGroupUnderFXUseVolUnlessEffectsAreBypassed)
{
    AudioSource& source = MakeSource("source", Vector3f::zero, nullptr);
    components.push_back(&source);
    const Calls made = Take(kWiring);
    ASSERT_GE(made.size(), 4u);
    const Calls first(made.begin(), made.begin() + 4);
    EXPECT_EQ(first, (Calls{"System::createChannelGroup(System#0, \"Dry Group\", out)",
                            "System::createChannelGroup(System#0, \"Wet Group\", out)",
                            "ChannelGroup::addGroup(ChannelGroup#7, ChannelGroup#6)",
                            "ChannelGroup::addGroup(ChannelGroup#3, ChannelGroup#7)"}));
    for (size_t i = 4; i < made.size(); ++i)
        EXPECT_EQ(made[i].find("createChannelGroup"), std::string::npos) << "the groups are made once: " << made[i];

    source.SetBypassEffects(true);
    EXPECT_EQ(Take(kWiring), (Calls{"ChannelGroup::addGroup(ChannelGroup#3, ChannelGroup#6)"}))
        << "the dry group straight under FX_UseVol, out of the wet group's filters";
    source.SetBypassEffects(false);
    EXPECT_EQ(Take(kWiring), (Calls{"ChannelGroup::addGroup(ChannelGroup#7, ChannelGroup#6)",
                                    "ChannelGroup::addGroup(ChannelGroup#3, ChannelGroup#7)"}));
}

// Adding a filter to a game object with a source and a listener: its unit is made, switched on,
// taken out of wherever it was and put on the source's wet group and on "FX_IgnoreVol".
TEST_F(AudioSourceCalls, AnAddedFilterJoinsTheSourcesWetGroupAndTheListenersEffects)
{
    AudioSource& source = MakeSource("source", Vector3f::zero, nullptr);
    components.push_back(&source);
    Take(kWiring);
    AudioListener* listener =
        static_cast<AudioListener*>(Object::Produce(AudioListener::ClassID, 0, kMemAudio, kCreateAndRegister));
    listener->ResetToDefaults();
    source.GetGameObject()->AddComponentInternal(*listener);
    Take(kWiring);

    AddFilter(*source.GetGameObject());
    const Calls made = Take(kWiring);
    EXPECT_NE(std::find(made.begin(), made.end(), "System::createDSPByType(System#0, 0, out)"), made.end());
    const auto wet = std::find(made.begin(), made.end(), "ChannelGroup::addDSP(ChannelGroup#7, DSP#1)");
    const auto effects = std::find(made.begin(), made.end(), "ChannelGroup::addDSP(ChannelGroup#2, DSP#1)");
    EXPECT_NE(wet, made.end()) << "the source's wet group";
    EXPECT_NE(effects, made.end()) << "the listener's FX_IgnoreVol";
    for (auto it : {wet, effects})
        if (it != made.end() && it != made.begin())
        {
            EXPECT_EQ(*(it - 1), "DSP::remove(DSP#1)") << "taken out first";
        }

    // With effects bypassed the source switches its filters' units off.
    source.SetBypassEffects(true);
    const Calls bypassed = Take(kWiring);
    EXPECT_NE(std::find(bypassed.begin(), bypassed.end(), "DSP::setActive(DSP#1, false)"), bypassed.end());
}

// Without a clip only a script filter could be played: a built-in one warns and nothing plays.
TEST_F(AudioSourceCalls, WithoutAClipABuiltInFilterIsNotPlayed)
{
    AudioSource& source = MakeSource("clipless", Vector3f::zero, nullptr);
    components.push_back(&source);
    AddFilter(*source.GetGameObject());
    kit.calls.clear();
    CoreTesting::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.GetMainChannel());
    EXPECT_TRUE(kit.CallsOf("System::playDSP").empty());
    EXPECT_TRUE(kit.CallsOf("System::playSound").empty());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                            "audiosource (clipless)."),
              std::string::npos)
        << lines[0];
}
} // namespace
