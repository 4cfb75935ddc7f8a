/*
 * Builds a controller constant over existing records, and tests a constant for missing records and
 * indices out of range. The builder links layers and state machines, then numbers the leaves they
 * use. The check walks down from layers and machines to states, transitions and blend trees, and
 * returns the first fault as text, or an empty string. Presence is tested before content at each
 * level, because the next step dereferences what the previous one proved. The location text grows
 * on the way down, so a message names the exact record.
 */
#include "Runtime/Animator/Tarvolo/Controller.h"

#include "Runtime/Serialize/TypeTree/NameConversions.h"

namespace tarvolo
{
namespace
{
// For references that may be absent: kNoIndex passes whatever the count, and with a count of 0
// nothing else does.
bool IndexInside(UInt32 index, UInt32 count)
{
    return index == kNoIndex || index < count;
}

// The cast prints kNoIndex as -1. A typical result is "'m_DestinationState' 7 of state machine 0
// state 2 transition 1 is not -1 or one of the 4 states".
std::string IndexFault(const char* field, UInt32 index, const std::string& where, UInt32 count, const char* what)
{
    return std::string("'") + field + "' " + std::to_string((SInt32)index) + " of " + where + " is not -1 or one of the " +
           std::to_string(count) + " " + what;
}

// Tests both levels, the array of links and each link in it. Once it returns true, callers may
// dereference any element below count. An array that is null passes when nothing is promised.
template <class T>
bool LinksPresent(const OffsetPtr<OffsetPtr<T>>& array, UInt32 count)
{
    if (count == 0)
        return true;
    if (!array.Get())
        return false;
    for (UInt32 i = 0; i < count; ++i)
        if (!array[i].Get())
            return false;
    return true;
}

// Serves both a state's own transitions and the any-state ones; stateCount is that of the machine
// that owns the transition, since destinations are numbered within it.
std::string CheckTransition(const TransitionConstant& transition, UInt32 stateCount, const std::string& where)
{
    if (!LinksPresent(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount))
        return "'m_ConditionConstantArray' of " + where + ": records missing";
    if (!IndexInside(transition.m_DestinationState, stateCount))
        return IndexFault("m_DestinationState", transition.m_DestinationState, where, stateCount, "states");
    return std::string();
}

// leafCount is the length of the leaf list of the motion set that uses the tree, because
// m_ClipIndex points into that list and not into the nodes.
std::string CheckBlendTree(const BlendTreeConstant& tree, UInt32 leafCount, const std::string& where)
{
    if (!LinksPresent(tree.m_NodeArray, tree.m_NodeCount))
        return "'m_NodeArray' of " + where + ": records missing";
    for (UInt32 n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        const std::string at = where + " node " + std::to_string(n);
        if (node.m_ChildCount > 0 && !node.m_ChildIndices.Get())
            return "'m_ChildIndices' of " + at + ": entries missing";
        // Children are nodes of the same tree. Unlike the clip index, a child index has no value
        // for "none", so kNoIndex fails here too.
        for (UInt32 c = 0; c < node.m_ChildCount; ++c)
            if (node.m_ChildIndices[c] >= tree.m_NodeCount)
                return IndexFault("m_ChildIndices", node.m_ChildIndices[c], at, tree.m_NodeCount, "nodes");
        if (!IndexInside(node.m_ClipIndex, leafCount))
            return IndexFault("m_ClipIndex", node.m_ClipIndex, at, leafCount, "leaves");
        // The blend reads one threshold (1D) or one position (2D) per child.
        if (node.m_ChildCount > 0 && node.m_BlendType == 0)
        {
            const Blend1dDataConstant* data = node.m_Blend1dData.Get();
            // A missing data record and a missing array both count as 0 thresholds, so one test
            // covers them as well as a short array. More thresholds than children are accepted.
            const UInt32 thresholds = data && data->m_ChildThresholdArray.Get() ? data->m_ChildCount : 0;
            if (thresholds < node.m_ChildCount)
                return "'m_ChildThresholdArray' of " + at + " has " + std::to_string(thresholds) + " thresholds for " +
                       std::to_string(node.m_ChildCount) + " children";
        }
        else if (node.m_ChildCount > 0 && node.m_BlendType <= 3)
        {
            const Blend2dDataConstant* data = node.m_Blend2dData.Get();
            const UInt32 positions = data && data->m_ChildPositionArray.Get() ? data->m_ChildPositionCount : 0;
            if (positions < node.m_ChildCount)
                return "'m_ChildPositionArray' of " + at + " has " + std::to_string(positions) + " positions for " +
                       std::to_string(node.m_ChildCount) + " children";
        }
    }
    return std::string();
}

// Transitions are checked first, then the motion sets. The links to the blend trees are proved
// before the loop over motion sets, which dereferences them.
std::string CheckState(const StateConstant& state, const StateMachineConstant& machine, const std::string& where)
{
    if (!LinksPresent(state.m_TransitionConstantArray, state.m_TransitionConstantCount))
        return "'m_TransitionConstantArray' of " + where + ": records missing";
    for (UInt32 t = 0; t < state.m_TransitionConstantCount; ++t)
    {
        std::string fault = CheckTransition(*state.m_TransitionConstantArray[t], machine.m_StateConstantCount,
                                            where + " transition " + std::to_string(t));
        if (!fault.empty())
            return fault;
    }
    if (!LinksPresent(state.m_BlendTreeConstantArray, state.m_BlendTreeCount))
        return "'m_BlendTreeConstantArray' of " + where + ": records missing";
    // Both arrays have one entry per motion set and are indexed side by side below, so neither may
    // be missing.
    if (state.m_MotionSetCount > 0 && (!state.m_BlendTreeConstantIndexArray.Get() || !state.m_LeafInfoArray.Get()))
        return "'m_BlendTreeConstantIndexArray' of " + where + ": entries missing";
    for (UInt32 m = 0; m < state.m_MotionSetCount; ++m)
    {
        const SInt32 tree = state.m_BlendTreeConstantIndexArray[m];
        // Only -1 stands for a motion set without a blend tree. Other negative values are caught
        // before the cast, which would turn them into large unsigned numbers.
        if (tree != -1 && (tree < 0 || (UInt32)tree >= state.m_BlendTreeCount))
            return IndexFault("m_BlendTreeConstantIndexArray", (UInt32)tree, where + " motion set " + std::to_string(m),
                              state.m_BlendTreeCount, "blend trees");
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[m];
        if (leaves.m_Count > 0 && !leaves.m_IDArray.Get())
            return "'m_IDArray' of " + where + ": entries missing";
        if (tree != -1)
        {
            // A tree used by several motion sets is checked once for each, since their leaf lists
            // can differ in length and a clip index may fit one but not another.
            std::string fault = CheckBlendTree(*state.m_BlendTreeConstantArray[(UInt32)tree], leaves.m_Count,
                                               where + " blend tree " + std::to_string(tree));
            if (!fault.empty())
                return fault;
        }
    }
    return std::string();
}
} // namespace

LayerConstant* CreateLayerConstant(UInt32 stateMachineIndex, UInt32 motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* layer = allocator.Construct<LayerConstant>();
    if (layer)
    {
        layer->m_StateMachineIndex = stateMachineIndex;
        layer->m_StateMachineMotionSetIndex = motionSetIndex;
    }
    return layer;
}

// The records passed in are linked and not copied, so they must stay alive as long as the
// constant. Leaf offsets are written into the states behind stateMachines, which means the call
// changes its input.
ControllerConstant* CreateControllerConstant(UInt32 layerCount, LayerConstant** layers, UInt32 stateMachineCount,
                                             StateMachineConstant** stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, memory::Allocator& allocator)
{
    ControllerConstant* constant = allocator.Construct<ControllerConstant>();
    if (!constant)
        return nullptr;
    OffsetPtr<LayerConstant>* layerLinks = allocator.ConstructArray<OffsetPtr<LayerConstant>>(layerCount);
    OffsetPtr<StateMachineConstant>* machineLinks =
        allocator.ConstructArray<OffsetPtr<StateMachineConstant>>(stateMachineCount);
    // A null link array is a failure only when there was something to link.
    if ((layerCount && !layerLinks) || (stateMachineCount && !machineLinks))
        return nullptr;
    for (UInt32 i = 0; i < layerCount; ++i)
        layerLinks[i].Set(layers[i]);
    for (UInt32 i = 0; i < stateMachineCount; ++i)
        machineLinks[i].Set(stateMachines[i]);
    constant->m_LayerCount = layerCount;
    constant->m_LayerArray.Set(layerLinks);
    constant->m_StateMachineCount = stateMachineCount;
    constant->m_StateMachineArray.Set(machineLinks);

    // Leaves numbered across the whole controller: layer order, then state order.
    UInt32 sum = 0;
    // Gives each leaf list the number of its first leaf. If the first layer has states with 3 and
    // 2 leaves, they start at 0 and 3, and the next layer's first list starts at 5.
    for (UInt32 l = 0; l < layerCount; ++l)
    {
        const LayerConstant* layer = layers[l];
        // The index is tested before it is used on stateMachines. A layer without a machine takes
        // no numbers, so the following layers stay contiguous.
        if (!layer || layer->m_StateMachineIndex == kNoIndex || layer->m_StateMachineIndex >= stateMachineCount)
            continue;
        StateMachineConstant* machine = stateMachines[layer->m_StateMachineIndex];
        if (!machine || machine->m_StateConstantCount == 0)
            continue;
        // Layers can share a machine and still number different leaves, as each picks the lists of
        // its own motion set.
        const UInt32 m = layer->m_StateMachineMotionSetIndex;
        for (UInt32 s = 0; s < machine->m_StateConstantCount; ++s)
        {
            StateConstant* state = machine->m_StateConstantArray[s].Get();
            // Must come before the access below: m_LeafInfoArray has m_MotionSetCount entries.
            if (!state || m >= state->m_MotionSetCount)
                continue;
            LeafInfoConstant& leaves = state->m_LeafInfoArray[m];
            leaves.m_IndexOffset = sum;
            sum += leaves.m_Count;
        }
    }
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(defaultValues);
    return constant;
}

// Both top-level link arrays are proved first, because the layer loop already looks into the state
// machines. Values come last and are independent of the rest.
std::string CheckControllerConstant(const ControllerConstant& constant)
{
    if (!LinksPresent(constant.m_LayerArray, constant.m_LayerCount))
        return "'m_LayerArray': records missing";
    if (!LinksPresent(constant.m_StateMachineArray, constant.m_StateMachineCount))
        return "'m_StateMachineArray': records missing";
    for (UInt32 l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *constant.m_LayerArray[l];
        const std::string where = "layer " + std::to_string(l);
        if (!IndexInside(layer.m_StateMachineIndex, constant.m_StateMachineCount))
            return IndexFault("m_StateMachineIndex", layer.m_StateMachineIndex, where, constant.m_StateMachineCount,
                              "state machines");
        // A layer without a state machine has no motion sets to choose from, so its motion set
        // index is left unread.
        if (layer.m_StateMachineIndex != kNoIndex)
        {
            const UInt32 sets = constant.m_StateMachineArray[layer.m_StateMachineIndex]->m_MotionSetCount;
            if (layer.m_StateMachineMotionSetIndex >= sets)
                return IndexFault("m_StateMachineMotionSetIndex", layer.m_StateMachineMotionSetIndex, where, sets,
                                  "motion sets");
        }
        const SkeletonMask* mask = layer.m_SkeletonMask.Get();
        // The mask itself is optional, and an empty one needs no data; only a mask that promises
        // entries must have them.
        if (mask && mask->m_Count > 0 && !mask->m_Data.Get())
            return "'m_SkeletonMask' of " + where + ": entries missing";
    }
    for (UInt32 i = 0; i < constant.m_StateMachineCount; ++i)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[i];
        const std::string where = "state machine " + std::to_string(i);
        if (!LinksPresent(machine.m_StateConstantArray, machine.m_StateConstantCount))
            return "'m_StateConstantArray' of " + where + ": records missing";
        if (!LinksPresent(machine.m_AnyStateTransitionConstantArray, machine.m_AnyStateTransitionConstantCount))
            return "'m_AnyStateTransitionConstantArray' of " + where + ": records missing";
        // With states present the default must be a real one, so kNoIndex is refused. Without
        // states both kNoIndex and 0, the field's initial value, are accepted.
        if (machine.m_StateConstantCount > 0 ? machine.m_DefaultState >= machine.m_StateConstantCount
                                             : !IndexInside(machine.m_DefaultState, 1))
            return IndexFault("m_DefaultState", machine.m_DefaultState, where, machine.m_StateConstantCount, "states");
        for (UInt32 t = 0; t < machine.m_AnyStateTransitionConstantCount; ++t)
        {
            std::string fault = CheckTransition(*machine.m_AnyStateTransitionConstantArray[t],
                                                machine.m_StateConstantCount,
                                                where + " any-state transition " + std::to_string(t));
            if (!fault.empty())
                return fault;
        }
        for (UInt32 s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = *machine.m_StateConstantArray[s];
            const std::string at = where + " state " + std::to_string(s);
            // Layers were checked against the machine's motion set count only. Requiring the same
            // count of every state makes a layer's motion set index valid in whichever state the
            // machine is in.
            if (state.m_MotionSetCount != machine.m_MotionSetCount)
                return "'m_LeafInfoArray' of " + at + " has " + std::to_string(state.m_MotionSetCount) +
                       " motion sets, its state machine " + std::to_string(machine.m_MotionSetCount);
            std::string fault = CheckState(state, machine, at);
            if (!fault.empty())
                return fault;
        }
    }
    if (const ValueArrayConstant* values = constant.m_Values.Get())
    {
        // A constant with values but no defaults is checked against an empty array instead of
        // being skipped.
        static const ValueArray kEmpty;
        const ValueArray* defaults = constant.m_DefaultValues.Get();
        std::string fault = CheckValueIndices(*values, defaults ? *defaults : kEmpty);
        if (!fault.empty())
            return "'m_Values' " + fault;
    }
    return std::string();
}

void RegisterControllerConstantFieldRenames()
{
    // The older name comes first, the current one second, and the rename applies to this record
    // type alone.
    RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
}
} // namespace tarvolo
