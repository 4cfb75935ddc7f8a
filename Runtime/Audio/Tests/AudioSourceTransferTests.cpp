// The source's serialized layout against bytes written out by hand: the field order, the alignment
// after m_PlayOnAwake, Mute and BypassReverbZones, rolloffMode through an int, the three curves,
// the type tree's names, version and meta flags; and the listener, which keeps only the
// behaviour's fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace AudioSourceTesting;

namespace
{
// Builds a file image by appending values in call order. Multi-byte values are copied as they lie
// in memory, so they take the byte order of the machine running the test.
struct Bytes
{
    std::vector<UInt8> data;
    void I32(SInt32 v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void U8(UInt8 v) { data.push_back(v); }
    // Pads with zeros to the next multiple of 4, counted from the start of data, and adds nothing
    // when already there. The padding is right only if the buffer begins with the object's first
    // field: after the behaviour's 4 + 4 + 1 = 9 bytes it adds 3.
    void Align()
    {
        while (data.size() % 4)
            data.push_back(0);
    }
    void Raw(const void* p, size_t n)
    {
        const UInt8* b = static_cast<const UInt8*>(p);
        data.insert(data.end(), b, b + n);
    }
    // count, the keys (time, value, in slope, out slope), then the stored wrap modes.
    void Curve(const std::vector<std::vector<float>>& keys, SInt32 pre, SInt32 post)
    {
        // Everything in a curve is four bytes wide, so no alignment is needed: two keys take 4 + 2
        // x 16 + 8 = 44 bytes, one key 28.
        I32((SInt32)keys.size());
        for (const std::vector<float>& key : keys)
            for (float f : key)
                F32(f);
        I32(pre);
        I32(post);
    }
};

// The behaviour part: the game object reference (file ID, path ID) and m_Enabled, aligned.
void BehaviourPart(Bytes& b, UInt8 enabled)
{
    b.I32(0);
    b.I32(0);
    b.U8(enabled);
    b.Align();
}

// The fixed fields take 64 bytes and the curves 44 + 28 + 44, 180 in all. A field added to or
// removed from the source has to change here, in the name and type lists and in countAt of the
// truncation test.
std::vector<UInt8> SourceBytes()
{
    Bytes b;
    BehaviourPart(b, 1);
    b.I32(4242); // m_audioClip: the reference, unresolved
    b.I32(0);
    b.U8(0); // m_PlayOnAwake
    b.Align();
    b.F32(0.75f);  // m_Volume
    b.F32(-1.5f);  // m_Pitch
    // Loop and Mute lie side by side with no padding between them; the two zeros that fill the
    // word come only after Mute.
    b.U8(1);       // Loop
    b.U8(1);       // Mute
    b.Align();
    b.I32(7);      // Priority
    b.F32(2.5f);   // DopplerLevel
    b.F32(3.0f);   // MinDistance
    b.F32(40.0f);  // MaxDistance
    b.F32(-0.25f); // Pan2D
    b.I32(1);      // rolloffMode
    b.U8(1);       // BypassEffects
    b.U8(0);       // BypassListenerEffects
    b.U8(1);       // BypassReverbZones
    b.Align();
    b.Curve({{0, 1, 0, -2}, {0.5f, 0.25f, -2, 0}}, 2, 1); // rolloffCustomCurve
    b.Curve({{0, 0.5f, 0, 0}}, 0, 2);                    // panLevelCustomCurve
    b.Curve({{0.25f, 0.125f, 1, 1}, {1, 1, 0, 0}}, 2, 2); // spreadCustomCurve
    return b.data;
}

// Exact comparison is right here, because the floats are only copied from the bytes and never
// computed. The checks do not stop the test, so one run reports each field that differs.
void ExpectKey(const Keyframe& key, float time, float value, float in, float out)
{
    EXPECT_EQ(key.time, time);
    EXPECT_EQ(key.value, value);
    EXPECT_EQ(key.inSlope, in);
    EXPECT_EQ(key.outSlope, out);
}

// Make puts its objects in the list and TearDown destroys what the list holds, so a test must not
// destroy them itself.
class AudioSourceLayout : public ::testing::Test
{
protected:
    void SetUp() override { EnsureWorld(); }
    void TearDown() override
    {
        for (Object* object : objects)
            DestroySingleObject(object);
    }
    template <class T>
    T& Make()
    {
        return MakeLoose<T>(objects);
    }
    std::vector<Object*> objects;
};

TEST_F(AudioSourceLayout, TheFieldsReadAndWriteInTheirOrderWithTheirAlignment)
{
    AudioSource& source = Make<AudioSource>();
    const std::vector<UInt8> fixture = SourceBytes();
    // A refused read ends the test here; the checks below would otherwise compare the fixture with
    // whatever the source held before.
    ASSERT_TRUE(ManagerTesting::ReadObject(source, fixture));
    EXPECT_TRUE(source.GetEnabled());
    EXPECT_EQ(source.GetAudioClipInstanceID(), 4242);
    EXPECT_FALSE(source.GetPlayOnAwake());
    EXPECT_EQ(source.GetVolume(), 0.75f);
    EXPECT_EQ(source.GetPitch(), -1.5f);
    EXPECT_TRUE(source.GetLoop());
    EXPECT_TRUE(source.GetMute());
    EXPECT_EQ(source.GetPriority(), 7);
    EXPECT_EQ(source.GetDopplerLevel(), 2.5f);
    EXPECT_EQ(source.GetMinDistance(), 3.0f);
    EXPECT_EQ(source.GetMaxDistance(), 40.0f);
    EXPECT_EQ(source.GetPan(), -0.25f);
    EXPECT_EQ(source.GetRolloffMode(), 1);
    EXPECT_TRUE(source.GetBypassEffects());
    EXPECT_FALSE(source.GetBypassListenerEffects());
    EXPECT_TRUE(source.GetBypassReverbZones());
    AnimationCurve& rolloff = source.GetCustomRolloffCurve();
    // Stops the test on a wrong count, so that GetKey(1) below is not asked for a key that is not
    // there.
    ASSERT_EQ(rolloff.GetKeyCount(), 2);
    ExpectKey(rolloff.GetKey(0), 0, 1, 0, -2);
    ExpectKey(rolloff.GetKey(1), 0.5f, 0.25f, -2, 0);
    // The wrap modes have one numbering in the file and another in memory: 0, 1 and 2 become 4, 2
    // and 8. Writing has to turn them back, or the byte comparison at the end fails.
    EXPECT_EQ(rolloff.GetPreInfinity(), 8) << "stored 2 is clamp";
    EXPECT_EQ(rolloff.GetPostInfinity(), 2) << "stored 1 is repeat";
    ASSERT_EQ(source.GetCustomPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetCustomPanLevelCurve().GetPreInfinity(), 4) << "stored 0 is ping-pong";
    ASSERT_EQ(source.GetCustomSpreadCurve().GetKeyCount(), 2);
    ExpectKey(source.GetCustomSpreadCurve().GetKey(0), 0.25f, 0.125f, 1, 1);
    // Comparing all 180 bytes also covers what no getter above looks at: the padding, the pan
    // level key, the second spread key and the remaining wrap modes.
    EXPECT_EQ(ManagerTesting::WriteObject(source), fixture) << "written back byte for byte";
}

TEST_F(AudioSourceLayout, TheTypeTreeNamesTheFieldsWithVersionThreeAndTheMetaFlag)
{
    AudioSource& source = Make<AudioSource>();
    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(source, tree);
    EXPECT_EQ(tree.m_Type, "AudioSource");
    EXPECT_EQ(tree.m_Version, 3);
    // This list and the types below run in parallel by index, in stored order. A new field goes at
    // the same index in both, and one placed before m_Volume also shifts the children 3 and 4
    // checked further down.
    const char* names[] = {"m_GameObject", "m_Enabled", "m_audioClip", "m_PlayOnAwake", "m_Volume", "m_Pitch", "Loop",
                           "Mute", "Priority", "DopplerLevel", "MinDistance", "MaxDistance", "Pan2D", "rolloffMode",
                           "BypassEffects", "BypassListenerEffects", "BypassReverbZones", "rolloffCustomCurve",
                           "panLevelCustomCurve", "spreadCustomCurve"};
    const char* types[] = {"PPtr<GameObject>", "UInt8", "PPtr<AudioClip>", "bool", "float", "float", "bool", "bool",
                           "int", "float", "float", "float", "float", "int", "bool", "bool", "bool",
                           "AnimationCurve", "AnimationCurve", "AnimationCurve"};
    // The count is settled first, so the loop cannot run past the end of either list.
    ASSERT_EQ(tree.m_Children.size(), sizeof(names) / sizeof(names[0]));
    for (size_t i = 0; i < tree.m_Children.size(); ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]) << i;
        EXPECT_EQ(tree.m_Children[i]->m_Type, types[i]) << names[i];
    }
    // Only this one bit is tested, whatever else the flag holds. Its neighbour m_Volume must lack
    // it, so setting the bit on every field would fail too.
    EXPECT_EQ(tree.m_Children[3]->m_MetaFlag & 2048u, 2048u) << "m_PlayOnAwake";
    EXPECT_EQ(tree.m_Children[4]->m_MetaFlag & 2048u, 0u);
    const TypeTree* curve = ManagerTesting::FindChild(tree, "rolloffCustomCurve");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_Version, 2);
    ASSERT_EQ(curve->m_Children.size(), 3u);
    EXPECT_EQ(curve->m_Children[0]->m_Name, "m_Curve");
    EXPECT_EQ(curve->m_Children[1]->m_Name, "m_PreInfinity");
    EXPECT_EQ(curve->m_Children[2]->m_Name, "m_PostInfinity");
}

TEST_F(AudioSourceLayout, ATruncatedFileIsRefusedWithoutAKeyCountLargerThanTheBytes)
{
    AudioSource& source = Make<AudioSource>();
    std::vector<UInt8> fixture = SourceBytes();
    // The rolloff curve's key count follows the behaviour (12), the clip (8), m_PlayOnAwake (4),
    // volume and pitch (8), Loop and Mute (4), five numbers and the mode (24) and the bools (4).
    const size_t countAt = 12 + 8 + 4 + 8 + 4 + 24 + 4;
    // The sum is 64, which leaves 116 bytes from the count onward. The count written there claims
    // 2147483647 keys, nearly 32 GiB at 16 bytes a key.
    const SInt32 huge = 0x7FFFFFFF;
    std::memcpy(fixture.data() + countAt, &huge, 4);
    EXPECT_FALSE(ManagerTesting::ReadObject(source, fixture));
    EXPECT_EQ(source.GetCustomRolloffCurve().GetKeyCount(), 0) << "no keys read from bytes that are not there";
}

TEST_F(AudioSourceLayout, TheListenerKeepsOnlyTheBehavioursFields)
{
    AudioListener& listener = Make<AudioListener>();
    Bytes b;
    BehaviourPart(b, 0);
    ASSERT_TRUE(ManagerTesting::ReadObject(listener, b.data));
    EXPECT_FALSE(listener.GetEnabled());
    // The output must be the same 12 bytes: 4 + 4 for the reference, 1 for m_Enabled and 3 of
    // padding. One more field on the listener would lengthen it.
    EXPECT_EQ(ManagerTesting::WriteObject(listener), b.data);
    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(listener, tree);
    EXPECT_EQ(tree.m_Type, "AudioListener");
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Children[1]->m_Name, "m_Enabled");
}
} // namespace
