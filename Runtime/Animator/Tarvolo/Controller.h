/*
 * Holds arrays as a count beside an OffsetPtr, and passes each pair to TransferArray in one call.
 * Records refer to each other by index: a layer picks a state machine and one of its motion sets,
 * the motion set picks a blend tree index and a leaf list in each state, and the tree's nodes pick
 * leaves through m_ClipIndex. The order of the calls in a transfer is the order in the stream, so
 * moving a line changes the format.
 */
#pragma once
// The controller constant: layers, state machines with their states, transitions and conditions,
// the blend trees of each state, and the controller parameters with their default values. Read
// from the controller asset into its allocator and never changed afterwards. The builders and the
// evaluation work on these records elsewhere; here are the fields, defaults and transfers.

#include <string>

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"
#include "Runtime/Animator/Tarvolo/Values.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"

namespace tarvolo
{
// The "Vector2f" element nodes of the two-dimensional blend arrays carry this flag.
constexpr UInt32 kMetaVector2fNode = 0x200000;
// Stands for "none" in unsigned fields and has the same bits as a signed -1.
constexpr UInt32 kNoIndex = 0xFFFFFFFFu;

struct SkeletonMaskElement
{
    UInt32 m_PathHash = 0;
    float m_Weight = 0.0f;

    TARVOLO_RECORD_TRANSFER(SkeletonMaskElement, 8)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// A mask without elements may leave m_Data null; CheckControllerConstant asks for the data only
// when the count is above 0.
struct SkeletonMask
{
    UInt32 m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    TARVOLO_RECORD_TRANSFER(SkeletonMask, 4)
    {
        TransferArray(m_Count, m_Data, "m_Data", transfer);
    }
};

struct LayerConstant
{
    // Index into the controller's m_StateMachineArray, or kNoIndex for a layer without a machine.
    // Several layers may name the same machine.
    UInt32 m_StateMachineIndex = 0;
    // Picks one entry of the per-motion-set arrays in every state of that machine, so it must lie
    // below the machine's m_MotionSetCount.
    UInt32 m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    // Null when the layer has no mask, which the check accepts.
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    UInt32 m_Binding = 0;
    SInt32 m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    TARVOLO_RECORD_TRANSFER(LayerConstant, 32)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The string is the serialized field name, cast included. Tidying it would rename the
        // field in the type tree.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        // The two bools take two bytes; padding puts whatever follows the record back on a 4-byte
        // boundary.
        transfer.Align();
    }
};

struct ConditionConstant
{
    UInt32 m_ConditionMode = 1;
    UInt32 m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;

    // Four fields of 4 bytes each make up the 16, and with no bools at the end no alignment is
    // needed.
    TARVOLO_RECORD_TRANSFER(ConditionConstant, 16)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

// Used both in a state's own list and in a machine's any-state list.
struct TransitionConstant
{
    UInt32 m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // Index among the states of the owning machine, not across the controller. kNoIndex is
    // accepted as no destination.
    UInt32 m_DestinationState = 0;
    UInt32 m_ID = 0;
    UInt32 m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;

    // Without conditions the record is a 4-byte count, five 4-byte fields and two bools padded to
    // 4, which gives the 28.
    TARVOLO_RECORD_TRANSFER(TransitionConstant, 28)
    {
        TransferArray(m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray", transfer);
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_UserID, "m_UserID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_Atomic, "m_Atomic");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
};

// The leaves one state uses in one motion set. A blend tree node's m_ClipIndex is a position in
// this list.
struct LeafInfoConstant
{
    UInt32 m_Count = 0;
    OffsetPtr<UInt32> m_IDArray;
    // Number of the list's first leaf across the whole controller, filled in by
    // CreateControllerConstant. An offset of 5 with 3 leaves covers the numbers 5, 6 and 7.
    UInt32 m_IndexOffset = 0;

    TARVOLO_RECORD_TRANSFER(LeafInfoConstant, 8)
    {
        TransferArray(m_Count, m_IDArray, "m_IDArray", transfer);
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

// A record of its own, so that Blend2dDataConstant can hold an array of lists with different
// lengths.
struct MotionNeighborList
{
    UInt32 m_Count = 0;
    OffsetPtr<UInt32> m_NeighborArray;

    TARVOLO_RECORD_TRANSFER(MotionNeighborList, 4)
    {
        TransferArray(m_Count, m_NeighborArray, "m_NeighborArray", transfer);
    }
};

// Thresholds for a node of blend type 0. The node needs at least as many as it has children.
struct Blend1dDataConstant
{
    UInt32 m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    // The members are written out here instead of using the record macro, because the type string
    // differs from the struct's name.
    static constexpr size_t kMinimumSerializedSize = 4;
    // The type tree names this record as the two-dimensional one; files rely on the name.
    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferArray(m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray", transfer);
    }
};

// Data for a node of blend type 1, 2 or 3. Each array carries its own count, and CheckBlendTree
// measures the positions against the node's children.
struct Blend2dDataConstant
{
    UInt32 m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    UInt32 m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    UInt32 m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    UInt32 m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    UInt32 m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    TARVOLO_RECORD_TRANSFER(Blend2dDataConstant, 20)
    {
        // The flag goes with the two Vector2f arrays only; the float arrays and the neighbor lists
        // are transferred without it.
        TransferArray(m_ChildPositionCount, m_ChildPositionArray, "m_ChildPositionArray", transfer, kMetaVector2fNode);
        TransferArray(m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray", transfer);
        TransferArray(m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray", transfer,
                      kMetaVector2fNode);
        TransferArray(m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray", transfer);
        TransferArray(m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray", transfer);
    }
};

struct BlendTreeNodeConstant
{
    // Decides which data record the node must have: 0 asks for thresholds in m_Blend1dData, 1 to 3
    // ask for positions in m_Blend2dData.
    UInt32 m_BlendType = 0;
    UInt32 m_BlendEventID = kNoIndex;
    UInt32 m_BlendEventYID = kNoIndex;
    UInt32 m_ChildCount = 0;
    // Positions in the m_NodeArray of the tree that holds this node, one per child.
    OffsetPtr<UInt32> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    UInt32 m_ClipID = kNoIndex;
    // Position in the leaf list of the motion set that uses the tree, or kNoIndex for a node
    // without a clip.
    UInt32 m_ClipIndex = kNoIndex;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    TARVOLO_RECORD_TRANSFER(BlendTreeNodeConstant, 52)
    {
        // Tested at compile time, so transfer types that build no type tree do not need a
        // SetVersion at all.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        TransferArray(m_ChildCount, m_ChildIndices, "m_ChildIndices", transfer);
        transfer.Transfer(m_Blend1dData, "m_Blend1dData");
        transfer.Transfer(m_Blend2dData, "m_Blend2dData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_ClipIndex, "m_ClipIndex");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

struct BlendTreeConstant
{
    UInt32 m_NodeCount = 0;
    // Links to separately stored nodes. Children are named by their position here, so reordering
    // the nodes means rewriting every m_ChildIndices.
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    TARVOLO_RECORD_TRANSFER(BlendTreeConstant, 4)
    {
        TransferArray(m_NodeCount, m_NodeArray, "m_NodeArray", transfer);
    }
};

// Holds its blend trees once and lets each motion set choose among them by index, so two motion
// sets can use the same tree with their own leaf lists.
struct StateConstant
{
    UInt32 m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Shared by the two per-motion-set arrays.
    UInt32 m_MotionSetCount = 0;
    // One entry per motion set: a position in m_BlendTreeConstantArray, or -1 when the set has no
    // tree.
    OffsetPtr<SInt32> m_BlendTreeConstantIndexArray;
    // Entry m belongs to the same motion set as entry m of the index array above.
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    UInt32 m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    UInt32 m_NameID = 0;
    UInt32 m_PathID = 0;
    UInt32 m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    // Four empty arrays take 16 bytes, the three IDs 12, speed and offset 8, and the three bools 4
    // with padding: 40 in all.
    TARVOLO_RECORD_TRANSFER(StateConstant, 40)
    {
        TransferArray(m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray", transfer);
        // The second array needs a count of its own. Reading it into m_MotionSetCount would
        // overwrite the first array's count and hide a difference; when writing, both counts are
        // the same number.
        UInt32 leafCount = m_MotionSetCount;
        TransferArray(m_MotionSetCount, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", transfer);
        TransferArray(leafCount, m_LeafInfoArray, "m_LeafInfoArray", transfer);
        // Only reading can bring in differing counts, so the other transfers skip the comparison.
        if constexpr (TransferFunction::IsReading())
        {
            // Each array carries its own count in the stream; both must be the motion-set count.
            if (leafCount != m_MotionSetCount && !transfer.HasFailed())
                RefuseRecordField(transfer, "m_LeafInfoArray",
                                  std::to_string(leafCount) + " leaf lists for " + std::to_string(m_MotionSetCount) +
                                      " blend-tree indices");
            // Also catches a failure from earlier in the stream. Count and both arrays are cleared
            // together, so a loop over the motion sets finds none instead of indexing an array
            // with the other one's length.
            if (transfer.HasFailed())
            {
                m_MotionSetCount = 0;
                m_BlendTreeConstantIndexArray.Set(nullptr);
                m_LeafInfoArray.Set(nullptr);
            }
        }
        TransferArray(m_BlendTreeCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray", transfer);
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

// States are numbered by their position in m_StateConstantArray; m_DefaultState and the
// destinations of all transitions below the machine use these numbers.
struct StateMachineConstant
{
    UInt32 m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    UInt32 m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // Must name an existing state as soon as there is one. In a machine without states the initial
    // 0 is accepted, and so is kNoIndex.
    UInt32 m_DefaultState = 0;
    // Every state must repeat this number as its own m_MotionSetCount; the check refuses the
    // constant otherwise.
    UInt32 m_MotionSetCount = 0;

    TARVOLO_RECORD_TRANSFER(StateMachineConstant, 16)
    {
        TransferArray(m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray", transfer);
        TransferArray(m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                      "m_AnyStateTransitionConstantArray", transfer);
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
};

// The root of the records. Layers reach state machines by index and not by pointer, which lets
// several layers share one machine.
struct ControllerConstant
{
    UInt32 m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    UInt32 m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    // May be null, in which case the check of the values is skipped. Values without
    // m_DefaultValues are treated as having an empty default array.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    // The 8 covers the counts of two empty arrays; the two value records come on top of it.
    TARVOLO_RECORD_TRANSFER(ControllerConstant, 8)
    {
        TransferArray(m_LayerCount, m_LayerArray, "m_LayerArray", transfer);
        TransferArray(m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray", transfer);
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};

// A layer with the defaults (everything 0 or false but m_IKPass) and the two indices; null when the
// allocator refuses.
LayerConstant* CreateLayerConstant(UInt32 stateMachineIndex, UInt32 motionSetIndex, memory::Allocator& allocator);
// A constant over records built elsewhere, with the leaf index offsets numbered across the whole
// controller (layers in order, then states); null when the allocator refuses.
ControllerConstant* CreateControllerConstant(UInt32 layerCount, LayerConstant** layers, UInt32 stateMachineCount,
                                             StateMachineConstant** stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, memory::Allocator& allocator);
// Empty when every record the constant promises is there and every index is -1 or inside its
// array; otherwise what is wrong, naming the field.
std::string CheckControllerConstant(const ControllerConstant& constant);
// The older names of m_LayerCount and m_LayerArray, which older files use.
void RegisterControllerConstantFieldRenames();
} // namespace tarvolo
