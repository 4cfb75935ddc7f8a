// A skin is a script object of the engine assembly: its fields go through the script-field
// serializer in the order the skin declares them, custom styles and settings included.
#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace ScriptSerializationTesting;

namespace
{
// Both helpers pass the managed object itself in the argument array, as Mono expects for reference
// types; a value type would need the address of its storage instead.
void FillSkin(MonoBehaviour& skin)
{
    void* arguments[] = {skin.GetInstance()};
    MonoTesting::CallStatic(ClassOf("SkinFill"), "Fill", arguments);
}

MonoArray* CustomStyles(MonoBehaviour& skin)
{
    void* arguments[] = {skin.GetInstance()};
    return reinterpret_cast<MonoArray*>(MonoTesting::CallStatic(ClassOf("SkinFill"), "CustomStyles", arguments));
}
} // namespace

// The skin is left unfilled because only its layout matters here. With the font at index 0 and
// twenty styles at 1 to 20, the custom styles land at 21 and the settings at 22, which makes 23
// children.
TEST(ScriptFieldSkin, TheFieldsAreTheFontTwentyStylesCustomStylesAndSettingsInOrder)
{
    ASSERT_TRUE(MonoTesting::StartHost());
    MonoBehaviour& skin = MakeEngineScriptBehaviour("GUISkin");
    TypeTree root;
    BuildScriptFieldTypeTree(skin, root);
    const char* const expected[] = {
        "m_Font", "m_Box", "m_Button", "m_Toggle", "m_Label", "m_TextField", "m_TextArea", "m_Window",
        "m_HorizontalSlider", "m_HorizontalSliderThumb", "m_VerticalSlider", "m_VerticalSliderThumb",
        "m_HorizontalScrollbar", "m_HorizontalScrollbarThumb", "m_HorizontalScrollbarLeftButton",
        "m_HorizontalScrollbarRightButton", "m_VerticalScrollbar", "m_VerticalScrollbarThumb",
        "m_VerticalScrollbarUpButton", "m_VerticalScrollbarDownButton", "m_ScrollView", "m_CustomStyles", "m_Settings",
    };
    // This must stop the test on a mismatch: the loop indexes expected by the tree's size, and the
    // checks after it use fixed indices up to 22.
    ASSERT_EQ(root.m_Children.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < root.m_Children.size(); ++i)
        EXPECT_EQ(root.m_Children[i]->m_Name, expected[i]) << i;
    EXPECT_EQ(root.m_Children[1]->m_Type, "GUIStyle");
    EXPECT_EQ(root.m_Children[21]->m_Children.at(0)->m_Type, "Array") << "custom styles are an array";
    const TypeTree* settings = root.m_Children[22].get();
    const char* const settingFields[] = {"m_SelectWordOnDoubleClick", "m_SelectLineOnTripleClick", "m_CursorColor",
                                         "m_CursorFlashSpeed", "m_SelectionColor"};
    // Fatal for the same reason, since the loop below reads five children without looking at the
    // size.
    ASSERT_EQ(settings->m_Children.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(settings->m_Children[i]->m_Name, settingFields[i]) << i;
}

// The bytes of a filled skin are read into a second, fresh skin, which is then checked by value
// and written again.
TEST(ScriptFieldSkin, CustomStylesAndSettingsWriteAndReadBack)
{
    ASSERT_TRUE(MonoTesting::StartHost());
    MonoBehaviour& skin = MakeEngineScriptBehaviour("GUISkin");
    FillSkin(skin);
    MonoArray* styles = CustomStyles(skin);
    ASSERT_EQ(ScriptingArrayLength(styles), 3);
    // The pointer leads to the native style behind the managed object, so the two edits below are
    // seen by the writer without storing anything back into the managed array.
    GUIStyle* first = NativeOf<GUIStyle>(ScriptingArrayElements<MonoObject*>(styles)[0]);
    first->m_Name = "first";
    first->m_FontSize = 9;
    const std::vector<UInt8> bytes = WriteScriptFields(skin);

    MonoBehaviour& copy = MakeEngineScriptBehaviour("GUISkin");
    ASSERT_TRUE(ReadScriptFields(copy, bytes));
    MonoArray* read = CustomStyles(copy);
    ASSERT_EQ(ScriptingArrayLength(read), 3);
    MonoObject* readFirst = ScriptingArrayElements<MonoObject*>(read)[0];
    // NativeOf gives null for a null object, so the dereferences below need this to hold.
    ASSERT_NE(readFirst, nullptr);
    EXPECT_EQ(NativeOf<GUIStyle>(readFirst)->m_Name, "first");
    EXPECT_EQ(NativeOf<GUIStyle>(readFirst)->m_FontSize, 9);
    void* arguments[] = {copy.GetInstance()};
    MonoObject* speed = MonoTesting::CallStatic(ClassOf("SkinFill"), "FlashSpeed", arguments);
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(*static_cast<float*>(mono_object_unbox(speed)), 0.75f);
    // Comparing the second write with the first also covers the fields that have no check of their
    // own above.
    EXPECT_EQ(WriteScriptFields(copy), bytes);
}
