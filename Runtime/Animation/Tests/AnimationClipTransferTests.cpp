// The clip's serialized form: written with the test file writer, loaded through the persistent
// manager and compared field by field, compressed and not; the default muscle constant; stored data
// that must be refused or trimmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
typedef KeyframeTpl<Quaternionf> QKey;

// Runs its body once per process: both the ClipLoading fixture and NewClip call it, and later
// calls return at the flag. The flag is set before the registrations, so a nested call would
// return at once instead of registering twice. Classes must be registered before a clip can be
// produced or loaded.
void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    SerializeTesting::EnsurePersistTestClasses();
    ObjectTesting::EnsureClassesInitialized();
}

// Builds a registered clip directly, without reading it from a file, so OnAfterLoad is called by
// hand after the name is set. Nothing here owns the result: the test that asks for a clip ends by
// passing it to DestroySingleObject.
AnimationClip& NewClip(const char* name = "Run")
{
    EnsureInitialized();
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip->SetName(name);
    clip->OnAfterLoad(0);
    return *clip;
}

// Makes one key for each entry of times, turning further about x with every key. Key i holds (sin
// a, 0, 0, cos a) with a = 0.3 * (i + 1), which has unit length for any i; key 0 is therefore
// about (0.296, 0, 0, 0.955). An empty times gives a curve without keys.
QuaternionCurve Rotation(const char* path, std::vector<float> times)
{
    QuaternionCurve curve;
    curve.path = path;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const float angle = 0.3f * float(i + 1);
        QKey key(times[i], Quaternionf(std::sin(angle), 0, 0, std::cos(angle)));
        // The slopes differ by component and, in x, by key, so swapped components or keys show up
        // in a comparison. With two keys they run from -0.5 to 0.25, which is the range of 0.75
        // that the compressed tolerance is built on.
        key.inSlope = key.outSlope = Quaternionf(0.25f * float(i), -0.5f, 0, 0.125f);
        curve.curve.GetKeys().push_back(key);
    }
    // Set explicitly so that ExpectSameClip has a chosen wrap mode to compare, and not just
    // whatever a new curve starts with.
    curve.curve.SetStoredPreInfinity(kInternalWrapRepeat);
    return curve;
}

// A clip with every kind of curve, events, settings and a small muscle clip with its bindings.
void Fill(AnimationClip& clip)
{
    // Every time here must survive compression exactly, because ExpectSameKeys compares times
    // without a tolerance. Two curves of different lengths also show whether one curve's keys run
    // into the next.
    clip.GetRotationCurves().push_back(Rotation("Hips", {0.0f, 0.5f, 1.25f}));
    clip.GetRotationCurves().push_back(Rotation("Hips/Spine", {0.25f, 2.0f}));
    Vector3Curve position;
    position.path = "Hips";
    KeyframeTpl<Vector3f> p(0.5f, Vector3f(1, 2, 3));
    p.inSlope = p.outSlope = Vector3f(0.5f, 0, -1);
    position.curve.GetKeys().push_back(p);
    clip.GetPositionCurves().push_back(position);
    // push_back stored a copy, so changing the path here leaves the position curve at \"Hips\"
    // while the scale curve gets \"Hips/Leg\" with the same key.
    position.path = "Hips/Leg";
    clip.GetScaleCurves().push_back(position);
    FloatCurve intensity;
    intensity.path = "Lamp";
    intensity.attribute = "m_Intensity";
    intensity.classID = 108;
    intensity.curve.GetKeys().push_back(Keyframe(1.5f, 4.0f));
    clip.GetFloatCurves().push_back(intensity);
    PPtrCurve sprite;
    sprite.path = "Face";
    sprite.attribute = "m_Sprite";
    sprite.classID = 212;
    sprite.curve.push_back(PPtrKeyframe{0.75f, PPtr<Object>()});
    clip.GetPPtrCurves().push_back(sprite);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Footstep";
    event.data = "left";
    event.floatParameter = 2.5f;
    event.intParameter = -3;
    event.messageOptions = 1;
    clip.AddEvent(event);
    clip.SetSampleRate(30);
    clip.SetWrapMode(2);
    clip.SetUseHighQualityCurve(false);
    clip.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    clip.SetAnimationType(AnimationClip::kGeneric);

    // The muscle constant and everything it points to come from the clip's own allocator and are
    // linked with Set. Nothing is freed here, and the data must not be used after the clip is
    // destroyed.
    tarvolo::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    tarvolo::ClipMuscleConstant* constant = allocator.Construct<tarvolo::ClipMuscleConstant>();
    constant->m_StopTime = 2.5f;
    // Sets the first and the last of the 134 entries and leaves the others at their default of -1.
    // An array read with the wrong length or offset then fails at one end or the other. The index
    // array test also finds the array in the bytes by its count followed by this 1.
    constant->m_IndexArray[0] = 1;
    constant->m_IndexArray[133] = 0;
    constant->m_LoopTime = true;
    constant->m_StartX.t = tarvolo::float4(1, 2, 3, 0);
    tarvolo::Clip* data = allocator.Construct<tarvolo::Clip>();
    // One streamed frame at 0 keying curve 1 of 2: value 7 + 2u.
    const float frame[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 7.0f};
    // The layout is time, key count, then for each key a curve index and four coefficients,
    // highest power first: 2 + 5 * 1 = 7 words. The count and index are integers in a buffer that
    // otherwise holds floats, so the next copies overwrite words 1 and 2 with the bit pattern of
    // integer 1, not of 1.0f.
    UInt32* words = allocator.ConstructArray<UInt32>(7);
    std::memcpy(words, frame, sizeof(frame));
    const SInt32 one = 1;
    std::memcpy(&words[1], &one, 4);
    std::memcpy(&words[2], &one, 4);
    data->m_StreamedClip.m_Data.Set(words);
    data->m_StreamedClip.m_DataCount = 7;
    data->m_StreamedClip.curveCount = 2;
    // Frames times curves must match the number of samples: 2 * 1 = 2, the size of the array set
    // below.
    data->m_DenseClip.m_FrameCount = 2;
    data->m_DenseClip.m_CurveCount = 1;
    data->m_DenseClip.m_SampleRate = 10;
    float* samples = allocator.ConstructArray<float>(2);
    samples[0] = 0.5f;
    samples[1] = 1.5f;
    data->m_DenseClip.m_SampleArray.Set(samples);
    data->m_DenseClip.m_SampleArraySize = 2;
    // One entry for each curve of the clip: 2 streamed, 1 dense and 0 constant make 3. The delta
    // array below has the same length. IDs, type IDs and indices all differ, so a shifted or
    // swapped field is noticed.
    tarvolo::ValueArrayConstant* values = allocator.Construct<tarvolo::ValueArrayConstant>();
    tarvolo::ValueConstant* entries = allocator.ConstructArray<tarvolo::ValueConstant>(3);
    for (UInt32 i = 0; i < 3; ++i)
        entries[i] = tarvolo::ValueConstant{100 + i, 200 + i, 4, i};
    values->m_ValueArray.Set(entries);
    values->m_Count = 3;
    data->m_Binding.Set(values);
    constant->m_Clip.Set(data);
    // One start and stop value a curve, as the channel table's entries read them.
    tarvolo::ValueDelta* deltas = allocator.ConstructArray<tarvolo::ValueDelta>(3);
    deltas[0] = tarvolo::ValueDelta{-1.0f, 1.0f};
    deltas[1] = tarvolo::ValueDelta{2.0f, 3.0f};
    deltas[2] = tarvolo::ValueDelta{4.0f, 5.0f};
    constant->m_ValueArrayDelta.Set(deltas);
    constant->m_ValueArrayDeltaCount = 3;
    // The size must not be 0 here: a clip stored with size 0 loads with no runtime muscle clip,
    // and ExpectSameClip requires one.
    clip.SetMuscleClip(constant, 2048);

    GenericBinding binding;
    binding.path = 0x12345678;
    binding.attribute = 3;
    binding.classID = 4;
    binding.customType = 0;
    binding.isPPtrCurve = 0;
    clip.GetBindingConstant().genericBindings.push_back(binding);
    // Only the fields named here change; the path and isPPtrCurve carry over from the first
    // binding, which is why the comparison expects 0x12345678 in the second one too. This
    // attribute has its top bit set, so it comes back right only if all 32 bits are kept as
    // unsigned.
    binding.attribute = 0xDEADBEEF;
    binding.classID = 137;
    binding.customType = 20;
    clip.GetBindingConstant().genericBindings.push_back(binding);
    clip.GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>());
}

// Times must match exactly, while values and incoming slopes may differ by tolerance, where 0
// demands equality. A different key count ends this helper before any key is read, so GetKey is
// never asked for an index that b lacks.
void ExpectSameKeys(const AnimationCurveQuaternion& a, const AnimationCurveQuaternion& b, float tolerance)
{
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
    for (int k = 0; k < a.GetKeyCount(); ++k)
    {
        EXPECT_EQ(a.GetKey(k).time, b.GetKey(k).time);
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(a.GetKey(k).value[c], b.GetKey(k).value[c], tolerance) << k << c;
            EXPECT_NEAR(a.GetKey(k).inSlope[c], b.GetKey(k).inSlope[c], tolerance) << k << c;
        }
    }
}

// Works only for a clip prepared by Fill: much of b is checked against Fill's literal values, so
// the two functions must be changed together. Rotation keys get a tolerance of 0 when uncompressed
// and 0.75 / 63, about 0.012, when compressed. A failed ASSERT returns from this helper alone; the
// calling test carries on.
void ExpectSameClip(AnimationClip& a, AnimationClip& b, bool compressed)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetAnimationType(), b.GetAnimationType());
    EXPECT_EQ(a.GetCompressed(), b.GetCompressed());
    EXPECT_EQ(a.GetUseHighQualityCurve(), b.GetUseHighQualityCurve());
    ASSERT_EQ(a.GetRotationCurves().size(), b.GetRotationCurves().size());
    for (size_t i = 0; i < a.GetRotationCurves().size(); ++i)
    {
        EXPECT_EQ(a.GetRotationCurves()[i].path, b.GetRotationCurves()[i].path);
        // Compressed: 10-bit values and 6-bit slopes over a range of 0.75.
        ExpectSameKeys(a.GetRotationCurves()[i].curve, b.GetRotationCurves()[i].curve, compressed ? 0.75f / 63 : 0.0f);
        EXPECT_EQ(a.GetRotationCurves()[i].curve.GetStoredPreInfinity(),
                  b.GetRotationCurves()[i].curve.GetStoredPreInfinity());
    }
    ASSERT_EQ(1u, b.GetPositionCurves().size());
    EXPECT_EQ("Hips", b.GetPositionCurves()[0].path);
    // Compares the whole key bit for bit, so time, value and slopes are covered at once and no
    // rounding is accepted. Position curves are held to this in compressed clips as well.
    EXPECT_EQ(0, std::memcmp(&a.GetPositionCurves()[0].curve.GetKey(0), &b.GetPositionCurves()[0].curve.GetKey(0),
                             sizeof(KeyframeTpl<Vector3f>)));
    ASSERT_EQ(1u, b.GetScaleCurves().size());
    EXPECT_EQ("Hips/Leg", b.GetScaleCurves()[0].path);
    ASSERT_EQ(1u, b.GetFloatCurves().size());
    EXPECT_EQ("Lamp", b.GetFloatCurves()[0].path);
    EXPECT_EQ("m_Intensity", b.GetFloatCurves()[0].attribute);
    EXPECT_EQ(108, b.GetFloatCurves()[0].classID);
    EXPECT_EQ(4.0f, b.GetFloatCurves()[0].curve.GetKey(0).value);
    ASSERT_EQ(1u, b.GetPPtrCurves().size());
    EXPECT_EQ("m_Sprite", b.GetPPtrCurves()[0].attribute);
    EXPECT_EQ(212, b.GetPPtrCurves()[0].classID);
    ASSERT_EQ(1u, b.GetPPtrCurves()[0].curve.size());
    EXPECT_EQ(0.75f, b.GetPPtrCurves()[0].curve[0].time);
    EXPECT_EQ(30.0f, b.GetSampleRate());
    EXPECT_EQ(2, b.GetWrapMode());
    EXPECT_EQ(0, std::memcmp(&a.GetBounds(), &b.GetBounds(), sizeof(AABB)));
    ASSERT_EQ(1u, b.GetEvents().size());
    const AnimationEvent& e = b.GetEvents()[0];
    EXPECT_EQ(0.5f, e.time);
    EXPECT_EQ("Footstep", e.functionName);
    EXPECT_EQ("left", e.data);
    EXPECT_EQ(2.5f, e.floatParameter);
    EXPECT_EQ(-3, e.intParameter);
    EXPECT_EQ(1, e.messageOptions);

    EXPECT_EQ(2048u, b.GetMuscleClipSize());
    const tarvolo::ClipMuscleConstant* m = b.GetRuntimeMuscleClip();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2.5f, m->m_StopTime);
    EXPECT_EQ(1, m->m_IndexArray[0]);
    // Fill leaves this entry alone, so it checks that the default of -1 is written and read. The
    // same goes for m_KeepOriginalPositionY below, which Fill never sets.
    EXPECT_EQ(-1, m->m_IndexArray[1]);
    EXPECT_EQ(0, m->m_IndexArray[133]);
    EXPECT_TRUE(m->m_LoopTime);
    EXPECT_TRUE(m->m_KeepOriginalPositionY);
    EXPECT_EQ(tarvolo::float4(1, 2, 3, 0), m->m_StartX.t);
    ASSERT_NE(nullptr, m->m_Clip.Get());
    const tarvolo::Clip& data = *m->m_Clip;
    ASSERT_EQ(7u, data.m_StreamedClip.m_DataCount);
    // 28 bytes are the 7 words of the streamed frame. They are compared as raw memory because two
    // of them are integers and have no meaning as floats.
    EXPECT_EQ(0, std::memcmp(a.GetRuntimeMuscleClip()->m_Clip->m_StreamedClip.m_Data.Get(),
                             data.m_StreamedClip.m_Data.Get(), 28));
    EXPECT_EQ(2u, data.m_StreamedClip.curveCount);
    EXPECT_EQ(2, data.m_DenseClip.m_FrameCount);
    EXPECT_EQ(10.0f, data.m_DenseClip.m_SampleRate);
    ASSERT_EQ(2u, data.m_DenseClip.m_SampleArraySize);
    EXPECT_EQ(1.5f, data.m_DenseClip.m_SampleArray.Get()[1]);
    // Fill gives the constant clip no data. An array stored with count 0 must come back as a null
    // pointer, not as a pointer to an empty block.
    EXPECT_EQ(0u, data.m_ConstantClip.m_DataCount);
    EXPECT_EQ(nullptr, data.m_ConstantClip.m_Data.Get());
    ASSERT_NE(nullptr, data.m_Binding.Get());
    ASSERT_EQ(3u, data.m_Binding->m_Count);
    for (UInt32 i = 0; i < 3; ++i)
    {
        const tarvolo::ValueConstant& v = data.m_Binding->m_ValueArray.Get()[i];
        EXPECT_EQ(100 + i, v.m_ID);
        EXPECT_EQ(200 + i, v.m_TypeID);
        EXPECT_EQ(4u, v.m_Type);  // the default 10 is overwritten
        EXPECT_EQ(i, v.m_Index);
    }
    ASSERT_EQ(3u, m->m_ValueArrayDeltaCount);
    EXPECT_EQ(-1.0f, m->m_ValueArrayDelta.Get()[0].m_Start);
    EXPECT_EQ(5.0f, m->m_ValueArrayDelta.Get()[2].m_Stop);

    AnimationClipBindingConstant& bindings = b.GetBindingConstant();
    ASSERT_EQ(2u, bindings.genericBindings.size());
    EXPECT_EQ(0x12345678u, bindings.genericBindings[1].path);
    EXPECT_EQ(0xDEADBEEFu, bindings.genericBindings[1].attribute);
    EXPECT_EQ(137, bindings.genericBindings[1].classID);
    EXPECT_EQ(20, bindings.genericBindings[1].customType);
    // The first binding is looked at again to show that reading the second did not overwrite it.
    EXPECT_EQ(3u, bindings.genericBindings[0].attribute);
    EXPECT_EQ(1u, bindings.pptrCurveMapping.size());
}

// The index of the first occurrence of the little-endian words in bytes, or npos.
size_t Find(const std::vector<UInt8>& bytes, const std::vector<UInt32>& words, size_t from = 0)
{
    // Turns the words into bytes so that a match may start at any byte offset, aligned or not. The
    // result counts from the start of bytes even when from is given, and from must not exceed the
    // size of bytes. A short pattern can match by chance, so callers pick a distinctive one or
    // check what follows the hit.
    std::vector<UInt8> pattern(words.size() * 4);
    std::memcpy(pattern.data(), words.data(), pattern.size());
    auto at = std::search(bytes.begin() + long(from), bytes.end(), pattern.begin(), pattern.end());
    return at == bytes.end() ? std::string::npos : size_t(at - bytes.begin());
}

class ClipLoading : public SerializeTesting::PersistentManagerTest
{
protected:
    // The classes are registered before the base fixture is set up, and so before any test body
    // writes or loads a file.
    void SetUp() override
    {
        EnsureInitialized();
        SerializeTesting::PersistentManagerTest::SetUp();
    }

    // Wraps bytes as the only object of a new file, with local ID 2, and loads it by resolving a
    // pointer to that ID. The object's ID is looked up from the file name and local ID, so tests
    // that load repeatedly in a loop pass a new name each time. Tests check the result for null
    // and destroy it themselves.
    AnimationClip* Load(const std::vector<UInt8>& bytes, const char* file = "clips.assets")
    {
        SerializeTesting::FixtureObject object;
        object.localID = 2;
        object.classID = AnimationClip::ClassID;
        object.bytes = bytes;
        SerializeTesting::FixtureFile fixture;
        fixture.objects.push_back(object);
        WriteFile(file, fixture);
        return PPtr<AnimationClip>(IDFor(file, 2)).Resolve();
    }

    // Collects the log lines of the test. Take returns the lines gathered since the last Take, so
    // a test that expects an exact count must first take away the lines of earlier steps.
    SerializeTesting::ScopedLogCapture m_Log;
};
} // namespace

TEST_F(ClipLoading, EveryFieldComesBackUncompressedAndCompressed)
{
    for (bool compressed : {false, true})
    {
        AnimationClip& source = NewClip();
        Fill(source);
        source.SetCompressed(compressed);
        const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(source);
        AnimationClip* loaded = Load(bytes, compressed ? "packed.assets" : "plain.assets");
        ASSERT_NE(nullptr, loaded);
        ExpectSameClip(source, *loaded, compressed);
        // A good round trip must also be silent: a warning fails the test even when all the fields
        // match.
        EXPECT_TRUE(m_Log.Take().empty());
        DestroySingleObject(&source);
        DestroySingleObject(loaded);
    }
}

TEST_F(ClipLoading, ANegativeKeyGivesOneNoticePerCompressedWrite)
{
    AnimationClip& clip = NewClip("Dive");
    // Two curves have a negative key, yet each write below must log a single line, so the notice
    // is counted per clip and not per curve.
    clip.GetRotationCurves().push_back(Rotation("A", {-0.5f, 0.5f}));
    clip.GetRotationCurves().push_back(Rotation("B", {-0.25f, 0.5f}));
    SerializeTesting::SerializeObjectBytes(clip);
    EXPECT_TRUE(m_Log.Take().empty()) << "uncompressed clips keep negative keys";
    clip.SetCompressed(true);
    // Writing twice shows that the notice is repeated for every write and not given just once in
    // the clip's lifetime.
    for (int write = 0; write < 2; ++write)
    {
        SerializeTesting::SerializeObjectBytes(clip);
        const std::vector<std::string> lines = m_Log.Take();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos,
                  lines[0].find("Animation Clip Dive contains negative time keys. This may cause your animation to "
                                "look wrong, as negative time keys are not supported in compressed animation clips!"));
    }
    AnimationClip* loaded = Load(SerializeTesting::SerializeObjectBytes(clip));
    // The write nested in the Load call logs the notice again; it was counted above, so it is
    // dropped here.
    m_Log.Take();
    ASSERT_NE(nullptr, loaded);
    // The key written at -0.5 comes back at 0, the lowest time the compressed form holds.
    EXPECT_EQ(0.0f, loaded->GetRotationCurves()[0].curve.GetKey(0).time);
    DestroySingleObject(&clip);
    DestroySingleObject(loaded);
}

TEST_F(ClipLoading, WithoutMuscleDataTheDefaultConstantIsWrittenAndReadsBackEmpty)
{
    AnimationClip& clip = NewClip();
    const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(clip);
    // Five identity transforms after the pose's own root, then the average speed of zeros.
    std::vector<UInt32> identity;
    // Each transform is 12 floats: a translation of four zeros, the rotation (0, 0, 0, 1) and a
    // scale of four ones. They are copied as bit patterns because Find searches for words.
    for (int i = 0; i < 5; ++i)
        for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f})
        {
            UInt32 word;
            std::memcpy(&word, &f, 4);
            identity.push_back(word);
        }
    EXPECT_NE(std::string::npos, Find(bytes, identity));
    // An empty clip (all counts 0) and an empty value array, the times 0 and 1, then 134 entries of -1.
    std::vector<UInt32> tail = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F800000u, 0, 0, 0, 0, 134};
    // The pattern ends with the index array's count of 134, and 0x3F800000 is the bit pattern of
    // 1.0f, the stop time.
    const size_t at = Find(bytes, tail);
    ASSERT_NE(std::string::npos, at);
    const std::vector<UInt32> minusOnes(134, 0xFFFFFFFFu);
    // Searching from at and expecting the hit right behind the tail proves that the 134 entries
    // follow their count with no gap.
    EXPECT_EQ(at + tail.size() * 4, Find(bytes, minusOnes, at));

    AnimationClip* loaded = Load(bytes);
    ASSERT_NE(nullptr, loaded);
    // The two getters differ here: the runtime getter gives null for a size of 0, while
    // GetMuscleClip still returns the default constant that was read. Code that needs real muscle
    // data has to ask the runtime getter.
    EXPECT_EQ(nullptr, loaded->GetRuntimeMuscleClip());  // a stored size of 0
    const tarvolo::ClipMuscleConstant* m = loaded->GetMuscleClip();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(1.0f, m->m_StopTime);
    EXPECT_EQ(-1, m->m_IndexArray[77]);
    EXPECT_EQ(nullptr, m->m_ValueArrayDelta.Get());
    ASSERT_NE(nullptr, m->m_Clip.Get());
    EXPECT_EQ(nullptr, m->m_Clip->m_StreamedClip.m_Data.Get());
    EXPECT_EQ(nullptr, m->m_Clip->m_DenseClip.m_SampleArray.Get());
    EXPECT_EQ(nullptr, m->m_Clip->m_ConstantClip.m_Data.Get());
    ASSERT_NE(nullptr, m->m_Clip->m_Binding.Get());
    EXPECT_EQ(nullptr, m->m_Clip->m_Binding->m_ValueArray.Get());
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), loaded->GetRange());
    DestroySingleObject(&clip);
    DestroySingleObject(loaded);
}

TEST_F(ClipLoading, AnIndexArrayOf140KeepsTheFirst134AndTheRestStillReads)
{
    AnimationClip& clip = NewClip();
    Fill(clip);
    std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(clip);
    // The stored array: 134, then 1, -1 x 132, 0.
    std::vector<UInt32> stored = {134, 1};
    // The count together with the first entry, 1, makes the pattern specific enough to find the
    // array; 134 alone could match elsewhere.
    const size_t at = Find(bytes, stored);
    ASSERT_NE(std::string::npos, at);
    const UInt32 count = 140;
    std::memcpy(&bytes[at], &count, 4);
    // Skips the 4-byte count and the 134 original entries, 4 + 536 = 540 bytes, so the extra
    // entries land behind the real ones. They have to be inserted as well as counted, or the
    // reader would take the following fields for entries 134 to 139.
    const size_t end = at + 4 + 134 * 4;
    const std::vector<UInt8> extra(6 * 4, 0x07);
    bytes.insert(bytes.begin() + long(end), extra.begin(), extra.end());
    AnimationClip* loaded = Load(bytes);
    ASSERT_NE(nullptr, loaded);
    // Only the bytes were edited, so the source clip still holds the expected values. If the six
    // surplus entries were left unread, their 0x07 bytes would be taken for the next fields and
    // the bindings and events would no longer match.
    ExpectSameClip(clip, *loaded, false);
    EXPECT_TRUE(m_Log.Take().empty());
    DestroySingleObject(&clip);
    DestroySingleObject(loaded);
}

TEST_F(ClipLoading, StreamedKeysOutsideTheirDataMakeTheMuscleClipAbsent)
{
    struct Case
    {
        UInt32 keyCount;
        UInt32 curveIndex;
        const char* why;
    };
    // The data is 7 words long, room for one key: two keys would need 2 + 5 * 2 = 12. With a curve
    // count of 2 the valid indices are 0 and 1, so index 2 is the first one out of range. The
    // third case covers a frame without keys.
    const Case cases[] = {{2, 1, "has 2 keys but the data holds 1"},
                          {1, 2, "keys curve 2 of 2"},
                          {0, 0, "has 0 keys"}};
    int file = 0;
    for (const Case& test : cases)
    {
        AnimationClip& clip = NewClip("Broken");
        Fill(clip);
        // Patches the frame in place inside the memory Fill allocated as writable, so casting away
        // const is allowed. Word 1 is the key count and word 2 the curve index; the damaged frame
        // is then written out, and it is loading that must refuse it.
        UInt32* words = const_cast<UInt32*>(clip.GetRuntimeMuscleClip()->m_Clip->m_StreamedClip.m_Data.Get());
        words[1] = test.keyCount;
        words[2] = test.curveIndex;
        const std::string name = "broken" + std::to_string(file++) + ".assets";
        AnimationClip* loaded = Load(SerializeTesting::SerializeObjectBytes(clip), name.c_str());
        ASSERT_NE(nullptr, loaded);
        // Both getters must give null, unlike a clip stored with size 0, where GetMuscleClip still
        // returns the default constant.
        EXPECT_EQ(nullptr, loaded->GetRuntimeMuscleClip());
        EXPECT_EQ(nullptr, loaded->GetMuscleClip());
        // The rest of the clip still reads.
        EXPECT_EQ(2u, loaded->GetBindingConstant().genericBindings.size());
        // Bindings and events are stored after the muscle clip, so finding them shows that the
        // refused data was still read to its end.
        EXPECT_EQ(1u, loaded->GetEvents().size());
        const std::vector<std::string> lines = m_Log.Take();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("animation clip 'Broken'")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(test.why)) << lines[0];
        DestroySingleObject(&clip);
        DestroySingleObject(loaded);
    }
}

TEST_F(ClipLoading, AnUndecodableCompressedCurveIsDroppedNamingTheClipAndPath)
{
    AnimationClip& clip = NewClip("Packed");
    clip.GetRotationCurves().push_back(Rotation("Arm/Hand", {0.0f, 0.5f}));
    clip.GetRotationCurves().push_back(Rotation("Leg", {0.0f, 1.0f}));
    clip.SetCompressed(true);
    std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(clip);
    // After the path "Arm/Hand": the times' item count, data count, 2 data bytes aligned, bit size.
    const size_t path = Find(bytes, {8});
    ASSERT_NE(std::string::npos, path);
    // The search was only for the string length 8, which could occur elsewhere, so the characters
    // behind it are checked before any offset is built on the hit.
    ASSERT_EQ(0, std::memcmp(&bytes[path + 4], "Arm/Hand", 8));
    // Adds the length word (4), the path (8, needing no padding), the item count (4), the data
    // count (4) and the padded data (4), giving path + 24. The data takes 2 bytes because two
    // times of 6 bits make 12 bits.
    const size_t bitSize = path + 4 + 8 + 4 + 4 + 4;
    ASSERT_EQ(6, bytes[bitSize]);  // 50 needs six bits
    // 40 bits is wider than a 32-bit integer. Only this byte changes and all counts stay as they
    // were, so the reader can still find the end of the broken curve and go on to \"Leg\".
    bytes[bitSize] = 40;
    AnimationClip* loaded = Load(bytes);
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(1u, loaded->GetRotationCurves().size());
    EXPECT_EQ("Leg", loaded->GetRotationCurves()[0].path);
    const std::vector<std::string> lines = m_Log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("'Arm/Hand' of animation clip 'Packed'")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("bit size of 40")) << lines[0];
    DestroySingleObject(&clip);
    DestroySingleObject(loaded);
}

TEST_F(ClipLoading, AHugeStoredMuscleClipSizeReservesNoMoreThanTheFileHolds)
{
    AnimationClip& clip = NewClip();
    Fill(clip);
    // Keeps the same muscle data but claims a size of almost 4 GB. The stored size is a hint for
    // reserving memory, so loading must succeed with a first block under 64 KB, in line with the
    // small file and not with the claim.
    clip.SetMuscleClip(clip.GetMuscleClip(), 0xFFFFFFF0u);
    AnimationClip* loaded = Load(SerializeTesting::SerializeObjectBytes(clip));
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetRuntimeMuscleClip());
    const tarvolo::memory::ChainedAllocator& memory = loaded->GetMuscleClipAllocator();
    ASSERT_NE(nullptr, memory.GetFirstBlock());
    EXPECT_LT(memory.GetFirstBlock()->capacity, 64u * 1024);
    DestroySingleObject(&clip);
    DestroySingleObject(loaded);
}

TEST(AnimationClipTypeTree, VersionFourWithTheRecordNames)
{
    // This is a plain TEST without the ClipLoading fixture, so no SetUp has registered the
    // classes.
    EnsureInitialized();
    AnimationClip& clip = NewClip();
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    clip.BuildTypeTree(builder);
    const TypeTree& base = root;
    EXPECT_EQ("AnimationClip", base.m_Type);
    EXPECT_EQ(4, base.m_Version);
    std::vector<std::string> fields;
    // Joins name and type of each top-level field in order, so one comparison catches a renamed,
    // retyped, moved, added or missing field. Both rotation curve lists appear although this clip
    // is not compressed: the layout does not depend on that flag.
    for (const auto& child : base.m_Children)
        fields.push_back(child->m_Name + ":" + child->m_Type);
    EXPECT_EQ((std::vector<std::string>{"m_Name:string", "m_AnimationType:int", "m_Compressed:bool",
                                        "m_UseHighQualityCurve:bool", "m_RotationCurves:vector",
                                        "m_CompressedRotationCurves:vector", "m_PositionCurves:vector",
                                        "m_ScaleCurves:vector", "m_FloatCurves:vector", "m_PPtrCurves:vector",
                                        "m_SampleRate:float", "m_WrapMode:int", "m_Bounds:AABB",
                                        "m_MuscleClipSize:unsigned int", "m_MuscleClip:ClipMuscleConstant",
                                        "m_ClipBindingConstant:AnimationClipBindingConstant", "m_Events:vector"}),
              fields);
    // The mask picks out a single flag bit, so other flags on the field may change without failing
    // the test.
    EXPECT_EQ(16u, FindTypeTreeChildByPath(base, "m_Compressed")->m_MetaFlag & 16u);
    const TypeTree* muscle = FindTypeTreeChildByPath(base, "m_MuscleClip");
    EXPECT_EQ(2, muscle->m_Version);
    EXPECT_EQ("staticvector", FindTypeTreeChildByPath(*muscle, "m_IndexArray")->m_Type);
    EXPECT_EQ("OffsetPtr", FindTypeTreeChildByPath(*muscle, "m_Clip")->m_Type);
    // The elements of a vector are described by the node Array.data below it, so the path has to
    // pass through both names to reach the element type.
    const TypeTree* binding = FindTypeTreeChildByPath(base, "m_ClipBindingConstant.genericBindings.Array.data");
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ("GenericBinding", binding->m_Type);
    EXPECT_EQ("PPtr<Object>", FindTypeTreeChildByPath(*binding, "script")->m_Type);
    EXPECT_EQ("UInt16", FindTypeTreeChildByPath(*binding, "classID")->m_Type);
    const TypeTree* floats = FindTypeTreeChildByPath(base, "m_FloatCurves.Array.data");
    ASSERT_NE(nullptr, floats);
    EXPECT_EQ("FloatCurve", floats->m_Type);
    // The script pointer of a float curve is typed PPtr<MonoScript>, while that of a binding is
    // PPtr<Object>; the two must not be unified, since the type names are part of the layout
    // checked here.
    EXPECT_EQ("PPtr<MonoScript>", FindTypeTreeChildByPath(*floats, "script")->m_Type);
    DestroySingleObject(&clip);
}
