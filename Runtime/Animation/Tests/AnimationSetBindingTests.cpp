// A controller's animation set bindings over clips written here with muscle clips and generic
// bindings: the merged order, value slots and curve maps, constant transform curves, layer masks,
// the controller-value map and the gravity weight, and clips that cannot contribute.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace
{
using tarvolo::testdata::CountingAllocator;

// Runs its body once per process, however many tests build clips, because the static flag survives
// between calls. NewClip calls it ahead of its first Object::Produce, so no test has to. The clip
// class is registered before the classes are initialised, and the message handler is fetched only
// after its static set-up.
void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    ObjectTesting::EnsureClassesInitialized();
    MessageHandler::StaticInitialize();
    GetMessageHandler()->Initialize();
}

// Binds one transform channel of the object at path: 1 is position with 3 curves, 2 rotation with
// 4, 3 scale with 3. Class ID 4 is what makes it a transform binding; fields not set here keep the
// constructor's defaults.
GenericBinding Transform(UInt32 path, UInt32 channel)
{
    GenericBinding b;
    b.path = path;
    b.attribute = channel;
    b.classID = 4;
    return b;
}

// Binds a single curve to any other property. The script is given as an instance ID, which may be
// negative and takes part in the sort order. Class 95 together with custom type 8 turns the
// binding into a muscle value, which still uses up a curve but gets no slot.
GenericBinding Float(UInt16 classID, UInt32 path, UInt32 attribute, int script = 0, UInt8 customType = 0)
{
    GenericBinding b;
    b.path = path;
    b.attribute = attribute;
    b.classID = classID;
    b.customType = customType;
    b.script = PPtr<Object>(script);
    return b;
}

// A float binding with the object-reference flag set. The merged set lists these apart from the
// floats and gives each an integer value slot.
GenericBinding Reference(UInt16 classID, UInt32 path, UInt32 attribute)
{
    GenericBinding b = Float(classID, path, attribute);
    b.isPPtrCurve = 1;
    return b;
}

// A clip whose first varyingCurves curves are dense and the rest constants with the given values.
AnimationClip& NewClip(const std::vector<GenericBinding>& bindings, UInt32 varyingCurves,
                       const std::vector<float>& constants, const char* name = "Clip")
{
    EnsureInitialized();
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName(name);
    // The muscle clip, its curve data and the constant values all come from the clip's own
    // allocator, so the tests free nothing but the clip itself.
    tarvolo::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    tarvolo::ClipMuscleConstant* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    tarvolo::Clip* data = allocator.Construct<tarvolo::Clip>();
    // Dense curves are numbered first and constants follow. With varyingCurves 3 and six
    // constants, curves 0 to 2 vary and curves 3 to 8 are constant.
    data->m_DenseClip.m_CurveCount = varyingCurves;
    if (!constants.empty())
    {
        float* values = allocator.ConstructArray<float>(constants.size());
        for (size_t i = 0; i < constants.size(); ++i)
            values[i] = constants[i];
        data->m_ConstantClip.m_DataCount = (UInt32)constants.size();
        data->m_ConstantClip.m_Data.Set(values);
    }
    muscle->m_Clip.Set(data);
    // Curves are numbered from 0, so -1 in each entry keeps the muscle indices from naming one of
    // this clip's curves.
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    // The size must not be 0: a clip whose muscle size is 0 counts as having no muscle data and
    // contributes nothing to a set.
    clip->SetMuscleClip(muscle, 1024);
    // The order of the bindings decides which curves they read: each takes the next 1, 3 or 4
    // curves according to its component count. The expected curve indices in the tests are sums
    // over this order.
    for (const GenericBinding& b : bindings)
        clip->GetBindingConstant().genericBindings.push_back(b);
    return *clip;
}

// Holds a controller, the clips a test adds and the one set built from them. A test calls Add for
// each clip, then Build once, and reads the result through bindings or Value. TearDown releases
// whatever was made, also when a test stops at a failed ASSERT.
struct SetBindingsTest : ::testing::Test
{
    // Backs the controller's memory, so it has to outlive each use of the controller pointer and
    // of a set built from it.
    tarvolo::memory::ChainedAllocator constants;
    tarvolo::ControllerConstant* controller = nullptr;
    std::vector<AnimationClip*> clips;
    CountingAllocator allocator;
    AnimationSetBindings* bindings = nullptr;

    void SetUp() override { controller = &tarvolo::testdata::BuildController(constants); }
    void TearDown() override
    {
        // The bindings go before the clips they were built from. The pointer is still null if the
        // test never built a set, which the destroy function accepts.
        DestroyAnimationSetBindings(bindings, allocator);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
    }
    // The position in clips is also the clip's index in m_ClipConstant, so the order of the Add
    // calls matters to the expected values.
    AnimationClip& Add(const std::vector<GenericBinding>& b, UInt32 varying, const std::vector<float>& k = {})
    {
        clips.push_back(&NewClip(b, varying, k));
        return *clips.back();
    }
    // Appends the extra references after the fixture's own clips. That lets a test pass a
    // reference that resolves to no clip without TearDown trying to destroy it.
    const tarvolo::AnimationSet& Build(std::vector<PPtr<AnimationClip>> extra = {})
    {
        std::vector<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        for (const PPtr<AnimationClip>& p : extra)
            list.push_back(p);
        bindings = CreateAnimationSetBindings(controller, list, allocator);
        EXPECT_NE(bindings, nullptr);
        return *bindings->animationSet;
    }
    // Indexes the whole value array, not one type's share: floats come first, then transforms,
    // then object references.
    const tarvolo::ValueConstant& Value(UInt32 i) const
    {
        return bindings->animationSet->m_DynamicFullValuesConstant->m_ValueArray[i];
    }
};

// Channels 1, 2 and 3 need 3, 4 and 3 curves and the other values tried need one. A muscle binding
// needs both class 95 and custom type 8; either one alone is refused.
TEST(AnimationSetBindingHelpers, ComponentCountsAndMuscleBindings)
{
    EXPECT_EQ(GetBindingComponentCount(1), 3u);
    EXPECT_EQ(GetBindingComponentCount(2), 4u);
    EXPECT_EQ(GetBindingComponentCount(3), 3u);
    EXPECT_EQ(GetBindingComponentCount(0), 1u);
    EXPECT_EQ(GetBindingComponentCount(7), 1u);
    EXPECT_TRUE(IsAnimatorMuscleBinding(Float(95, 0, 12, 0, 8)));
    EXPECT_FALSE(IsAnimatorMuscleBinding(Float(95, 0, 12, 0, 0)));
    EXPECT_FALSE(IsAnimatorMuscleBinding(Float(137, 0, 12, 0, 8)));

    tarvolo::memory::ChainedAllocator constants;
    CountingAllocator allocator;
    // Without a controller nothing is built, and the refusal comes before the first allocation, so
    // there is nothing to release.
    EXPECT_EQ(CreateAnimationSetBindings(nullptr, {}, allocator), nullptr);
    EXPECT_EQ(allocator.Allocations(), 0);
    DestroyAnimationSetBindings(nullptr, allocator);
}

TEST_F(SetBindingsTest, SharedSlotsAndCurveIndicesByComponentCount)
{
    // Clip 0: rotation (4 curves), position (3), a float, a muscle value and a second float.
    // Clip 1: the second float and a scale. Curves all varying.
    Add({Transform(0x1234, 2), Transform(0x1234, 1), Float(23, 0x10, 0xA1), Float(95, 0, 0x77, 0, 8),
         Float(23, 0x10, 0xA2)},
        13);
    // The shared float is the last binding of clip 0 but the first of clip 1, so the same slot
    // must map to a different curve in each clip: 9 and 0.
    Add({Float(23, 0x10, 0xA2), Transform(0x9999, 3)}, 4);
    const tarvolo::AnimationSet& set = Build();

    ASSERT_EQ(bindings->floatBindingCount, 2u) << "the shared float and the muscle value take no extra slot";
    EXPECT_EQ(bindings->floatBindings[0].attribute, 0xA1u);
    EXPECT_EQ(bindings->floatBindings[1].attribute, 0xA2u);
    ASSERT_EQ(bindings->transformBindingCount, 3u);
    EXPECT_EQ(bindings->animatedTransformCount, 3u);
    // Transforms by channel, then path.
    EXPECT_EQ(bindings->transformBindings[0].bindType, 1u);
    EXPECT_EQ(bindings->transformBindings[1].bindType, 2u);
    EXPECT_EQ(bindings->transformBindings[2].bindType, 3u);
    EXPECT_EQ(bindings->transformBindings[2].path, 0x9999u);
    EXPECT_EQ(bindings->constantValueCount, 0u);

    const tarvolo::AnimationSetClip& first = set.m_ClipConstant[0];
    EXPECT_EQ(first.m_ClipIndex, 0);
    // Counting through clip 0: rotation takes curves 0 to 3, position 4 to 6, the first float 7,
    // the muscle value 8 and the second float 9.
    EXPECT_EQ(first.m_RotationIndices[0], 0);
    EXPECT_EQ(first.m_PositionIndices[0], 4);
    EXPECT_EQ(first.m_FloatIndices[0], 7);
    EXPECT_EQ(first.m_FloatIndices[1], 9) << "the muscle value counts one curve";
    // A slot that the clip does not animate holds -1 instead of a curve number.
    EXPECT_EQ(first.m_ScaleIndices[0], -1);
    // One past the highest curve in use, 9 + 1, and not the 13 curves the clip declares.
    EXPECT_EQ(first.m_TotalUsedOptimizedCurveCount, 10u);
    const tarvolo::AnimationSetClip& second = set.m_ClipConstant[1];
    EXPECT_EQ(second.m_FloatIndices[0], -1);
    EXPECT_EQ(second.m_FloatIndices[1], 0);
    EXPECT_EQ(second.m_ScaleIndices[0], 1);
    EXPECT_EQ(second.m_RotationIndices[0], -1);
    EXPECT_EQ(set.m_ClipPPtrElementSize, 4);

    // The value constant: floats, then the transforms with running indices per type.
    ASSERT_EQ(set.m_DynamicFullValuesConstant->m_Count, 5u);
    EXPECT_EQ(Value(0).m_ID, 0xA1u);
    EXPECT_EQ(Value(0).m_Type, (UInt32)tarvolo::kFloatType);
    EXPECT_EQ(Value(1).m_Index, 1u);
    EXPECT_EQ(Value(2).m_ID, 0x1234u);
    EXPECT_EQ(Value(2).m_Type, (UInt32)tarvolo::kPositionType);
    EXPECT_EQ(Value(3).m_Type, (UInt32)tarvolo::kQuaternionType);
    EXPECT_EQ(Value(4).m_Type, (UInt32)tarvolo::kScaleType);
    // m_Index counts within one type: the scale is slot 4 of the whole array but the first scale,
    // hence 0.
    EXPECT_EQ(Value(4).m_Index, 0u);
}

TEST_F(SetBindingsTest, ConstantTransformCurves)
{
    // Path A's position: constant (1,2,3) in both clips. Path B's position: constant in clip 0,
    // animated in clip 1. Path C's scale: constant in both with different values.
    const UInt32 a = 0xA, b = 0xB, c = 0xC;
    // No curve varies, so the constants are read in binding order: B's position is 5,5,5 on curves
    // 0 to 2, A's is 1,2,3 on 3 to 5 and C's scale is 1,1,1 on 6 to 8.
    Add({Transform(b, 1), Transform(a, 1), Transform(c, 3)}, 0, {5, 5, 5, 1, 2, 3, 1, 1, 1});
    // B takes the dense curves 0 to 2. The constants then start at curve 3: C's scale is 2,2,2 on
    // 3 to 5 and A's position 1,2,3 on 6 to 8.
    Add({Transform(b, 1), Transform(c, 3), Transform(a, 1)}, 3, {2, 2, 2, 1, 2, 3});
    const tarvolo::AnimationSet& set = Build();

    ASSERT_EQ(bindings->transformBindingCount, 3u);
    // C counts as animated although neither clip varies it, because 1,1,1 and 2,2,2 differ and one
    // stored value could not serve both clips. Only A has the same constant everywhere.
    EXPECT_EQ(bindings->animatedTransformCount, 2u);
    // Animated transforms come first, ordered by channel among themselves, and the constant ones
    // follow. The first animatedTransformCount entries are therefore exactly those that need
    // sampling.
    EXPECT_EQ(bindings->transformBindings[0].path, b);
    EXPECT_EQ(bindings->transformBindings[1].path, c) << "the varying scale before the constant position";
    EXPECT_EQ(bindings->transformBindings[2].path, a);
    // Three floats, one per component of A's position; B and C store nothing here.
    ASSERT_EQ(bindings->constantValueCount, 3u);
    EXPECT_EQ(bindings->constantValues[0], 1.0f);
    EXPECT_EQ(bindings->constantValues[1], 2.0f);
    EXPECT_EQ(bindings->constantValues[2], 3.0f);
    // Slots follow the list: B position 0, A position 1.
    EXPECT_EQ(set.m_ClipConstant[0].m_PositionIndices[0], 0);
    EXPECT_EQ(set.m_ClipConstant[0].m_PositionIndices[1], 3);
    EXPECT_EQ(set.m_ClipConstant[1].m_PositionIndices[1], 6);
    // Clip 0 needs curves up to its varying scale, clip 1 up to its varying scale too.
    EXPECT_EQ(set.m_ClipConstant[0].m_TotalUsedOptimizedCurveCount, 9u);
    // C's scale ends at curve 5, so 6 curves are enough. A's position on curves 6 to 8 is left out
    // of the count, since its value is already held in constantValues.
    EXPECT_EQ(set.m_ClipConstant[1].m_TotalUsedOptimizedCurveCount, 6u);
}

TEST_F(SetBindingsTest, MergedOrderOfOtherBindings)
{
    // Given out of order: by class (signed), then object-reference flag, custom type, path,
    // script (signed) and attribute.
    Add({Float(114, 1, 5, 7), Float(114, 1, 5, -3), Float(23, 9, 1), Reference(212, 2, 4), Float(114, 1, 2, -3),
         Float(23, 3, 8, 0, 2), Float(23, 3, 8), Float(0x8001, 0, 1)},
        8);
    Build();
    // Eight bindings go in; the one reference is split off and seven floats remain.
    ASSERT_EQ(bindings->floatBindingCount, 7u);
    const GenericBinding* f = bindings->floatBindings;
    // As a signed 16-bit number 0x8001 is -32767, which sorts ahead of 23; compared unsigned it
    // would come last.
    EXPECT_EQ(f[0].classID, 0x8001) << "a class ID of 16 bits compared signed";
    EXPECT_EQ(f[1].classID, 23);
    EXPECT_EQ(f[1].path, 3u);
    EXPECT_EQ(f[1].customType, 0);
    EXPECT_EQ(f[2].path, 9u);
    // Its path 3 is lower than the 9 before it, so sorting by path first would have put it ahead
    // of f[2].
    EXPECT_EQ(f[3].customType, 2) << "custom type before path";
    // Script -3 sorts before script 7, and attribute decides only between the two bindings that
    // share script -3: 2, then 5.
    EXPECT_EQ(f[4].script.GetInstanceID(), -3);
    EXPECT_EQ(f[4].attribute, 2u);
    EXPECT_EQ(f[5].script.GetInstanceID(), -3);
    EXPECT_EQ(f[5].attribute, 5u);
    EXPECT_EQ(f[6].script.GetInstanceID(), 7);
    ASSERT_EQ(bindings->referenceBindingCount, 1u);
    EXPECT_EQ(bindings->referenceBindings[0].classID, 212);
    // With seven floats and no transforms, the reference takes slot 7. Its ID is the attribute 4,
    // not the path 2.
    EXPECT_EQ(Value(7).m_Type, (UInt32)tarvolo::kInt32Type);
    EXPECT_EQ(Value(7).m_ID, 4u);
}

TEST_F(SetBindingsTest, LayerMasksControllerValuesAndGravityWeight)
{
    const UInt32 gravity = tarvolo::CRC32String("GravityWeight");
    // The controller's float parameter 0xF10A7 driven by a curve on the Animator; 0x1234 is in
    // layer 1's skeleton mask with weight 1, 0x9999 is not.
    Add({Transform(0x1234, 1), Transform(0x9999, 2), Float(95, 0, 0xF10A7), Float(95, 0, gravity),
         Reference(212, 0x1234, 4)},
        10);
    const tarvolo::AnimationSet& set = Build();
    ASSERT_EQ(set.m_LayerCount, 3u);
    const tarvolo::ValueArrayMask& all = *set.m_DynamicValuesMaskArray[0];
    // Layer 0 lets through a value of every type present, which gives the baseline for the masked
    // layer below.
    EXPECT_TRUE(all.m_PositionValues[0] && all.m_QuaternionValues[0] && all.m_FloatValues[0] && all.m_IntValues[0]);
    const tarvolo::ValueArrayMask& masked = *set.m_DynamicValuesMaskArray[1];
    EXPECT_TRUE(masked.m_PositionValues[0]);
    EXPECT_FALSE(masked.m_QuaternionValues[0]);
    EXPECT_TRUE(masked.m_FloatValues[0] && masked.m_FloatValues[1]) << "floats pass every skeleton mask";
    EXPECT_FALSE(masked.m_IntValues[0]) << "an integer's ID is its attribute, not a path";

    // Merged floats: attribute 0xF10A7 and the gravity hash ordered by attribute.
    const SInt32 gravitySlot = gravity < 0xF10A7u ? 0 : 1;
    EXPECT_EQ(set.m_GravityWeightIndex, gravitySlot);
    ASSERT_EQ(set.m_AdditionalCount, 4u);
    // With just two float slots, the controller's parameter must hold the one that the gravity
    // weight does not.
    EXPECT_EQ(set.m_AdditionalIndexArray[0], 1 - gravitySlot);
    EXPECT_EQ(set.m_AdditionalIndexArray[1], -1) << "a controller value no clip animates";
    EXPECT_EQ(set.m_AdditionalIndexArray[3], -1);
}

// A layer read from a file always has a skeleton mask record (a missing mask is written as an
// empty one): a mask without entries lets every value through, as no mask does.
TEST_F(SetBindingsTest, AnEmptySkeletonMaskLetsEverythingThrough)
{
    // The mask has to be in place before Build, which works out the layer's value masks from it.
    tarvolo::SkeletonMask* empty = constants.Construct<tarvolo::SkeletonMask>();
    controller->m_LayerArray[0]->m_SkeletonMask.Set(empty);
    Add({Transform(0x1234, 1), Transform(0x9999, 2), Reference(212, 0x1234, 4)}, 7);
    const tarvolo::AnimationSet& set = Build();
    const tarvolo::ValueArrayMask& mask = *set.m_DynamicValuesMaskArray[0];
    EXPECT_TRUE(mask.m_PositionValues[0]);
    // Path 0x9999 and the reference were both stopped by layer 1's mask in the test above; a mask
    // without entries stops neither.
    EXPECT_TRUE(mask.m_QuaternionValues[0]);
    EXPECT_TRUE(mask.m_IntValues[0]);
}

TEST_F(SetBindingsTest, NoGravityWeightAndClipsThatCannotContribute)
{
    // Opened before the clips and the set are made, so the line count at the end covers everything
    // logged on the way.
    CoreTesting::LogCapture log;
    Add({Float(23, 1, 2)}, 1);
    // A clip without muscle data and an unresolved reference keep null records.
    clips.push_back(&NewClip({Float(23, 1, 3)}, 1, {}));
    // The muscle pointer stays set and only the size becomes 0, so it is the size that marks the
    // clip as having no muscle data.
    clips.back()->SetMuscleClip(clips.back()->GetMuscleClip(), 0);
    // A clip of more curves than 16 bits index contributes nothing and is named once.
    std::vector<GenericBinding> many;
    // 8200 rotations of 4 curves make 32800, just over 32767, the largest signed 16-bit index.
    // Indices are signed because -1 stands for no curve.
    for (UInt32 i = 0; i < 8200; ++i)
        many.push_back(Transform(0x5000 + i, 2));
    // Made with NewClip directly, because Add cannot pass the name that the log line is checked
    // for. It still has to go into clips so that TearDown destroys it.
    AnimationClip& huge = NewClip(many, 32800, {}, "Enormous");
    clips.push_back(&huge);
    const tarvolo::AnimationSet& set = Build({PPtr<AnimationClip>(987654)});

    EXPECT_EQ(set.m_GravityWeightIndex, -1);
    // Clips that cannot contribute keep their place, so a clip's index in the set still matches
    // its index in the list passed in.
    ASSERT_EQ(set.m_ClipCount, 4u);
    EXPECT_NE(set.m_ClipConstant[0].m_Clip, nullptr);
    for (UInt32 j = 1; j < 4; ++j)
    {
        EXPECT_EQ(set.m_ClipConstant[j].m_Clip, nullptr) << j;
        EXPECT_EQ(set.m_ClipConstant[j].m_ClipIndex, -1) << j;
        EXPECT_EQ(set.m_ClipConstant[j].m_FloatIndices, nullptr) << j;
    }
    // Attribute 3 of the clip without muscle data gets no slot; the one float is attribute 2 of
    // the first clip.
    EXPECT_EQ(bindings->floatBindingCount, 1u);
    EXPECT_EQ(bindings->transformBindingCount, 0u);
    const std::vector<std::string> lines = log.Lines();
    // Only the oversized clip is reported; the empty clip and the unresolved reference are passed
    // over silently.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Enormous'"), std::string::npos) << lines[0];
}

TEST_F(SetBindingsTest, EveryRefusalLeavesNothing)
{
    Add({Transform(0x1234, 1), Transform(0x9999, 2), Float(95, 0, 0xF10A7), Reference(212, 0x1234, 4)}, 8, {});
    Add({Transform(0x1234, 1), Float(23, 2, 3)}, 0, {1, 2, 3, 4});
    // This successful build only serves to count the allocations. The loop below repeats it with
    // the same controller and the same clips in the same order, so the count holds there too.
    Build();
    const long total = allocator.Allocations();
    std::vector<PPtr<AnimationClip>> list;
    for (AnimationClip* clip : clips)
        list.push_back(PPtr<AnimationClip>(clip));
    // Each pass names a different allocation to refuse, from the first to the last. Wherever the
    // failure falls, the call must return null and have given back every block it had already
    // obtained.
    for (long refuse = 0; refuse < total; ++refuse)
    {
        CountingAllocator refusing(refuse);
        EXPECT_EQ(CreateAnimationSetBindings(controller, list, refusing), nullptr) << refuse;
        EXPECT_EQ(refusing.Live(), 0u) << refuse;
    }
}
} // namespace
