/*
 * Builds small, densely filled controller and avatar constants in a caller's allocator, and sends
 * single records through the binary write and read transfers. WriteRecord and ReadRecord wrap the
 * record in the same holder, so the bytes of the first are valid input for the second. The
 * builders work bottom up: arrays and inner records are constructed first, then linked into their
 * owner with the count stored beside the link. BuildHumanoidAvatar and BuildController sit at the
 * top and compose the smaller makers. Nothing here frees what it constructs, so lifetimes rest
 * with the allocator.
 */
#pragma once
// Records of the animator runtime written and read through the engine's transfers, and a humanoid
// avatar constant with every kind of record filled with distinct values.

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace tarvolo
{
namespace testdata
{
// Gives a bare record the enclosing object that a transfer starts from. It keeps a reference, so a
// read fills the caller's record directly, and writing and reading use the same field name.
template <class T>
struct RecordHolder
{
    T& record;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(record, "m_Record");
    }
};

// The record is taken by non-const reference because one Transfer method serves both directions.
template <class T>
std::vector<UInt8> WriteRecord(T& record)
{
    RecordHolder<T> holder{record};
    return SerializeTesting::WriteToBytes(holder);
}

// True when the read stayed in range, refused nothing and consumed every byte.
template <class T>
bool ReadRecord(T& record, const std::vector<UInt8>& bytes, memory::Allocator& allocator, std::string& failure)
{
    // The reader works on this copy of the bytes, so the buffer is declared before it and outlives
    // it.
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    ReadContext context;
    context.allocator = &allocator;
    // The transfer receives the context, not the bare allocator, so that the read can find its
    // memory and also report a failure text. It has to be set before the holder is transferred.
    transfer.SetAllocator(&context);
    transfer.GetStream().Init(reader, 0, bytes.size());
    RecordHolder<T> holder{record};
    holder.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    // The end position catches a read that succeeds but stops early: 96 bytes consumed out of 100
    // gives false even though HasFailed is false. The failure text is copied out in either case,
    // replacing what the caller had there.
    const size_t end = transfer.GetStream().End();
    failure = context.failure;
    return ok && end == bytes.size();
}

// The count comes from parents alone, so ids must have the same length; a longer list would write
// past idArray. A parent of -1 marks the root, and the callers here list parents before their
// children.
inline Skeleton& MakeSkeleton(memory::Allocator& allocator, std::initializer_list<SInt32> parents,
                              std::initializer_list<UInt32> ids)
{
    Skeleton& skeleton = *allocator.Construct<Skeleton>();
    skeleton.m_Count = (UInt32)parents.size();
    Node* nodes = allocator.ConstructArray<Node>(skeleton.m_Count);
    UInt32* idArray = allocator.ConstructArray<UInt32>(skeleton.m_Count);
    size_t i = 0;
    for (SInt32 parent : parents)
        nodes[i++].m_ParentId = parent;
    i = 0;
    for (UInt32 id : ids)
        idArray[i++] = id;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(idArray);
    return skeleton;
}

// Fills the fourth lanes too, so a dropped or swapped lane changes the result. The quaternion is
// not normalised (seed 7 gives x = 0.7 beside -0.2, 0.3 and 0.9), so use it as data to compare,
// not as a rotation.
inline xform DistinctX(float seed)
{
    xform x;
    x.t = float4(seed, seed + 0.1f, seed + 0.2f, seed + 0.3f);
    x.q = float4(0.1f * seed, -0.2f, 0.3f, 0.9f);
    x.s = float4(1.0f + seed, 2.0f, 3.0f, 4.0f + seed);
    return x;
}

// Element i uses seed + i. The avatar builder's pose seeds of 1, 50, 90 and 200 therefore give
// separate ranges, and a pose read into the wrong slot is noticeable. The count has to match the
// skeleton the pose belongs to.
inline SkeletonPose& MakePose(memory::Allocator& allocator, UInt32 count, float seed)
{
    SkeletonPose& pose = *allocator.Construct<SkeletonPose>();
    xform* xs = allocator.ConstructArray<xform>(count);
    for (UInt32 i = 0; i < count; ++i)
        xs[i] = DistinctX(seed + (float)i);
    pose.m_Count = count;
    pose.m_X.Set(xs);
    return pose;
}

// 20 avatar nodes (a spine of 8 and three branches) with 5 axes, a human of 12 nodes with a left
// hand, 2 handles and 3 colliders, and a root-motion skeleton of 3 nodes on bone 5.
inline AvatarConstant& BuildHumanoidAvatar(memory::Allocator& allocator)
{
    AvatarConstant& c = *allocator.Construct<AvatarConstant>();
    Skeleton& avatar = MakeSkeleton(allocator, {-1, 0, 1, 2, 3, 4, 5, 6, 1, 8, 9, 10, 1, 12, 13, 14, 0, 16, 17, 18},
                                    {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                     1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019});
    Axes* axes = allocator.ConstructArray<Axes>(5);
    for (int i = 0; i < 5; ++i)
    {
        axes[i].m_PreQ = float4(0.1f * i, 0.2f, 0.3f, 0.8f);
        axes[i].m_PostQ = float4(-0.1f * i, 0.1f, 0.0f, 0.9f);
        axes[i].m_Sgn = float4(1.0f, -1.0f, 1.0f, (float)i);
        axes[i].m_Limit.m_Min = float4(-1.0f, -0.5f, -0.25f, -0.1f * i);
        axes[i].m_Limit.m_Max = float4(1.0f, 0.5f, 0.25f, 0.1f * i);
        axes[i].m_Length = 0.3f + i;
        axes[i].m_Type = (UInt32)i;
        // Spreads the five axes over nodes 2, 5, 8, 11 and 14, so nodes with and without axes
        // alternate along the branches.
        avatar.m_Node[(UInt32)(2 + i * 3)].m_AxesId = i;
    }
    avatar.m_AxesCount = 5;
    avatar.m_AxesArray.Set(axes);
    c.m_AvatarSkeleton.Set(&avatar);
    c.m_AvatarSkeletonPose.Set(&MakePose(allocator, 20, 1.0f));
    c.m_DefaultPose.Set(&MakePose(allocator, 20, 50.0f));
    UInt32* names = allocator.ConstructArray<UInt32>(20);
    for (UInt32 i = 0; i < 20; ++i)
        names[i] = 5000 + i * 7;
    c.m_SkeletonNameIDCount = 20;
    c.m_SkeletonNameIDArray.Set(names);

    Human& human = *allocator.Construct<Human>();
    human.m_RootX = DistinctX(7.0f);
    // Ids, not positions, relate this skeleton to the avatar: human node 7 has id 1008, which is
    // avatar node 8. The last id, 1777, occurs in no avatar node, so that human node has no
    // counterpart.
    Skeleton& humanSkeleton = MakeSkeleton(allocator, {-1, 0, 1, 2, 3, 4, 5, 1, 7, 8, 1, 10},
                                           {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009, 1010, 1012, 1777});
    humanSkeleton.m_Node[3].m_AxesId = -1;
    human.m_Skeleton.Set(&humanSkeleton);
    human.m_SkeletonPose.Set(&MakePose(allocator, 12, 90.0f));
    Hand* left = allocator.Construct<Hand>();
    // Fills the even slots with 0, 2, 4, 6, 8, 10, 0, 2; the modulo keeps the values below the 12
    // human nodes. Odd slots stay as constructed.
    for (int i = 0; i < 15; i += 2)
        left->m_HandBoneIndex[i] = i % 12;
    human.m_LeftHand.Set(left);
    // Linked but left as constructed, and only m_HasLeftHand is set further down, so the link and
    // the flag differ for this side.
    human.m_RightHand.Set(allocator.Construct<Hand>());
    Handle* handles = allocator.ConstructArray<Handle>(2);
    handles[0].m_X = DistinctX(3.0f);
    handles[0].m_ParentHumanIndex = 4;
    handles[0].m_ID = 77;
    handles[1].m_ParentHumanIndex = 9;
    human.m_HandlesCount = 2;
    human.m_Handles.Set(handles);
    Collider* colliders = allocator.ConstructArray<Collider>(3);
    for (int i = 0; i < 3; ++i)
    {
        colliders[i].m_X = DistinctX(20.0f + i);
        colliders[i].m_Type = (UInt32)(i + 1);
        colliders[i].m_XMotionType = 1;
        colliders[i].m_YMotionType = 2;
        colliders[i].m_ZMotionType = (UInt32)i;
        // For i = 0 this is -0.0, which equals 0.0 in a float comparison but has different bytes.
        colliders[i].m_MinLimitX = -0.5f * i;
        colliders[i].m_MaxLimitX = 0.5f;
        colliders[i].m_MaxLimitY = 0.25f;
        colliders[i].m_MaxLimitZ = 0.125f * i;
    }
    human.m_ColliderCount = 3;
    human.m_ColliderArray.Set(colliders);
    // The 24 slots are fixed while the skeleton has 12 nodes and there are 3 colliders. Slots
    // beyond those counts hold -1, meaning no entry.
    for (int i = 0; i < 24; ++i)
    {
        human.m_HumanBoneIndex[i] = i < 12 ? i : -1;
        human.m_HumanBoneMass[i] = 0.01f * (i + 1);
        human.m_ColliderIndex[i] = i < 3 ? i : -1;
    }
    human.m_Scale = 1.25f;
    human.m_FeetSpacing = 0.1f;
    human.m_LegStretch = 0.2f;
    human.m_HasLeftHand = true;
    c.m_Human.Set(&human);

    SInt32* forward = allocator.ConstructArray<SInt32>(12);
    // Sized by the human skeleton, one entry for each of its nodes. It has to be filled before
    // InvertIndexMap reads it.
    BuildSkeletonIndexMap(forward, humanSkeleton, avatar);
    c.m_HumanSkeletonIndexCount = 12;
    c.m_HumanSkeletonIndexArray.Set(forward);
    // The opposite direction is sized by the avatar's 20 nodes, not by the 12 human ones.
    SInt32* reverse = allocator.ConstructArray<SInt32>(20);
    InvertIndexMap(reverse, forward, humanSkeleton, avatar);
    c.m_HumanSkeletonReverseIndexCount = 20;
    c.m_HumanSkeletonReverseIndexArray.Set(reverse);

    c.m_RootMotionBoneIndex = 5;
    c.m_RootMotionBoneX = DistinctX(0.5f);
    // DistinctX(0.5f) has left 0.8 in t.w and 4.5 in s.w; both are replaced here with values
    // outside its pattern.
    c.m_RootMotionBoneX.t.w = 0.25f;
    c.m_RootMotionBoneX.s.w = 3.5f;
    // The third node is a direct child of 1001 here, while in the avatar bones 1002 to 1004 lie
    // between them. Its id belongs to avatar node 5, the index set as the root motion bone.
    Skeleton& root = MakeSkeleton(allocator, {-1, 0, 1}, {1000, 1001, 1005});
    c.m_RootMotionSkeleton.Set(&root);
    c.m_RootMotionSkeletonPose.Set(&MakePose(allocator, 3, 200.0f));
    SInt32* rootIndices = allocator.ConstructArray<SInt32>(3);
    BuildSkeletonIndexMap(rootIndices, root, avatar);
    c.m_RootMotionSkeletonIndexCount = 3;
    c.m_RootMotionSkeletonIndexArray.Set(rootIndices);
    return c;
}

// Builds a table of links to records that already exist, in the order given; that position is the
// index other records use. An empty list gives a count of 0 and returns null, otherwise the first
// record is returned.
template <class T>
T* LinkArray(memory::Allocator& allocator, std::initializer_list<T*> records, UInt32& count,
             OffsetPtr<OffsetPtr<T>>& links)
{
    OffsetPtr<T>* array = allocator.ConstructArray<OffsetPtr<T>>(records.size());
    size_t i = 0;
    for (T* record : records)
        array[i++].Set(record);
    count = (UInt32)records.size();
    links.Set(array);
    return records.size() ? *records.begin() : nullptr;
}

// Unlike LinkArray, stores the values themselves in the array. Callers name T explicitly because a
// list such as {1, 2} would deduce int and clash with a link to UInt32.
template <class T>
void FillArray(memory::Allocator& allocator, std::initializer_list<T> values, UInt32& count, OffsetPtr<T>& link)
{
    T* array = allocator.ConstructArray<T>(values.size());
    size_t i = 0;
    for (const T& v : values)
        array[i++] = v;
    count = (UInt32)values.size();
    link.Set(array);
}

// The flags follow from the id, so choosing an id chooses them: 10 is atomic but cannot go to
// itself, 11 is neither, 12 is both. An empty mode list gives a transition with no conditions.
inline TransitionConstant* MakeTransition(memory::Allocator& allocator, UInt32 destination, UInt32 id,
                                          std::initializer_list<UInt32> modes)
{
    TransitionConstant* t = allocator.Construct<TransitionConstant>();
    OffsetPtr<ConditionConstant>* conditions = allocator.ConstructArray<OffsetPtr<ConditionConstant>>(modes.size());
    size_t i = 0;
    for (UInt32 mode : modes)
    {
        ConditionConstant* c = allocator.Construct<ConditionConstant>();
        c->m_ConditionMode = mode;
        // Numbered within the transition, so the second condition has 0xC0DE0001 and a threshold
        // of 0.5. BuildController defines no parameter with such an id, so these conditions serve
        // storage tests, not evaluation.
        c->m_EventID = 0xC0DE0000u + (UInt32)i;
        c->m_EventThreshold = 0.25f * (float)(i + 1);
        c->m_ExitTime = 0.9f;
        conditions[i++].Set(c);
    }
    t->m_ConditionConstantCount = (UInt32)modes.size();
    t->m_ConditionConstantArray.Set(conditions);
    t->m_DestinationState = destination;
    t->m_ID = id;
    t->m_UserID = id + 1;
    t->m_TransitionDuration = 0.3f;
    t->m_TransitionOffset = 0.1f;
    t->m_Atomic = (id % 2) == 0;
    t->m_CanTransitionToSelf = (id % 3) == 0;
    return t;
}

inline BlendTreeNodeConstant* MakeLeaf(memory::Allocator& allocator, UInt32 clipID, UInt32 clipIndex)
{
    BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
    node->m_ClipID = clipID;
    node->m_ClipIndex = clipIndex;
    node->m_Duration = 1.5f;
    return node;
}

// A 1D tree (root over two leaves) or a 2D tree (root over three leaves with its five arrays).
inline BlendTreeConstant* MakeBlendTree(memory::Allocator& allocator, bool twoD)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    BlendTreeNodeConstant* root = allocator.Construct<BlendTreeNodeConstant>();
    // The type decides which data record is linked below: 0 goes with m_Blend1dData and 2 with
    // m_Blend2dData. The other link is left as constructed.
    root->m_BlendType = twoD ? 2 : 0;
    root->m_BlendEventID = 0xB1E0;
    root->m_BlendEventYID = twoD ? 0xB1E1 : 0xFFFFFFFFu;
    root->m_Mirror = true;
    root->m_CycleOffset = 0.5f;
    if (!twoD)
    {
        // Child indices are positions in the node table linked below, where the root is 0.
        // Reordering that table means changing these numbers as well.
        FillArray<UInt32>(allocator, {1, 2}, root->m_ChildCount, root->m_ChildIndices);
        Blend1dDataConstant* data = allocator.Construct<Blend1dDataConstant>();
        FillArray<float>(allocator, {-1.0f, 1.0f}, data->m_ChildCount, data->m_ChildThresholdArray);
        root->m_Blend1dData.Set(data);
        LinkArray(allocator, {root, MakeLeaf(allocator, 0xAA01, 0), MakeLeaf(allocator, 0xAA02, 1)}, tree->m_NodeCount,
                  tree->m_NodeArray);
    }
    else
    {
        FillArray<UInt32>(allocator, {1, 2, 3}, root->m_ChildCount, root->m_ChildIndices);
        Blend2dDataConstant* data = allocator.Construct<Blend2dDataConstant>();
        FillArray<Vector2f>(allocator, {Vector2f(0, 1), Vector2f(1, 0), Vector2f(-1, 0)}, data->m_ChildPositionCount,
                            data->m_ChildPositionArray);
        FillArray<float>(allocator, {1.0f, 1.0f, 1.0f}, data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray);
        // Differences of consecutive child positions: (1, 0) minus (0, 1) is (1, -1), and (-1, 0)
        // minus (1, 0) is (-2, 0). They are literals, so a change to the positions has to be
        // carried over by hand.
        FillArray<Vector2f>(allocator, {Vector2f(1, -1), Vector2f(-2, 0)}, data->m_ChildPairVectorCount,
                            data->m_ChildPairVectorArray);
        FillArray<float>(allocator, {0.5f, 0.25f}, data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray);
        MotionNeighborList* lists = allocator.ConstructArray<MotionNeighborList>(3);
        // Lists the other two children for each child: 0 gets 1 and 2, 1 gets 2 and 0, 2 gets 0
        // and 1.
        for (UInt32 i = 0; i < 3; ++i)
            FillArray<UInt32>(allocator, {(i + 1) % 3, (i + 2) % 3}, lists[i].m_Count, lists[i].m_NeighborArray);
        data->m_ChildNeighborListCount = 3;
        data->m_ChildNeighborListArray.Set(lists);
        root->m_Blend2dData.Set(data);
        // The last two leaves have their own clip ids but share clip index 1, which keeps the
        // indices within the two clips BuildController gives motion set 1.
        LinkArray(allocator,
                  {root, MakeLeaf(allocator, 0xBB01, 0), MakeLeaf(allocator, 0xBB02, 1), MakeLeaf(allocator, 0xBB03, 1)},
                  tree->m_NodeCount, tree->m_NodeArray);
    }
    return tree;
}

// A state with two motion sets: a 1D tree for set 0 and a 2D tree for set 1, with leafCounts[m]
// clips in motion set m.
inline StateConstant* MakeState(memory::Allocator& allocator, UInt32 name, UInt32 leaves0, UInt32 leaves1,
                                std::initializer_list<TransitionConstant*> transitions)
{
    StateConstant* state = allocator.Construct<StateConstant>();
    OffsetPtr<TransitionConstant>* links = allocator.ConstructArray<OffsetPtr<TransitionConstant>>(transitions.size());
    size_t i = 0;
    for (TransitionConstant* t : transitions)
        links[i++].Set(t);
    state->m_TransitionConstantCount = (UInt32)transitions.size();
    state->m_TransitionConstantArray.Set(links);
    state->m_MotionSetCount = 2;
    // Maps motion set to tree. The entries are positions in the tree table linked further down, so
    // the 1D tree has to come first there.
    SInt32* trees = allocator.ConstructArray<SInt32>(2);
    trees[0] = 0;
    trees[1] = 1;
    state->m_BlendTreeConstantIndexArray.Set(trees);
    LeafInfoConstant* infos = allocator.ConstructArray<LeafInfoConstant>(2);
    const UInt32 counts[2] = {leaves0, leaves1};
    for (UInt32 m = 0; m < 2; ++m)
    {
        UInt32* ids = allocator.ConstructArray<UInt32>(counts[m]);
        // The id encodes state, set and clip: state 2, set 1, clip 1 gives 211. Ids stay unique
        // while a set has at most ten clips; an eleventh in set 0 would repeat the first id of set
        // 1.
        for (UInt32 k = 0; k < counts[m]; ++k)
            ids[k] = name * 100 + m * 10 + k;
        infos[m].m_Count = counts[m];
        infos[m].m_IDArray.Set(ids);
    }
    state->m_LeafInfoArray.Set(infos);
    LinkArray(allocator, {MakeBlendTree(allocator, false), MakeBlendTree(allocator, true)}, state->m_BlendTreeCount,
              state->m_BlendTreeConstantArray);
    state->m_NameID = name;
    state->m_PathID = name + 1000;
    state->m_TagID = name + 2000;
    state->m_Speed = 0.75f;
    state->m_CycleOffset = 0.125f;
    state->m_IKOnFeet = false;
    state->m_Loop = true;
    return state;
}

// Three layers: layer 0 without a state machine, layers 1 and 2 sharing state machine 0 with
// motion sets 0 and 1. Two states (leaves 2 and 2, then 3 and 2), transitions with conditions,
// an any-state transition, and three parameters (float, int, bool) with typed defaults.
inline ControllerConstant& BuildController(memory::Allocator& allocator)
{
    StateMachineConstant* machine = allocator.Construct<StateMachineConstant>();
    StateConstant* idle = MakeState(allocator, 1, 2, 2, {MakeTransition(allocator, 1, 10, {1, 3})});
    // The second transition leads from state 1 back to itself without conditions. Its id of 12 is
    // divisible by 3, which is what turns on m_CanTransitionToSelf.
    StateConstant* walk = MakeState(allocator, 2, 3, 2, {MakeTransition(allocator, 0, 11, {5}), MakeTransition(allocator, 1, 12, {})});
    LinkArray(allocator, {idle, walk}, machine->m_StateConstantCount, machine->m_StateConstantArray);
    LinkArray(allocator, {MakeTransition(allocator, 0, 13, {2})}, machine->m_AnyStateTransitionConstantCount,
              machine->m_AnyStateTransitionConstantArray);
    // State 1 rather than 0, so the value differs from a zeroed field.
    machine->m_DefaultState = 1;
    machine->m_MotionSetCount = 2;

    LayerConstant* none = CreateLayerConstant(kNoIndex, 0, allocator);
    LayerConstant* base = CreateLayerConstant(0, 0, allocator);
    base->m_BodyMask.word0 = 0xFFFFFFFFu;
    base->m_BodyMask.word1 = 0x07FFFFFFu;
    base->m_DefaultWeight = 1.0f;
    SkeletonMask* mask = allocator.Construct<SkeletonMask>();
    FillArray<SkeletonMaskElement>(allocator, {{0x1234, 1.0f}, {0x5678, 0.5f}}, mask->m_Count, mask->m_Data);
    base->m_SkeletonMask.Set(mask);
    // Names the same state machine as the base layer but motion set 1, so its motions come from
    // the 2D trees. No skeleton mask is linked here.
    LayerConstant* synced = CreateLayerConstant(0, 1, allocator);
    synced->m_LayerBlendingMode = 1;
    synced->m_Binding = 2;
    synced->m_IKPass = false;
    synced->m_SyncedLayerAffectsTiming = true;
    synced->m_DefaultWeight = 0.5f;

    ValueArrayConstant* values = allocator.Construct<ValueArrayConstant>();
    // The last number is the slot in the default array of that type. The trigger shares the bool
    // array with the bool parameter, so it takes slot 1 and its default is false.
    FillArray<ValueConstant>(allocator, {{0xF10A7, 11, kFloatType, 0}, {0x1A7, 12, kInt32Type, 0}, {0xB001, 13, kBoolType, 0},
                                         {0x7216, 14, kTriggerType, 1}},
                             values->m_Count, values->m_ValueArray);
    ValueArray* defaults = allocator.Construct<ValueArray>();
    FillArray<bool>(allocator, {true, false}, defaults->m_BoolCount, defaults->m_BoolValues);
    FillArray<SInt32>(allocator, {7}, defaults->m_IntCount, defaults->m_IntValues);
    FillArray<float>(allocator, {0.5f}, defaults->m_FloatCount, defaults->m_FloatValues);
    // No parameter above refers to the position, quaternion and scale defaults; they are there so
    // that these arrays are not empty.
    FillArray<float4>(allocator, {float4(1, 2, 3, 4)}, defaults->m_PositionCount, defaults->m_PositionValues);
    FillArray<float4>(allocator, {float4(0, 0, 0, 1)}, defaults->m_QuaternionCount, defaults->m_QuaternionValues);
    FillArray<float4>(allocator, {float4(1, 1, 1, 1), float4(2, 2, 2, 2)}, defaults->m_ScaleCount, defaults->m_ScaleValues);

    // The position in this array is the layer number, and the machine index 0 given to two of the
    // layers refers to the single entry of machines. The counts passed below have to match both
    // arrays.
    LayerConstant* layers[3] = {none, base, synced};
    StateMachineConstant* machines[1] = {machine};
    return *CreateControllerConstant(3, layers, 1, machines, values, defaults, allocator);
}
} // namespace testdata
} // namespace tarvolo
