// Null fields, arrays and lists kept or replaced, callbacks per transfer, the nesting limit and
// references of the wrong class, each through the transfers a behaviour's fields go through.
#include <gtest/gtest.h>

#include <utility>

#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace ScriptSerializationTesting;

namespace
{
// Maps instance IDs through a table and records what it was handed.
class RecordingFunctor final : public GenerateIDFunctor
{
public:
    std::vector<std::pair<SInt32, UInt32>> seen;
    std::vector<std::pair<SInt32, SInt32>> map;

    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override
    {
        seen.emplace_back(instanceID, metaFlags);
        for (const auto& entry : map)
        {
            if (entry.first == instanceID)
                return entry.second;
        }
        return instanceID;
    }
};

void Remap(MonoBehaviour& behaviour, RecordingFunctor& functor, bool writeBack)
{
    PPtrRemapTransfer transfer(0, writeBack);
    transfer.SetIDFunctor(&functor);
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
}

std::string Describe(MonoBehaviour& behaviour)
{
    return CallString(InstanceOf(behaviour), "Describe");
}

bool CallBool(MonoBehaviour& behaviour, const char* method)
{
    return *(UInt8*)mono_object_unbox(CallMethod(InstanceOf(behaviour), method));
}

void CallInts(MonoBehaviour& behaviour, const char* method, int a, int b = 0)
{
    void* arguments[] = {&a, &b};
    CallMethod(InstanceOf(behaviour), method, arguments);
}

// The fields of ArrayCases after its int array and list: all null or empty, the nested class as a
// new instance writes it (number 0, null text, constructed true), the offset as a new one.
ByteImage& ArrayCasesTail(ByteImage& b)
{
    b.I32(0).I32(0).I32(0);
    b.I32(0).I32(0);
    b.I32(0).Str("").U8(1).Align();
    b.I32(0).Str("");
    return b.I32(0).I32(0).I32(0).I32(0);
}

std::vector<UInt8> ArrayCasesBytes(const std::vector<int>& numbers, const std::vector<int>& list)
{
    ByteImage b;
    b.I32((SInt32)numbers.size());
    for (int n : numbers)
        b.I32(n);
    b.I32((SInt32)list.size());
    for (int n : list)
        b.I32(n);
    return ArrayCasesTail(b).Get();
}
} // namespace

TEST(ScriptFieldCases, NullFieldsWriteAsEmptyOrDefaultAndStayNullExceptNestedClasses)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    EXPECT_EQ(WriteScriptFields(behaviour), ArrayCasesBytes({}, {}));
    // Arrays, lists, references, strings and the wrapped offset stay null; the nested class was
    // replaced by a constructed instance.
    EXPECT_EQ(Describe(behaviour), "numbers=null list=null points=null items=null targets=null single=0 nested=0 "
                                   "texts=null text=null offset=null");
}

TEST(ScriptFieldCases, ReadingIntoNullFieldsStoresNewObjects)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({}, {4, 5})));
    EXPECT_EQ(Describe(behaviour), "numbers=[] list=[4,5,] points=0 items= targets= single=0 nested=0 texts=[] "
                                   "text='' offset=set");
}

TEST(ScriptFieldCases, AnEqualCountKeepsTheArrayAndAnotherCountReplacesIt)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    // Count 0 into an existing empty array keeps that array.
    CallInts(behaviour, "MakeNumbers", 0);
    CallMethod(InstanceOf(behaviour), "Remember");
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({}, {})));
    EXPECT_TRUE(CallBool(behaviour, "SameNumbers"));
    // Two values into an array of two are written in place; three need a new array.
    CallInts(behaviour, "MakeNumbers", 2);
    CallMethod(InstanceOf(behaviour), "Remember");
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({7, 8}, {})));
    EXPECT_TRUE(CallBool(behaviour, "SameNumbers"));
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({1, 2, 3}, {})));
    EXPECT_FALSE(CallBool(behaviour, "SameNumbers"));
    EXPECT_EQ(Describe(behaviour).substr(0, 16), "numbers=[1,2,3,]");
}

TEST(ScriptFieldCases, ListsWriteTheirSizeAndKeepTheirItemsArrayOnAnEqualCount)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    CallInts(behaviour, "MakeList", 8, 3);
    EXPECT_EQ(WriteScriptFields(behaviour), ArrayCasesBytes({}, {1, 2, 3}));
    CallMethod(InstanceOf(behaviour), "Remember");
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({}, {9, 8, 7})));
    EXPECT_TRUE(CallBool(behaviour, "SameList"));
    EXPECT_TRUE(CallBool(behaviour, "SameListItems"));
    EXPECT_EQ(*(int*)mono_object_unbox(CallMethod(InstanceOf(behaviour), "ListCapacity")), 8);
    ASSERT_TRUE(ReadScriptFields(behaviour, ArrayCasesBytes({}, {1, 2, 3, 4, 5})));
    EXPECT_TRUE(CallBool(behaviour, "SameList"));
    EXPECT_FALSE(CallBool(behaviour, "SameListItems"));
    EXPECT_EQ(*(int*)mono_object_unbox(CallMethod(InstanceOf(behaviour), "ListCapacity")), 5);
    EXPECT_NE(Describe(behaviour).find("list=[1,2,3,4,5,]"), std::string::npos);
}

TEST(ScriptFieldCases, VectorArraysAreReplacedOnlyForAnotherCount)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    CallInts(behaviour, "MakePoints", 1);
    CallMethod(InstanceOf(behaviour), "Remember");
    ByteImage same;
    same.I32(0).I32(0).I32(1).F32(1).F32(2).F32(3).I32(0).I32(0).I32(0).I32(0);
    same.I32(0).Str("").U8(1).Align().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
    ASSERT_TRUE(ReadScriptFields(behaviour, same.Get()));
    EXPECT_TRUE(CallBool(behaviour, "SamePoints"));
    ByteImage other;
    other.I32(0).I32(0).I32(2).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).I32(0).I32(0).I32(0).I32(0);
    other.I32(0).Str("").U8(1).Align().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
    ASSERT_TRUE(ReadScriptFields(behaviour, other.Get()));
    EXPECT_FALSE(CallBool(behaviour, "SamePoints"));
}

// Reading text a string field or element already holds keeps its string; any other text, also
// one whose UTF-8 bytes equal the field's code units one by one, gives the text read.
TEST(ScriptFieldCases, StringsReadKeepTheFieldsStringOnlyForTheSameText)
{
    struct Case
    {
        const char* held;  // UTF-8, in the field and in both elements
        const char* read;  // UTF-8 bytes in the file
        const char* kept;  // KeptTexts() after the read
    };
    const Case cases[] = {
        {"ab", "ab", "text01"},
        {"ab", "ac", ""},
        {"ab", "abc", ""},
        {"abc", "ab", ""},
        {"ab", "", ""},
        {"", "", "text01"},
        // "\u00C3\u00A9" has the code units 0xC3 0xA9, which are the UTF-8 bytes of "\u00E9".
        {"\xC3\x83\xC2\xA9", "\xC3\xA9", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.held) + " <- " + c.read);
        MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
        void* arguments[] = {CreateScriptingString(c.held), CreateScriptingString(c.held),
                             CreateScriptingString(c.held)};
        CallMethod(InstanceOf(behaviour), "SetTexts", arguments);
        ByteImage b;
        b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
        b.I32(0).Str("").U8(1).Align();
        b.I32(2).Str(c.read).Str(c.read).Str(c.read);
        b.I32(0).I32(0).I32(0).I32(0);
        ASSERT_TRUE(ReadScriptFields(behaviour, b.Get()));
        EXPECT_EQ(CallString(InstanceOf(behaviour), "KeptTexts"), c.kept);
        const std::string text = std::string("texts=[") + c.read + "," + c.read + ",] text='" + c.read + "'";
        EXPECT_NE(Describe(behaviour).find(text), std::string::npos) << Describe(behaviour);
    }
}

TEST(ScriptFieldCases, NullNestedArrayElementsAreConstructedWhenWritten)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    CallMethod(InstanceOf(behaviour), "MakeItems");
    ByteImage b;
    b.I32(0).I32(0).I32(0);
    // Element 0 was null: a new instance's defaults; element 1 holds 5.
    b.I32(2).I32(0).Str("").U8(1).Align().I32(5).Str("").U8(1).Align();
    b.I32(0).I32(0).I32(0).I32(0).Str("").U8(1).Align().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
    EXPECT_EQ(WriteScriptFields(behaviour), b.Get());
    EXPECT_NE(Describe(behaviour).find("items=0c,5c,"), std::string::npos);
}

TEST(ScriptFieldCases, RemapVisitsReferencesWithTheirMetaFlagsAndFillsNullContainers)
{
    MonoBehaviour& target = MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& replacement = MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    SetObjectField(InstanceOf(behaviour), "single", InstanceOf(target));

    RecordingFunctor readOnly;
    Remap(behaviour, readOnly, false);
    // Of ArrayCases only the reference array (empty) and the single reference can hold references.
    ASSERT_EQ(readOnly.seen.size(), 1u);
    EXPECT_EQ(readOnly.seen[0], std::make_pair((SInt32)target.GetInstanceID(), (UInt32)0x800));
    EXPECT_NE(Describe(behaviour).find("targets=null"), std::string::npos) << Describe(behaviour);

    RecordingFunctor mapping;
    mapping.map.emplace_back(target.GetInstanceID(), replacement.GetInstanceID());
    Remap(behaviour, mapping, true);
    const std::string described = Describe(behaviour);
    EXPECT_NE(described.find("single=" + std::to_string(replacement.GetInstanceID())), std::string::npos) << described;
    EXPECT_NE(described.find("targets= "), std::string::npos) << described;

    // After a remap that writes back, null reference containers hold empty ones and a null
    // nested class with a reference a new instance; plain data has no remap command at all.
    MonoBehaviour& cases = MakeScriptBehaviour("RemapCases");
    RecordingFunctor none;
    Remap(cases, none, false);
    EXPECT_EQ(Describe(cases), "targets=null targetList=null holder=0 plain=null numbers=null");
    Remap(cases, none, true);
    EXPECT_EQ(Describe(cases), "targets=0 targetList=0 holder=0 plain=null numbers=null");
}

TEST(ScriptFieldCases, CallbacksRunPerTransferAsTheirTableSays)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("CallbackScript");
    MonoClass* klass = ClassOf("CallbackScript");
    auto take = [&] { return ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(klass, "Take", nullptr)); };
    take();
    const std::vector<UInt8> bytes = WriteScriptFields(behaviour);
    EXPECT_EQ(take(), "before;");
    ASSERT_TRUE(ReadScriptFields(behaviour, bytes));
    EXPECT_EQ(take(), "after;");
    RecordingFunctor functor;
    Remap(behaviour, functor, false);
    EXPECT_EQ(take(), "before;");
    Remap(behaviour, functor, true);
    EXPECT_EQ(take(), "before;after;");
    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    EXPECT_EQ(take(), "");
}

TEST(ScriptFieldCases, PrivateVariablesSerializeWhenTheClassAsksAndSelfNestingIsCut)
{
    MonoBehaviour& privateVariables = MakeScriptBehaviour("PrivateVariables");
    SetIntField(InstanceOf(privateVariables), "hidden", 0x0A0B0C0D);
    EXPECT_EQ(WriteScriptFields(privateVariables), ByteImage().I32(0x0A0B0C0D).Get());

    // SelfNested.again has the type of its own class, which is no engine object: left out.
    MonoBehaviour& holder = MakeScriptBehaviour("SelfReferenceHolder");
    EXPECT_EQ(WriteScriptFields(holder), ByteImage().I32(0).Get());

    MonoBehaviour& empty = MakeScriptBehaviour("EmptyScript");
    EXPECT_TRUE(WriteScriptFields(empty).empty());
}

TEST(ScriptFieldCases, NineLevelChainStopsClassArrayAndListFieldsAtDepthEight)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("DeepChain");
    // value1 ... value8, then Level8's struct (float, int): its class, array and list fields are
    // too deep.
    ByteImage expected;
    for (int i = 0; i < 8; ++i)
        expected.I32(0);
    expected.F32(0).I32(0);
    EXPECT_EQ(WriteScriptFields(behaviour), expected.Get());
    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    const TypeTree* level8 = FindTypeTreeChildByPath(root, "next.next.next.next.next.next.next.next");
    ASSERT_NE(level8, nullptr);
    EXPECT_EQ(level8->m_Type, "Level8");
    ASSERT_EQ(level8->m_Children.size(), 2u);
    EXPECT_EQ(level8->m_Children[0]->m_Name, "value8");
    EXPECT_EQ(level8->m_Children[1]->m_Name, "deepStruct");
}

TEST(ScriptFieldCases, ReferenceOfAnotherClassReadsAsNull)
{
    MonoBehaviour& target = MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& other = MakeScriptBehaviour("OtherTarget");
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    auto bytesWith = [](int single, int element) {
        ByteImage b;
        b.I32(0).I32(0).I32(0).I32(0);
        b.I32(2).I32(element).I32(0).I32(single).I32(0);
        b.I32(single).I32(0);
        b.I32(0).Str("").U8(1).Align().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
        return b.Get();
    };
    ASSERT_TRUE(ReadScriptFields(behaviour, bytesWith(target.GetInstanceID(), target.GetInstanceID())));
    const std::string id = std::to_string(target.GetInstanceID());
    EXPECT_NE(Describe(behaviour).find("targets=" + id + "," + id + ", single=" + id), std::string::npos)
        << Describe(behaviour);
    // An OtherTarget where the field and the array expect a ReferenceTarget: null, not the object.
    ASSERT_TRUE(ReadScriptFields(behaviour, bytesWith(other.GetInstanceID(), other.GetInstanceID())));
    EXPECT_NE(Describe(behaviour).find("targets=0,0, single=0"), std::string::npos) << Describe(behaviour);
    // An ID no object has reads as null too.
    ASSERT_TRUE(ReadScriptFields(behaviour, bytesWith(987654, 987654)));
    EXPECT_NE(Describe(behaviour).find("targets=0,0, single=0"), std::string::npos) << Describe(behaviour);
}

TEST(ScriptFieldCases, ReferenceTypeNamesOfLongClassNamesAreWhole)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("LongNameHolder");
    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    ASSERT_EQ(root.m_Children.size(), 1u);
    const std::string name = "ThisIsAScriptClassWhoseNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceType"
                             "NameNeedsMoreThanAFixedBufferOfOneHundredTwentyEight";
    EXPECT_EQ(root.m_Children[0]->m_Type, "PPtr<$" + name + ">");
}

TEST(ScriptFieldCases, FiveBoolsTakeTwelveBytesAndTheirNodesCarryTheAlignment)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("FiveBools");
    // The count, five bytes, three bytes of padding; the next field starts on a 4-byte boundary.
    EXPECT_EQ(WriteScriptFields(behaviour),
              ByteImage().I32(5).U8(1).U8(0).U8(1).U8(1).U8(0).Align().I32(9).Get());
    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    const TypeTree* vector = FindTypeTreeChildByPath(root, "flags");
    const TypeTree* array = FindTypeTreeChildByPath(root, "flags.Array");
    ASSERT_NE(vector, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(vector->m_MetaFlag, 0x8900u);
    // The array node inherits its field's 0x900 and is the aligned one.
    EXPECT_EQ(array->m_MetaFlag, 0x4900u);
    // Reading flags of other values than 0 and 1 gives true.
    ASSERT_TRUE(ReadScriptFields(behaviour, ByteImage().I32(2).U8(0).U8(7).Align().I32(1).Get()));
    EXPECT_EQ(WriteScriptFields(behaviour), ByteImage().I32(2).U8(0).U8(1).Align().I32(1).Get());
}

TEST(ScriptFieldCases, NullNestedClassIsMadeByTheTypeTreePassToo)
{
    MonoBehaviour& behaviour = MakeScriptBehaviour("ArrayCases");
    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    EXPECT_NE(Describe(behaviour).find("nested=0"), std::string::npos) << Describe(behaviour);
}
