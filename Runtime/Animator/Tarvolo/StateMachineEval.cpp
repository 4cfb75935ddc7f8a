/*
 * Advances one state machine by one update and lists the clips that its current and next states
 * play. The current state is evaluated first, because exit times are tested against the span of
 * time it has just covered; then a goto request or the first transition that holds may set the
 * next state, which is evaluated in the same update. StateMachineMemory carries times, indices and
 * transition progress from one update to the next, while the output is filled anew. A state's
 * clips come through the workspace's plan when that matches the machine, and otherwise from
 * walking its blend trees; both ways end in the same time step.
 */
#include <cmath>

#include "Runtime/Animator/Tarvolo/StateMachinePlan.h"

namespace tarvolo
{
namespace
{
// fmod(t, 1) without the library call: the part past the whole number, with t's sign. It is exact,
// as fmod is: below 2^23 the subtraction of the truncated value loses no bit, and from there on
// every float is whole (infinities and non-numbers give a non-number, as fmod does).
inline float WholeRemainder(float t)
{
    const float a = std::fabs(t);
    // The bound also keeps the cast within the range of SInt32. For t = -2.25, a is 2.25, r is
    // 0.25 and the result is -0.25.
    const float r = a < 8388608.0f ? a - (float)(SInt32)a : a - a;
    return std::copysign(r, t);
}

// Tells whether the update from t0 to t1 passed exit time e, and by how much in excess, in units
// of the state's duration. The start is exclusive and the end inclusive, so an update that lands
// exactly on e fires and the next one, starting there, does not fire again.
[[gnu::always_inline]] inline bool ExitTimeHolds(float e, float t0, float t1, float& excess)
{
    if (e > 1.0f)
    {
        // An exit time past the first run fires once, on the raw time.
        if (t0 < e && t1 >= e)
        {
            excess = t1 - e;
            return true;
        }
        return false;
    }
    const float f0 = WholeRemainder(t0), f1 = WholeRemainder(t1);
    float a0 = f0, a1 = f1;
    // From 1.9 to 2.1, f0 is 0.9 and f1 is 0.1, so a0 becomes -0.1 and a1 becomes 1.1. An exit
    // time of 0.05 then holds by the first test below with excess 0.05, and one of 0.95 by the
    // second with excess 0.15.
    if (f0 > f1)
    {
        // The state passed a whole number during the update.
        a0 = f0 - 1.0f;
        a1 = f1 + 1.0f;
    }
    if (a0 < e && f1 >= e)
    {
        excess = f1 - e;
        return true;
    }
    if (f0 < e && a1 >= e)
    {
        excess = a1 - e;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline bool ConditionHolds(const ConditionConstant& condition, const ConditionContext& context,
                    const ValueArrayConstant* values, float& excess)
{
    // Mode 5 is the exit time and needs no parameter, so it is settled before the lookup. Modes 1
    // and 2 want a bool set or clear, 3 and 4 a number above or below the threshold, 6 and 7 an
    // integer equal or unequal to it.
    const UInt32 mode = condition.m_ConditionMode;
    if (mode == 5)
        return ExitTimeHolds(condition.m_ExitTime, context.previousTime, context.time, excess);
    if (mode == 0 || mode > 7)
        return false;
    // A parameter that is not found fails the condition in every remaining mode, the negative
    // modes 2 and 7 included.
    const SInt32 found = FindValueIndex(values, condition.m_EventID);
    if (found < 0 || !context.values)
        return false;
    const ValueConstant& entry = values->m_ValueArray[found];
    const ValueArray& array = *context.values;
    switch (mode)
    {
    case 1: return array.m_BoolValues[entry.m_Index];
    case 2: return !array.m_BoolValues[entry.m_Index];
    case 3:
    case 4:
    {
        float v;
        if (entry.m_Type == kInt32Type)
            v = (float)array.m_IntValues[entry.m_Index];
        else if (entry.m_Type == kFloatType)
            v = array.m_FloatValues[entry.m_Index];
        else
            return false;
        return mode == 3 ? v > condition.m_EventThreshold : v < condition.m_EventThreshold;
    }
    case 6: return (float)array.m_IntValues[entry.m_Index] == condition.m_EventThreshold;
    // Just mode 7 gets here, since 0 and anything above 7 returned earlier.
    default: return (float)array.m_IntValues[entry.m_Index] != condition.m_EventThreshold;
    }
}

// A transition without conditions never starts; excess is left as the last exit time wrote it.
[[gnu::always_inline]] inline bool TransitionHolds(const TransitionConstant& transition, const ConditionContext& context,
                            const ValueArrayConstant* values, float& excess)
{
    const UInt32 count = transition.m_ConditionConstantCount;
    if (count == 0)
        return false;
    const OffsetPtr<ConditionConstant>* conditions = transition.m_ConditionConstantArray.Get();
    // All conditions must hold, and the first that fails ends the test.
    for (UInt32 c = 0; c < count; ++c)
        if (!ConditionHolds(*conditions[c], context, values, excess))
            return false;
    return true;
}

// The triggers a completed transition consumed, for the caller to clear after every machine ran.
void MarkConsumedTriggers(const TransitionConstant& transition, const StateMachineWorkspace& workspace)
{
    if (!workspace.triggerResetMask)
        return;
    for (UInt32 c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        // Mode 1 is the one that needs the value set, so a trigger tested for being clear is not
        // consumed. The mask is indexed by the value's slot, not by its place in the value table.
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[c];
        if (condition.m_ConditionMode != 1)
            continue;
        const SInt32 found = FindValueIndex(workspace.values, condition.m_EventID);
        if (found >= 0 && workspace.values->m_ValueArray[found].m_Type == kTriggerType)
            workspace.triggerResetMask[workspace.values->m_ValueArray[found].m_Index] = 1;
    }
}
} // namespace

void EvaluateConditions(const TransitionConstant& transition, const ConditionContext& context,
                        ConditionResult& result, const ValueArrayConstant* values)
{
    // Zeroed first, because a transition without an exit-time condition leaves excess unwritten.
    result.excess = 0.0f;
    result.holds = TransitionHolds(transition, context, values, result.excess);
}

// Evaluates one motion set's tree and appends its leaves to that set's clip list, scaled by
// weight. The returned duration is the tree's own sum, which weight does not touch.
float CollectTreeClips(const StateConstant& state, const BlendTreeConstant& tree, UInt32 set, StateOutput& output,
                       MotionSetWorkspaces& workspaces, const ValueArrayConstant* values, const StateMachineInput& input,
                       float weight, const ControllerClipTable* clipTable)
{
    const LeafInfoConstant& leafInfo = state.m_LeafInfoArray[set];
    BlendTreeInput& treeInput = *workspaces.inputs[set];
    BlendTreeOutput& treeOutput = *workspaces.outputs[set];
    treeInput.values = values;
    treeInput.valueArray = input.m_Values;
    EvaluateBlendTree(tree, treeInput, treeOutput, *workspaces.workspaces[set], clipTable, leafInfo.m_IndexOffset);

    MotionSetLeafList& list = output.m_MotionSetLeafLists[set];
    const UInt32* ids = leafInfo.m_IDArray.Get();
    UInt32 search = 0;
    for (UInt32 l = 0; l < treeOutput.capacity; ++l)
    {
        const BlendTreeLeaf& leaf = treeOutput.leaves[l];
        // An entry without a clip ends the leaves before the capacity is reached.
        if (leaf.clipID == kNoIndex)
            break;
        // The slot is filled before the ID search but counted after it, so a leaf that finds no
        // match stays outside m_Count.
        const UInt32 slot = list.m_Count;
        list.m_Weights[slot] = leaf.weight * weight;
        // Two reversals cancel out: a reversed leaf in a state of negative speed plays forwards.
        // Mirroring combines in the same way.
        list.m_Reverse[slot] = state.m_Speed < 0.0f ? !leaf.reverse : leaf.reverse;
        list.m_Mirror[slot] = state.m_Mirror != leaf.mirror;
        list.m_CycleOffsets[slot] = leaf.cycleOffset + state.m_CycleOffset;
        // The leaves come in node order, as the IDs do: the search goes on after the last match,
        // and a leaf without a match leaves it at the end, so that no later leaf enters.
        while (search < leafInfo.m_Count && ids[search] != leaf.clipID)
            ++search;
        if (search == leafInfo.m_Count)
            break;
        // With IDs 7, 9, 4 and an index offset of 10, leaves 7 and 4 get clip indices 10 and 12.
        list.m_ClipIndices[slot] = leafInfo.m_IndexOffset + search;
        ++search;
        ++list.m_Count;
    }
    return treeOutput.durationSum;
}

float CollectStateClips(const StateConstant& state, StateOutput& output, MotionSetWorkspaces& workspaces,
                        const ValueArrayConstant* values, const StateMachineInput& input, float weight,
                        const ControllerClipTable* clipTable)
{
    float sum = 0.0f;
    // Each set needs its own workspace, so sets beyond the workspaces are left out.
    const UInt32 sets = state.m_MotionSetCount < workspaces.count ? state.m_MotionSetCount : workspaces.count;
    for (UInt32 i = 0; i < sets; ++i)
    {
        const BlendTreeConstant* tree = GetBlendTreeConstant(state, i);
        if (!tree)
            continue;
        const float durationSum =
            CollectTreeClips(state, *tree, i, output, workspaces, values, input, weight, clipTable);
        // A later motion set covers the earlier ones by its weight, and sets without a tree cover
        // nothing. With weights 1 and 0.5 and durations 2 and 4, the first set counts 0.5 * 1 * 2
        // = 1 and the second 1 * 0.5 * 4 = 2, so the state's duration is 3.
        float f = 1.0f;
        for (UInt32 g = sets; g-- > i + 1;)
            if (GetBlendTreeConstant(state, g))
                f *= 1.0f - input.m_MotionSetWeights[g];
        sum += f * input.m_MotionSetWeights[i] * durationSum;
    }
    return sum;
}

namespace
{
// The state's time and duration from its clips' raw duration, into result and the machine's memory.
[[gnu::always_inline]] inline float AdvanceStateTime(const StateConstant& state, float raw, const StateMachineInput& input,
                       StateMachineMemory& memory, StateOutput& result, bool isCurrent)
{
    // A state of speed 0 keeps its time and reports its clips' duration unscaled, so that no time
    // and no transition progress becomes a non-number.
    // Speed 1 (the usual one) skips a division that would give raw back bit for bit.
    const float speed = std::fabs(state.m_Speed);
    // Clips of 2 seconds at speed -2 give a duration of 1 second. The sign plays no part here:
    // time still runs forward, and the clips carry the reversal as a flag.
    const float duration = speed == 0.0f || speed == 1.0f ? raw : raw / speed;
    // A state without duration divides by 1, so its normalized time advances by plain seconds. The
    // duration that is stored and returned stays 0.
    const float divisor = duration == 0.0f ? 1.0f : duration;
    const float advance = speed == 0.0f ? 0.0f : input.m_DeltaTime / divisor;

    GotoStateInfo* request = input.m_GotoStateInfo;
    float time, previousTime;
    // A stateID of 0 tells a placement apart from a goto request, which EvaluateStateMachine looks
    // up by its ID.
    if (memory.m_ActiveGotoState && request && request->stateID == 0)
    {
        // A transition started in this update: the destination starts at its offset plus the part
        // of the update the source ran past its exit point.
        time = request->timeOffset + request->carriedTime / divisor;
        // Worked back from the new time, so that the reported span is as long as in any other
        // update; it can start before the offset, even below 0.
        previousTime = time - advance;
        // Cleared so that the next update continues from the stored time and does not place the
        // state again.
        memory.m_ActiveGotoState = false;
        request->carriedTime = 0.0f;
    }
    else
    {
        // Between updates the stored "previous" time is where the last update ended; the new time
        // replaces it below.
        previousTime = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previousTime + advance;
    }
    result.m_NormalizedTime = time;
    result.m_PreviousNormalizedTime = previousTime;
    if (isCurrent)
    {
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    return duration;
}

// EvaluateState for state stateIndex of machine, through the workspace's plan when it holds for
// the machine. The lists were cleared by the caller.
[[gnu::always_inline]] inline float EvaluateMachineState(const StateMachineConstant& machine, UInt32 stateIndex, const StateMachineInput& input,
                           StateMachineMemory& memory, StateOutput& result, StateMachineWorkspace& workspace,
                           bool isCurrent, const ControllerClipTable* clipTable)
{
    const StateConstant& state = *machine.m_StateConstantArray[stateIndex];
    MotionSetWorkspaces& sets = *workspace.motionSets;
    StateMachinePlan* plan = workspace.plan;
    // The plan's steps are indexed by this machine's states and write into these workspaces, so a
    // plan made for others cannot be used and the node walk takes over.
    if (!plan || plan->machine != &machine || plan->motionSets != &sets)
        return EvaluateState(workspace.values, state, input, memory, result, sets, isCurrent, clipTable);
    result.m_IKOnFeet = state.m_IKOnFeet;
    const float raw =
        CollectPlannedStateClips(*plan, stateIndex, state, result, sets, workspace.values, input, clipTable);
    return AdvanceStateTime(state, raw, input, memory, result, isCurrent);
}
} // namespace

// The way without a plan. It clears the lists itself, because CollectStateClips appends to them.
float EvaluateState(const ValueArrayConstant* values, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& result, MotionSetWorkspaces& workspaces, bool isCurrent,
                    const ControllerClipTable* clipTable)
{
    const UInt32 sets = state.m_MotionSetCount < workspaces.count ? state.m_MotionSetCount : workspaces.count;
    for (UInt32 i = 0; i < sets; ++i)
        result.m_MotionSetLeafLists[i].m_Count = 0;
    result.m_IKOnFeet = state.m_IKOnFeet;
    const float raw = CollectStateClips(state, result, workspaces, values, input, 1.0f, clipTable);
    return AdvanceStateTime(state, raw, input, memory, result, isCurrent);
}

// Runs one update in an order that matters: current state, goto request, transitions, progress,
// next state, completion. At most one goto or transition starts per update.
void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ControllerClipTable* clipTable)
{
    const UInt32 sets = machine.m_MotionSetCount;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0.0f;
    for (UInt32 i = 0; i < sets; ++i)
    {
        // Cleared for all the machine's sets, since a state with fewer sets leaves the rest
        // unwritten and the counts are read below to tell which sets play.
        output.m_CurrentState.m_MotionSetLeafLists[i].m_Count = 0;
        output.m_NextState.m_MotionSetLeafLists[i].m_Count = 0;
    }
    if (machine.m_StateConstantCount == 0)
    {
        for (UInt32 i = 0; i < sets; ++i)
            autoWeights[i] = 0.0f;
        return;
    }

    // A request record for callers that pass none: a started transition still places its destination.
    // The caller's input is read in place when it brings a request record: a copy of a record the
    // caller has just written waits on those writes.
    GotoStateInfo scratch;
    StateMachineInput withScratch;
    const StateMachineInput* inputUsed = &input;
    if (!input.m_GotoStateInfo)
    {
        withScratch = input;
        withScratch.m_GotoStateInfo = &scratch;
        inputUsed = &withScratch;
    }
    const StateMachineInput& in = *inputUsed;
    GotoStateInfo& request = *in.m_GotoStateInfo;

    const ValueArrayConstant* values = workspace.values;
    const float dt = in.m_DeltaTime;
    // This reference stays on the source state to the end, even once completion has changed
    // m_CurrentStateIndex; the transition IDs below index its array.
    const StateConstant& current = *machine.m_StateConstantArray[memory.m_CurrentStateIndex];
    const float duration = EvaluateMachineState(machine, memory.m_CurrentStateIndex, in, memory,
                                                output.m_CurrentState, workspace, true, clipTable);

    // Taken before a goto or a transition can set m_InTransition, so it tells whether a new start
    // interrupts one that was running.
    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* running =
        memory.m_InTransition ? GetTransitionConstant(machine, current, memory.m_TransitionId) : nullptr;
    for (UInt32 i = 0; i < sets; ++i)
        autoWeights[i] = output.m_CurrentState.m_MotionSetLeafLists[i].m_Count ? 1.0f : 0.0f;

    float excess = 0.0f;
    bool gotoStarted = false;
    if (memory.m_ActiveGotoState)
    {
        const SInt32 found = FindStateIndex(machine, request.stateID);
        if (found >= 0)
        {
            // A request is honoured whatever runs, an atomic transition included.
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = (UInt32)found;
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = request.fadeDuration;
            memory.m_TransitionOffset = request.timeOffset;
            // A fade may begin part way: this update's own step is added to fadeProgress further
            // down.
            memory.m_TransitionTime = request.fadeProgress;
            memory.m_NextStatePreviousTime = request.fadeProgress + request.timeOffset;
            memory.m_InInterruptedTransition = wasInTransition;
            gotoStarted = true;
        }
    }

    // A goto that is still fading keeps its ID until it completes, and until then no transition is
    // tested.
    if (!gotoStarted && memory.m_TransitionId != kGotoTransitionId)
    {
        UInt32 anyCount = machine.m_AnyStateTransitionConstantCount;
        UInt32 ownCount = current.m_TransitionConstantCount;
        if (memory.m_InTransition)
        {
            // A running transition gives way just to those ahead of it: own transition 3 to every
            // any-state one and to own 0 to 2, any-state transition 2 to any-state 0 and 1. An
            // atomic one gives way to none.
            if (running && running->m_Atomic)
                anyCount = ownCount = 0;
            else if (memory.m_TransitionId < kAnyStateTransitionBase)
                ownCount = memory.m_TransitionId;
            else
            {
                anyCount = memory.m_TransitionId - kAnyStateTransitionBase;
                ownCount = 0;
            }
        }
        ConditionContext context;
        context.values = in.m_Values;
        context.previousTime = output.m_CurrentState.m_PreviousNormalizedTime;
        context.time = output.m_CurrentState.m_NormalizedTime;
        bool started = false;
        // Any-state transitions are tested before the state's own, each in array order, and the
        // first that can start wins.
        for (int pass = 0; pass < 2 && !started; ++pass)
        {
            const UInt32 count = pass == 0 ? anyCount : ownCount;
            for (UInt32 k = 0; k < count && !started; ++k)
            {
                const TransitionConstant& candidate = pass == 0
                                                          ? *machine.m_AnyStateTransitionConstantArray[k]
                                                          : *current.m_TransitionConstantArray[k];
                ConditionResult result;
                if (!TransitionHolds(candidate, context, values, result.excess))
                    continue;
                if (!candidate.m_CanTransitionToSelf && candidate.m_DestinationState == memory.m_CurrentStateIndex)
                    continue;
                started = true;
                memory.m_InTransition = true;
                memory.m_NextStateIndex = candidate.m_DestinationState;
                memory.m_TransitionId = pass == 0 ? kAnyStateTransitionBase + k : k;
                memory.m_TransitionDuration = candidate.m_TransitionDuration;
                memory.m_TransitionOffset = candidate.m_TransitionOffset;
                memory.m_TransitionTime = 0.0f;
                memory.m_InInterruptedTransition = wasInTransition;
                // Borrows the goto flag with stateID 0, so that AdvanceStateTime places the
                // destination when it is evaluated below.
                memory.m_ActiveGotoState = true;
                request.stateID = 0;
                request.timeOffset = candidate.m_TransitionOffset;
                // The excess is a share of the source's duration and becomes seconds here, because
                // the destination may last longer or shorter. An excess of 0.05 in a 2 second
                // state carries 0.1 seconds over.
                request.carriedTime = result.excess * memory.m_CurrentStateDuration;
                excess = result.excess;
            }
        }
    }

    if (!memory.m_InTransition)
        return;

    const float divisor = duration == 0.0f ? 1.0f : duration;
    // Progress counts from the exit point, not from the start of the update. With dt 0.2, duration
    // 2, excess 0.05 and a transition duration of 0.25, it grows by (0.1 - 0.05) / 0.25 = 0.2. A
    // transition of duration 0 adds 1 and completes in this same update.
    memory.m_TransitionTime +=
        memory.m_TransitionDuration == 0.0f ? 1.0f : (dt / divisor - excess) / memory.m_TransitionDuration;
    const float progress = memory.m_TransitionTime;
    // The output is clamped, while the memory keeps the raw progress for the completion test.
    output.m_BlendFactor = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);

    EvaluateMachineState(machine, memory.m_NextStateIndex, in, memory, output.m_NextState, workspace, false,
                         clipTable);

    // Sets that both states play keep the weight 1 given above, and sets neither plays keep 0; a
    // set that one of them plays fades in or out with the blend.
    for (UInt32 i = 0; i < sets; ++i)
    {
        const bool currentPlays = output.m_CurrentState.m_MotionSetLeafLists[i].m_Count != 0;
        const bool nextPlays = output.m_NextState.m_MotionSetLeafLists[i].m_Count != 0;
        if (!currentPlays && nextPlays)
            autoWeights[i] = output.m_BlendFactor;
        else if (currentPlays && !nextPlays)
            autoWeights[i] = 1.0f - output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f)
    {
        // Must come before the ID is reset, as the ID finds the transition whose triggers were
        // used. A completed goto gives null and consumes none.
        if (const TransitionConstant* done = GetTransitionConstant(machine, current, memory.m_TransitionId))
            MarkConsumedTriggers(*done, workspace);
        memory.m_InTransition = false;
        memory.m_InInterruptedTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        // The next state takes over with the time it reached in this update, so the following
        // update carries on from there.
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // The output still holds the old state as current and the new one as next, so a factor of
        // 1 gives the new state full weight.
        output.m_BlendFactor = 1.0f;
    }
}
} // namespace tarvolo
