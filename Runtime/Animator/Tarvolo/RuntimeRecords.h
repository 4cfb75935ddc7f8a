#pragma once
// The Animator's mutable records: the memory graph rooted at AvatarMemory (where the avatar is,
// the state of each state machine, the blending saved at an interrupted transition, the layer
// weights and the parameter values), which is also the layout of a recorded frame, and the
// per-Animator evaluation records (inputs, outputs, workspaces, leaf buffers, evaluated clips and
// the state-machine step records). Builders and the evaluation fill them elsewhere.

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/OffsetPtr.h"
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
struct alignas(16) MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    // Null unless the avatar is humanoid or has a root-motion bone.
    OffsetPtr<MotionOutput> m_MotionBlending;
    // Null unless the avatar is humanoid.
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

struct StateMachineMemory
{
    UInt32 m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    UInt32 m_CurrentStateIndex = 0;
    UInt32 m_NextStateIndex = 0;
    UInt32 m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct ControllerMemory
{
    UInt32 m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    UInt32 m_LayerCount = 0;
    // m_LayerCount records each, null for no layers.
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
};

struct alignas(16) AvatarMemory
{
    // Null for an Animator without a controller.
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

// Evaluation records, one set per Animator. Records of the state-machine kernel and of the
// animation set are owned by their own code; these hold pointers to them.
struct StateMachineWorkspace;
struct AnimationSet;
struct ClipMemory;
struct GotoStateInfo;
struct ControllerConstant;
struct AvatarConstant;

struct AvatarInput
{
    // One request per layer.
    GotoStateInfo* m_GotoStateInfos = nullptr;
    float m_DeltaTime = 0.0f;
    SInt32 m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    // Not read by the evaluation.
    bool m_ForceStateTime = false;
    SInt32 m_StateTime = 0;
    // A bool in a 32-bit slot.
    UInt32 m_LayersAffectMassCenter = 0;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValuesOutput = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;
    HumanPose* m_HumanPoseOutput = nullptr;
};

struct LeafBuffers
{
    UInt32 m_Capacity = 0;
    ValueArray** m_ValueArrays = nullptr;
    MotionOutput** m_Motions = nullptr;
    HumanPose** m_HumanPoses = nullptr;
    float* m_Weights = nullptr;
};

struct EvaluatedClip
{
    // An empty slot holds -1 in the clip and layer indices.
    UInt32 m_ClipIndex = 0xFFFFFFFFu;
    UInt32 m_LayerIndex = 0xFFFFFFFFu;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

struct MotionSetLeafList
{
    UInt32 m_Count = 0;
    UInt32* m_ClipIndices = nullptr;
    float* m_Weights = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffsets = nullptr;
};

struct StateOutput
{
    MotionSetLeafList* m_MotionSetLeafLists = nullptr;
    float m_NormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentState;
    StateOutput m_NextState;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    ValueArray* m_Values = nullptr;
    float* m_MotionSetWeights = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    UInt32 m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    LeafBuffers* m_LeafBuffers = nullptr;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<MotionOutput> m_LayerMotion;
    OffsetPtr<HumanPose> m_LayerHumanPose;
    UInt32 m_EvaluatedClipCount = 0;
    EvaluatedClip* m_EvaluatedClips = nullptr;
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    ValueArrayMask* m_LeafMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UnwrittenMask = nullptr;
    UInt8* m_TriggerResets = nullptr;
    // Set by the update: the first starts the IK step, the second the generic write-back.
    UInt8 m_DoIK = 0;
    UInt8 m_DoWrite = 0;
    // Set by the binder when nothing but the bound transforms reads the output's values (no root
    // curves, floats or references, a transform hierarchy): a layer that is one clip at full weight
    // may then leave its samples in the clip buffer instead of scattering them into the output.
    UInt8 m_AllowDirectClip = 0;
    // The animation set's clip whose samples in the set memory's clip buffer stand for the output's
    // transform values (its defaults where the clip has no curve), or kNoIndex when the output
    // holds them. Set by each evaluation.
    UInt32 m_DirectClip = 0xFFFFFFFFu;
    // That clip's time, for a clip sampled only when it is written (see DirectClipSamples).
    float m_DirectClipTime = 0.0f;
};

struct AvatarWorkspace
{
    // Present when humanoid.
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    // Present with a root-motion bone.
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;
    float m_LeftFootSpeedT = 0.0f;
    float m_LeftFootSpeedQ = 0.0f;
    float m_RightFootSpeedT = 0.0f;
    float m_RightFootSpeedQ = 0.0f;
    bool m_IKOnFeet = false;
};

struct ControllerBindingData
{
    ValueArrayConstant* m_DynamicValuesConstant = nullptr;
    ValueArray* m_DynamicValuesDefault = nullptr;
    // Per avatar node: position, rotation and scale value indices, -1 when not bound.
    SInt32* m_SkeletonTQSMap = nullptr;
    bool* m_LayerRootMotion = nullptr;
    const AvatarConstant* m_AvatarConstant = nullptr;
    const ControllerConstant* m_ControllerConstant = nullptr;
    AnimationSet* m_AnimationSet = nullptr;
};

struct AnimationSetMemory
{
    UInt32 m_ClipCount = 0;
    ClipMemory** m_ClipMemory = nullptr;
    float* m_ClipOutput = nullptr;
};

// The layout rules of the records: 16-byte aligned and padded where they hold float4 or xform,
// 4-byte otherwise but for the links, which align like the address they carry.
static_assert(sizeof(MotionOutput) == 8 * 48 + 16 && alignof(MotionOutput) == 16, "eight xforms and a weight");
static_assert(offsetof(MotionOutput, m_GravityWeight) == 384, "after the eight xforms");
static_assert(offsetof(BlendingState, m_HumanPoseBlending) == 48 && offsetof(BlendingState, m_BlendFactor) == 64 &&
                  sizeof(BlendingState) == 72,
              "four links and the factor");
static_assert(offsetof(StateMachineMemory, m_MotionSetAutoWeightArray) == 8 &&
                  offsetof(StateMachineMemory, m_CurrentStateIndex) == 24 &&
                  offsetof(StateMachineMemory, m_TransitionOffset) == 64 &&
                  offsetof(StateMachineMemory, m_ActiveGotoState) == 70 && sizeof(StateMachineMemory) == 72,
              "count, link, three indices, eight floats, three bools");
static_assert(offsetof(ControllerMemory, m_LayerCount) == 24 &&
                  offsetof(ControllerMemory, m_InteruptedTransitionsBlendingStateArray) == 32 &&
                  offsetof(ControllerMemory, m_Values) == 64 && sizeof(ControllerMemory) == 80,
              "counts before their links");
static_assert(offsetof(AvatarMemory, m_AvatarX) == 16 && offsetof(AvatarMemory, m_Pivot) == 160 &&
                  offsetof(AvatarMemory, m_PivotWeight) == 176 && offsetof(AvatarMemory, m_SkeletonPoseOutputReady) == 181 &&
                  sizeof(AvatarMemory) == 192 && alignof(AvatarMemory) == 16,
              "link, three xforms, pivot, weight, two flags");
static_assert(sizeof(HumanGoal) == 64 && sizeof(HandPose) == 144 && sizeof(HumanPose) == 832, "the pose records");
static_assert(offsetof(EvaluatedClip, m_Reverse) == 20 && sizeof(EvaluatedClip) == 24, "five words and a flag");
static_assert(offsetof(AvatarInput, m_DeltaTime) == 8 && offsetof(AvatarInput, m_LayersAffectMassCenter) == 32 &&
                  sizeof(AvatarInput) == 40,
              "the request pointer, then the plain fields");
} // namespace tarvolo
