#include <new>

#include "Runtime/Animator/Tarvolo/StateMachinePlan.h"

namespace tarvolo
{
namespace
{
UInt32 SetCountOf(const StateConstant& state, UInt32 motionSetCount)
{
    return state.m_MotionSetCount < motionSetCount ? state.m_MotionSetCount : motionSetCount;
}

// Steps of a tree: one per leaf and per node with children.
UInt32 CountSteps(const BlendTreeConstant& tree)
{
    UInt32 steps = 0;
    for (UInt32 n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        steps += node.m_ClipID != kNoIndex || node.m_ChildCount != 0;
    }
    return steps;
}

// Every node but the root has exactly one parent, earlier than itself, so that each node's weight
// is written in the same evaluation before it is read. A zero weight then only ever gives zero or
// non-number weights below it, none of them above 0, so the plan may write a plain 0 for a child
// the node walk gives 0, -0 or a non-number.
bool NodesReachedOnce(const BlendTreeConstant& tree, UInt8* parents)
{
    const UInt32 count = tree.m_NodeCount;
    for (UInt32 n = 0; n < count; ++n)
        parents[n] = 0;
    for (UInt32 n = 0; n < count; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        if (node.m_ClipID != kNoIndex)
            continue;
        const UInt32* children = node.m_ChildIndices.Get();
        for (UInt32 c = 0; c < node.m_ChildCount; ++c)
        {
            const UInt32 child = children[c];
            if (child <= n || child >= count || parents[child])
                return false;
            parents[child] = 1;
        }
    }
    for (UInt32 n = 1; n < count; ++n)
        if (!parents[n])
            return false;
    return true;
}

bool RisingThresholds(const BlendTreeNodeConstant& node)
{
    const Blend1dDataConstant* data = node.m_Blend1dData.Get();
    if (node.m_BlendType != 0 || !data || data->m_ChildCount != node.m_ChildCount || node.m_ChildCount == 0)
        return false;
    const float* t = data->m_ChildThresholdArray.Get();
    for (UInt32 i = 0; i + 1 < data->m_ChildCount; ++i)
        if (!(t[i] < t[i + 1]))
            return false;
    return true;
}

// The blend writes a weight for every child, so that no child reads what another node left.
bool WritesEveryChild(const BlendTreeNodeConstant& node)
{
    UInt32 written = 0;
    if (node.m_BlendType == 0)
    {
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            written = data->m_ChildCount;
    }
    else if (node.m_BlendType <= 3)
    {
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            written = data->m_ChildPositionCount;
    }
    return written >= node.m_ChildCount;
}

// A one-dimensional root whose children are nodes 1 to n, all leaves.
bool LeavesUnder1DRoot(const BlendTreeConstant& tree, const PlanStep* steps, UInt32 count)
{
    if (count < 2 || steps[0].kind != kPlanNode1D || steps[0].node != 0 ||
        steps[0].constant->m_ChildCount + 1 != count || tree.m_NodeCount != count)
        return false;
    const UInt32* children = steps[0].constant->m_ChildIndices.Get();
    for (UInt32 c = 0; c + 1 < count; ++c)
        if (children[c] != c + 1 || steps[c + 1].kind != kPlanLeaf)
            return false;
    return true;
}

// The steps of one tree for one state, and the shape they take; kPlanWalk when the tree keeps the
// node walk. The leaf search of the node walk goes on after the last match, so a leaf's list index
// is fixed when its ID first appears in the leaf IDs at the index the search from the previous
// leaf's finds.
PlanShape PlanTree(const StateConstant& state, const BlendTreeConstant& tree, const LeafInfoConstant& leafInfo,
                   PlanStep* steps, UInt8* parents)
{
    if (!NodesReachedOnce(tree, parents))
        return kPlanWalk;
    const UInt32* ids = leafInfo.m_IDArray.Get();
    UInt32 leafCounter = 0, search = 0, s = 0;
    for (UInt32 n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        PlanStep step;
        step.node = n;
        if (node.m_ClipID != kNoIndex)
        {
            UInt32 found = search;
            while (found < leafInfo.m_Count && ids[found] != node.m_ClipID)
                ++found;
            if (found == leafInfo.m_Count)
                return kPlanWalk;
            for (UInt32 k = 0; k < found; ++k)
                if (ids[k] == node.m_ClipID)
                    return kPlanWalk;
            search = found + 1;
            step.kind = kPlanLeaf;
            step.first = leafInfo.m_IndexOffset + leafCounter;
            step.second = leafInfo.m_IndexOffset + found;
            step.leaf.duration = node.m_Duration;
            step.leaf.cycleOffset = node.m_CycleOffset + state.m_CycleOffset;
            step.mirror = state.m_Mirror != node.m_Mirror;
            step.flip = state.m_Speed < 0.0f;
            ++leafCounter;
        }
        else if (node.m_ChildCount != 0)
        {
            if (!WritesEveryChild(node))
                return kPlanWalk;
            step.kind = RisingThresholds(node) ? kPlanNode1D : kPlanNodeBlend;
            step.first = step.second = kNoIndex;
            step.constant = &node;
            if (step.kind == kPlanNode1D)
                step.thresholds = node.m_Blend1dData->m_ChildThresholdArray.Get();
        }
        else
            continue;
        steps[s++] = step;
    }
    if (s == 1 && tree.m_NodeCount == 1 && steps[0].kind == kPlanLeaf)
        return kPlanOneLeaf;
    return LeavesUnder1DRoot(tree, steps, s) ? kPlanLeaves1D : kPlanSteps;
}

UInt32 SlotOf(const ValueArrayConstant* values, UInt32 id)
{
    const SInt32 index = FindValueIndex(values, id);
    return index < 0 ? kNoIndex : values->m_ValueArray[index].m_Index;
}
} // namespace

void ResolvePlanValues(StateMachinePlan& plan, const ValueArrayConstant* values)
{
    for (UInt32 s = 0; s < plan.stepCount; ++s)
    {
        PlanStep& step = plan.steps[s];
        if (step.kind == kPlanLeaf)
            continue;
        step.first = SlotOf(values, step.constant->m_BlendEventID);
        step.second = step.constant->m_BlendType != 0 ? SlotOf(values, step.constant->m_BlendEventYID) : kNoIndex;
    }
    plan.resolvedValues = values;
}

StateMachinePlan* CreateStateMachinePlan(const StateMachineConstant& machine, UInt32 motionSetCount,
                                         UInt32 leafCapacity, memory::Allocator& allocator)
{
    UInt32 sets = 0, steps = 0, maxNodes = 0;
    for (UInt32 s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *machine.m_StateConstantArray[s];
        const UInt32 count = SetCountOf(state, motionSetCount);
        sets += count;
        for (UInt32 i = 0; i < count; ++i)
            if (const BlendTreeConstant* tree = GetBlendTreeConstant(state, i))
            {
                steps += CountSteps(*tree);
                maxNodes = tree->m_NodeCount > maxNodes ? tree->m_NodeCount : maxNodes;
            }
    }
    const size_t statesAt = (sizeof(StateMachinePlan) + 15) & ~(size_t)15;
    const size_t setsAt = statesAt + ((sizeof(PlanState) * machine.m_StateConstantCount + 15) & ~(size_t)15);
    const size_t stepsAt = setsAt + ((sizeof(PlanSet) * sets + 15) & ~(size_t)15);
    const size_t parentsAt = stepsAt + sizeof(PlanStep) * steps;
    UInt8* block = static_cast<UInt8*>(allocator.Allocate(parentsAt + maxNodes, 16));
    if (!block)
        return nullptr;
    StateMachinePlan* plan = new (block) StateMachinePlan();
    plan->machine = &machine;
    plan->motionSetCount = motionSetCount;
    plan->leafCapacity = leafCapacity;
    plan->stateCount = machine.m_StateConstantCount;
    plan->stepCount = steps;
    plan->states = reinterpret_cast<PlanState*>(block + statesAt);
    plan->sets = reinterpret_cast<PlanSet*>(block + setsAt);
    plan->steps = reinterpret_cast<PlanStep*>(block + stepsAt);
    // Scratch for the parent check, after the steps in the same block.
    UInt8* parents = block + parentsAt;

    UInt32 set = 0, step = 0;
    for (UInt32 s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *machine.m_StateConstantArray[s];
        PlanState& planned = *new (&plan->states[s]) PlanState();
        planned.firstSet = set;
        planned.setCount = SetCountOf(state, motionSetCount);
        for (UInt32 i = 0; i < planned.setCount; ++i)
        {
            PlanSet& entry = *new (&plan->sets[set++]) PlanSet();
            const BlendTreeConstant* tree = GetBlendTreeConstant(state, i);
            if (!tree)
                continue;
            const UInt32 count = CountSteps(*tree);
            for (UInt32 k = 0; k < count; ++k)
                new (&plan->steps[step + k]) PlanStep();
            entry.hasTree = true;
            entry.firstStep = step;
            entry.stepCount = count;
            entry.shape = PlanTree(state, *tree, state.m_LeafInfoArray[i], plan->steps + step, parents);
            step += count;
        }
    }
    // The trees of one motion set share its node weights: when one keeps the node walk, which may
    // read weights it did not write, all of them do, so that it reads what the walk wrote.
    for (UInt32 i = 0; i < motionSetCount; ++i)
    {
        bool walk = false;
        for (UInt32 s = 0; s < plan->stateCount; ++s)
        {
            const PlanState& planned = plan->states[s];
            walk = walk || (i < planned.setCount && plan->sets[planned.firstSet + i].hasTree &&
                            plan->sets[planned.firstSet + i].shape == kPlanWalk);
        }
        for (UInt32 s = 0; walk && s < plan->stateCount; ++s)
            if (i < plan->states[s].setCount)
                plan->sets[plan->states[s].firstSet + i].shape = kPlanWalk;
    }
    ResolvePlanValues(*plan, nullptr);
    return plan;
}

void DestroyStateMachinePlan(StateMachinePlan* plan, memory::Allocator& allocator)
{
    if (!plan)
        return;
    plan->~StateMachinePlan();
    allocator.Deallocate(plan);
}
} // namespace tarvolo
