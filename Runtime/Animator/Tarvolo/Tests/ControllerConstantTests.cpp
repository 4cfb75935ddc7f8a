// The controller constant's records through the engine's write, read and type-tree transfers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace tarvolo;
using namespace tarvolo::testdata;

// Builds controller constants in local allocators and checks that they come through writing,
// reading and type-tree building intact, and that damaged or oversized ones are reported.
// BuildController gives a consistent constant, WriteRecord turns it into bytes, and ReadRecord
// fills a record already constructed in the target allocator or returns false with a reason in its
// failure string. CheckControllerConstant judges the result: an empty string means consistent,
// otherwise the text names the field at fault. The records point into their allocator's memory, so
// the allocator has to outlive every use of them.
TEST(TarvoloControllerConstant, LeafIndexOffsetsNumberLayersThenStates)
{
    memory::ChainedAllocator allocator;
    ControllerConstant& c = BuildController(allocator);
    EXPECT_EQ(CheckControllerConstant(c), "");
    // Layers 1 and 2 share this one machine, so a state holds one leaf info per motion set, and
    // the index in m_LeafInfoArray is the motion set.
    const StateMachineConstant& machine = *c.m_StateMachineArray[0];
    const StateConstant& idle = *machine.m_StateConstantArray[0];
    const StateConstant& walk = *machine.m_StateConstantArray[1];
    // Layer 0 has no state machine and leaves the sum at 0; layer 1 plays motion set 0 (idle 2
    // leaves, walk 3), layer 2 motion set 1 (idle 2, walk 2).
    EXPECT_EQ(idle.m_LeafInfoArray[0].m_IndexOffset, 0u);
    EXPECT_EQ(walk.m_LeafInfoArray[0].m_IndexOffset, 2u);
    // Motion set 1 starts after all the leaves of set 0: 2 + 3 = 5 for idle, then 5 + 2 = 7 for
    // walk.
    EXPECT_EQ(idle.m_LeafInfoArray[1].m_IndexOffset, 5u);
    EXPECT_EQ(walk.m_LeafInfoArray[1].m_IndexOffset, 7u);
    EXPECT_EQ(c.m_LayerArray[0]->m_StateMachineIndex, kNoIndex);
}

// Compares in three ways because none is enough alone. A field left out of the transfer would
// leave both byte vectors equal, so the literal values further down are what show such a loss.
TEST(TarvoloControllerConstant, RoundTripKeepsEveryRecord)
{
    memory::ChainedAllocator source;
    ControllerConstant& built = BuildController(source);
    const std::vector<UInt8> bytes = WriteRecord(built);
    // A second allocator keeps the read constant apart from the built one, so its links have to
    // lead to memory of its own.
    memory::ChainedAllocator target;
    ControllerConstant* read = target.Construct<ControllerConstant>();
    std::string failure;
    // Asserted rather than expected, since the lines below follow links that exist only after a
    // complete read.
    ASSERT_TRUE(ReadRecord(*read, bytes, target, failure)) << failure;
    EXPECT_EQ(CheckControllerConstant(*read), "");
    // Every field travels: the read constant writes the same bytes.
    EXPECT_EQ(WriteRecord(*read), bytes);

    ASSERT_EQ(read->m_LayerCount, 3u);
    // Layer 2 plays the same machine as layer 1 but with motion set 1. Its fields differ from the
    // defaults of a fresh layer, so an untransferred field would show.
    const LayerConstant& synced = *read->m_LayerArray[2];
    EXPECT_EQ(synced.m_StateMachineMotionSetIndex, 1u);
    EXPECT_EQ(synced.m_LayerBlendingMode, 1);
    EXPECT_FALSE(synced.m_IKPass);
    EXPECT_TRUE(synced.m_SyncedLayerAffectsTiming);
    // A null skeleton mask is read back as an empty mask.
    ASSERT_NE(synced.m_SkeletonMask.Get(), nullptr);
    EXPECT_EQ(synced.m_SkeletonMask->m_Count, 0u);
    EXPECT_EQ(synced.m_SkeletonMask->m_Data.Get(), nullptr);
    const LayerConstant& base = *read->m_LayerArray[1];
    EXPECT_EQ(base.m_BodyMask.word1, 0x07FFFFFFu);
    ASSERT_EQ(base.m_SkeletonMask->m_Count, 2u);
    // Exact float comparison is sound here: 0.5 has an exact binary form and the value is only
    // carried, not computed.
    EXPECT_EQ(base.m_SkeletonMask->m_Data[1].m_Weight, 0.5f);

    const StateMachineConstant& machine = *read->m_StateMachineArray[0];
    EXPECT_EQ(machine.m_DefaultState, 1u);
    const StateConstant& walk = *machine.m_StateConstantArray[1];
    ASSERT_EQ(walk.m_TransitionConstantCount, 2u);
    EXPECT_EQ(walk.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_ConditionMode, 5u);
    // The second transition has no conditions, so an empty list has to travel beside the first
    // transition's filled one.
    EXPECT_EQ(walk.m_TransitionConstantArray[1]->m_ConditionConstantCount, 0u);
    EXPECT_EQ(walk.m_LeafInfoArray[1].m_IndexOffset, 7u);
    // Walk has 3 leaves in motion set 0, so index 2 is the last ID and shows that the whole array
    // arrived.
    EXPECT_EQ(walk.m_LeafInfoArray[0].m_IDArray[2], 202u);
    const BlendTreeNodeConstant& root2d = *walk.m_BlendTreeConstantArray[1]->m_NodeArray[0];
    ASSERT_NE(root2d.m_Blend2dData.Get(), nullptr);
    EXPECT_EQ(root2d.m_Blend2dData->m_ChildPositionArray[2].x, -1.0f);
    EXPECT_EQ(root2d.m_Blend2dData->m_ChildNeighborListArray[2].m_NeighborArray[1], 1u);
    const BlendTreeNodeConstant& leaf = *walk.m_BlendTreeConstantArray[0]->m_NodeArray[2];
    EXPECT_EQ(leaf.m_ClipID, 0xAA02u);
    EXPECT_EQ(leaf.m_ChildCount, 0u);

    const ValueArray& defaults = *read->m_DefaultValues;
    ASSERT_EQ(defaults.m_BoolCount, 2u);
    EXPECT_TRUE(defaults.m_BoolValues[0]);
    EXPECT_FALSE(defaults.m_BoolValues[1]);
    EXPECT_EQ(defaults.m_IntValues[0], 7);
    EXPECT_EQ(defaults.m_PositionValues[0], float4(1, 2, 3, 4));
    EXPECT_EQ(defaults.m_ScaleValues[1], float4(2, 2, 2, 2));
    // Equal bytes say nothing about where the array was placed, so the 16-byte alignment of the
    // float4 storage is checked on the address itself.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(defaults.m_PositionValues.Get()) % 16, 0u);
    EXPECT_EQ(read->m_Values->m_ValueArray[3].m_Type, (UInt32)kTriggerType);
}

// A null link and an empty record look alike in the bytes, so the trip is not symmetric: null
// links go in, and records with a count of 0 come out.
TEST(TarvoloControllerConstant, NullLinksWriteEmptyRecords)
{
    ControllerConstant empty;
    // The expected size is 36 bytes: three counts of 4 bytes and six more for the typed arrays,
    // all zero.
    const std::vector<UInt8> bytes = WriteRecord(empty);
    // No layers, no state machines, a ValueArrayConstant of count 0, six empty typed arrays.
    EXPECT_EQ(bytes, std::vector<UInt8>(4 + 4 + 4 + 6 * 4, 0));
    // Writing stands in an empty record for the null link without attaching one to the source
    // constant.
    EXPECT_EQ(empty.m_Values.Get(), nullptr);
    memory::ChainedAllocator allocator;
    ControllerConstant* read = allocator.Construct<ControllerConstant>();
    std::string failure;
    ASSERT_TRUE(ReadRecord(*read, bytes, allocator, failure)) << failure;
    ASSERT_NE(read->m_DefaultValues.Get(), nullptr);
    const ValueArray& values = *read->m_DefaultValues;
    for (UInt32 count : {values.m_BoolCount, values.m_IntCount, values.m_FloatCount, values.m_PositionCount,
                         values.m_QuaternionCount, values.m_ScaleCount})
        EXPECT_EQ(count, 0u);
    // The record itself now exists, but arrays of no elements stay null, so code that walks them
    // has to go by the counts.
    EXPECT_EQ(values.m_BoolValues.Get(), nullptr);
    EXPECT_EQ(values.m_ScaleValues.Get(), nullptr);
    EXPECT_EQ(read->m_LayerArray.Get(), nullptr);
    EXPECT_EQ(read->m_Values->m_Count, 0u);
}

// Pins the values a record has before anything is read or assigned.
TEST(TarvoloControllerConstant, DefaultsOfFreshRecords)
{
    memory::ChainedAllocator allocator;
    // The two indices differ, 3 and 1, so swapped arguments would be caught below.
    const LayerConstant* layer = CreateLayerConstant(3, 1, allocator);
    EXPECT_EQ(layer->m_StateMachineIndex, 3u);
    EXPECT_EQ(layer->m_StateMachineMotionSetIndex, 1u);
    EXPECT_TRUE(layer->m_IKPass);
    EXPECT_FALSE(layer->m_SyncedLayerAffectsTiming);
    EXPECT_EQ(layer->m_DefaultWeight, 0.0f);
    EXPECT_EQ(layer->m_LayerBlendingMode, 0);
    // An OR is 0 only when all its operands are, so one comparison covers the three words.
    EXPECT_EQ(layer->m_BodyMask.word0 | layer->m_BodyMask.word1 | layer->m_Binding, 0u);
    EXPECT_EQ(layer->m_SkeletonMask.Get(), nullptr);
    StateConstant state;
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_FALSE(state.m_Loop || state.m_Mirror);
    EXPECT_TRUE(TransitionConstant().m_Atomic);
    EXPECT_FALSE(TransitionConstant().m_CanTransitionToSelf);
    EXPECT_EQ(ConditionConstant().m_ConditionMode, 1u);
    BlendTreeNodeConstant node;
    // 0xFFFFFFFF is -1 in unsigned form. With 0 as the default, a fresh node could not be told
    // from one that uses clip index 0.
    EXPECT_EQ(node.m_BlendEventID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_BlendEventYID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_ClipIndex, 0xFFFFFFFFu);
    EXPECT_EQ(node.m_BlendType, 0u);
    EXPECT_EQ(ValueConstant().m_Type, 10u);
    StateMachineConstant machine;
    EXPECT_EQ(machine.m_DefaultState | machine.m_MotionSetCount | machine.m_StateConstantCount, 0u);
    // The older layer names are checked by loading a file that uses them (the controller's tests).
}

TEST(TarvoloControllerConstant, TypeTreeNamesVersionsAndFlags)
{
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    // This constant is empty and its links are null, yet the tree has to describe the elements
    // behind them: the layout follows from the types, not from the data.
    ControllerConstant constant;
    // Opens an outer field so that the controller becomes its child; EndField closes it before the
    // tree is inspected.
    builder.BeginField("Base", "Holder", nullptr, 0);
    builder.Transfer(constant, "m_Controller");
    builder.EndField();
    const TypeTree& c = *root.m_Children[0];
    EXPECT_EQ(c.m_Type, "ControllerConstant");
    // In an array of links the first "data" is the element, an OffsetPtr, and the second is the
    // record it points to.
    const TypeTree* layer = FindTypeTreeChildByPath(c, "m_LayerArray.Array.data.data");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_Type, "LayerConstant");
    EXPECT_EQ(FindTypeTreeChildByPath(c, "m_LayerArray.Array.data")->m_Type, "OffsetPtr");
    // The cast is part of the field's name in the tree, so the lookup has to spell it out.
    EXPECT_NE(FindTypeTreeChildByPath(*layer, "(int&)m_LayerBlendingMode"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(*layer, "m_BodyMask")->m_Type, "HumanPoseMask");
    EXPECT_EQ(FindTypeTreeChildByPath(*layer, "m_SkeletonMask.data.m_Data.Array.data")->m_Type, "SkeletonMaskElement");
    const TypeTree* state =
        FindTypeTreeChildByPath(c, "m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_Type, "StateConstant");
    EXPECT_EQ(FindTypeTreeChildByPath(*state, "m_BlendTreeConstantIndexArray.Array.data")->m_Type, "int");
    // Leaf infos are stored in the array by value, so one "data" reaches them, where the linked
    // states need two.
    EXPECT_EQ(FindTypeTreeChildByPath(*state, "m_LeafInfoArray.Array.data")->m_Type, "LeafInfoConstant");
    const TypeTree* node =
        FindTypeTreeChildByPath(*state, "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type, "BlendTreeNodeConstant");
    EXPECT_EQ(node->m_Version, 2);
    // The 1D data is recorded under the type name Blend2dDataConstant, so the name alone does not
    // tell its layout; the threshold array below it does.
    EXPECT_EQ(FindTypeTreeChildByPath(*node, "m_Blend1dData.data")->m_Type, "Blend2dDataConstant");
    EXPECT_NE(FindTypeTreeChildByPath(*node, "m_Blend1dData.data.m_ChildThresholdArray"), nullptr);
    const TypeTree* position = FindTypeTreeChildByPath(*node, "m_Blend2dData.data.m_ChildPositionArray.Array.data");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->m_Type, "Vector2f");
    // Masking leaves other flags free to change. The bit is required on the elements of the two
    // vector arrays and must be absent from the float magnitudes.
    EXPECT_EQ(position->m_MetaFlag & 0x200000u, 0x200000u);
    EXPECT_EQ(FindTypeTreeChildByPath(*node, "m_Blend2dData.data.m_ChildPairVectorArray.Array.data")->m_MetaFlag &
                  0x200000u,
              0x200000u);
    EXPECT_EQ(FindTypeTreeChildByPath(*node, "m_Blend2dData.data.m_ChildMagnitudeArray.Array.data")->m_MetaFlag &
                  0x200000u,
              0u);
    const TypeTree* values = FindTypeTreeChildByPath(c, "m_DefaultValues.data");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->m_Type, "ValueArray");
    EXPECT_EQ(FindTypeTreeChildByPath(*values, "m_BoolValues.Array.data")->m_Type, "bool");
    EXPECT_EQ(FindTypeTreeChildByPath(*values, "m_PositionValues.Array.data")->m_Type, "float4");
    EXPECT_EQ(FindTypeTreeChildByPath(c, "m_Values.data")->m_Type, "ValueArrayConstant");
}

// Each case damages one value in a good constant, sends it through a write and a read, and expects
// the check to name the field.
TEST(TarvoloControllerConstant, BadIndicesAreRefusedNamingTheField)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table may not capture anything.
        void (*spoil)(ControllerConstant&);
        const char* field;
    };
    auto state = [](ControllerConstant& c, UInt32 s) -> StateConstant& {
        return *c.m_StateMachineArray[0]->m_StateConstantArray[s];
    };
    (void)state;
    const Case cases[] = {
        {"state machine", [](ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineIndex = 1; }, "m_StateMachineIndex"},
        {"motion set", [](ControllerConstant& c) { c.m_LayerArray[2]->m_StateMachineMotionSetIndex = 2; },
         "m_StateMachineMotionSetIndex"},
        {"default state", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 2; }, "m_DefaultState"},
        {"destination",
         [](ControllerConstant& c) {
             // The machine has two states, so 0 and 1 are the valid destinations; the any-state
             // case below tries 2, the first value past the end.
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 5;
         },
         "m_DestinationState"},
        {"any-state destination",
         [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_AnyStateTransitionConstantArray[0]->m_DestinationState = 2; },
         "m_DestinationState"},
        {"blend tree",
         [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[1] = 2; },
         "m_BlendTreeConstantIndexArray"},
        {"child",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices[1] = 3;
         },
         "m_ChildIndices"},
        {"clip",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ClipIndex = 2;
         },
         "m_ClipIndex"},
        {"value index", [](ControllerConstant& c) { c.m_Values->m_ValueArray[3].m_Index = 2; }, "m_Index"},
        {"thresholds",
         [](ControllerConstant& c) {
             // Only the count is lowered. One threshold is then written for a node that has at
             // least two children, as the child case above shows by setting m_ChildIndices[1].
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend1dData->m_ChildCount = 1;
         },
         "m_ChildThresholdArray"},
        {"positions",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantArray[1]->m_NodeArray[0]->m_Blend2dData->m_ChildPositionCount = 2;
         },
         "m_ChildPositionArray"},
        {"motion sets", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_MotionSetCount = 3; }, "motion sets"},
    };
    for (const Case& c : cases)
    {
        memory::ChainedAllocator allocator;
        // Built anew for each case, so one case's damage cannot hide or cause the fault expected
        // in the next.
        ControllerConstant& spoilt = BuildController(allocator);
        c.spoil(spoilt);
        memory::ChainedAllocator target;
        ControllerConstant* read = target.Construct<ControllerConstant>();
        std::string failure;
        // The read has to succeed: ReadRecord lets these bad values through, and finding them is
        // left to CheckControllerConstant. Code that loads a constant therefore needs both calls.
        ASSERT_TRUE(ReadRecord(*read, WriteRecord(spoilt), target, failure)) << c.name << failure;
        const std::string fault = CheckControllerConstant(*read);
        EXPECT_NE(fault.find(c.field), std::string::npos) << c.name << ": " << fault;
    }
    // -1 is "none" wherever an index may be absent.
    memory::ChainedAllocator allocator;
    ControllerConstant& none = BuildController(allocator);
    // A state may lack a blend tree for one motion set, here set 1, and still pass the check.
    none.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantIndexArray[1] = -1;
    none.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = kNoIndex;
    EXPECT_EQ(CheckControllerConstant(none), "");
}

TEST(TarvoloControllerConstant, AStateWhoseTwoMotionSetCountsDifferIsRefused)
{
    memory::ChainedAllocator allocator;
    StateConstant& state = *MakeState(allocator, 1, 2, 2, {});
    // The damage is done in the bytes because the record keeps a single m_MotionSetCount for both
    // arrays and so cannot hold two different counts.
    std::vector<UInt8> bytes = WriteRecord(state);
    // After the empty transition array (4 bytes): the blend-tree index count 2, two ints, then
    // the leaf-info count, made 3 here.
    UInt32 count;
    // Copied with memcpy because the byte vector holds no UInt32 objects to refer to directly.
    std::memcpy(&count, bytes.data() + 4 + 4 + 8, 4);
    // Guards the offset 4 + 4 + 8 = 16. If the layout changed, the patch would otherwise hit
    // another field and the test would prove nothing.
    ASSERT_EQ(count, 2u);
    count = 3;
    std::memcpy(bytes.data() + 4 + 4 + 8, &count, 4);
    memory::ChainedAllocator target;
    StateConstant* read = target.Construct<StateConstant>();
    std::string failure;
    EXPECT_FALSE(ReadRecord(*read, bytes, target, failure));
    EXPECT_NE(failure.find("m_LeafInfoArray"), std::string::npos) << failure;
    // The index array comes first and its count of 2 was valid, yet the refusal clears it too, so
    // the count and both arrays agree that the state holds nothing.
    EXPECT_EQ(read->m_MotionSetCount, 0u);
    EXPECT_EQ(read->m_LeafInfoArray.Get(), nullptr);
    EXPECT_EQ(read->m_BlendTreeConstantIndexArray.Get(), nullptr);
}

// Running out of memory partway must leave a constant whose counts do not exceed its arrays. The
// check may report other faults in the cut-off constant, but none may say "missing".
TEST(TarvoloControllerConstant, AnAllocatorThatRefusesStopsTheReadWithoutPromisingElements)
{
    memory::ChainedAllocator source;
    const std::vector<UInt8> bytes = WriteRecord(BuildController(source));
    // Buffers too small for the whole constant: each read stops where the memory ends.
    for (size_t size : {96u, 512u, 1500u, 3000u})
    {
        // The allocator is told only of size bytes; the 16 extra lie beyond its limit.
        std::vector<UInt8> buffer(size + 16);
        memory::InPlaceAllocator limited(buffer.data(), size);
        // The root record has to fit even in the 96-byte buffer, so that the refusal comes from
        // within ReadRecord.
        ControllerConstant* read = limited.Construct<ControllerConstant>();
        ASSERT_NE(read, nullptr);
        std::string failure;
        EXPECT_FALSE(ReadRecord(*read, bytes, limited, failure)) << size;
        EXPECT_NE(failure.find("no memory"), std::string::npos) << size << ": " << failure;
        // Whatever was read promises only what it holds.
        EXPECT_EQ(CheckControllerConstant(*read).find("missing"), std::string::npos) << size;
    }
}
