// The animation records the engine shares with scripts by value or by handle, as the runtime lays
// them out on this platform: each field at the offset the native side reads and writes, each
// record of the size it copies, and every handle class's pointer first.
#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
struct Field
{
    const char* name;
    int offset;
};

// Offsets inside the value, without the object header a boxed value would add.
int ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
}

// The fields in declaration order, so that two swapped fields of one type fail too.
std::vector<std::string> FieldNames(MonoClass* klass)
{
    std::vector<std::string> names;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        if (!(mono_field_get_flags(field) & 0x0010)) // not static
            names.push_back(mono_field_get_name(field));
    return names;
}

TEST(AnimationRecordLayout, ValueRecordsKeepTheirBytes)
{
    struct Record
    {
        const char* name;
        int size;
        std::vector<Field> fields;
    };
    const Record records[] = {
        {"AnimatorStateInfo", 24,
         {{"m_Name", 0}, {"m_Path", 4}, {"m_NormalizedTime", 8}, {"m_Length", 12}, {"m_Tag", 16}, {"m_Loop", 20}}},
        {"AnimatorTransitionInfo", 12, {{"m_Name", 0}, {"m_UserName", 4}, {"m_NormalizedTime", 8}}},
        {"AnimationInfo", 8, {{"m_ClipInstanceID", 0}, {"m_Weight", 4}}},
        {"HumanLimit", 44, {{"m_Min", 0}, {"m_Max", 12}, {"m_Center", 24}, {"m_AxisLength", 36}, {"m_UseDefaultValues", 40}}},
    };
    for (const Record& record : records)
    {
        MonoClass* klass = MonoTesting::EngineClass(record.name);
        ASSERT_NE(klass, nullptr) << record.name;
        uint32_t alignment = 0;
        EXPECT_EQ(mono_class_value_size(klass, &alignment), record.size) << record.name;
        std::vector<std::string> expectedOrder;
        for (const Field& field : record.fields)
        {
            EXPECT_EQ(ValueFieldOffset(klass, field.name), field.offset) << record.name << "." << field.name;
            expectedOrder.push_back(field.name);
        }
        EXPECT_EQ(FieldNames(klass), expectedOrder) << record.name;
    }
}

// A bone's two texts come first, pointer-sized each, then its limit.
TEST(AnimationRecordLayout, HumanBoneHoldsTwoTextsThenItsLimit)
{
    MonoClass* klass = MonoTesting::EngineClass("HumanBone");
    ASSERT_NE(klass, nullptr);
    const int pointer = int(sizeof(void*));
    EXPECT_EQ(ValueFieldOffset(klass, "m_BoneName"), 0);
    EXPECT_EQ(ValueFieldOffset(klass, "m_HumanName"), pointer);
    EXPECT_EQ(ValueFieldOffset(klass, "limit"), 2 * pointer);
    uint32_t alignment = 0;
    EXPECT_EQ(mono_class_value_size(klass, &alignment), 2 * pointer + 44 + (pointer - 44 % pointer) % pointer);
}

// The engine reads a handle's native pointer as the object's first field, right after the header.
TEST(AnimationRecordLayout, HandleClassesHaveTheirPointerFirst)
{
    struct Handle
    {
        const char* name;
        const char* pointerField;
    };
    const Handle handles[] = {{"AnimationCurve", "m_Ptr"}, {"AnimationEvent", "m_Ptr"}, {"AnimationState", "m_Ptr"}};
    for (const Handle& handle : handles)
    {
        MonoClass* klass = MonoTesting::EngineClass(handle.name);
        ASSERT_NE(klass, nullptr) << handle.name;
        MonoClassField* field = nullptr;
        for (MonoClass* owner = klass; owner && !field; owner = mono_class_get_parent(owner))
            field = mono_class_get_field_from_name(owner, handle.pointerField);
        ASSERT_NE(field, nullptr) << handle.name;
        EXPECT_EQ(int(mono_field_get_offset(field)), int(sizeof(MonoObject))) << handle.name;
        EXPECT_EQ(std::string(mono_type_get_name(mono_field_get_type(field))), "System.IntPtr") << handle.name;
    }
    // The event's ownership flag follows its pointer.
    MonoClassField* owns = mono_class_get_field_from_name(MonoTesting::EngineClass("AnimationEvent"), "m_OwnsData");
    ASSERT_NE(owns, nullptr);
    EXPECT_EQ(int(mono_field_get_offset(owns)), int(sizeof(MonoObject) + sizeof(void*)));
    EXPECT_EQ(mono_type_get_type(mono_field_get_type(owns)), MONO_TYPE_I4);
}
} // namespace
