// A script with a field of every kind: the bytes worked out field by field from the stream forms,
// a read into a fresh instance that gives the same values, and the type tree's nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace ScriptSerializationTesting;

namespace
{
// The two behaviours a test needs: the one whose fields were filled, and the one its reference
// fields point at, whose instance ID appears in the expected bytes.
struct FilledScript
{
    MonoBehaviour* behaviour;
    MonoBehaviour* target;
};

// Fills every field and gives the wrapped values native contents of their own.
FilledScript MakeFilledAllKinds()
{
    // Made first, because Fill takes the target's managed instance as its argument.
    MonoBehaviour& target = MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& behaviour = MakeScriptBehaviour("AllKinds");
    void* arguments[] = {InstanceOf(target)};
    CallMethod(InstanceOf(behaviour), "Fill", arguments);
    MonoObject* instance = InstanceOf(behaviour);
    AnimationCurve* curve = NativeOf<AnimationCurve>(GetObjectField(instance, "curve"));
    curve->AddKey(Keyframe(0.5f, 2.0f));
    // Gives the key unequal slopes, 0 in and 1 out, so swapping them in the stream would change
    // the bytes.
    curve->GetKeys()[0].outSlope = 1.0f;
    // The value in memory is not the stored one: 2 is written as 1, and the untouched
    // post-infinity of 8 is written as 2.
    curve->SetPreInfinity(2);
    RectOffset* offset = NativeOf<RectOffset>(GetObjectField(instance, "offset"));
    *offset = RectOffset{1, 2, 3, 4};
    GUIStyle* style = NativeOf<GUIStyle>(GetObjectField(instance, "style"));
    // ExpectedAllKinds builds its own style with this same name and font size; the two places must
    // change together.
    style->m_Name = "st";
    style->m_FontSize = 12;
    return {&behaviour, &target};
}

// Matrix with m00 = 1, m01 = 5, m10 = 2, m33 = 16, written row by row.
ByteImage& Matrix(ByteImage& image)
{
    // The 5 at index 1 is m01 and the 2 at index 4 is m10. As they differ, a writer that forgot to
    // transpose the column-ordered storage would swap them and fail the comparison.
    const float rows[16] = {1, 5, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16};
    for (float value : rows)
        image.F32(value);
    return image;
}

// The wrapped classes' own native forms: their transfers are those of the GUI and the gradient.
template <class T>
std::vector<UInt8> NativeBytes(T value)
{
    return SerializeTesting::WriteToBytes(value);
}

// Appends follow the declaration order of the script's fields, first single values, then arrays,
// then lists. A field added to the script needs its bytes at the same place here.
std::vector<UInt8> ExpectedAllKinds(int targetID)
{
    ByteImage b;
    // Each byte-sized field is aligned on its own, so the two bools and 0xAB are not packed
    // together.
    b.U8(1).Align().U8(0).Align().U8(0xAB).Align().I32(-5).F32(1.5f).F64(0.25);
    // The text is "hé": two characters but three UTF-8 bytes, and the prefix counts the bytes.
    b.I32(3).U8('h').U8(0xC3).U8(0xA9).Align();
    // Nine floats running through the vectors of two, three and four components, which are written
    // without counts or padding.
    b.F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).F32(7).F32(8).F32(9);
    b.F32(10).F32(11).F32(12).F32(13).F32(0).F32(0).F32(0).F32(1);
    Matrix(b);
    b.F32(1).F32(2).F32(3).F32(4).F32(5).F32(6);
    b.F32(0.5f).F32(0.25f).F32(0.125f).F32(1);
    // The four colour bytes need no alignment, as they already fill four bytes; the lone enum byte
    // 200 does.
    b.U8(1).U8(2).U8(3).U8(4).U32(0x80000001u).I32(0x01020304).U8(200).Align();
    // A reference is two ints, with the target's instance ID in the first and 0 in the second.
    b.I32(targetID).I32(0);
    // Curve: one key (0.5, 2, 0, 1), repeat before (stored 1), clamp after (stored 2).
    b.I32(1).F32(0.5f).F32(2).F32(0).F32(1).I32(1).I32(2);
    b.Bytes(NativeBytes(Gradient()));
    b.I32(1).I32(2).I32(3).I32(4);
    GUIStyle style;
    style.m_Name = "st";
    style.m_FontSize = 12;
    b.Bytes(NativeBytes(style));
    // Nested values have no header of their own: the class is its int, string and aligned bool,
    // and the struct its float and int.
    b.I32(42).Str("in").U8(1).Align();
    b.F32(2.5f).I32(9);
    // Arrays.
    b.I32(3).U8(1).U8(0).U8(1).Align();
    b.I32(1).U8(7).Align();
    b.I32(2).I32(1).I32(-1);
    b.I32(1).F32(0.5f);
    b.I32(1).F64(-2.0);
    // The second element is null in the script and is written as an empty string.
    b.I32(2).Str("ab").Str("");
    b.I32(1).F32(1).F32(2);
    b.I32(2).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6);
    b.I32(1).F32(6).F32(7).F32(8).F32(9);
    b.I32(1).F32(10).F32(11).F32(12).F32(13);
    b.I32(1).F32(0).F32(0).F32(0).F32(1);
    Matrix(b.I32(1));
    b.I32(1).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6);
    b.I32(1).F32(0.5f).F32(0.25f).F32(0.125f).F32(1);
    b.I32(1).U8(1).U8(2).U8(3).U8(4);
    b.I32(1).U32(0x80000001u);
    b.I32(1).I32(1);
    b.I32(2).U8(3).U8(200).Align();
    // Two references, the second one null: both of its ints are 0.
    b.I32(2).I32(targetID).I32(0).I32(0).I32(0);
    // One curve without keys: array count 1, key count 0, then both infinity modes as stored.
    b.I32(1).I32(0).I32(2).I32(2);
    b.I32(1).Bytes(NativeBytes(Gradient()));
    b.I32(2).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
    b.I32(1).Bytes(NativeBytes(GUIStyle()));
    b.I32(1).I32(3).Str("x").U8(1).Align();
    b.I32(1).F32(2.5f).I32(9);
    // Lists.
    b.I32(3).I32(10).I32(20).I32(30);
    b.I32(1).Str("list");
    b.I32(1).F32(7).F32(8).F32(9);
    b.I32(1).I32(targetID).I32(0);
    b.I32(1).I32(0).I32(0).I32(0).I32(0);
    b.I32(1).I32(77).Str("").U8(1).Align();
    b.I32(1).F32(2.5f).I32(9);
    b.I32(2).U8(1).U8(2).Align();
    return b.Get();
}

const TypeTree* Child(const TypeTree& node, const char* path)
{
    const TypeTree* found = FindTypeTreeChildByPath(node, path);
    // A missing path is reported without ending the test, and the null is still returned, so a
    // caller that wants to go on has to check it.
    EXPECT_NE(found, nullptr) << path;
    return found;
}
} // namespace

// Checks writing against bytes worked out by hand, then reading against the description the script
// gives of itself. A mistake made alike in writer and reader would survive a round trip but not
// the first comparison.
TEST(ScriptFieldAllKinds, WritesTheBytesOfEveryKindAndReadsThemBack)
{
    const FilledScript filled = MakeFilledAllKinds();
    const int targetID = filled.target->GetInstanceID();
    const std::vector<UInt8> bytes = WriteScriptFields(*filled.behaviour);
    EXPECT_EQ(bytes, ExpectedAllKinds(targetID));

    // A second behaviour that Fill never touched, so equal values can only have come from the
    // bytes.
    MonoBehaviour& copy = MakeScriptBehaviour("AllKinds");
    ASSERT_TRUE(ReadScriptFields(copy, bytes));
    std::string original = CallString(InstanceOf(*filled.behaviour), "Describe");
    // A null string element reads back as the empty string.
    const size_t nullElement = original.find("[ab,null,]");
    // Has to stop the test here, since replace throws when given the position of a failed search.
    ASSERT_NE(nullElement, std::string::npos);
    // 10 is the length of "[ab,null,]"; the shorter text leaves the element empty, which is how
    // the copy describes it.
    original.replace(nullElement, 10, "[ab,,]");
    EXPECT_EQ(CallString(InstanceOf(copy), "Describe"), original);
    // Makes sure the description really includes the target's ID; otherwise equal descriptions
    // would say nothing about the reference.
    EXPECT_NE(original.find("|" + std::to_string(targetID) + "|"), std::string::npos);

    MonoObject* read = InstanceOf(copy);
    const AnimationCurve* curve = NativeOf<AnimationCurve>(GetObjectField(read, "curve"));
    ASSERT_EQ(curve->GetKeyCount(), 1);
    EXPECT_EQ(curve->GetKey(0).time, 0.5f);
    EXPECT_EQ(curve->GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(curve->GetPreInfinity(), 2);
    // Never set by the test: the curve's initial 8 was stored as 2 and has to come back as 8.
    EXPECT_EQ(curve->GetPostInfinity(), 8);
    EXPECT_EQ(*NativeOf<RectOffset>(GetObjectField(read, "offset")), (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(NativeOf<GUIStyle>(GetObjectField(read, "style"))->m_Name, "st");
    EXPECT_EQ(NativeOf<GUIStyle>(GetObjectField(read, "style"))->m_FontSize, 12);
    // The copy writes what it read.
    EXPECT_EQ(WriteScriptFields(copy), bytes);
}

TEST(ScriptFieldAllKinds, TypeTreeHasTheNodesTypesAndMetaFlagsOfEachKind)
{
    const FilledScript filled = MakeFilledAllKinds();
    TypeTree root;
    BuildScriptFieldTypeTree(*filled.behaviour, root);

    struct NodeCase
    {
        const char* path;
        const char* type;
        // The whole expected value, with inherited bits included. flagA is 0x4000 + 0x800 + 0x100
        // = 0x4900, and mask.m_Bits is its own 0x400001 plus the inherited 0x800, giving 0x400801.
        UInt32 metaFlags;
        // Direct children only: text has one, its Array, which in turn has two, size and data.
        int childCount;
    };
    // Flags flow from a node to its children; 0x800 marks a script field, 0x100 a bool, 0x4000
    // an aligned node and 0x8000 a node with an aligned child.
    const NodeCase cases[] = {
        {"flagA", "UInt8", 0x4900, 0},
        {"small", "UInt8", 0x4800, 0},
        {"number", "int", 0x800, 0},
        {"precise", "double", 0x800, 0},
        {"text", "string", 0x8800, 1},
        {"text.Array", "Array", 0x4801, 2},
        {"v2", "Vector2f", 0x200800, 2},
        {"v3", "Vector3f", 0x200800, 3},
        {"rotation", "Quaternionf", 0x200800, 4},
        {"rect", "Rectf", 0x800, 4},
        {"matrix", "Matrix4x4f", 0x800, 16},
        {"matrix.e01", "float", 0x800, 0},
        {"matrix.e30", "float", 0x800, 0},
        {"bounds", "AABB", 0x800, 2},
        {"bounds.m_Extent", "Vector3f", 0x800, 3},
        {"color", "ColorRGBA", 0x800, 4},
        {"color.a", "float", 0x800, 0},
        {"color32", "ColorRGBA", 0x800, 1},
        {"color32.rgba", "unsigned int", 0x800, 0},
        {"mask", "BitField", 0x800, 1},
        {"mask.m_Bits", "unsigned int", 0x400801, 0},
        {"intEnum", "int", 0x800, 0},
        {"byteEnum", "UInt8", 0x4800, 0},
        {"target", "PPtr<$ReferenceTarget>", 0x800, 2},
        {"target.m_FileID", "int", 0x801, 0},
        {"curve", "AnimationCurve", 0x800, 3},
        {"curve.m_Curve.Array.data", "Keyframe", 0x801, 4},
        {"gradient", "GradientNEW", 0x8800, 26},
        {"offset", "RectOffset", 0x800, 4},
        {"offset.m_Bottom", "int", 0x800, 0},
        {"style", "GUIStyle", 0x8800, 26},
        {"style.m_Normal.m_Background", "PPtr<Texture2D>", 0x800, 2},
        {"nested", "NestedClass", 0x8800, 3},
        {"nestedStruct", "NestedStruct", 0x800, 2},
        {"boolArray", "vector", 0x8900, 1},
        {"boolArray.Array", "Array", 0x4900, 2},
        {"boolArray.Array.data", "UInt8", 0x900, 0},
        {"intArray.Array.data", "int", 0x800, 0},
        {"stringArray.Array.data", "string", 0x8800, 1},
        {"targetArray.Array.data", "PPtr<$ReferenceTarget>", 0x800, 2},
        {"styleArray.Array.data", "GUIStyle", 0x8800, 26},
        {"nestedArray", "NestedClass", 0x8800, 1},
        {"nestedArray.Array.data", "Generic Mono", 0x8800, 3},
        {"nestedArray.Array.data.number", "int", 0x800, 0},
        {"intList", "vector", 0x800, 1},
        {"byteList", "vector", 0x8800, 1},
        {"nestedList", "NestedClass", 0x8800, 1},
    };
    for (const NodeCase& c : cases)
    {
        const TypeTree* node = Child(root, c.path);
        // Child has already recorded the failure, so the remaining cases still get their turn.
        if (!node)
            continue;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_MetaFlag, c.metaFlags) << c.path;
        EXPECT_EQ((int)node->m_Children.size(), c.childCount) << c.path;
    }
    // BuildPlainTypeTree sets version 2 on the rect and the layer mask.
    EXPECT_EQ(Child(root, "rect")->m_Version, 2);
    EXPECT_EQ(Child(root, "mask")->m_Version, 2);
    EXPECT_EQ(Child(root, "curve")->m_Version, 2);
    EXPECT_EQ(Child(root, "boolArray.Array")->m_IsArray, 1);
    EXPECT_EQ(Child(root, "boolArray.Array.size")->m_ByteSize, 4);
    EXPECT_EQ(Child(root, "precise")->m_ByteSize, 8);
    EXPECT_EQ(Child(root, "text.Array.data")->m_Type, "char");
    // Every field of the script, in declaration order.
    ASSERT_EQ(root.m_Children.size(), 59u);
    EXPECT_EQ(root.m_Children.front()->m_Name, "flagA");
    EXPECT_EQ(root.m_Children.back()->m_Name, "byteList");
}
