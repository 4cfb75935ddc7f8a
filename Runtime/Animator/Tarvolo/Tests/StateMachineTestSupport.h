/*
 * Builds machine descriptions by hand, wires them to parameter values and clips, and steps the
 * evaluation one update at a time. Data goes upward through Arena: nodes into trees, conditions
 * into transitions, both into states, and states into a machine. Parameters and ClipTable hold
 * what the machine reads, and MachineRecords holds what one running machine writes. An Arena must
 * outlive the MachineRecords made from its machine, because the records keep a reference to that
 * constant and read it again when they are destroyed. A go-to is requested on the records first
 * and is taken up by the next Update.
 */
#pragma once
// Blend trees, states and machines for the state-machine and blend-tree tests, built in one chained
// allocator that the fixture frees at once, plus the controller parameters they read.

#include <initializer_list>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"

namespace tarvolo
{
namespace testdata
{
struct Arena
{
    memory::ChainedAllocator allocator;

    template <class T>
    T* New()
    {
        return allocator.Construct<T>();
    }
    // Copies the values into arena memory. An empty list gives null, so callers can pass the
    // result straight to an OffsetPtr beside a count of zero.
    template <class T>
    T* Array(const std::vector<T>& values)
    {
        if (values.empty())
            return nullptr;
        T* array = allocator.ConstructArray<T>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            array[i] = values[i];
        return array;
    }

    BlendTreeNodeConstant* Leaf(UInt32 clipID, float duration = 1.0f, float cycleOffset = 0.0f, bool mirror = false)
    {
        BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
        node->m_ClipID = clipID;
        node->m_Duration = duration;
        node->m_CycleOffset = cycleOffset;
        node->m_Mirror = mirror;
        return node;
    }
    // children are positions in the list later given to Tree, not clip IDs. In Tree({Node1D(x, {1,
    // 2}, {0, 1}), Leaf(7), Leaf(8)}) the root's children 1 and 2 are the leaves with clip IDs 7
    // and 8.
    BlendTreeNodeConstant* Inner(UInt32 type, UInt32 eventX, UInt32 eventY, const std::vector<UInt32>& children)
    {
        BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
        node->m_BlendType = type;
        node->m_BlendEventID = eventX;
        node->m_BlendEventYID = eventY;
        node->m_ChildCount = (UInt32)children.size();
        node->m_ChildIndices.Set(Array(children));
        return node;
    }
    BlendTreeNodeConstant* Node1D(UInt32 eventX, const std::vector<UInt32>& children,
                                  const std::vector<float>& thresholds)
    {
        // A 1D node reads one parameter, so the second axis gets kNoIndex. Children and thresholds
        // are counted separately and nothing here compares them; pass one threshold per child, in
        // the same order.
        BlendTreeNodeConstant* node = Inner(0, eventX, kNoIndex, children);
        Blend1dDataConstant* data = New<Blend1dDataConstant>();
        data->m_ChildCount = (UInt32)thresholds.size();
        data->m_ChildThresholdArray.Set(Array(thresholds));
        node->m_Blend1dData.Set(data);
        return node;
    }
    // Each list sets its own count and array, and an empty one leaves a zero count, so a test can
    // pass positions alone.
    Blend2dDataConstant* Data2D(const std::vector<Vector2f>& positions, const std::vector<float>& magnitudes,
                                const std::vector<Vector2f>& pairVectors, const std::vector<float>& pairScales,
                                const std::vector<std::vector<UInt32>>& neighbours)
    {
        Blend2dDataConstant* data = New<Blend2dDataConstant>();
        data->m_ChildPositionCount = (UInt32)positions.size();
        data->m_ChildPositionArray.Set(Array(positions));
        data->m_ChildMagnitudeCount = (UInt32)magnitudes.size();
        data->m_ChildMagnitudeArray.Set(Array(magnitudes));
        data->m_ChildPairVectorCount = (UInt32)pairVectors.size();
        data->m_ChildPairVectorArray.Set(Array(pairVectors));
        data->m_ChildPairAvgMagInvCount = (UInt32)pairScales.size();
        data->m_ChildPairAvgMagInvArray.Set(Array(pairScales));
        if (!neighbours.empty())
        {
            MotionNeighborList* lists = CreateMotionNeighborListArray(allocator, (UInt32)neighbours.size(), 4);
            for (size_t i = 0; i < neighbours.size(); ++i)
            {
                lists[i].m_Count = (UInt32)neighbours[i].size();
                lists[i].m_NeighborArray.Set(Array(neighbours[i]));
            }
            data->m_ChildNeighborListCount = (UInt32)neighbours.size();
            data->m_ChildNeighborListArray.Set(lists);
        }
        return data;
    }
    BlendTreeConstant* Tree(const std::vector<BlendTreeNodeConstant*>& nodes)
    {
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        tree->m_NodeCount = (UInt32)nodes.size();
        if (!nodes.empty())
        {
            OffsetPtr<BlendTreeNodeConstant>* links =
                allocator.ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(nodes.size());
            for (size_t i = 0; i < nodes.size(); ++i)
                links[i].Set(nodes[i]);
            tree->m_NodeArray.Set(links);
        }
        return tree;
    }

    // The tests use mode 1 for a set bool or trigger, 2 for a clear one, 3 for greater, 4 for
    // less, 6 for equal and 7 for not equal. Mode 5 is the exit time: it goes by exitTime, and the
    // tests pass 0 for its eventID.
    ConditionConstant* Condition(UInt32 mode, UInt32 eventID, float threshold = 0.0f, float exitTime = 0.0f)
    {
        ConditionConstant* condition = New<ConditionConstant>();
        condition->m_ConditionMode = mode;
        condition->m_EventID = eventID;
        condition->m_EventThreshold = threshold;
        condition->m_ExitTime = exitTime;
        return condition;
    }
    // duration counts in lengths of the source state, not in seconds: leaving a 2 s state with
    // duration 0.5 takes 1 s, so a 0.1 s update advances the transition by 0.1 / 2 / 0.5 = 0.1.
    // offset is the normalized time at which the destination starts.
    TransitionConstant* Transition(UInt32 destination, float duration, float offset,
                                   const std::vector<ConditionConstant*>& conditions, bool atomic = false,
                                   bool toSelf = false)
    {
        TransitionConstant* transition = New<TransitionConstant>();
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_TransitionOffset = offset;
        transition->m_Atomic = atomic;
        transition->m_CanTransitionToSelf = toSelf;
        transition->m_ConditionConstantCount = (UInt32)conditions.size();
        if (!conditions.empty())
        {
            OffsetPtr<ConditionConstant>* links = allocator.ConstructArray<OffsetPtr<ConditionConstant>>(conditions.size());
            for (size_t i = 0; i < conditions.size(); ++i)
                links[i].Set(conditions[i]);
            transition->m_ConditionConstantArray.Set(links);
        }
        return transition;
    }
    // A state answers to two IDs. Left at 0, pathID becomes nameID + 1000, so the state named 901
    // is also found as 1901. trees has one slot per motion set, with null where the state plays
    // nothing in that set.
    StateConstant* State(std::vector<BlendTreeConstant*> trees, std::vector<TransitionConstant*> transitions,
                         UInt32 nameID, float speed = 1.0f, float cycleOffset = 0.0f, bool mirror = false,
                         UInt32 pathID = 0)
    {
        return CreateStateConstant(transitions.empty() ? nullptr : transitions.data(), (UInt32)transitions.size(),
                                   speed, true, mirror, cycleOffset, trees.data(), (UInt32)trees.size(), nameID,
                                   pathID ? pathID : nameID + 1000, 0, true, allocator);
    }
    StateMachineConstant* Machine(std::vector<StateConstant*> states, std::vector<TransitionConstant*> any,
                                  UInt32 motionSetCount = 1, UInt32 defaultState = 0)
    {
        return CreateStateMachineConstant(states.empty() ? nullptr : states.data(), (UInt32)states.size(),
                                          defaultState, any.empty() ? nullptr : any.data(), (UInt32)any.size(),
                                          motionSetCount, allocator);
    }
};

// Controller parameters: one entry per (id, type), values at their creation defaults.
struct Parameters
{
    memory::TarvoloAllocator allocator{kMemAnimation};
    ValueArrayConstant* constant = nullptr;
    ValueArray* values = nullptr;

    Parameters(std::initializer_list<std::pair<UInt32, UInt32>> entries)
    {
        // Types go in entry order, which lets the second loop pair IDs with the created constants
        // by position alone.
        std::vector<UInt32> types;
        for (const auto& e : entries)
            types.push_back(e.second);
        constant = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), allocator);
        UInt32 i = 0;
        for (const auto& e : entries)
            constant->m_ValueArray[i++].m_ID = e.first;
        values = CreateValueArray(constant, allocator);
    }
    ~Parameters()
    {
        // Reverse order of creation: the values were created from the constant, so the constant
        // goes last.
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    // The id must be among the constructor's entries, since the lookup result is used as an index
    // unchecked. m_Index is a slot in the array the setter picks, so the setter has to match the
    // parameter's type; triggers share the bool array and go through SetBool.
    const ValueConstant& Entry(UInt32 id) const { return constant->m_ValueArray[FindValueIndex(constant, id)]; }
    void SetFloat(UInt32 id, float v) { values->m_FloatValues[Entry(id).m_Index] = v; }
    void SetInt(UInt32 id, SInt32 v) { values->m_IntValues[Entry(id).m_Index] = v; }
    void SetBool(UInt32 id, bool v) { values->m_BoolValues[Entry(id).m_Index] = v; }
};

// Clips of given lengths in seconds, as the controller's clip table.
struct ClipTable
{
    std::vector<ClipMuscleConstant> clips;
    std::vector<const ClipMuscleConstant*> entries;
    ControllerClipTable table;

    explicit ClipTable(std::initializer_list<float> lengths)
    {
        // Sized once before any address is taken: growing clips later could move its elements and
        // leave the pointers in entries dangling. table in turn points into entries, so both
        // vectors have to live and stay unchanged while table is in use.
        clips.resize(lengths.size());
        size_t i = 0;
        for (float length : lengths)
        {
            clips[i].m_StartTime = 0.0f;
            clips[i].m_StopTime = length;
            ++i;
        }
        for (ClipMuscleConstant& c : clips)
            entries.push_back(&c);
        table.m_Entries = entries.data();
    }
};

// The four working records of one machine.
struct MachineRecords
{
    // Declared first because the initializers of memory, workspace and output already allocate
    // from it, and members are initialized in declaration order.
    memory::TarvoloAllocator allocator{kMemAnimation};
    const StateMachineConstant& machine;
    StateMachineMemory* memory;
    StateMachineWorkspace* workspace;
    StateMachineOutput* output;
    GotoStateInfo request;
    std::vector<float> motionSetWeights;
    // Trigger marks, indexed by a parameter's m_Index. The 16 slots cover the eight bools and
    // triggers that the scenarios declare.
    std::vector<UInt8> resets;

    MachineRecords(const StateMachineConstant& m, UInt32 maxLeafCount, const ValueArrayConstant* values)
        : machine(m),
          memory(CreateStateMachineMemory(m, allocator)),
          workspace(CreateStateMachineWorkspace(m, maxLeafCount, allocator)),
          output(CreateStateMachineOutput(m, maxLeafCount, allocator)),
          motionSetWeights(m.m_MotionSetCount, 1.0f),
          resets(16, 0)
    {
        workspace->values = values;
        workspace->triggerResetMask = resets.data();
    }
    ~MachineRecords()
    {
        DestroyStateMachineOutput(output, machine.m_MotionSetCount, allocator);
        DestroyStateMachineWorkspace(workspace, allocator);
        DestroyStateMachineMemory(memory, allocator);
    }
    void Update(float dt, ValueArray* values, const ControllerClipTable* table)
    {
        StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Values = values;
        // Fetched afresh on each call, so a test may assign a new vector between updates as long
        // as it keeps one weight per motion set.
        input.m_MotionSetWeights = motionSetWeights.data();
        input.m_GotoStateInfo = &request;
        EvaluateStateMachine(machine, input, *output, *memory, *workspace, table);
    }
    // stateID may be a name or a path ID. fadeProgress is where the fade begins: with 0.1, a fade
    // of 0.5 and a 1 s source, the first 0.1 s update ends at 0.1 + 0.1 / 0.5 = 0.3. The flag
    // marks the request as pending, and the evaluation clears it once the destination is placed.
    void RequestGoto(UInt32 stateID, float timeOffset, float fadeDuration, float fadeProgress)
    {
        request.stateID = stateID;
        request.timeOffset = timeOffset;
        request.fadeDuration = fadeDuration;
        request.fadeProgress = fadeProgress;
        memory->m_ActiveGotoState = true;
    }
};
} // namespace testdata
} // namespace tarvolo
