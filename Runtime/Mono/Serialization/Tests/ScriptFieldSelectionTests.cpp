// Which fields a script serializes: access, attributes, kinds without a form, nesting depth and
// the unsupported-enum message.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace ScriptSerializationTesting;

namespace
{
std::vector<std::string> FieldNames(const TypeTree& root)
{
    std::vector<std::string> names;
    for (const auto& child : root.m_Children)
        names.push_back(child->m_Name);
    return names;
}
} // namespace

TEST(ScriptFieldSelection, PublicAndMarkedFieldsOnlyAndNoKindWithoutAForm)
{
    MonoTesting::ClearCaptured();
    MonoBehaviour& behaviour = MakeScriptBehaviour("SelectionRules");
    MonoObject* instance = InstanceOf(behaviour);
    SetIntField(instance, "publicField", 0x11223344);
    SetIntField(instance, "privateField", 5);
    SetIntField(instance, "privateMarked", 0x55667788);
    // The public field, the marked private one and the reference to the script's own class (an
    // engine object, so a reference, null here), in declaration order.
    const std::vector<UInt8> expected = ByteImage().I32(0x11223344).I32(0x55667788).I32(0).I32(0).Get();
    EXPECT_EQ(WriteScriptFields(behaviour), expected);

    TypeTree root;
    BuildScriptFieldTypeTree(behaviour, root);
    EXPECT_EQ(FieldNames(root), (std::vector<std::string>{"publicField", "privateMarked", "selfReference"}));
    // The enum over long is dispatched once for each of the four lists when the cache is built.
    EXPECT_EQ(MonoTesting::CountLog("Unsupported enum type 'LongEnum' used for field 'longEnum' in class "
                                    "'SelectionRules'"),
              4);
}
