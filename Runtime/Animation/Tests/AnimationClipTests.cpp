// The clip asset: defaults, curve editing and its messages, ranges, events, its users, and its
// serialized form written through the test file writer and loaded through the persistent manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveKeyOperations.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using ObjectTesting::TestThing;

namespace
{
int g_Notices = 0;
std::vector<float> g_Fired;

// Registered for TestThing: a TestThing linked to a clip as its user counts the change messages it
// gets.
void CountNotice(Object*, int, MessageData&)
{
    ++g_Notices;
}

// The tests fire events without an animation state, so state must be null.
void RecordFiring(AnimationEvent& event, AnimationState* state, Object*)
{
    EXPECT_EQ(nullptr, state);
    g_Fired.push_back(event.time);
}

void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    SerializeTesting::EnsurePersistTestClasses();
    ObjectTesting::EnsureClassesInitialized();
    MessageHandler::StaticInitialize();
    RegisterMessageCallback(TestThing::ClassID, kOnDidModifyMotion, &CountNotice, 0);
    GetMessageHandler()->Initialize();
}

// Makes a registered clip that has gone through OnAfterLoad; the test has to destroy it.
AnimationClip& NewClip(const char* name = "Walk")
{
    EnsureInitialized();
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip->SetName(name);
    clip->OnAfterLoad(0);
    return *clip;
}

Keyframe Key(float time, float value, float slope = 0)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.GetKeys().push_back(key);
    // The keys were added behind the curve's back, so what it cached has to be dropped.
    curve.InvalidateCache();
    return curve;
}

AnimationEvent Event(float time, const char* name)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// Captures the log during a test, so expected error lines can be checked through Take, and resets
// the counters before it.
class ClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        g_Notices = 0;
        g_Fired.clear();
    }
    SerializeTesting::ScopedLogCapture m_Log;
};
} // namespace

TEST_F(ClipTest, DefaultsOfTheClipAndOfTheMuscleConstant)
{
    AnimationClip& clip = NewClip();
    EXPECT_EQ(60.0f, clip.GetSampleRate());
    EXPECT_EQ(AnimationClip::kLegacy, clip.GetAnimationType());
    EXPECT_FALSE(clip.GetCompressed());
    EXPECT_TRUE(clip.GetUseHighQualityCurve());
    EXPECT_EQ(0, clip.GetWrapMode());
    EXPECT_FALSE(clip.IsAnimatorClip());
    EXPECT_EQ(nullptr, clip.GetRuntimeMuscleClip());

    tarvolo::ClipMuscleConstant constant;
    EXPECT_EQ(1.0f, constant.m_StopTime);
    EXPECT_EQ(0.0f, constant.m_StartTime);
    EXPECT_TRUE(constant.m_KeepOriginalPositionY);
    // The flags expected to start false; m_KeepOriginalPositionY, checked above, starts true.
    const bool others[9] = {constant.m_Mirror, constant.m_LoopTime, constant.m_LoopBlend,
                            constant.m_LoopBlendOrientation, constant.m_LoopBlendPositionY,
                            constant.m_LoopBlendPositionXZ, constant.m_KeepOriginalOrientation,
                            constant.m_KeepOriginalPositionXZ, constant.m_HeightFromFeet};
    for (bool flag : others)
        EXPECT_FALSE(flag);
    for (int index : constant.m_IndexArray)
        EXPECT_EQ(-1, index);
    // Transforms start as the identity, with w and the scale at 1, not zero-filled.
    EXPECT_EQ(1.0f, constant.m_StartX.q.w);
    EXPECT_EQ(1.0f, constant.m_MotionStopX.s.z);
    const tarvolo::ValueConstant value;
    EXPECT_EQ(0u, value.m_ID);
    EXPECT_EQ(0u, value.m_TypeID);
    EXPECT_EQ(10u, value.m_Type);
    EXPECT_EQ(0u, value.m_Index);
    DestroySingleObject(&clip);
}

TEST_F(ClipTest, RangeAndLength)
{
    AnimationClip& clip = NewClip();
    // A clip without curves or events still has a range of one second, so its length is not 0.
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip.GetRange());
    // Added in reverse: the range has to come from the smallest and largest time, not from the
    // order of adding.
    clip.AddEvent(Event(2, "Late"));
    clip.AddEvent(Event(0.5f, "Early"));
    EXPECT_EQ(std::make_pair(0.5f, 2.0f), clip.GetRange());

    AnimationClip& references = NewClip("Swap");
    references.SetSampleRate(30);
    PPtrCurve swap;
    swap.curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>()});
    swap.curve.push_back(PPtrKeyframe{1.0f, PPtr<Object>()});
    references.GetPPtrCurves().push_back(swap);
    // The curve was pushed straight into the list, so the clip is told by hand to drop its cached
    // range.
    references.ClipWasModified(false);
    EXPECT_EQ(0.0f, references.GetRange().first);
    // The last reference is held for one more sample: at 30 samples a second the range ends at 1 +
    // 1/30, about 1.033.
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 30, references.GetRange().second);

    AnimationClip& legacy = NewClip("Keys");
    const AnimationCurve keys = Curve({Key(1, 0), Key(3, 1)});
    legacy.SetCurve("Arm", 4, nullptr, "m_LocalPosition.x", &keys);
    EXPECT_EQ(std::make_pair(1.0f, 3.0f), legacy.GetRange());
    EXPECT_EQ(3.0f, legacy.GetLength());  // the stop time, not stop - start
    // The sample rate alone keeps the cached range.
    legacy.SetSampleRate(10);
    EXPECT_EQ(3.0f, legacy.GetLength());
    DestroySingleObject(&clip);
    DestroySingleObject(&references);
    DestroySingleObject(&legacy);
}

TEST_F(ClipTest, SetCurveOnTransformChannels)
{
    AnimationClip& clip = NewClip();
    const AnimationCurve y = Curve({Key(0, 1), Key(1, 2)});
    // Only y is given, but the keys hold whole vectors, so the other channels are filled in, x
    // with 0 as checked below.
    clip.SetCurve("Body/Arm", 4, nullptr, "localPosition.y", &y);
    ASSERT_EQ(1u, clip.GetPositionCurves().size());
    const Vector3Curve& position = clip.GetPositionCurves()[0];
    EXPECT_EQ("Body/Arm", position.path);
    ASSERT_EQ(2, position.curve.GetKeyCount());
    EXPECT_EQ(2.0f, position.curve.GetKey(1).value.y);
    EXPECT_EQ(0.0f, position.curve.GetKey(1).value.x);
    EXPECT_TRUE(m_Log.Take().empty());

    // q is no channel of a position, but the entry for the path Leg is made all the same.
    clip.SetCurve("Leg", 4, nullptr, "localPosition.q", &y);
    const std::vector<std::string> lines = m_Log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos,
              lines[0].find("Can't assign curve because localPosition.q is not a valid Transform property."));
    ASSERT_EQ(2u, clip.GetPositionCurves().size());
    EXPECT_EQ(0, clip.GetPositionCurves()[1].curve.GetKeyCount());  // the new entry stays, empty

    const AnimationCurve w = Curve({Key(0, 1)});
    clip.SetCurve("Body", 4, nullptr, "m_LocalRotation.w", &w);
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    // A null curve asks for removal. A rotation can go only as a whole, so one channel is refused
    // and the curve stays; the name without a channel then removes it.
    clip.SetCurve("Body", 4, nullptr, "m_LocalRotation.x", nullptr);
    EXPECT_NE(std::string::npos, m_Log.Take()[0].find("Can't remove individual animation rotation curve "
                                                       "m_LocalRotation.x you must remove the entire animation "
                                                       "curve with m_LocalRotation."));
    EXPECT_EQ(1u, clip.GetRotationCurves().size());
    clip.SetCurve("Body", 4, nullptr, "m_LocalRotation", nullptr);
    EXPECT_TRUE(clip.GetRotationCurves().empty());
    // There is no scale curve at this path, yet the request for a single channel is refused with a
    // message.
    clip.SetCurve("Body/Arm", 4, nullptr, "m_LocalScale.z", nullptr);
    EXPECT_NE(std::string::npos, m_Log.Take()[0].find("Can't remove individual scale animation curve m_LocalScale.z"));
    DestroySingleObject(&clip);
}

TEST_F(ClipTest, SetCurveOnOtherPropertiesAndItsRefusals)
{
    AnimationClip& clip = NewClip();
    // Linked as a user, this object gets kOnDidModifyMotion from the clip, and g_Notices counts
    // it.
    Object* user = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ObjectLinkList users(user);
    clip.AddObjectUser(users);

    const AnimationCurve a = Curve({Key(0, 1), Key(2, 5)});
    const AnimationCurve b = Curve({Key(0, 7)});
    clip.SetCurve("", 23, nullptr, "m_Intensity", &a);
    clip.SetCurve("", 108, nullptr, "m_Intensity", &b);  // another class: another entry
    ASSERT_EQ(2u, clip.GetFloatCurves().size());
    clip.SetCurve("", 23, nullptr, "m_Intensity", &b);  // same entry: replaced
    ASSERT_EQ(2u, clip.GetFloatCurves().size());
    EXPECT_EQ(7.0f, clip.GetFloatCurves()[0].curve.GetKey(0).value);
    // Two new curves and one replacement, one message each.
    EXPECT_EQ(3, g_Notices);

    // Removing what is not there changes nothing and tells nobody.
    clip.SetCurve("Missing", 23, nullptr, "m_Intensity", nullptr);
    EXPECT_EQ(3, g_Notices);
    clip.SetCurve("", -1, nullptr, "m_Intensity", &a);
    EXPECT_NE(std::string::npos, m_Log.Take()[0].find("Can't assign curve because the type does not inherit from Component."));
    // The type is switched to reach the refusal for clips that are not legacy; the switch itself
    // sends no message, as the count below stays at 3.
    clip.SetAnimationType(AnimationClip::kGeneric);
    clip.SetCurve("", 23, nullptr, "m_Range", &a);
    EXPECT_NE(std::string::npos,
              m_Log.Take()[0].find("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips"));
    EXPECT_EQ(2u, clip.GetFloatCurves().size());
    EXPECT_EQ(3, g_Notices);

    // Every other change and the destruction tell the user too.
    clip.AddEvent(Event(1, "Step"));
    EXPECT_EQ(4, g_Notices);
    clip.ClearCurves();
    EXPECT_EQ(5, g_Notices);
    EXPECT_TRUE(clip.GetFloatCurves().empty());
    // Destroying the clip sends a last message and cuts the link, so the user's list is empty
    // before the user goes.
    DestroySingleObject(&clip);
    EXPECT_EQ(6, g_Notices);
    EXPECT_EQ(0, users.GetCount());
    DestroySingleObject(user);
}

TEST_F(ClipTest, EventsAreOrderedAndFiredByRange)
{
    AnimationClip& clip = NewClip();
    clip.AddEvent(Event(0.1f, "B"));
    clip.AddEvent(Event(0.0f, "A"));
    clip.AddEvent(Event(0.95f, "D"));
    clip.AddEvent(Event(0.1f, "B2"));  // before the event of the same time
    clip.AddEvent(Event(0.5f, "C"));
    std::vector<std::string> names;
    for (const AnimationEvent& e : clip.GetEvents())
        names.push_back(e.functionName);
    EXPECT_EQ((std::vector<std::string>{"A", "B2", "B", "C", "D"}), names);

    SetAnimationEventFireFunction(&RecordFiring);
    // Both ends take part here: the events at 0 and at 0.5 fire, as do the two at 0.1.
    FireAnimationEventsInRange(clip, 0, 0.5f, nullptr);
    EXPECT_EQ((std::vector<float>{0.0f, 0.1f, 0.1f, 0.5f}), g_Fired);
    g_Fired.clear();
    // The end lies before the start, so playback has wrapped. 0.95 fires, then 0; the events at
    // 0.1 do not, so the end is left out here, unlike in the range above.
    FireAnimationEventsInRange(clip, 0.9f, 0.1f, nullptr);  // wrapped: after 0.9, then before 0.1
    EXPECT_EQ((std::vector<float>{0.95f, 0.0f}), g_Fired);
    g_Fired.clear();
    // An empty range fires nothing, although an event lies exactly at 0.5.
    FireAnimationEventsInRange(clip, 0.5f, 0.5f, nullptr);
    EXPECT_TRUE(g_Fired.empty());
    // The fire function is global, so it is taken out for the tests that follow.
    SetAnimationEventFireFunction(nullptr);
    DestroySingleObject(&clip);
}

TEST_F(ClipTest, RangeCopyWithALoopFrame)
{
    AnimationClip& source = NewClip();
    source.SetSampleRate(30);
    const AnimationCurve x = Curve({Key(0, 1), Key(2, 3)});
    source.SetCurve("Arm", 4, nullptr, "m_LocalPosition.x", &x);
    source.SetCurve("", 23, nullptr, "m_Intensity", &x);
    // Its keys start at 5, beyond the copied range, so this curve must not turn up in the copy.
    const AnimationCurve late = Curve({Key(5, 1), Key(6, 3)});
    source.SetCurve("", 23, nullptr, "m_Range", &late);
    AnimationClip& copy = NewClip("Copy");
    CopyClipCurveRange(source, copy, 1, 0, true);
    ASSERT_EQ(1u, copy.GetPositionCurves().size());
    ASSERT_EQ(1u, copy.GetFloatCurves().size());  // m_Range lies outside [0, 1]
    const AnimationCurveVector3& curve = copy.GetPositionCurves()[0].curve;
    // Two keys span the range and a third closes the loop: one frame of 1/30 after 1 comes 1.0333,
    // with the value 1 of the start, so the motion leads back to its beginning.
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_NEAR(1.0333f, curve.GetKey(2).time, 1e-4f);
    EXPECT_EQ(1.0f, curve.GetKey(2).value.x);
    EXPECT_EQ(kInternalWrapClamp, curve.GetStoredPreInfinity());
    EXPECT_EQ("m_Intensity", copy.GetFloatCurves()[0].attribute);
    DestroySingleObject(&source);
    DestroySingleObject(&copy);
}

TEST_F(ClipTest, ConsistencyRepairsTheAnimationType)
{
    AnimationClip& clip = NewClip();
    // 7 is no known type: the check falls back to legacy and drops the generic bindings along with
    // it.
    clip.SetAnimationType(7);
    clip.GetBindingConstant().genericBindings.push_back(GenericBinding());
    clip.CheckConsistency();
    EXPECT_EQ(AnimationClip::kLegacy, clip.GetAnimationType());
    EXPECT_TRUE(clip.GetBindingConstant().genericBindings.empty());
    DestroySingleObject(&clip);
}

namespace
{
// The clips handed to the hook, in order; a null stands for a destroyed clip.
std::vector<AnimationClip*> g_Changed;
void RecordChange(AnimationClip* clip, AnimationClip::ListenerList&)
{
    g_Changed.push_back(clip);
}
} // namespace

TEST_F(ClipTest, AnimatorClipLengthComesFromItsMuscleClip)
{
    AnimationClip& clip = NewClip();
    clip.SetAnimationType(AnimationClip::kHumanoid);
    EXPECT_TRUE(clip.IsAnimatorClip());
    // Taken from the clip's own allocator, as the clip keeps the pointer and hands it out again
    // below.
    tarvolo::ClipMuscleConstant* muscle = clip.GetMuscleClipAllocator().Construct<tarvolo::ClipMuscleConstant>();
    muscle->m_StartTime = 0.5f;
    muscle->m_StopTime = 2.5f;
    clip.SetMuscleClip(muscle, 100);
    EXPECT_EQ(muscle, clip.GetRuntimeMuscleClip());
    // Stop minus start, 2.5 - 0.5 = 2, whereas a legacy clip's length is its stop time.
    EXPECT_EQ(2.0f, clip.GetLength());
    clip.SetMuscleClip(muscle, 0);
    EXPECT_EQ(nullptr, clip.GetRuntimeMuscleClip());  // a size of 0 hands out nothing
    clip.SetMuscleClip(muscle, 100);
    clip.GetBindingConstant().genericBindings.push_back(GenericBinding());
    // With true, the change also discards the muscle clip, its size and the generic bindings.
    clip.ClipWasModified(true);
    EXPECT_EQ(nullptr, clip.GetMuscleClip());
    EXPECT_EQ(0u, clip.GetMuscleClipSize());
    EXPECT_TRUE(clip.GetBindingConstant().genericBindings.empty());
    EXPECT_EQ(1.0f, clip.GetLength());  // no muscle clip: the stop of the empty range
    DestroySingleObject(&clip);
}

TEST_F(ClipTest, TheClipChangedHookHearsChangesAndTheDestruction)
{
    AnimationClip::SetAnimationClipChangedCallback(&RecordChange);
    g_Changed.clear();
    AnimationClip& clip = NewClip();
    Object* user = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ObjectLinkList users(user);
    clip.AddObjectUser(users);
    // Making and linking the clip may already have called the hook, so counting starts here.
    g_Changed.clear();
    g_Notices = 0;
    clip.AddEvent(Event(1, "Step"));
    clip.EnsureQuaternionContinuity();  // the hook, but not the users
    EXPECT_EQ(1, g_Notices);
    clip.SetSampleRate(24);  // neither
    // The event and the continuity pass are listed; the new sample rate added no entry.
    EXPECT_EQ((std::vector<AnimationClip*>{&clip, &clip}), g_Changed);
    DestroySingleObject(&clip);
    // At destruction the hook gets null instead of the clip, so it holds no pointer to a dying
    // object; the user gets its second message.
    EXPECT_EQ((std::vector<AnimationClip*>{&clip, &clip, nullptr}), g_Changed);
    EXPECT_EQ(2, g_Notices);
    // The hook is global too: left in place, it would go on recording the clips of later tests.
    AnimationClip::SetAnimationClipChangedCallback(nullptr);
    DestroySingleObject(user);
}
