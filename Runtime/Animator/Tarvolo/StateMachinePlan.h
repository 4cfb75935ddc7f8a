#pragma once
// The evaluation plan of one machine, made with its workspace: for each state and motion set the
// tree's nodes as a flat list of steps in node order, each leaf's clip-table entry and clip-list
// index worked out once, each one-dimensional node's thresholds read in one pass, the parameters'
// value slots looked up once per value table. A planned state lists the same clips with the same
// weights, flags and duration as the node walk and the leaf search; a tree the plan cannot follow
// exactly (a node not reached from the root through a single earlier parent, a blend that leaves
// child weights unwritten, leaves whose clip index would depend on which of them carry weight)
// keeps the node walk, and so do the other trees of its motion set, which share its workspace.

#include "Runtime/Animator/Tarvolo/StateMachine.h"

namespace tarvolo
{
enum PlanStepKind : UInt8
{
    kPlanLeaf,
    // A one-dimensional node with strictly rising thresholds, one per child.
    kPlanNode1D,
    // Any other node whose blend writes a weight for each of its children.
    kPlanNodeBlend
};

struct PlanLeafData
{
    float duration;
    // The leaf's cycle offset plus the state's.
    float cycleOffset;
};

// 32 bytes, so that a state's steps take few cache lines of the machine's plan.
struct PlanStep
{
    PlanStepKind kind = kPlanLeaf;
    bool mirror = false;
    // The state's negative speed turns every leaf's direction.
    bool flip = false;
    UInt32 node = 0;
    // A leaf: its clip-table entry and its clip-list index. A node: its parameters' float slots
    // (kNoIndex for none), for the value table the plan last resolved against.
    UInt32 first = 0, second = 0;
    union
    {
        PlanLeafData leaf;
        // A one-dimensional node's thresholds.
        const float* thresholds = nullptr;
    };
    // A node's constant (its children, its blend).
    const BlendTreeNodeConstant* constant = nullptr;
};
static_assert(sizeof(PlanStep) == 32, "a step's size");

enum PlanShape : UInt8
{
    // The constants' node walk and leaf search.
    kPlanWalk,
    // The steps in node order through the nodes' weights.
    kPlanSteps,
    // One leaf: the tree's only node.
    kPlanOneLeaf,
    // A one-dimensional root whose children are the leaves 1 to n in order.
    kPlanLeaves1D
};

struct PlanSet
{
    UInt32 firstStep = 0, stepCount = 0;
    bool hasTree = false;
    PlanShape shape = kPlanWalk;
};

struct PlanState
{
    UInt32 firstSet = 0, setCount = 0;
};

struct StateMachinePlan
{
    // The plan holds only for the machine and the motion-set workspaces it was made for (motionSetCount
    // of them, whose tree outputs and clip lists have leafCapacity slots each); the evaluation
    // compares the addresses only, so that a planned update need not read the workspaces' record.
    const StateMachineConstant* machine = nullptr;
    const MotionSetWorkspaces* motionSets = nullptr;
    UInt32 motionSetCount = 0, leafCapacity = 0;
    const ValueArrayConstant* resolvedValues = nullptr;
    UInt32 stateCount = 0, stepCount = 0;
    PlanState* states = nullptr;
    PlanSet* sets = nullptr;
    PlanStep* steps = nullptr;
};

// One block for the whole plan; null when the allocator refuses.
StateMachinePlan* CreateStateMachinePlan(const StateMachineConstant& machine, UInt32 motionSetCount,
                                         UInt32 leafCapacity, memory::Allocator& allocator);
// Null is ignored.
void DestroyStateMachinePlan(StateMachinePlan* plan, memory::Allocator& allocator);
// The parameters' float slots of every node step for values (none when values is null).
void ResolvePlanValues(StateMachinePlan& plan, const ValueArrayConstant* values);

// State stateIndex's clips into output's lists (cleared by the caller), as CollectStateClips lists
// them at weight 1, and the state's duration before its speed applies.
float CollectPlannedStateClips(StateMachinePlan& plan, UInt32 stateIndex, const StateConstant& state,
                               StateOutput& output, MotionSetWorkspaces& workspaces, const ValueArrayConstant* values,
                               const StateMachineInput& input, const ControllerClipTable* clipTable);
} // namespace tarvolo
