/*
 * Translates a described controller into state machine constants and runs them frame by frame.
 * Build makes the parameters first, then transitions and blend trees for each state, and last the
 * machine with its memory, workspace and output; Step needs a Build that returned true. Parameters
 * are tied to conditions and blend nodes by the CRC32 of their name, while timeline entries reach
 * them by index. The clip table grows state by state during Build, and a parallel list maps each
 * entry back to its scene clip.
 */
#include "Tools/pose-view/PoseMachine.h"

#include <string>

#include "Runtime/Animator/Tarvolo/PathHash.h"

namespace poseview
{
using namespace tarvolo;

PoseMachine::PoseMachine() : m_Allocator(kMemAnimation) {}

PoseMachine::~PoseMachine()
{
    // The output is sized by the machine's motion set count, so it goes while the machine's
    // constants still exist; they are released only when the members are destroyed after this
    // body.
    if (m_Machine)
        DestroyStateMachineOutput(m_Output, m_Machine->m_MotionSetCount, m_Allocator);
    DestroyStateMachineWorkspace(m_Workspace, m_Allocator);
    DestroyStateMachineMemory(m_Memory, m_Allocator);
    DestroyValueArray(m_Parameters, m_Allocator);
    DestroyValueArrayConstant(m_ParameterConstant, m_Allocator);
}

namespace
{
// A negative index means no parameter and gives the ID 0. Conditions, blend nodes and the
// parameter table all take their IDs from here, which is what makes them match.
UInt32 ParameterID(const SceneController& c, int parameter)
{
    return parameter < 0 ? 0 : CRC32String(c.parameters[(size_t)parameter].name.c_str());
}

// Returns null when a record is refused. What was made up to then stays with the allocator, so
// nothing is released on the early returns.
TransitionConstant* MakeTransition(const SceneController& c, const SceneTransition& t, memory::Allocator& allocator)
{
    TransitionConstant* transition = allocator.Construct<TransitionConstant>();
    OffsetPtr<ConditionConstant>* links =
        allocator.ConstructArray<OffsetPtr<ConditionConstant>>(t.conditions.size());
    // A transition without conditions may get a null array for its zero entries, so null counts as
    // a failure only when there are conditions to hold.
    if (!transition || (!t.conditions.empty() && !links))
        return nullptr;
    for (size_t i = 0; i < t.conditions.size(); ++i)
    {
        ConditionConstant* condition = allocator.Construct<ConditionConstant>();
        if (!condition)
            return nullptr;
        condition->m_ConditionMode = t.conditions[i].mode;
        condition->m_EventID = ParameterID(c, t.conditions[i].parameter);
        condition->m_EventThreshold = t.conditions[i].threshold;
        condition->m_ExitTime = t.conditions[i].exitTime;
        links[i].Set(condition);
    }
    transition->m_ConditionConstantCount = (UInt32)t.conditions.size();
    transition->m_ConditionConstantArray.Set(links);
    transition->m_DestinationState = (UInt32)t.to;
    transition->m_TransitionDuration = t.duration;
    transition->m_TransitionOffset = t.offset;
    transition->m_Atomic = t.atomic;
    transition->m_CanTransitionToSelf = t.toSelf;
    return transition;
}

// The state's tree: one leaf, or a one-dimensional node over its children's leaves.
BlendTreeConstant* MakeTree(const SceneController& c, const SceneState& s, memory::Allocator& allocator)
{
    if (s.parameter < 0)
    {
        BlendTreeConstant* tree = CreateSingleClipBlendTree((UInt32)s.children[0].clip, allocator);
        if (tree)
        {
            BlendTreeNodeConstant& leaf = *tree->m_NodeArray[0];
            leaf.m_Duration = s.children[0].duration;
        }
        return tree;
    }
    // The root sits at node 0 and child k at node k + 1. Three children give four nodes, with the
    // root's child indices 1, 2 and 3 and the thresholds in the same order.
    const UInt32 n = (UInt32)s.children.size();
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    OffsetPtr<BlendTreeNodeConstant>* nodes = allocator.ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(n + 1);
    BlendTreeNodeConstant* root = CreateBlendTreeNodeConstant(allocator, 4);
    Blend1dDataConstant* data = allocator.Construct<Blend1dDataConstant>();
    UInt32* children = allocator.ConstructArray<UInt32>(n);
    float* thresholds = allocator.ConstructArray<float>(n);
    if (!tree || !nodes || !root || !data || !children || !thresholds)
        return nullptr;
    for (UInt32 k = 0; k < n; ++k)
    {
        const SceneTreeChild& child = s.children[k];
        BlendTreeNodeConstant* leaf = CreateBlendTreeNodeConstant(allocator, 4);
        if (!leaf)
            return nullptr;
        leaf->m_ClipID = (UInt32)child.clip;
        leaf->m_Duration = child.duration;
        leaf->m_CycleOffset = child.cycleOffset;
        leaf->m_Mirror = child.mirror;
        nodes[k + 1].Set(leaf);
        children[k] = k + 1;
        thresholds[k] = child.threshold;
    }
    data->m_ChildCount = n;
    data->m_ChildThresholdArray.Set(thresholds);
    root->m_BlendEventID = ParameterID(c, s.parameter);
    root->m_ChildCount = n;
    root->m_ChildIndices.Set(children);
    root->m_Blend1dData.Set(data);
    nodes[0].Set(root);
    tree->m_NodeCount = n + 1;
    tree->m_NodeArray.Set(nodes);
    return tree;
}
} // namespace

bool PoseMachine::Build(const SceneController& c, const std::vector<const ClipMuscleConstant*>& clips)
{
    // The controller is kept by pointer and read again in every Step, so the scene must outlive
    // this object.
    m_Controller = &c;
    std::vector<UInt32> types;
    for (const SceneParameter& p : c.parameters)
        types.push_back((UInt32)p.type);
    // Without parameters both the constant and the value array stay null, which Step allows for
    // when it clears triggers.
    if (!types.empty())
    {
        m_ParameterConstant = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), m_Allocator);
        if (!m_ParameterConstant)
            return false;
        for (size_t i = 0; i < c.parameters.size(); ++i)
            m_ParameterConstant->m_ValueArray[i].m_ID = ParameterID(c, (int)i);
        m_Parameters = CreateValueArray(m_ParameterConstant, m_Allocator);
        if (!m_Parameters)
            return false;
        for (size_t i = 0; i < c.parameters.size(); ++i)
        {
            // m_Index counts within the entry's own type. For float, bool, float the indices are
            // 0, 0 and 1, so the type has to pick the array before the index means anything.
            const ValueConstant& entry = m_ParameterConstant->m_ValueArray[i];
            const float v = c.parameters[i].value;
            if (entry.m_Type == kFloatType)
                m_Parameters->m_FloatValues[entry.m_Index] = v;
            else if (entry.m_Type == kInt32Type)
                m_Parameters->m_IntValues[entry.m_Index] = (SInt32)v;
            else
                m_Parameters->m_BoolValues[entry.m_Index] = v != 0.0f;
        }
        // One flag per bool parameter, plus one so the vector is never empty and always has an
        // address to hand to the workspace.
        m_TriggerResets.assign(m_Parameters->m_BoolCount + 1, 0);
    }

    std::vector<StateConstant*> states;
    std::vector<TransitionConstant*> any;
    for (const SceneTransition& t : c.anyState)
        if (!(any.emplace_back(MakeTransition(c, t, m_Constants))))
            return false;
    for (const SceneState& s : c.states)
    {
        std::vector<TransitionConstant*> own;
        for (const SceneTransition& t : s.transitions)
            if (!(own.emplace_back(MakeTransition(c, t, m_Constants))))
                return false;
        BlendTreeConstant* tree = MakeTree(c, s, m_Constants);
        if (!tree)
            return false;
        // The largest leaf count over all states sizes the workspace and output below, and
        // PoseRig's slots too.
        const UInt32 leaves = GetBlendTreeMaxLeafCount(*tree);
        m_MaxLeafCount = leaves > m_MaxLeafCount ? leaves : m_MaxLeafCount;
        // Two hashes identify a state: its bare name, which go-to requests use through m_StateIDs,
        // and its path under the layer, such as "Base Layer.Walk".
        const UInt32 nameID = CRC32String(s.name.c_str());
        const UInt32 pathID = CRC32String(("Base Layer." + s.name).c_str());
        StateConstant* state = CreateStateConstant(own.empty() ? nullptr : own.data(), (UInt32)own.size(), s.speed,
                                                   true, s.mirror, s.cycleOffset, &tree, 1, nameID, pathID, 0, true,
                                                   m_Constants);
        if (!state)
            return false;
        // The state's leaves take the next entries of the controller's clip table.
        state->m_LeafInfoArray[0].m_IndexOffset = (UInt32)m_Table.size();
        // With a first state of one child and a second of three, the offsets are 0 and 1 and the
        // second state owns entries 1 to 3. A clip used by two states gets an entry for each use.
        for (const SceneTreeChild& child : s.children)
        {
            m_Table.push_back(clips[(size_t)child.clip]);
            m_EntryClips.push_back(child.clip);
        }
        m_StateIDs.push_back(nameID);
        states.push_back(state);
    }
    // Taken only after the last push_back, since growth of the vector would move the entries and
    // leave this pointer dangling.
    m_ClipTable.m_Entries = m_Table.data();
    m_Machine = CreateStateMachineConstant(states.data(), (UInt32)states.size(), (UInt32)c.defaultState,
                                           any.empty() ? nullptr : any.data(), (UInt32)any.size(), 1, m_Constants);
    if (!m_Machine)
        return false;
    m_Memory = CreateStateMachineMemory(*m_Machine, m_Allocator);
    m_Workspace = CreateStateMachineWorkspace(*m_Machine, m_MaxLeafCount, m_Allocator);
    m_Output = CreateStateMachineOutput(*m_Machine, m_MaxLeafCount, m_Allocator);
    if (!m_Memory || !m_Workspace || !m_Output)
        return false;
    // The workspace borrows both the parameter constant and the reset flags, so neither may be
    // reallocated while the machine runs.
    m_Workspace->values = m_ParameterConstant;
    m_Workspace->triggerResetMask = m_TriggerResets.empty() ? nullptr : m_TriggerResets.data();
    return true;
}

// Parameter changes and go-to requests are applied before the evaluation, so they take effect in
// the same frame.
void PoseMachine::Step(int frame, float deltaTime)
{
    const SceneController& c = *m_Controller;
    for (const TimelineEntry& t : c.timeline)
    {
        // The whole timeline is scanned each frame, so its order matters only within a frame: of
        // two entries for one parameter, the later one wins.
        if (t.frame != frame)
            continue;
        const ValueConstant& entry = m_ParameterConstant->m_ValueArray[(size_t)t.parameter];
        if (entry.m_Type == kFloatType)
            m_Parameters->m_FloatValues[entry.m_Index] = t.value;
        else if (entry.m_Type == kInt32Type)
            m_Parameters->m_IntValues[entry.m_Index] = (SInt32)t.value;
        else
            m_Parameters->m_BoolValues[entry.m_Index] = t.value != 0.0f;
    }
    for (const GotoEntry& g : c.gotos)
        if (g.frame == frame)
        {
            // There is a single request record, so if two go-to entries share a frame the last one
            // replaces the first.
            m_Request.stateID = m_StateIDs[(size_t)g.state];
            m_Request.timeOffset = g.offset;
            m_Request.fadeDuration = g.fade;
            m_Request.fadeProgress = g.progress;
            m_Memory->m_ActiveGotoState = true;
        }
    StateMachineInput input;
    input.m_DeltaTime = deltaTime;
    input.m_Values = m_Parameters;
    input.m_MotionSetWeights = &m_MotionSetWeight;
    input.m_GotoStateInfo = &m_Request;
    EvaluateStateMachine(*m_Machine, input, *m_Output, *m_Memory, *m_Workspace, &m_ClipTable);
    // Triggers a completed transition consumed are cleared once the machine ran.
    for (size_t i = 0; m_Parameters && i < m_Parameters->m_BoolCount; ++i)
        if (m_TriggerResets[i])
        {
            m_Parameters->m_BoolValues[i] = false;
            m_TriggerResets[i] = 0;
        }
}
} // namespace poseview
