/*
 * Allocates and frees the run-time records of a state machine: its memory, the blend tree
 * workspaces of its motion sets, the workspace that joins these to a plan, and the leaf lists of
 * its output. A creator takes the outer record first and hangs each array on it at once, so that a
 * refusal halfway can be undone from the record alone. The larger creators do this by calling
 * their own destroyer, which therefore has to cope with half-built records. Array sizes come from
 * the machine's motion set count, its largest tree and the caller's leaf limit.
 */
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/StateMachinePlan.h"

// The creators answer null when the allocator refuses, after freeing what they took, rather than
// filling records through a null block.
namespace tarvolo
{
// The new memory starts in the machine's default state. The caller owns it and gives it back
// through DestroyStateMachineMemory.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator)
{
    StateMachineMemory* memory = allocator.Construct<StateMachineMemory>();
    if (!memory)
        return nullptr;
    memory->m_MotionSetCount = machine.m_MotionSetCount;
    memory->m_CurrentStateIndex = machine.m_DefaultState;
    // With no motion sets no array is requested, so a null weights pointer below can only mean a
    // refusal.
    if (machine.m_MotionSetCount)
    {
        float* weights = allocator.ConstructArray<float>(machine.m_MotionSetCount);
        if (!weights)
        {
            allocator.Deallocate(memory);
            return nullptr;
        }
        memory->m_MotionSetAutoWeightArray.Set(weights);
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // The array goes first because its pointer is read from the record freed next.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

// Workspaces are kept per motion set and reused for whichever state is evaluated, so they must fit
// the largest tree of the machine. Trees of 3, 7 and 5 nodes give 7; a machine without trees gives
// 0.
UInt32 GetStateMachineMaxNodeCount(const StateMachineConstant& machine)
{
    UInt32 most = 0;
    for (UInt32 s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *machine.m_StateConstantArray[s];
        for (UInt32 m = 0; m < state.m_MotionSetCount; ++m)
            if (const BlendTreeConstant* tree = GetBlendTreeConstant(state, m))
                most = tree->m_NodeCount > most ? tree->m_NodeCount : most;
    }
    return most;
}

namespace
{
// A count of 0 succeeds and leaves the pointer as its record was constructed. A refusal gives
// false, which lets callers chain requests with && and stop at the first one that fails.
template <class T>
bool MakeArray(T*& array, UInt32 count, memory::Allocator& allocator)
{
    if (count == 0)
        return true;
    array = allocator.ConstructArray<T>(count);
    return array != nullptr;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    allocator.Deallocate(output->leaves);
    allocator.Deallocate(output);
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    allocator.Deallocate(workspace->nodeWeights);
    allocator.Deallocate(workspace->childWeights);
    allocator.Deallocate(workspace->closestIndices);
    allocator.Deallocate(workspace->points);
    allocator.Deallocate(workspace);
}

// Frees the five arrays but not the list, which is an element of an array its owner frees. The
// pointers are not reset, so a list may pass through here once.
void DestroyLeafList(MotionSetLeafList& list, memory::Allocator& allocator)
{
    allocator.Deallocate(list.m_ClipIndices);
    allocator.Deallocate(list.m_Weights);
    allocator.Deallocate(list.m_Reverse);
    allocator.Deallocate(list.m_Mirror);
    allocator.Deallocate(list.m_CycleOffsets);
}

// The arrays run in parallel, with one slot per leaf in each. After a refusal the earlier arrays
// stay in the list for the caller to free.
bool MakeLeafList(MotionSetLeafList& list, UInt32 maxLeafCount, memory::Allocator& allocator)
{
    return MakeArray(list.m_ClipIndices, maxLeafCount, allocator) && MakeArray(list.m_Weights, maxLeafCount, allocator) &&
           MakeArray(list.m_Reverse, maxLeafCount, allocator) && MakeArray(list.m_Mirror, maxLeafCount, allocator) &&
           MakeArray(list.m_CycleOffsets, maxLeafCount, allocator);
}
} // namespace

MotionSetWorkspaces* CreateMotionSetWorkspaces(UInt32 motionSetCount, UInt32 maxNodeCount, UInt32 maxLeafCount,
                                               memory::Allocator& allocator)
{
    MotionSetWorkspaces* sets = allocator.Construct<MotionSetWorkspaces>();
    if (!sets)
        return nullptr;
    bool ok = MakeArray(sets->inputs, motionSetCount, allocator) && MakeArray(sets->outputs, motionSetCount, allocator) &&
              MakeArray(sets->workspaces, motionSetCount, allocator);
    // The count covers the pointer arrays only once all three exist, so a half-built record frees cleanly.
    if (ok)
        sets->count = motionSetCount;
    // The loop ends at the first refusal, yet the destroyer visits all count entries. It relies on
    // the entries not reached still being null from their construction.
    for (UInt32 i = 0; ok && i < motionSetCount; ++i)
    {
        ok = (sets->inputs[i] = allocator.Construct<BlendTreeInput>()) != nullptr;
        // The pointer is stored in the array before it is tested, so if the leaves are refused
        // next, the destroyer still finds this output.
        BlendTreeOutput* output = ok ? (sets->outputs[i] = allocator.Construct<BlendTreeOutput>()) : nullptr;
        ok = ok && output && MakeArray(output->leaves, maxLeafCount, allocator);
        if (ok)
            output->capacity = maxLeafCount;
        BlendTreeWorkspace* workspace = ok ? (sets->workspaces[i] = allocator.Construct<BlendTreeWorkspace>()) : nullptr;
        // nodeWeights is indexed by node and childWeights by a node's child; both get room for the
        // largest tree's node count.
        ok = ok && workspace && MakeArray(workspace->nodeWeights, maxNodeCount, allocator) &&
             MakeArray(workspace->childWeights, maxNodeCount, allocator) &&
             MakeArray(workspace->closestIndices, maxNodeCount, allocator) &&
             MakeArray(workspace->points, maxNodeCount, allocator);
    }
    if (!ok)
    {
        DestroyMotionSetWorkspaces(sets, allocator);
        return nullptr;
    }
    return sets;
}

void DestroyMotionSetWorkspaces(MotionSetWorkspaces* sets, memory::Allocator& allocator)
{
    if (!sets)
        return;
    for (UInt32 i = 0; i < sets->count; ++i)
    {
        allocator.Deallocate(sets->inputs[i]);
        DestroyBlendTreeOutput(sets->outputs[i], allocator);
        DestroyBlendTreeWorkspace(sets->workspaces[i], allocator);
    }
    allocator.Deallocate(sets->inputs);
    allocator.Deallocate(sets->outputs);
    allocator.Deallocate(sets->workspaces);
    allocator.Deallocate(sets);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, UInt32 maxLeafCount,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = allocator.Construct<StateMachineWorkspace>();
    if (!workspace)
        return nullptr;
    workspace->motionSets = CreateMotionSetWorkspaces(machine.m_MotionSetCount, GetStateMachineMaxNodeCount(machine),
                                                      maxLeafCount, allocator);
    // The plan is built once the motion sets exist. If either is refused, plan stays null, so the
    // one test below covers both failures.
    if (workspace->motionSets)
        workspace->plan = CreateStateMachinePlan(machine, workspace->motionSets->count, maxLeafCount, allocator);
    // The plan shares this pointer; the workspace releases the motion sets itself.
    if (workspace->plan)
        workspace->plan->motionSets = workspace->motionSets;
    if (!workspace->plan)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    // The plan goes first, while the motion sets it points to still exist.
    DestroyStateMachinePlan(workspace->plan, allocator);
    DestroyMotionSetWorkspaces(workspace->motionSets, allocator);
    allocator.Deallocate(workspace);
}

// Current and next state each get one leaf list per motion set, all of the same capacity.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, UInt32 maxLeafCount,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = allocator.Construct<StateMachineOutput>();
    if (!output)
        return nullptr;
    const UInt32 count = machine.m_MotionSetCount;
    bool ok = MakeArray(output->m_CurrentState.m_MotionSetLeafLists, count, allocator) &&
              MakeArray(output->m_NextState.m_MotionSetLeafLists, count, allocator);
    for (UInt32 i = 0; ok && i < count; ++i)
        ok = MakeLeafList(output->m_CurrentState.m_MotionSetLeafLists[i], maxLeafCount, allocator) &&
             MakeLeafList(output->m_NextState.m_MotionSetLeafLists[i], maxLeafCount, allocator);
    if (!ok)
    {
        DestroyStateMachineOutput(output, count, allocator);
        return nullptr;
    }
    return output;
}

// The output does not store its motion set count, so the caller must pass the count it was created
// with.
void DestroyStateMachineOutput(StateMachineOutput* output, UInt32 motionSetCount, memory::Allocator& allocator)
{
    if (!output)
        return;
    for (StateOutput* state : {&output->m_CurrentState, &output->m_NextState})
    {
        // The pointer is null if creation was refused before this state's array was made.
        if (state->m_MotionSetLeafLists)
            for (UInt32 i = 0; i < motionSetCount; ++i)
                DestroyLeafList(state->m_MotionSetLeafLists[i], allocator);
        allocator.Deallocate(state->m_MotionSetLeafLists);
    }
    allocator.Deallocate(output);
}
} // namespace tarvolo
