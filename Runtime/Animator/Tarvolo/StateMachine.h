#pragma once
// State machines at run time: lookups on the constants, the one-state builders, the per-machine
// working records (memory, output, workspace) and the evaluation that advances states, starts,
// advances and completes transitions and lists the clips each state plays.

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
// Transition identifiers: below 20000 the current state's own, 20000 + k any-state k, 30000 a go-to.
constexpr UInt32 kAnyStateTransitionBase = 20000;
constexpr UInt32 kGotoTransitionId = 30000;

// One per layer; the evaluation gets the request of the layer that owns the machine.
struct GotoStateInfo
{
    // A state's name or path ID; 0 names none.
    UInt32 stateID = 0;
    float timeOffset = 0.0f;
    float fadeDuration = 0.0f;
    float fadeProgress = 0.0f;
    // Seconds the source state ran past its exit point (written by the evaluation).
    float carriedTime = 0.0f;
};

struct MotionSetWorkspaces
{
    BlendTreeInput** inputs = nullptr;
    BlendTreeOutput** outputs = nullptr;
    BlendTreeWorkspace** workspaces = nullptr;
    UInt32 count = 0;
};

struct StateMachinePlan;

struct StateMachineWorkspace
{
    MotionSetWorkspaces* motionSets = nullptr;
    // Made with the workspace for its machine; the evaluation walks the constants without it.
    StateMachinePlan* plan = nullptr;
    // Set by the caller before each evaluation.
    const ValueArrayConstant* values = nullptr;
    // One byte per bool value; the evaluation sets those of the triggers a completed transition used.
    UInt8* triggerResetMask = nullptr;
};

// Lookups trust their indices: the controller reader refuses constants whose indices do not fit.
// The first state whose path or name ID is id; -1 when none.
SInt32 FindStateIndex(const StateMachineConstant& machine, UInt32 id);
// By the identifier table; null for a go-to or anything above 29999.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                UInt32 transitionId);
// Null when the state has no tree in that motion set.
const BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, UInt32 motionSetIndex);

// The builders refer to the records they are given; they answer null when the allocator refuses.
StateConstant* CreateStateConstant(TransitionConstant** transitions, UInt32 transitionCount, float speed, bool ikOnFeet,
                                   bool mirror, float cycleOffset, BlendTreeConstant** blendTrees,
                                   UInt32 motionSetCount, UInt32 nameID, UInt32 pathID, UInt32 tagID, bool loop,
                                   memory::Allocator& allocator);
// Frees the state's own arrays and the record; null is ignored.
void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(StateConstant** states, UInt32 stateCount, UInt32 defaultState,
                                                 TransitionConstant** anyStateTransitions, UInt32 anyStateCount,
                                                 UInt32 motionSetCount, memory::Allocator& allocator);
void DestroyStateMachineConstant(StateMachineConstant* machine, memory::Allocator& allocator);

// The working records; destroyers accept null and records left half built.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
// The largest node count of any tree of any state and motion set, 0 for none.
UInt32 GetStateMachineMaxNodeCount(const StateMachineConstant& machine);
MotionSetWorkspaces* CreateMotionSetWorkspaces(UInt32 motionSetCount, UInt32 maxNodeCount, UInt32 maxLeafCount,
                                               memory::Allocator& allocator);
void DestroyMotionSetWorkspaces(MotionSetWorkspaces* workspaces, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, UInt32 maxLeafCount,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
// Clip lists for the machine's motion sets, each with maxLeafCount slots (none for 0).
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, UInt32 maxLeafCount,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, UInt32 motionSetCount, memory::Allocator& allocator);

// The evaluation. The output's clip lists have the machine's m_MotionSetCount entries each.
struct ConditionResult
{
    bool holds = false;
    float excess = 0.0f;
};
struct ConditionContext
{
    const ValueArray* values = nullptr;
    // The current state's time before and after this update.
    float previousTime = 0.0f;
    float time = 0.0f;
};

void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ControllerClipTable* clipTable);
// Fills result (one clip list per motion set of the state) and gives the state's duration.
float EvaluateState(const ValueArrayConstant* values, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& result, MotionSetWorkspaces& workspaces, bool isCurrent,
                    const ControllerClipTable* clipTable);
// The state's duration in seconds before its speed applies.
float CollectStateClips(const StateConstant& state, StateOutput& output, MotionSetWorkspaces& workspaces,
                        const ValueArrayConstant* values, const StateMachineInput& input, float weight,
                        const ControllerClipTable* clipTable);
// One motion set's tree through the node walk: its leaves appended to the set's list at weight, and
// the tree's duration sum (1 when no leaf carries weight).
float CollectTreeClips(const StateConstant& state, const BlendTreeConstant& tree, UInt32 set, StateOutput& output,
                       MotionSetWorkspaces& workspaces, const ValueArrayConstant* values, const StateMachineInput& input,
                       float weight, const ControllerClipTable* clipTable);
void EvaluateConditions(const TransitionConstant& transition, const ConditionContext& context,
                        ConditionResult& result, const ValueArrayConstant* values);
} // namespace tarvolo
