// The controller step and layer evaluation on constants built here: a generic avatar, dense clips
// whose samples the tests read back in double, one-state and two-state machines, and layers laid
// over one another; every expected value is worked out from the clip's samples at the clip time the
// test computes from the state's time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animator/Tarvolo/ControllerEvaluation.h"
#include "Runtime/Animator/Tarvolo/EvaluationRecords.h"
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/StateLeafEvaluation.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Animator/Tarvolo/Tests/DenseMuscleClip.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"

namespace tarvolo
{
namespace
{
using testdata::DenseMuscleClip;

// The Animator's values: two positions, a rotation, a scale, three floats and an int.
const UInt32 kValueTypes[] = {kPositionType, kPositionType, kQuaternionType, kScaleType,
                              kFloatType,    kFloatType,    kFloatType,      kInt32Type};
constexpr UInt32 kFrames = 11;
constexpr float kRate = 10.0f;
// The object references an int curve picks from.
const SInt32 kReferences[3] = {501, 502, 503};

// Curve c at frame f, linear in f so that the dense sampler's interpolation is exact.
float Sample(UInt32 c, UInt32 f, float base)
{
    return base + 0.5f * (float)c + 0.1f * (float)f * (1.0f + 0.3f * (float)c);
}

// A one-second dense clip over the curves the layout names: curve indices of position 0, the
// rotation, the scale, float 0, float 1 and the int (-1 where the clip has none).
struct TestClip
{
    SInt16 position0, rotation, scale, float0, float1, intCurve;
    std::unique_ptr<DenseMuscleClip> dense;
    std::vector<ValueDelta> deltas;
    SInt16 positions[2], rotations[1], scales[1], floats[3], ints[1];

    TestClip(SInt16 p0, SInt16 q, SInt16 s, SInt16 f0, SInt16 f1, SInt16 i, float base, bool loop)
        : position0(p0), rotation(q), scale(s), float0(f0), float1(f1), intCurve(i)
    {
        UInt32 curves = 0;
        for (SInt16 c : {p0, q, s, f0, f1, i})
            curves = c >= 0 && (UInt32)c + 4 > curves ? (UInt32)c + 4 : curves;
        std::vector<float> frames(kFrames * curves);
        for (UInt32 f = 0; f < kFrames; ++f)
            for (UInt32 c = 0; c < curves; ++c)
                frames[f * curves + c] = (i >= 0 && c == (UInt32)i) ? 2.0f : Sample(c, f, base);
        dense = std::make_unique<DenseMuscleClip>(curves, frames, kRate);
        ClipMuscleConstant& k = *dense->constant;
        k.m_StartTime = 0.0f;
        k.m_StopTime = 1.0f;
        k.m_LoopTime = loop;
        deltas.resize(curves);
        for (UInt32 c = 0; c < curves; ++c)
            deltas[c] = {frames[c], frames[(kFrames - 1) * curves + c]};
        k.m_ValueArrayDeltaCount = curves;
        k.m_ValueArrayDelta.Set(deltas.data());
        positions[0] = p0;
        positions[1] = -1;
        rotations[0] = q;
        scales[0] = s;
        floats[0] = f0;
        floats[1] = f1;
        floats[2] = -1;
        ints[0] = i;
    }
    void Fill(AnimationSetClip& record, SInt32 index) const
    {
        record.m_Clip = dense->constant.get();
        record.m_ClipIndex = index;
        record.m_TotalUsedOptimizedCurveCount = dense->curves;
        record.m_PositionIndices = const_cast<SInt16*>(positions);
        record.m_RotationIndices = const_cast<SInt16*>(rotations);
        record.m_ScaleIndices = const_cast<SInt16*>(scales);
        record.m_FloatIndices = const_cast<SInt16*>(floats);
        record.m_IntIndices = const_cast<SInt16*>(ints);
        record.m_PPtrCurveMapping = kReferences;
        record.m_PPtrCurveMappingCount = 3;
    }
    double At(SInt16 c, UInt32 component, double t) const { return dense->At((UInt32)c + component, t); }
};

// The values an Animator ends with: entry by entry, expected in double.
struct Expected
{
    double position0[3], position1[3], rotation[4], scale[3], floats[3];
    SInt32 intValue;
};

// The defaults of the Animator's values, distinct from anything a clip samples.
void FillDefaults(ValueArray& d)
{
    d.m_PositionValues[0] = float4(-1, -2, -3, 0);
    d.m_PositionValues[1] = float4(-4, -5, -6, 0);
    d.m_QuaternionValues[0] = float4(0, 0, 0, 1);
    d.m_ScaleValues[0] = float4(2, 2, 2, 1);
    d.m_FloatValues[0] = -7;
    d.m_FloatValues[1] = -8;
    d.m_FloatValues[2] = -9;
    d.m_IntValues[0] = 77;
}

// An Animator's records over a generic avatar of three nodes and a controller of one machine per
// layer, each machine's states playing one clip each (clip indices 0, 1, ... in layer and state order).
struct Rig
{
    testdata::Arena arena;
    memory::ChainedAllocator records;
    AvatarConstant avatar;
    ValueArrayConstant* values = nullptr;
    ValueArray* defaults = nullptr;
    testdata::Parameters parameters{{{900u, kBoolType}, {901u, kTriggerType}, {902u, kFloatType}, {903u, kTriggerType}}};
    ControllerConstant* controller = nullptr;
    AnimationSet* set = nullptr;
    ControllerBindingData binding;
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
    ControllerMemory* controllerMemory = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    ControllerWorkspace* cws = nullptr;

    // layers[l] lists the states of layer l's machine: per state its transitions.
    Rig(const std::vector<std::vector<std::vector<TransitionConstant*>>>& layers, const std::vector<const TestClip*>& clips,
        const std::vector<SInt32>& blendingModes = {})
    {
        avatar.m_AvatarSkeleton.Set(&testdata::MakeSkeleton(arena.allocator, {-1, 0, 1}, {1, 2, 3}));
        avatar.m_AvatarSkeletonPose.Set(&testdata::MakePose(arena.allocator, 3, 0.5f));
        values = CreateValueArrayConstantFromTypes(kValueTypes, 8, arena.allocator);
        defaults = CreateValueArray(values, arena.allocator);
        FillDefaults(*defaults);

        std::vector<LayerConstant*> layerConstants;
        std::vector<StateMachineConstant*> machines;
        UInt32 clip = 0;
        for (size_t l = 0; l < layers.size(); ++l)
        {
            std::vector<StateConstant*> states;
            for (size_t s = 0; s < layers[l].size(); ++s)
                states.push_back(arena.State({arena.Tree({arena.Leaf(100 + clip++)})}, layers[l][s], (UInt32)(10 + s)));
            machines.push_back(arena.Machine(states, {}));
            LayerConstant* layer = CreateLayerConstant((UInt32)l, 0, arena.allocator);
            layer->m_LayerBlendingMode = l < blendingModes.size() ? blendingModes[l] : 0;
            layerConstants.push_back(layer);
        }
        controller = CreateControllerConstant((UInt32)layerConstants.size(), layerConstants.data(), (UInt32)machines.size(),
                                              machines.data(), parameters.constant, parameters.values, arena.allocator);
        set = CreateAnimationSet(*controller, (UInt32)clips.size(), records);
        for (size_t c = 0; c < clips.size(); ++c)
            clips[c]->Fill(set->m_ClipConstant[c], (SInt32)c);
        set->m_DynamicFullValuesConstant = values;
        set->m_ClipPPtrElementSize = 4;

        binding.m_DynamicValuesConstant = values;
        binding.m_DynamicValuesDefault = defaults;
        binding.m_AvatarConstant = &avatar;
        binding.m_ControllerConstant = controller;
        binding.m_AnimationSet = set;

        memory = CreateAvatarMemory(avatar, records);
        input = CreateAvatarInput(avatar, records);
        workspace = CreateAvatarWorkspace(avatar, records);
        output = CreateAvatarOutput(avatar, true, records);
        controllerMemory = CreateControllerMemory(*controller, avatar, *set, values, records);
        setMemory = CreateAnimationSetMemory(*set, 0, records);
        cws = CreateControllerWorkspace(*controller, avatar, *set, values, records);
        memory->m_ControllerMemory.Set(controllerMemory);
        workspace->m_ControllerWorkspace = cws;
        output->m_DynamicValuesOutput = CreateValueArray(values, records);
    }
    bool Ready() const { return memory && input && workspace && output && controllerMemory && setMemory && cws; }

    void Frame(float dt)
    {
        input->m_DeltaTime = dt;
        ControllerStep(avatar, *input, *output, *memory, *workspace, controller, set);
        EvaluateLayers(binding, *input, *output, *memory, *workspace, *setMemory);
    }
    StateMachineOutput& Machine(UInt32 s) { return *cws->m_StateMachineOutput[s]; }
    const ValueArray& Out() const { return *output->m_DynamicValuesOutput; }
};

// What the clip gives at clip time t, the defaults where it has no curve.
Expected FromClip(const TestClip& clip, double t)
{
    Expected e{{-1, -2, -3}, {-4, -5, -6}, {0, 0, 0, 1}, {2, 2, 2}, {-7, -8, -9}, 77};
    for (UInt32 i = 0; i < 3; ++i)
    {
        if (clip.position0 >= 0)
            e.position0[i] = clip.At(clip.position0, i, t);
        if (clip.scale >= 0)
            e.scale[i] = clip.At(clip.scale, i, t);
    }
    for (UInt32 i = 0; clip.rotation >= 0 && i < 4; ++i)
        e.rotation[i] = clip.At(clip.rotation, i, t);
    if (clip.float0 >= 0)
        e.floats[0] = clip.At(clip.float0, 0, t);
    if (clip.float1 >= 0)
        e.floats[1] = clip.At(clip.float1, 0, t);
    if (clip.intCurve >= 0)
        e.intValue = kReferences[2];
    return e;
}

float Lane(const float4& v, UInt32 i)
{
    return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
}

void ExpectValues(const ValueArray& v, const Expected& e, double tolerance = 2e-5)
{
    for (UInt32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(Lane(v.m_PositionValues[0], i), e.position0[i], tolerance) << "position 0 component " << i;
        EXPECT_NEAR(Lane(v.m_PositionValues[1], i), e.position1[i], tolerance) << "position 1 component " << i;
        EXPECT_NEAR(Lane(v.m_ScaleValues[0], i), e.scale[i], tolerance) << "scale component " << i;
        EXPECT_NEAR(v.m_FloatValues[i], e.floats[i], tolerance) << "float " << i;
    }
    for (UInt32 i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(Lane(v.m_QuaternionValues[0], i), e.rotation[i], tolerance) << "rotation component " << i;
    }
    EXPECT_EQ(v.m_IntValues[0], e.intValue);
}

// The clip time of a state's normalised time, worked out here: looping adds both offsets and keeps
// the fraction; otherwise the time is clamped and the offsets ignored; reversing mirrors it.
double ClipTimeOf(double stateTime, double clipOffset, double leafOffset, bool loop, bool reverse)
{
    double u = loop ? stateTime + clipOffset + leafOffset - std::floor(stateTime + clipOffset + leafOffset)
                    : std::min(1.0, std::max(0.0, stateTime));
    return reverse ? 1.0 - u : u;
}
} // namespace

TEST(ControllerEvaluation, OneStateOneClipGivesTheClipAtItsClipTime)
{
    struct Case
    {
        const char* name;
        bool loop;
        float clipOffset, leafOffset;
        bool reverse;
        float stateTime;
    } cases[] = {
        {"looping, both offsets", true, 0.1f, 0.15f, false, 0.9f},
        {"looping past the first cycle", true, 0.0f, 0.0f, false, 1.3f},
        {"clamped at the stop", false, 0.1f, 0.15f, false, 1.7f},
        {"clamped and reversed: the start", false, 0.0f, 0.0f, true, 1.7f},
        {"looping and reversed", true, 0.25f, 0.0f, true, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestClip clip(0, 3, 7, 10, -1, 11, 0.25f, c.loop);
        clip.dense->constant->m_CycleOffset = c.clipOffset;
        Rig rig({{{}}}, {&clip});
        ASSERT_TRUE(rig.Ready());
        rig.input->m_DeltaTime = c.stateTime;
        ControllerStep(rig.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, rig.controller, rig.set);
        StateOutput& state = rig.Machine(0).m_CurrentState;
        ASSERT_NEAR(state.m_NormalizedTime, c.stateTime, 1e-6) << "a one-second state advances by the delta time";
        MotionSetLeafList& leaves = state.m_MotionSetLeafLists[0];
        ASSERT_EQ(leaves.m_Count, 1u);
        leaves.m_CycleOffsets[0] = c.leafOffset;
        leaves.m_Reverse[0] = c.reverse;
        // The layer values keep a mark: a single full-weight leaf of layer 0 goes straight to the output.
        CopyValueArray(rig.defaults, rig.cws->m_LayerValues.Get());
        rig.cws->m_LayerValues->m_FloatValues[0] = 1234.0f;
        EvaluateLayers(rig.binding, *rig.input, *rig.output, *rig.memory, *rig.workspace, *rig.setMemory);

        const double t = ClipTimeOf(c.stateTime, c.clipOffset, c.leafOffset, c.loop, c.reverse);
        ExpectValues(rig.Out(), FromClip(clip, t));
        EXPECT_EQ(rig.cws->m_LayerValues->m_FloatValues[0], 1234.0f) << "no copy into the layer values";
        ASSERT_EQ(rig.cws->m_EvaluatedClipCount, 1u);
        EXPECT_NEAR(rig.cws->m_EvaluatedClips[0].m_Time, t, 1e-6);
        // The previous time lies on the same timeline: both offsets apply to it too.
        EXPECT_NEAR(rig.cws->m_EvaluatedClips[0].m_PreviousTime,
                    ClipTimeOf(state.m_PreviousNormalizedTime, c.clipOffset, c.leafOffset, c.loop, c.reverse), 1e-6);
        EXPECT_EQ(rig.cws->m_EvaluatedClips[0].m_Weight, 1.0f);
        EXPECT_EQ(rig.cws->m_EvaluatedClips[0].m_Reverse, c.reverse);
        // Only what the clip animates is flagged in the leaf mask.
        EXPECT_TRUE(rig.cws->m_LeafMask->m_PositionValues[0]);
        EXPECT_FALSE(rig.cws->m_LeafMask->m_PositionValues[1]);
        EXPECT_FALSE(rig.cws->m_LeafMask->m_FloatValues[1]);
    }
}

// An int curve's sampled float picks an object reference; one that names no entry of the mapping
// takes the default rather than reading past the mapping.
TEST(ControllerEvaluation, IntValuesPickOnlyEntriesOfTheMapping)
{
    struct Case
    {
        float sampled;
        SInt32 expected;
        bool flagged;
    } cases[] = {{0.0f, 501, true},
                 {1.0f, 502, true},
                 {2.9f, 503, true},
                 {3.0f, 77, false},
                 {1e10f, 77, false},
                 {-1.0f, 77, false},
                 {-0.5f, 77, false},
                 {std::numeric_limits<float>::quiet_NaN(), 77, false},
                 {std::numeric_limits<float>::infinity(), 77, false}};
    TestClip clip(0, -1, -1, -1, -1, 3, 0.0f, true);
    testdata::Arena arena;
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(kValueTypes, 8, arena.allocator);
    ValueArray* defaults = CreateValueArray(constant, arena.allocator);
    FillDefaults(*defaults);
    ValueArray* values = CreateValueArray(constant, arena.allocator);
    ValueArrayMask* mask = CreateValueArrayMask(constant, arena.allocator);
    AnimationSetClip record;
    clip.Fill(record, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sampled);
        const float buffer[4] = {1.0f, 2.0f, 3.0f, c.sampled};
        ScatterClipValues(*defaults, record, buffer, 4, *values, *mask);
        EXPECT_EQ(values->m_IntValues[0], c.expected);
        EXPECT_EQ(mask->m_IntValues[0], c.flagged);
        EXPECT_EQ(values->m_PositionValues[0].y, 2.0f);
    }
    // A clip without a mapping picks nothing.
    record.m_PPtrCurveMapping = nullptr;
    const float buffer[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    ScatterClipValues(*defaults, record, buffer, 4, *values, *mask);
    EXPECT_EQ(values->m_IntValues[0], 77);
}

// A transition from A to B on a trigger: the trigger is consumed, one not used stays set, and during
// the transition every value is (1 - b) A + b B with b the machine's blend factor, the defaults
// standing in for what one of the clips lacks.
TEST(ControllerEvaluation, TransitionBlendsTheTwoStates)
{
    testdata::Arena transitions;
    TestClip a(0, -1, -1, 3, -1, 4, 0.25f, true);
    TestClip b(2, -1, -1, 0, 1, -1, 3.0f, true);
    ConditionConstant* onTrigger = transitions.Condition(1, 901);
    TransitionConstant* toB = transitions.Transition(1, 0.5f, 0.0f, {onTrigger});
    Rig rig({{{toB}, {}}}, {&a, &b});
    ASSERT_TRUE(rig.Ready());
    rig.parameters.SetBool(903, true);
    rig.Frame(0.2f);
    EXPECT_EQ(rig.controllerMemory->m_StateMachineMemory[0]->m_CurrentStateIndex, 0u);
    ExpectValues(rig.Out(), FromClip(a, 0.2));

    ValueArray& parameters = *rig.controllerMemory->m_Values;
    parameters.m_BoolValues[rig.parameters.Entry(901).m_Index] = true;
    parameters.m_BoolValues[rig.parameters.Entry(903).m_Index] = true;
    rig.Frame(0.1f);
    rig.Frame(0.1f);
    ASSERT_TRUE(rig.controllerMemory->m_StateMachineMemory[0]->m_InTransition);

    const StateMachineOutput& o = rig.Machine(0);
    const double f = o.m_BlendFactor;
    ASSERT_GT(f, 0.05);
    ASSERT_LT(f, 0.95);
    const Expected ea = FromClip(a, ClipTimeOf(o.m_CurrentState.m_NormalizedTime, 0, 0, true, false));
    const Expected eb = FromClip(b, ClipTimeOf(o.m_NextState.m_NormalizedTime, 0, 0, true, false));
    Expected e = ea;
    for (UInt32 i = 0; i < 3; ++i)
    {
        e.position0[i] = (1 - f) * ea.position0[i] + f * eb.position0[i];
        e.floats[i] = (1 - f) * ea.floats[i] + f * eb.floats[i];
    }
    e.intValue = f < 0.5 ? ea.intValue : eb.intValue;
    ExpectValues(rig.Out(), e);
    EXPECT_EQ(rig.cws->m_EvaluatedClipCount, 2u);
    EXPECT_NEAR(rig.cws->m_EvaluatedClips[0].m_Weight, 1 - f, 1e-6);
    EXPECT_NEAR(rig.cws->m_EvaluatedClips[1].m_Weight, f, 1e-6);
    // The snapshot an interruption would start from holds the layer's result.
    const BlendingState& snapshot = rig.controllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    EXPECT_NEAR(snapshot.m_DynamicValuesBlending->m_FloatValues[1], e.floats[1], 2e-5);

    // The transition completes: B alone, and the trigger it used is consumed.
    for (int frame = 0; frame < 10 && rig.controllerMemory->m_StateMachineMemory[0]->m_InTransition; ++frame)
        rig.Frame(0.1f);
    ASSERT_FALSE(rig.controllerMemory->m_StateMachineMemory[0]->m_InTransition);
    EXPECT_EQ(rig.controllerMemory->m_StateMachineMemory[0]->m_CurrentStateIndex, 1u);
    EXPECT_FALSE(parameters.m_BoolValues[rig.parameters.Entry(901).m_Index]) << "consumed by the transition";
    EXPECT_TRUE(parameters.m_BoolValues[rig.parameters.Entry(903).m_Index]) << "no transition uses it";
    rig.Frame(0.1f);
    EXPECT_EQ(rig.cws->m_EvaluatedClipCount, 1u);
    ExpectValues(rig.Out(), FromClip(b, ClipTimeOf(rig.Machine(0).m_CurrentState.m_NormalizedTime, 0, 0, true, false)));
}

// A base layer, an overriding layer under a mask and an additive layer, with the weights of each
// case: the override mixes only the masked entries, the additive layer adds its clip's change from
// the clip's start, and a layer of weight 0 changes nothing although its machine runs.
TEST(ControllerEvaluation, OverrideUnderAMaskAndAdditiveLayers)
{
    struct Case
    {
        float overrideWeight, additiveWeight, time;
    } cases[] = {{0.4f, 0.5f, 0.3f}, {0.0f, 0.5f, 0.3f}, {0.4f, 0.0f, 0.3f}, {1.0f, 1.0f, 0.3f},
                 // At the additive clip's start its leaf adds nothing.
                 {0.4f, 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.overrideWeight << " " << c.additiveWeight << " at " << c.time);
        TestClip base(0, -1, -1, 3, -1, -1, 0.25f, true);
        TestClip over(0, -1, -1, 3, 4, -1, 3.0f, true);
        TestClip add(0, -1, -1, -1, 3, -1, 5.0f, true);
        Rig rig({{{}}, {{}}, {{}}}, {&base, &over, &add}, {0, 0, 1});
        ASSERT_TRUE(rig.Ready());
        ValueArrayMask* mask = CreateValueArrayMask(rig.values, rig.arena.allocator);
        mask->m_PositionValues[0] = true;
        mask->m_FloatValues[0] = true;
        rig.set->m_DynamicValuesMaskArray[1] = mask;
        rig.controllerMemory->m_LayerWeights[1] = c.overrideWeight;
        rig.controllerMemory->m_LayerWeights[2] = c.additiveWeight;
        rig.Frame(c.time);
        ASSERT_EQ(rig.controllerMemory->m_StateMachineMemory[1]->m_MotionSetAutoWeightArray[0], 1.0f);
        EXPECT_NEAR(rig.Machine(1).m_CurrentState.m_NormalizedTime, c.time, 1e-6) << "the machine runs at any weight";

        const double t = c.time, w1 = c.overrideWeight, w2 = c.additiveWeight;
        const Expected eb = FromClip(base, t), eo = FromClip(over, t), ea = FromClip(add, t), a0 = FromClip(add, 0.0);
        Expected e = eb;
        for (UInt32 i = 0; i < 3; ++i)
            e.position0[i] = (1 - w1) * eb.position0[i] + w1 * eo.position0[i] + w2 * (ea.position0[i] - a0.position0[i]);
        e.floats[0] = (1 - w1) * eb.floats[0] + w1 * eo.floats[0];
        // Float 1: the override's mask leaves it out; the additive layer adds to the default.
        e.floats[1] = -8 + w2 * (ea.floats[1] - a0.floats[1]);
        ExpectValues(rig.Out(), e);
    }
}

// A generic avatar whose root-motion bone sits at depth 1 or 2 of the chain: the root takes the
// motion while the bone keeps its world transform (worked in double here); the chain's other
// nodes keep their values; a root-motion skeleton of the avatar root alone changes nothing.
TEST(ControllerEvaluation, RootMotionMovesOutOfTheBoneChain)
{
    using namespace testdata;
    struct Case
    {
        const char* name;
        SInt32 bone;
        UInt32 chainNodes;
    } cases[] = {{"bone below the root", 1, 2}, {"bone two below the root", 2, 3}, {"the root alone", 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Arena arena;
        AvatarConstant avatar;
        avatar.m_AvatarSkeleton.Set(&MakeSkeleton(arena.allocator, {-1, 0, 1}, {1, 2, 3}));
        // A rest pose of unit rotations (node 1's rotation and scale reach the chain unbound).
        SkeletonPose& rest = MakePose(arena.allocator, 3, 0.5f);
        for (UInt32 i = 0; i < 3; ++i)
            rest.m_X[i].q = ToF(Normalize(FromF(rest.m_X[i].q)));
        avatar.m_AvatarSkeletonPose.Set(&rest);
        avatar.m_RootMotionBoneIndex = c.bone;
        Skeleton* chain = c.chainNodes == 1 ? &MakeSkeleton(arena.allocator, {-1}, {1})
                          : c.chainNodes == 2 ? &MakeSkeleton(arena.allocator, {-1, 0}, {1, 2})
                                              : &MakeSkeleton(arena.allocator, {-1, 0, 1}, {1, 2, 3});
        avatar.m_RootMotionSkeleton.Set(chain);
        SInt32 chainMap[3] = {0, c.bone == 2 ? 1 : c.bone, 2};
        avatar.m_RootMotionSkeletonIndexCount = c.chainNodes;
        avatar.m_RootMotionSkeletonIndexArray.Set(chainMap);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, arena.allocator);
        ASSERT_NE(workspace, nullptr);
        ASSERT_NE(workspace->m_RootMotionSkeletonPoseWsA, nullptr);

        // Node 1: position 1 alone bound (its rotation and scale from the rest pose); node 2: position
        // 0, the rotation and the scale.
        SInt32 tqs[9] = {-1, -1, -1, 1, -1, -1, 0, 0, 0};
        if (c.bone == 1)
        {
            const SInt32 one[9] = {-1, -1, -1, 0, 0, 0, -1, -1, -1};
            std::copy(one, one + 9, tqs);
        }
        ControllerBindingData binding;
        binding.m_AvatarConstant = &avatar;
        binding.m_SkeletonTQSMap = tqs;
        ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(kValueTypes, 8, arena.allocator);
        ValueArray* values = CreateValueArray(constant, arena.allocator);
        values->m_PositionValues[0] = float4(0.5f, -1.0f, 2.0f, 0.0f);
        values->m_PositionValues[1] = float4(0.0f, 1.5f, -0.25f, 0.0f);
        const D4 q = Normalize(D4{0.3, 0.1, -0.2, 0.93});
        values->m_QuaternionValues[0] = ToF(q);
        values->m_ScaleValues[0] = float4(1.0f, 1.5f, 1.0f, 1.0f);
        ValueArray* before = CreateValueArray(constant, arena.allocator);
        CopyValueArray(values, before);

        xform x;
        x.t = float4(1, 2, 3, 0);
        x.q = ToF(Normalize(D4{0.1, 0.2, 0.3, 0.9}));
        x.s = float4(2, 2, 2, 1);
        TransferRootMotionToBone(binding, x, *values, *workspace);

        if (c.bone == 0)
        {
            for (UInt32 i = 0; i < 2; ++i)
            {
                EXPECT_TRUE(Near4(values->m_PositionValues[i], FromF(before->m_PositionValues[i]), 0));
            }
            EXPECT_TRUE(Near4(values->m_QuaternionValues[0], q, 1e-7));
            continue;
        }
        // The bone's world transform before (root at identity) and after (root at x).
        const xform& rest1 = avatar.m_AvatarSkeletonPose->m_X[1];
        auto local = [&](const ValueArray& v, int node) {
            DX l;
            if (node == 1 && c.bone == 2)
            {
                l = FromX(rest1);
                l.t = FromF(v.m_PositionValues[1]);
            }
            else
            {
                l.t = FromF(v.m_PositionValues[0]);
                l.q = FromF(v.m_QuaternionValues[0]);
                l.s = FromF(v.m_ScaleValues[0]);
            }
            return l;
        };
        const DX worldBefore = c.bone == 2 ? XMul(local(*before, 1), local(*before, 2)) : local(*before, 1);
        const DX root = FromX(x);
        const DX worldAfter = c.bone == 2 ? XMul(root, XMul(local(*values, 1), local(*values, 2)))
                                          : XMul(root, local(*values, 1));
        for (double D4::*lane : {&D4::x, &D4::y, &D4::z})
        {
            EXPECT_NEAR(worldAfter.t.*lane, worldBefore.t.*lane, 2e-5);
            EXPECT_NEAR(worldAfter.s.*lane, worldBefore.s.*lane, 2e-5);
        }
        EXPECT_NEAR(std::fabs(Dot(worldAfter.q, worldBefore.q)), 1.0, 1e-5);
        if (c.bone == 2)
        {
            EXPECT_TRUE(Near4(values->m_PositionValues[1], FromF(before->m_PositionValues[1]), 1e-6))
                << "the node above the bone keeps its value";
        }
        // The bone's values did change: the root's motion left them.
        EXPECT_GT(std::fabs(values->m_PositionValues[0].x - before->m_PositionValues[0].x), 0.1f);
    }
}

// Two leaves of weights 0.3 and 0.7 on layer 0 are blended into the layer values (no direct output),
// and a float curve on the Animator that drives a float parameter overwrites it after the layers.
TEST(ControllerEvaluation, TwoLeavesBlendAndCurvesDriveParameters)
{
    TestClip a(0, -1, -1, 3, -1, -1, 0.25f, true);
    TestClip b(2, -1, -1, 0, 1, -1, 3.0f, true);
    Rig rig({{{}}}, {&a, &b});
    ASSERT_TRUE(rig.Ready());
    // Parameter 2 (the float 902) follows float slot 0.
    SInt32 driven[4] = {-1, -1, 0, -1};
    rig.set->m_AdditionalCount = 4;
    rig.set->m_AdditionalIndexArray = driven;

    rig.input->m_DeltaTime = 0.4f;
    ControllerStep(rig.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, rig.controller, rig.set);
    MotionSetLeafList& leaves = rig.Machine(0).m_CurrentState.m_MotionSetLeafLists[0];
    ASSERT_EQ(leaves.m_Count, 1u);
    leaves.m_Count = 2;
    leaves.m_ClipIndices[1] = 1;
    leaves.m_Weights[0] = 0.3f;
    leaves.m_Weights[1] = 0.7f;
    leaves.m_Reverse[1] = false;
    leaves.m_Mirror[1] = false;
    leaves.m_CycleOffsets[1] = 0.0f;
    EvaluateLayers(rig.binding, *rig.input, *rig.output, *rig.memory, *rig.workspace, *rig.setMemory);

    const Expected ea = FromClip(a, 0.4), eb = FromClip(b, 0.4);
    Expected e = ea;
    for (UInt32 i = 0; i < 3; ++i)
    {
        e.position0[i] = 0.3 * ea.position0[i] + 0.7 * eb.position0[i];
        e.floats[i] = 0.3 * ea.floats[i] + 0.7 * eb.floats[i];
    }
    ExpectValues(rig.Out(), e);
    EXPECT_NEAR(rig.cws->m_LayerValues->m_FloatValues[0], e.floats[0], 2e-5) << "blended into the layer values";
    const ValueArray& parameters = *rig.controllerMemory->m_Values;
    EXPECT_NEAR(parameters.m_FloatValues[rig.parameters.Entry(902).m_Index], e.floats[0], 2e-5);
}

// An interrupted transition: the layer starts from the snapshot the previous frame kept, weighted
// 1 - b, and evaluates only the new destination, weighted b (the current state is not sampled).
TEST(ControllerEvaluation, InterruptionStartsFromTheSnapshot)
{
    TestClip a(0, -1, -1, 3, -1, -1, 0.25f, true);
    TestClip b(2, -1, -1, 0, 1, -1, 3.0f, true);
    Rig rig({{{}}}, {&a, &b});
    ASSERT_TRUE(rig.Ready());
    rig.input->m_DeltaTime = 0.4f;
    ControllerStep(rig.avatar, *rig.input, *rig.output, *rig.memory, *rig.workspace, rig.controller, rig.set);

    StateMachineOutput& o = rig.Machine(0);
    MotionSetLeafList& next = o.m_NextState.m_MotionSetLeafLists[0];
    next.m_Count = 1;
    next.m_ClipIndices[0] = 1;
    next.m_Weights[0] = 1.0f;
    next.m_Reverse[0] = false;
    next.m_Mirror[0] = false;
    next.m_CycleOffsets[0] = 0.0f;
    o.m_NextState.m_NormalizedTime = 0.6f;
    o.m_BlendFactor = 0.25f;
    StateMachineMemory& m = *rig.controllerMemory->m_StateMachineMemory[0];
    m.m_InInterruptedTransition = true;
    m.m_InTransition = false;
    BlendingState& snapshot = rig.controllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    CopyValueArray(rig.defaults, snapshot.m_DynamicValuesBlending.Get());
    snapshot.m_DynamicValuesBlending->m_PositionValues[0] = float4(10, 20, 30, 0);
    snapshot.m_DynamicValuesBlending->m_FloatValues[0] = 40;
    SetValueArrayMask(snapshot.m_DynamicValuesBlendingMask.Get(), false);
    snapshot.m_DynamicValuesBlendingMask->m_PositionValues[0] = true;
    snapshot.m_DynamicValuesBlendingMask->m_FloatValues[0] = true;
    EvaluateLayers(rig.binding, *rig.input, *rig.output, *rig.memory, *rig.workspace, *rig.setMemory);

    const Expected eb = FromClip(b, 0.6);
    Expected e = FromClip(b, 0.6);
    const double frozen[3] = {10, 20, 30};
    for (UInt32 i = 0; i < 3; ++i)
        e.position0[i] = 0.75 * frozen[i] + 0.25 * eb.position0[i];
    e.floats[0] = 0.75 * 40 + 0.25 * eb.floats[0];
    e.floats[1] = 0.75 * -8 + 0.25 * eb.floats[1];
    ExpectValues(rig.Out(), e);
    ASSERT_EQ(rig.cws->m_EvaluatedClipCount, 1u) << "only the destination is sampled";
    EXPECT_EQ(rig.cws->m_EvaluatedClips[0].m_ClipIndex, 1u);
    EXPECT_FLOAT_EQ(rig.cws->m_EvaluatedClips[0].m_Weight, 0.25f);
}

// The humanoid feet pivot without a controller (the layer loop is skipped, the root step runs):
// feet at rest give the pivot weight 0.5 and the pivot halfway between the feet goals; from the
// second evaluation the pivot's move (its height dropped) enters the root's delta, and the
// predicted root and the accumulated root carry that delta scaled by the human's scale. A plain
// avatar's root never moves.
TEST(ControllerEvaluation, FeetPivotAndAvatarRoot)
{
    using namespace testdata;
    memory::ChainedAllocator constants;
    AvatarConstant& humanoid = BuildHumanoidAvatar(constants);
    ASSERT_TRUE(AvatarIsHumanoid(humanoid));
    const double scale = humanoid.m_Human->m_Scale;
    AvatarMemory* memory = CreateAvatarMemory(humanoid, constants);
    AvatarInput* input = CreateAvatarInput(humanoid, constants);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(humanoid, constants);
    AvatarOutput* output = CreateAvatarOutput(humanoid, true, constants);
    ASSERT_TRUE(memory && input && workspace && output && output->m_HumanPoseOutput && output->m_MotionOutput);
    ControllerBindingData binding;
    binding.m_AvatarConstant = &humanoid;
    input->m_DeltaTime = 0.1f;
    memory->m_AvatarX.t = float4(0.5f, 0, 0, 0);
    AnimationSetMemory setMemory;

    HumanPose& pose = *output->m_HumanPoseOutput;
    pose.m_GoalArray[0].m_X.t = float4(1, 0.5f, 0, 0);
    pose.m_GoalArray[1].m_X.t = float4(3, 0.7f, 2, 0);
    EvaluateLayers(binding, *input, *output, *memory, *workspace, setMemory);
    EXPECT_FLOAT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(Near4(memory->m_Pivot, D4{2, 0.6, 1, 0}, 1e-6));
    EXPECT_TRUE(Near4(output->m_MotionOutput->m_DX.t, D4{0, 0, 0, 0}, 0)) << "no pivot move on the first evaluation";

    // The feet step by (1, 0, 0): the pivot moves by as much; the previous feet of the reset motion
    // are at the origin, so the offset is the whole pivot with its height dropped.
    memory->m_FirstEval = false;
    pose.m_GoalArray[0].m_X.t = float4(2, 0.5f, 0, 0);
    pose.m_GoalArray[1].m_X.t = float4(4, 0.7f, 2, 0);
    EvaluateLayers(binding, *input, *output, *memory, *workspace, setMemory);
    EXPECT_TRUE(Near4(output->m_MotionOutput->m_DX.t, D4{2, 0, 1, 0}, 1e-6));
    EXPECT_TRUE(Near4(memory->m_Pivot, D4{3, 0.6, 1, 0}, 1e-6));
    EXPECT_TRUE(Near4(workspace->m_AvatarX.t, D4{0.5 + 2 * scale, 0, scale, 0}, 1e-5));
    EXPECT_TRUE(Near4(memory->m_AvatarX.t, D4{0.5, 0, 0, 0}, 0)) << "the predicted root leaves the memory alone";
    AccumulateAvatarRoot(humanoid, *input, *output, *memory, *workspace);
    EXPECT_TRUE(Near4(memory->m_AvatarX.t, D4{0.5 + 2 * scale, 0, scale, 0}, 1e-5));

    AvatarConstant plain;
    plain.m_AvatarSkeleton = humanoid.m_AvatarSkeleton;
    const xform root = memory->m_AvatarX;
    AccumulateAvatarRoot(plain, *input, *output, *memory, *workspace);
    EXPECT_EQ(memory->m_AvatarX, root);
}
} // namespace tarvolo
