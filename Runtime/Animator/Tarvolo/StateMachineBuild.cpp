/*
 * Builds and frees the constant records of a state machine, and answers the index lookups the
 * evaluation makes on them. States and machines link to transitions, blend trees and states that
 * the caller has already made: the create functions allocate the record and its arrays of links,
 * and the destroy functions free just those, so the linked records stay with the caller. A failed
 * allocation undoes what the same call had built and returns null.
 */
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"

namespace tarvolo
{
// An ID matches either the path or the name, and the first state in array order wins, so an
// earlier state's name match hides a later state's path match. -1 means no state has the ID.
SInt32 FindStateIndex(const StateMachineConstant& machine, UInt32 id)
{
    for (UInt32 i = 0; i < machine.m_StateConstantCount; ++i)
    {
        const StateConstant& state = *machine.m_StateConstantArray[i];
        if (state.m_PathID == id || state.m_NameID == id)
            return (SInt32)i;
    }
    return -1;
}

const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                UInt32 transitionId)
{
    // One ID covers both transition arrays: below kAnyStateTransitionBase it indexes the state's
    // own, from there the machine's, so kAnyStateTransitionBase + 2 is any-state entry 2. A goto
    // has no constant and gives null. The index is not checked against the array's count.
    if (transitionId < kAnyStateTransitionBase)
        return state.m_TransitionConstantArray[transitionId].Get();
    if (transitionId < kGotoTransitionId)
        return machine.m_AnyStateTransitionConstantArray[transitionId - kAnyStateTransitionBase].Get();
    return nullptr;
}

const BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, UInt32 motionSetIndex)
{
    // The caller keeps motionSetIndex below the state's m_MotionSetCount; -1 marks a motion set
    // without a tree.
    const SInt32 index = state.m_BlendTreeConstantIndexArray[motionSetIndex];
    return index == -1 ? nullptr : state.m_BlendTreeConstantArray[(UInt32)index].Get();
}

namespace
{
// An empty list gives null without counting as a failure, which is why failure has its own flag.
// The flag is set and never cleared, so several calls can share one that starts false.
template <class T>
OffsetPtr<T>* MakeLinks(T* const* records, UInt32 count, memory::Allocator& allocator, bool& failed)
{
    if (count == 0)
        return nullptr;
    OffsetPtr<T>* links = allocator.ConstructArray<OffsetPtr<T>>(count);
    if (!links)
    {
        failed = true;
        return nullptr;
    }
    for (UInt32 i = 0; i < count; ++i)
        links[i].Set(records[i]);
    return links;
}
} // namespace

StateConstant* CreateStateConstant(TransitionConstant** transitions, UInt32 transitionCount, float speed, bool ikOnFeet,
                                   bool mirror, float cycleOffset, BlendTreeConstant** blendTrees,
                                   UInt32 motionSetCount, UInt32 nameID, UInt32 pathID, UInt32 tagID, bool loop,
                                   memory::Allocator& allocator)
{
    StateConstant* state = allocator.Construct<StateConstant>();
    if (!state)
        return nullptr;
    bool failed = false;
    state->m_TransitionConstantCount = transitionCount;
    state->m_TransitionConstantArray.Set(MakeLinks(transitions, transitionCount, allocator, failed));
    state->m_Speed = speed;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Mirror = mirror;
    state->m_CycleOffset = cycleOffset;
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Loop = loop;

    UInt32 treeCount = 0;
    for (UInt32 i = 0; i < motionSetCount; ++i)
        treeCount += blendTrees[i] != nullptr;
    // Set ahead of the failure paths, because DestroyStateConstant walks the leaf infos by this
    // count.
    state->m_MotionSetCount = motionSetCount;
    SInt32* indices = motionSetCount ? allocator.ConstructArray<SInt32>(motionSetCount) : nullptr;
    LeafInfoConstant* leafInfos = motionSetCount ? allocator.ConstructArray<LeafInfoConstant>(motionSetCount) : nullptr;
    OffsetPtr<BlendTreeConstant>* trees =
        treeCount ? allocator.ConstructArray<OffsetPtr<BlendTreeConstant>>(treeCount) : nullptr;
    state->m_BlendTreeConstantIndexArray.Set(indices);
    state->m_LeafInfoArray.Set(leafInfos);
    state->m_BlendTreeCount = treeCount;
    state->m_BlendTreeConstantArray.Set(trees);
    // Tested once every array is attached to the state, so that DestroyStateConstant finds
    // whichever ones were allocated.
    if (failed || (motionSetCount && (!indices || !leafInfos)) || (treeCount && !trees))
    {
        DestroyStateConstant(state, allocator);
        return nullptr;
    }
    // Trees are packed without gaps while the indices keep one entry per motion set: trees A,
    // null, B give indices 0, -1, 1 and a tree array of A, B.
    UInt32 running = 0;
    for (UInt32 i = 0; i < motionSetCount; ++i)
    {
        if (!blendTrees[i])
        {
            indices[i] = -1;
            continue;
        }
        indices[i] = (SInt32)running;
        trees[running++].Set(blendTrees[i]);
        const UInt32 leaves = GetLeafCount(*blendTrees[i]);
        if (leaves == 0)
            continue;
        UInt32* ids = allocator.ConstructArray<UInt32>(leaves);
        if (!ids)
        {
            DestroyStateConstant(state, allocator);
            return nullptr;
        }
        GetLeafClipIDs(*blendTrees[i], ids);
        leafInfos[i].m_Count = leaves;
        leafInfos[i].m_IDArray.Set(ids);
    }
    return state;
}

// The ID arrays go first, since the leaf infos hold the pointers to them, and the state goes last,
// since it holds all the others.
void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator)
{
    if (!state)
        return;
    if (LeafInfoConstant* leafInfos = state->m_LeafInfoArray.Get())
        for (UInt32 i = 0; i < state->m_MotionSetCount; ++i)
            allocator.Deallocate(leafInfos[i].m_IDArray.Get());
    allocator.Deallocate(state->m_LeafInfoArray.Get());
    allocator.Deallocate(state->m_BlendTreeConstantIndexArray.Get());
    allocator.Deallocate(state->m_BlendTreeConstantArray.Get());
    allocator.Deallocate(state->m_TransitionConstantArray.Get());
    allocator.Deallocate(state);
}

StateMachineConstant* CreateStateMachineConstant(StateConstant** states, UInt32 stateCount, UInt32 defaultState,
                                                 TransitionConstant** anyStateTransitions, UInt32 anyStateCount,
                                                 UInt32 motionSetCount, memory::Allocator& allocator)
{
    StateMachineConstant* machine = allocator.Construct<StateMachineConstant>();
    if (!machine)
        return nullptr;
    bool failed = false;
    machine->m_StateConstantCount = stateCount;
    machine->m_StateConstantArray.Set(MakeLinks(states, stateCount, allocator, failed));
    machine->m_AnyStateTransitionConstantCount = anyStateCount;
    machine->m_AnyStateTransitionConstantArray.Set(MakeLinks(anyStateTransitions, anyStateCount, allocator, failed));
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    if (failed)
    {
        DestroyStateMachineConstant(machine, allocator);
        return nullptr;
    }
    return machine;
}

void DestroyStateMachineConstant(StateMachineConstant* machine, memory::Allocator& allocator)
{
    if (!machine)
        return;
    allocator.Deallocate(machine->m_StateConstantArray.Get());
    allocator.Deallocate(machine->m_AnyStateTransitionConstantArray.Get());
    allocator.Deallocate(machine);
}
} // namespace tarvolo
