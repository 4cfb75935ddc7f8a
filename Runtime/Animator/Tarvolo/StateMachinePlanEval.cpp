#include <cmath>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/StateMachinePlan.h"

namespace tarvolo
{
namespace
{
inline float ReadSlot(const ValueArray* values, UInt32 slot)
{
    return slot != kNoIndex && values ? values->m_FloatValues[slot] : 0.0f;
}

// The segment of rising thresholds t[0..n) that x (clamped to them) lies in: k with t[k] <= x <
// t[k + 1], or the last threshold; a non-number x gives 0. Afterwards x is the clamped value.
inline UInt32 FindSegment(const float* t, UInt32 n, float& x)
{
    if (x < t[0])
        x = t[0];
    if (x > t[n - 1])
        x = t[n - 1];
    UInt32 k = 0;
    while (k + 1 < n && t[k + 1] <= x)
        ++k;
    return k;
}

// The node walk's one-dimensional weights for rising thresholds: x between thresholds k and k + 1
// weighs those two children by the same quotients, x on or past the last threshold gives the last
// child 1, every other child 0 (where the walk gives 0 or -0). A non-number x gives the first
// child 1 and, where the walk gives non-numbers, the others 0: no weight below either is above 0.
void Weigh1D(const PlanStep& step, float* nodeWeights, float x)
{
    const UInt32 n = step.constant->m_ChildCount;
    const float* t = step.thresholds;
    const UInt32* children = step.constant->m_ChildIndices.Get();
    const float parent = nodeWeights[step.node];
    const UInt32 k = FindSegment(t, n, x);
    for (UInt32 c = 0; c < n; ++c)
        nodeWeights[children[c]] = 0.0f;
    if (k + 1 == n || !(t[k] <= x))
    {
        nodeWeights[children[k]] = 1.0f * parent;
        return;
    }
    nodeWeights[children[k]] = (x - t[k + 1]) / (t[k] - t[k + 1]) * parent;
    nodeWeights[children[k + 1]] = (x - t[k]) / (t[k + 1] - t[k]) * parent;
}

// A leaf of weight w (above 0) into list slot slot, its duration into durationSum.
inline void WriteLeaf(const PlanStep& step, float w, MotionSetLeafList& list, UInt32 slot,
                      const ControllerClipTable* clipTable, float& durationSum)
{
    const ClipMuscleConstant* clip = GetClipTableConstant(clipTable, step.first);
    const float length = clip ? clip->m_StopTime - clip->m_StartTime : 0.0f;
    const float d = length * step.leaf.duration;
    list.m_Weights[slot] = w;
    list.m_Reverse[slot] = step.flip != (d < 0.0f);
    list.m_Mirror[slot] = step.mirror;
    list.m_CycleOffsets[slot] = step.leaf.cycleOffset;
    list.m_ClipIndices[slot] = step.second;
    durationSum += std::fabs(d) * w;
}

// The steps in node order; the number of leaves written.
UInt32 CollectSteps(const PlanStep* steps, UInt32 count, MotionSetLeafList& list, BlendTreeWorkspace& workspace,
                    UInt32 capacity, const ValueArray* values, const ControllerClipTable* clipTable,
                    float& durationSum)
{
    float* nodeWeights = workspace.nodeWeights;
    UInt32 written = 0;
    if (count)
        nodeWeights[0] = 1.0f;
    for (UInt32 s = 0; s < count; ++s)
    {
        const PlanStep& step = steps[s];
        if (step.kind == kPlanLeaf)
        {
            const float w = nodeWeights[step.node];
            if (w > 0.0f && written < capacity)
                WriteLeaf(step, w, list, written++, clipTable, durationSum);
            continue;
        }
        const float x = ReadSlot(values, step.first);
        if (step.kind == kPlanNode1D)
        {
            Weigh1D(step, nodeWeights, x);
            continue;
        }
        const BlendTreeNodeConstant& node = *step.constant;
        ComputeBlendWeights(node, workspace, workspace.childWeights, x, ReadSlot(values, step.second));
        const UInt32* children = node.m_ChildIndices.Get();
        for (UInt32 c = 0; c < node.m_ChildCount; ++c)
            nodeWeights[children[c]] = workspace.childWeights[c] * nodeWeights[step.node];
    }
    return written;
}

// A one-dimensional root over leaves 1 to n: the two leaves of x's segment straight into the list,
// in node order, with the weights Weigh1D gives them under a root of weight 1.
UInt32 CollectLeaves1D(const PlanStep* steps, UInt32 count, MotionSetLeafList& list, UInt32 capacity,
                       const ValueArray* values, const ControllerClipTable* clipTable, float& durationSum)
{
    const PlanStep& root = steps[0];
    const float* t = root.thresholds;
    const UInt32 children = count - 1;
    float x = ReadSlot(values, root.first);
    const UInt32 k = FindSegment(t, children, x);
    if (capacity == 0)
        return 0;
    if (k + 1 == children || !(t[k] <= x))
    {
        WriteLeaf(steps[1 + k], 1.0f, list, 0, clipTable, durationSum);
        return 1;
    }
    const float a = (x - t[k + 1]) / (t[k] - t[k + 1]);
    const float b = (x - t[k]) / (t[k + 1] - t[k]);
    UInt32 written = 0;
    if (a > 0.0f)
        WriteLeaf(steps[1 + k], a, list, written++, clipTable, durationSum);
    if (b > 0.0f && written < capacity)
        WriteLeaf(steps[2 + k], b, list, written++, clipTable, durationSum);
    return written;
}

// The set's planned tree into its list; the tree's duration sum, 1 when no leaf carries weight.
float CollectPlannedTree(const StateMachinePlan& plan, const PlanSet& set, MotionSetLeafList& list,
                         MotionSetWorkspaces& workspaces, UInt32 index, const ValueArray* values,
                         const ControllerClipTable* clipTable)
{
    const UInt32 capacity = plan.leafCapacity;
    const PlanStep* steps = plan.steps + set.firstStep;
    float durationSum = 0.0f;
    UInt32 written = 0;
    switch (set.shape)
    {
    case kPlanOneLeaf:
        if (capacity)
            WriteLeaf(steps[0], 1.0f, list, written++, clipTable, durationSum);
        break;
    case kPlanLeaves1D: written = CollectLeaves1D(steps, set.stepCount, list, capacity, values, clipTable, durationSum); break;
    default:
        written = CollectSteps(steps, set.stepCount, list, *workspaces.workspaces[index], capacity, values, clipTable,
                               durationSum);
    }
    list.m_Count = written;
    return written == 0 ? 1.0f : durationSum;
}
} // namespace

float CollectPlannedStateClips(StateMachinePlan& plan, UInt32 stateIndex, const StateConstant& state,
                               StateOutput& output, MotionSetWorkspaces& workspaces, const ValueArrayConstant* values,
                               const StateMachineInput& input, const ControllerClipTable* clipTable)
{
    if (plan.resolvedValues != values)
        ResolvePlanValues(plan, values);
    const PlanState& planned = plan.states[stateIndex];
    const PlanSet* sets = plan.sets + planned.firstSet;
    float sum = 0.0f;
    for (UInt32 i = 0; i < planned.setCount; ++i)
    {
        const PlanSet& set = sets[i];
        if (!set.hasTree)
            continue;
        const float durationSum =
            set.shape != kPlanWalk ? CollectPlannedTree(plan, set, output.m_MotionSetLeafLists[i], workspaces, i,
                                                        input.m_Values, clipTable)
                        : CollectTreeClips(state, *GetBlendTreeConstant(state, i), i, output, workspaces, values,
                                           input, 1.0f, clipTable);
        float f = 1.0f;
        for (UInt32 g = planned.setCount; g-- > i + 1;)
            if (sets[g].hasTree)
                f *= 1.0f - input.m_MotionSetWeights[g];
        sum += f * input.m_MotionSetWeights[i] * durationSum;
    }
    return sum;
}
} // namespace tarvolo
