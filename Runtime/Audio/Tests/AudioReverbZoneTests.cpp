// Reverb zones on the kit's offline output: the presets against the published environment table
// (read from libopenal-dev's header), loading, consistency, the reverb's life through enable,
// disable, close and reload, and what a listener hears inside, between and outside the radii.
// Also the serialized layouts of the zone and the filters, from their type trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace AudioSourceTesting;
using AudioTesting::Render;
using AudioTesting::ScopedAudioManager;

namespace
{
// The 26 environments of the header, in the order of the preset table from 1.
const char* kEnvironments[] = {"GENERIC",    "PADDEDCELL", "ROOM",          "BATHROOM",        "LIVINGROOM",
                               "STONEROOM",  "AUDITORIUM", "CONCERTHALL",   "CAVE",            "ARENA",
                               "HANGAR",     "CARPETEDHALLWAY", "HALLWAY",  "STONECORRIDOR",   "ALLEY",
                               "FOREST",     "CITY",       "MOUNTAINS",     "QUARRY",          "PLAIN",
                               "PARKINGLOT", "SEWERPIPE",  "UNDERWATER",    "DRUGGED",         "DIZZY",
                               "PSYCHOTIC"};

// The numbers of one environment's initialiser: density, diffusion, gain, gain HF, gain LF, decay
// time, decay HF ratio, decay LF ratio, reflections gain, reflections delay, its pan (3), late
// gain, late delay, its pan (3), echo time and depth, modulation time and depth, air absorption,
// HF reference, LF reference, rolloff, HF limit.
std::vector<double> EnvironmentNumbers(const std::string& header, const std::string& name)
{
    // The trailing space in the key keeps a name from matching a longer macro name that merely
    // begins with it. A name that isn't found gives an empty vector, which the caller's size check
    // turns into a failure.
    const std::string key = "#define EFX_REVERB_PRESET_" + name + " ";
    size_t at = header.find(key);
    if (at == std::string::npos)
        return {};
    // Reading begins at the brace, so nothing in the macro's name can be taken for a number, and
    // runs to the end of the brace's own line. The whole initialiser therefore has to stand on
    // that one line.
    at = header.find('{', at);
    const size_t end = header.find('\n', header.find('\n', at) == at ? at + 1 : at);
    std::vector<double> numbers;
    const char* p = header.c_str() + at;
    const char* stop = header.c_str() + end;
    while (p < stop)
    {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')
        {
            char* after = nullptr;
            numbers.push_back(std::strtod(p, &after));
            p = after;
            // strtod stops at a float suffix: "0.3162f" yields 0.3162 and leaves p on the f, which
            // is stepped over here.
            if (*p == 'f' || *p == 'x')
                ++p;
        }
        else
            ++p;
    }
    return numbers;
}

// Converts a linear amplitude gain to hundredths of a decibel, rounded to the nearest integer. A
// gain of 0.3162 has a logarithm of about -0.50004, so it gives -1000. Zero has no finite
// logarithm and is mapped to -10000, the same level the Off preset uses for silence.
int Millibels(double gain)
{
    return gain <= 0.0 ? -10000 : int(std::lround(2000.0 * std::log10(gain)));
}

// Fixture for the zone tests. What its helpers make is recorded in the inherited components and
// clips lists, and the listening test empties both itself when it swaps the manager.
class AudioReverbZones : public OfflineAudioTest
{
protected:
    AudioReverbZone& Zone(const Vector3f& position, float minimum, float maximum)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("zone");
        GameObjectTesting::TransformOf(gameObject).SetPosition(position);
        auto* zone =
            static_cast<AudioReverbZone*>(Object::Produce(AudioReverbZone::ClassID, 0, kMemAudio, kCreateAndRegister));
        // The defaults go in first because they would overwrite the distances. Both distances and
        // the transform are in place before the load call, since a test reads them back from the
        // reverb without running a manager update in between.
        zone->ResetToDefaults();
        zone->m_MinDistance = minimum;
        zone->m_MaxDistance = maximum;
        gameObject.AddComponentInternal(*zone);
        zone->OnAfterLoad(0x1);
        components.push_back(zone);
        return *zone;
    }
    // Makes a mono clip of 4096 pseudo-random samples. The seed is fixed, so each call produces
    // the same samples, and the listening test depends on that when it subtracts one rendering
    // from another.
    AudioClip* Noise()
    {
        std::vector<int16_t> samples(4096);
        unsigned seed = 7;
        for (int16_t& s : samples)
        {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat quickly. The
            // result lies in -10000 to 9999: the first step turns seed 7 into 3429651764, whose
            // upper half is 52332, giving 12332 after the modulo and a sample of 2332.
            s = int16_t((seed >> 16) % 20000) - 10000;
        }
        AudioClip* clip = ClipFromSamples(samples, 1, 44100, false);
        clips.push_back(clip);
        return clip;
    }
};
} // namespace

// Preset numbers start at 1 while the name array starts at 0, hence the minus one. Header values
// at indices 7, 10 to 12, 15 to 22, 25 and 26 are not compared, so a change to the matching record
// fields would go unnoticed here.
TEST(AudioReverbPresets, EveryPresetIsThePublishedEnvironmentConverted)
{
    std::ifstream file(CORVA_EFX_PRESETS_HEADER);
    ASSERT_TRUE(file.good()) << CORVA_EFX_PRESETS_HEADER;
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    for (int preset = 1; preset <= 26; ++preset)
    {
        const std::vector<double> e = EnvironmentNumbers(header, kEnvironments[preset - 1]);
        // Has to be a fatal check: the lines below index as far as 24, and a missing environment
        // yields an empty vector.
        ASSERT_EQ(e.size(), 27u) << kEnvironments[preset - 1];
        const AudioKit::ReverbProperties p = GetReverbPreset(preset);
        const char* name = kEnvironments[preset - 1];
        EXPECT_EQ(p.room, Millibels(e[2])) << name;
        EXPECT_EQ(p.roomHF, Millibels(e[3])) << name;
        EXPECT_EQ(p.roomLF, Millibels(e[4])) << name;
        EXPECT_FLOAT_EQ(p.decayTime, float(e[5])) << name;
        EXPECT_FLOAT_EQ(p.decayHFRatio, float(e[6])) << name;
        EXPECT_EQ(p.reflections, Millibels(e[8])) << name;
        EXPECT_FLOAT_EQ(p.reflectionsDelay, float(e[9])) << name;
        EXPECT_EQ(p.reverb, Millibels(e[13])) << name;
        EXPECT_FLOAT_EQ(p.reverbDelay, float(e[14])) << name;
        EXPECT_FLOAT_EQ(p.hfReference, float(e[23])) << name;
        EXPECT_FLOAT_EQ(p.lfReference, float(e[24])) << name;
        // The header holds diffusion as a fraction and the record as a percentage, so 1.0 becomes
        // 100.
        EXPECT_FLOAT_EQ(p.diffusion, float(e[1] * 100.0)) << name;
        // Density isn't taken from the header's first number: each preset is expected to hold 100,
        // whatever the environment says.
        EXPECT_EQ(p.density, 100.0f) << name;
    }
    // Generic as the component's own documentation gives it.
    const AudioKit::ReverbProperties generic = GetReverbPreset(1);
    EXPECT_EQ(generic.room, -1000);
    EXPECT_EQ(generic.roomHF, -100);
    EXPECT_EQ(generic.decayTime, 1.49f);
    EXPECT_EQ(generic.decayHFRatio, 0.83f);
    EXPECT_EQ(generic.reflections, -2602);
    EXPECT_EQ(generic.reflectionsDelay, 0.007f);
    EXPECT_EQ(generic.reverb, 200);
    EXPECT_EQ(generic.reverbDelay, 0.011f);
    EXPECT_EQ(generic.diffusion, 100.0f);
    EXPECT_EQ(generic.density, 100.0f);
    // Off: silent levels, the rest generic's.
    const AudioKit::ReverbProperties off = GetReverbPreset(0);
    for (int level : {off.room, off.roomHF, off.roomLF, off.reflections, off.reverb})
        EXPECT_EQ(level, -10000);
    EXPECT_EQ(off.decayTime, generic.decayTime);
    EXPECT_EQ(off.reverbDelay, generic.reverbDelay);
    EXPECT_EQ(off.diffusion, generic.diffusion);
    // The table accepts neither end's neighbour. 27 is the value the zone tests use for a user
    // preset, so it must not count as a table entry.
    EXPECT_FALSE(IsReverbPreset(27));
    EXPECT_FALSE(IsReverbPreset(-1));
}

// Stale field values are written before the load, so the checks can tell a preset that overwrites
// them from a user preset that leaves them alone. The rolloff factor is the exception and becomes
// zero in both cases.
TEST_F(AudioReverbZones, LoadingAPresetShowsItsValuesAndAUserPresetKeepsTheFields)
{
    AudioReverbZone& preset = Loose<AudioReverbZone>();
    preset.m_ReverbPreset = 1;
    preset.m_Room = -3000;
    preset.m_DecayTime = 7.0f;
    preset.m_RoomRolloffFactor = 3.0f;
    preset.OnAfterLoad(0);
    EXPECT_EQ(preset.m_Room, -1000);
    EXPECT_EQ(preset.m_DecayTime, 1.49f);
    EXPECT_EQ(preset.m_Reflections, -2602);
    EXPECT_EQ(preset.m_RoomRolloffFactor, 0.0f);

    AudioReverbZone& user = Loose<AudioReverbZone>();
    user.m_ReverbPreset = 27;
    user.m_Room = -3000;
    user.m_DecayTime = 7.0f;
    user.m_Diffusion = 40.0f;
    user.m_RoomRolloffFactor = 3.0f;
    user.OnAfterLoad(0);
    EXPECT_EQ(user.m_Room, -3000);
    EXPECT_EQ(user.m_DecayTime, 7.0f);
    EXPECT_EQ(user.m_Diffusion, 40.0f);
    EXPECT_EQ(user.m_RoomRolloffFactor, 0.0f) << "the rolloff factor has no place in the record";
    const AudioKit::ReverbProperties record = user.GetReverbProperties();
    // The test sets none of these remaining record entries on the zone, so they show what the
    // conversion fills in by itself. The environment is -1 for a user preset.
    EXPECT_EQ(record.environment, -1);
    EXPECT_EQ(record.room, -3000);
    EXPECT_EQ(record.decayLFRatio, 1.0f);
    EXPECT_EQ(record.modulationTime, 0.25f);
    EXPECT_EQ(record.flags, 0x33Fu);
}

TEST_F(AudioReverbZones, TheConsistencyCheckHoldsEveryFieldInItsBounds)
{
    AudioReverbZone& zone = Loose<AudioReverbZone>();
    struct FloatField
    {
        // Member pointers let one loop drive each field through the same inputs. Their row index,
        // printed on failure, comes from subtracting the array's start from the element's address.
        float AudioReverbZone::*field;
        float lo, hi;
    } floats[] = {{&AudioReverbZone::m_DecayTime, 0.1f, 20},      {&AudioReverbZone::m_DecayHFRatio, 0.1f, 2},
                  {&AudioReverbZone::m_ReflectionsDelay, 0, 0.3f}, {&AudioReverbZone::m_ReverbDelay, 0, 0.1f},
                  {&AudioReverbZone::m_HFReference, 1000, 20000},  {&AudioReverbZone::m_LFReference, 20, 1000},
                  {&AudioReverbZone::m_RoomRolloffFactor, 0, 10},  {&AudioReverbZone::m_Diffusion, 0, 100},
                  {&AudioReverbZone::m_Density, 0, 100}};
    for (const FloatField& f : floats)
        for (auto [in, out] :
             {std::pair{NAN, f.lo}, {-INFINITY, f.lo}, {INFINITY, f.hi}, {f.lo - 1, f.lo}, {f.hi + 1, f.hi}})
        {
            // NaN is in the inputs because every ordered comparison with it is false, so a plain
            // compare-and-assign clamp could let it through. It is expected to land on the lower
            // bound, as negative infinity does. For the decay time, NaN and -0.9 both become 0.1,
            // and 21 becomes 20.
            zone.*f.field = in;
            zone.CheckConsistency();
            EXPECT_EQ(zone.*f.field, out) << "field " << (&f - floats) << " from " << in;
        }
    struct IntField
    {
        int AudioReverbZone::*field;
        int lo, hi;
    } ints[] = {{&AudioReverbZone::m_Room, -10000, 0},      {&AudioReverbZone::m_RoomHF, -10000, 0},
                {&AudioReverbZone::m_RoomLF, -10000, 0},    {&AudioReverbZone::m_Reflections, -10000, 1000},
                {&AudioReverbZone::m_Reverb, -10000, 2000}};
    for (const IntField& f : ints)
        for (auto [in, out] : {std::pair{f.lo - 1, f.lo}, {f.hi + 1, f.hi}, {-2147483647 - 1, f.lo}, {f.lo, f.lo}})
        {
            // The inputs are one step outside either bound, the smallest int, and the lower bound
            // itself, which must stay put. For m_Reverb, -10001 becomes -10000 and 2001 becomes
            // 2000.
            zone.*f.field = in;
            zone.CheckConsistency();
            EXPECT_EQ(zone.*f.field, out) << "field " << (&f - ints) << " from " << in;
        }
    zone.m_MinDistance = NAN;
    zone.m_MaxDistance = 5;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_MinDistance, 0.0f);
    zone.m_MinDistance = 8;
    zone.m_MaxDistance = 5;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_MaxDistance, 8.0f) << "a max below the min becomes equal to it";
    // Just finiteness is required here, so the limit that replaces infinity can change without
    // breaking the test.
    zone.m_MaxDistance = INFINITY;
    zone.CheckConsistency();
    EXPECT_TRUE(std::isfinite(zone.m_MaxDistance));
}

// Follows one zone through its states and looks at the kit's reverb object instead of the
// component's fields. The handle fetched at the start is reused up to the close; afterwards it is
// fetched anew, because the reload makes another reverb.
TEST_F(AudioReverbZones, AZonesReverbFollowsEnableDisableCloseAndReload)
{
    AudioReverbZone& zone = Zone(Vector3f(1, 2, 3), 4, 9);
    AudioKit::Reverb reverb = zone.GetReverb();
    ASSERT_TRUE(reverb);
    AudioKit::Vector position{};
    float minimum = 0, maximum = 0;
    ASSERT_EQ(reverb.get3DAttributes(&position, &minimum, &maximum), AudioKit::RESULT_OK);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(minimum, 4.0f);
    EXPECT_EQ(maximum, 9.0f);
    AudioKit::ReverbProperties properties;
    ASSERT_EQ(reverb.getProperties(&properties), AudioKit::RESULT_OK);
    EXPECT_EQ(properties.room, -1000);

    // The manager's frame moves the reverb with its transform.
    GameObjectTesting::TransformOf(*zone.GetGameObject()).SetPosition(Vector3f(5, 0, 0));
    // The position is read through the handle fetched earlier, so the update has to move the
    // existing reverb and not replace it.
    manager->Update();
    ASSERT_EQ(reverb.get3DAttributes(&position, &minimum, &maximum), AudioKit::RESULT_OK);
    EXPECT_EQ(position.x, 5.0f);

    bool active = true;
    zone.SetEnabled(false);
    // Disabling may only switch the reverb's active state. The handle must compare equal to the
    // first one, and enabling again must act on the same object.
    EXPECT_EQ(zone.GetReverb(), reverb) << "disabling keeps the reverb";
    ASSERT_EQ(reverb.getActive(&active), AudioKit::RESULT_OK);
    EXPECT_FALSE(active);
    zone.SetEnabled(true);
    ASSERT_EQ(reverb.getActive(&active), AudioKit::RESULT_OK);
    EXPECT_TRUE(active);

    manager->CloseFMOD();
    EXPECT_FALSE(zone.GetReverb()) << "closing releases it";
    manager->ReloadFMODSounds();
    ASSERT_TRUE(zone.GetReverb()) << "reloading makes it again";
    ASSERT_EQ(zone.GetReverb().getActive(&active), AudioKit::RESULT_OK);
    EXPECT_TRUE(active);
    ASSERT_EQ(zone.GetReverb().get3DAttributes(&position, &minimum, &maximum), AudioKit::RESULT_OK);
    // No manager update runs between the reload and this read, so the new reverb must already have
    // the moved position, 5, and not the 1 it was first made with.
    EXPECT_EQ(position.x, 5.0f);
}

// Uses a filter on the listener, whose effect can be computed exactly, to show that the reload
// restores a working DSP in the signal path and not just a non-null pointer.
TEST_F(AudioReverbZones, CloseReleasesAndReloadHangsTheListenersFiltersAgain)
{
    AudioListener& listener = Listener(Vector3f::zero);
    auto* distortion = static_cast<AudioDistortionFilter*>(
        Object::Produce(AudioDistortionFilter::ClassID, 0, kMemAudio, kCreateAndRegister));
    distortion->ResetToDefaults();
    distortion->SetDistortionLevel(0.75f);
    listener.GetGameObject()->AddComponentInternal(*distortion);
    distortion->OnAfterLoad(0x1);
    ASSERT_TRUE(distortion->GetDSPIfExists());
    manager->CloseFMOD();
    EXPECT_FALSE(distortion->GetDSPIfExists()) << "released with the kit";
    manager->ReloadFMODSounds();
    ASSERT_TRUE(distortion->GetDSPIfExists());
    distortion->Update();
    // A constant signal makes the expected output independent of the sample's position: 8192 out
    // of 32768 is 0.25. The clip is longer than the 2048 requested below, so the sample at 2000
    // falls inside it.
    AudioSource& source = Source(ClipFromSamples(std::vector<int16_t>(8192, 8192), 1, 44100, false));
    clips.push_back(source.GetAudioClip());
    source.Play();
    manager->Update();
    // With level 0.75 the shaping factor a is 2 × 0.75 ÷ 0.25 = 6, and the curve is 7x ÷ (1 + 6x).
    // An x of 0.25 would come out as 0.7, so a filter left out of the path is easy to tell apart.
    const double x = 0.25 * kCentre, a = 2 * 0.75 / 0.25;
    EXPECT_NEAR(Render(*manager, 2048)[2000], (1 + a) * x / (1 + a * x), 1e-5) << "on FX_IgnoreVol again";
}

TEST_F(AudioReverbZones, AListenerHearsTheZoneByItsWeight)
{
    // A manager of its own for each: the clip's sound is made on its kit.
    auto mix = [&](float listenerX, bool enabled) {
        // Clips go before the manager does, because their sounds belong to its kit.
        for (AudioClip* clip : clips)
            AudioTesting::DestroyClip(clip);
        clips.clear();
        // The old manager is destroyed explicitly first. Assigning alone would build the new one
        // while the old still existed. The raw manager pointer must then be refreshed, as it would
        // otherwise point at the destroyed one.
        scope.reset();
        scope = std::make_unique<ScopedAudioManager>(true);
        manager = &**scope;
        AudioClip* noise = Noise();
        Listener(Vector3f(listenerX, 0, 0));
        AudioReverbZone& zone = Zone(Vector3f(10, 0, 0), 2, 6);
        zone.SetEnabled(enabled);
        AudioSource& source = Source(noise);
        source.Play();
        manager->Update();
        std::vector<float> out = Render(*manager, 16384);
        // The objects of this run are destroyed and the list emptied, so the next run doesn't mix
        // in an earlier zone.
        for (Corva::Component* component : components)
            Destroy(*component);
        components.clear();
        return out;
    };
    // The zone sits at x = 10 with radii 2 and 6. Listeners at 20, 11 and 14 are 10, 1 and 4 away:
    // beyond the outer radius, within the inner one, and halfway between.
    const std::vector<float> outside = mix(20, true), inside = mix(11, true), between = mix(14, true);
    const std::vector<float> disabled = mix(11, false);
    EXPECT_EQ(disabled, outside) << "a disabled zone is inactive";
    double dry = 0, wet = 0, worst = 0;
    for (float v : outside)
        dry += double(v) * v;
    EXPECT_GT(dry, 1.0) << "the source plays";
    for (size_t i = 0; i < inside.size(); ++i)
    {
        // The outside rendering is the dry signal alone, so subtracting it leaves the reverb's
        // share. This works only while the dry signal is the same at each listener position.
        const double w = double(inside[i]) - outside[i];
        wet += w * w;
        // (6 − 4) ÷ (6 − 2): half the wet signal.
        worst = std::max(worst, std::fabs(double(between[i]) - outside[i] - 0.5 * w));
    }
    // Without this, a silent reverb would pass the half-weight check, since half of nothing is
    // nothing.
    EXPECT_GT(wet, 0.1);
    EXPECT_LT(worst, 1e-5);
}

// Pins field names, order, types and version for each component. Renaming, reordering or retyping
// a serialized field makes this fail, which signals that stored data would be read differently.
TEST(AudioFilterLayouts, TheTypeTreesNameTheFieldsInTheirSerializedOrder)
{
    EnsureWorld();
    struct Case
    {
        int classID;
        const char* type;
        int version;
        std::vector<const char*> names;
    } cases[] = {
        {AudioChorusFilter::ClassID, "AudioChorusFilter", 1,
         {"m_DryMix", "m_WetMix1", "m_WetMix2", "m_WetMix3", "m_Delay", "m_Rate", "m_Depth"}},
        {AudioDistortionFilter::ClassID, "AudioDistortionFilter", 1, {"m_DistortionLevel"}},
        {AudioEchoFilter::ClassID, "AudioEchoFilter", 1, {"m_Delay", "m_DecayRatio", "m_WetMix", "m_DryMix"}},
        {AudioHighPassFilter::ClassID, "AudioHighPassFilter", 1, {"m_CutoffFrequency", "m_HighpassResonanceQ"}},
        {AudioLowPassFilter::ClassID, "AudioLowPassFilter", 3,
         {"m_CutoffFrequency", "m_LowpassResonanceQ", "lowpassLevelCustomCurve"}},
        {AudioReverbFilter::ClassID, "AudioReverbFilter", 1,
         {"m_DryLevel", "m_Room", "m_RoomHF", "m_RoomRolloff", "m_DecayTime", "m_DecayHFRatio", "m_ReflectionsLevel",
          "m_ReverbLevel", "m_ReverbDelay", "m_Diffusion", "m_Density", "m_HFReference", "m_RoomLF", "m_LFReference",
          "m_ReflectionsDelay", "m_ReverbPreset"}},
        {AudioReverbZone::ClassID, "AudioReverbZone", 1,
         {"m_MinDistance", "m_MaxDistance", "m_ReverbPreset", "m_Room", "m_RoomHF", "m_DecayTime", "m_DecayHFRatio",
          "m_Reflections", "m_ReflectionsDelay", "m_Reverb", "m_ReverbDelay", "m_HFReference", "m_RoomRolloffFactor",
          "m_Diffusion", "m_Density", "m_LFReference", "m_RoomLF"}},
    };
    for (const Case& c : cases)
    {
        Object* object = Object::Produce(c.classID, 0, kMemAudio, kCreateAndRegister);
        ASSERT_NE(object, nullptr) << c.type;
        object->ResetToDefaults();
        TypeTree tree;
        ManagerTesting::BuildObjectTypeTree(*object, tree);
        EXPECT_EQ(tree.m_Type, c.type);
        EXPECT_EQ(tree.m_Version, c.version) << c.type;
        // Two children precede the component's own fields, the second being m_Enabled, hence the
        // offset of 2 here and in the loop. The fatal check also keeps that loop within the
        // children.
        ASSERT_EQ(tree.m_Children.size(), c.names.size() + 2) << c.type;
        EXPECT_EQ(tree.m_Children[1]->m_Name, "m_Enabled");
        for (size_t i = 0; i < c.names.size(); ++i)
        {
            const TypeTree& child = *tree.m_Children[i + 2];
            EXPECT_EQ(child.m_Name, c.names[i]) << c.type;
            const std::string name = child.m_Name;
            // Float is the rule and the branches list the exceptions. Names alone don't decide:
            // m_Room is an int in the zone but a float in the reverb filter, and m_Delay is
            // unsigned in the echo but a float in the chorus.
            std::string expected = "float";
            if (name == "m_ReverbPreset" || (c.classID == AudioReverbZone::ClassID &&
                                              (name == "m_Room" || name == "m_RoomHF" || name == "m_RoomLF" ||
                                               name == "m_Reflections" || name == "m_Reverb")))
                expected = "int";
            else if (c.classID == AudioEchoFilter::ClassID && name == "m_Delay")
                expected = "unsigned int";
            else if (name == "lowpassLevelCustomCurve")
                expected = "AnimationCurve";
            EXPECT_EQ(child.m_Type, expected) << c.type << " " << name;
        }
        DestroySingleObject(object);
    }
}

// Feeds hand-built bytes to the echo and writes them out again. The four values all differ and are
// exact in binary, so swapped fields show up and exact comparison is valid.
TEST(AudioFilterLayouts, TheEchoWritesItsWetMixBeforeItsDryMix)
{
    EnsureWorld();
    auto* echo = static_cast<AudioEchoFilter*>(Object::Produce(AudioEchoFilter::ClassID, 0, kMemAudio, kCreateAndRegister));
    echo->ResetToDefaults();
    // Twelve bytes come before the echo's own fields: eight left zero, then the enabled byte and
    // its padding. Four values of four bytes follow, 28 bytes in all.
    std::vector<UInt8> bytes(12, 0);
    bytes[8] = 1; // m_Enabled, then three bytes of alignment
    auto add = [&](const void* p) { bytes.insert(bytes.end(), (const UInt8*)p, (const UInt8*)p + 4); };
    const UInt32 delay = 250;
    const float decay = 0.25f, wet = 0.75f, dry = 0.125f;
    add(&delay);
    add(&decay);
    add(&wet);
    add(&dry);
    ASSERT_TRUE(ManagerTesting::ReadObject(*echo, bytes));
    EXPECT_EQ(echo->GetDelay(), 250u);
    EXPECT_EQ(echo->GetWetMix(), 0.75f);
    EXPECT_EQ(echo->GetDryMix(), 0.125f);
    // The byte comparison also covers the decay ratio, which isn't read back above, and the
    // enabled byte with its padding.
    EXPECT_EQ(ManagerTesting::WriteObject(*echo), bytes);
    DestroySingleObject(echo);
}
