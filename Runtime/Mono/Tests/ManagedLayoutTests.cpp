// The records native code shares with the product engine assembly by value, read from the runtime
// that loaded it: each managed field sits where the C++ mirror keeps it, and the engine object's
// two words sit where the host reads them, in derived classes too.
#include <gtest/gtest.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
// What native code relies on when it passes these by pointer to and from managed code.
static_assert(sizeof(Vector2f) == 8 && offsetof(Vector2f, x) == 0 && offsetof(Vector2f, y) == 4);
static_assert(sizeof(Vector3f) == 12 && offsetof(Vector3f, x) == 0 && offsetof(Vector3f, y) == 4 &&
              offsetof(Vector3f, z) == 8);
static_assert(sizeof(Vector4f) == 16 && offsetof(Vector4f, x) == 0 && offsetof(Vector4f, y) == 4 &&
              offsetof(Vector4f, z) == 8 && offsetof(Vector4f, w) == 12);
static_assert(sizeof(Quaternionf) == 16 && offsetof(Quaternionf, x) == 0 && offsetof(Quaternionf, y) == 4 &&
              offsetof(Quaternionf, z) == 8 && offsetof(Quaternionf, w) == 12);
static_assert(sizeof(Matrix4x4f) == 64 && offsetof(Matrix4x4f, m_Data) == 0);

// The managed engine object as the host reads it: the runtime's object header, the instance ID,
// then the native pointer on its own alignment.
struct ManagedEngineObject
{
    MonoObject header;
    int32_t m_InstanceID;
    void* m_CachedPtr;
};
static_assert(sizeof(MonoObject) == 16, "two pointer words of object header on 64-bit");
static_assert(offsetof(ManagedEngineObject, m_InstanceID) == 16);
static_assert(offsetof(ManagedEngineObject, m_CachedPtr) == 24);
static_assert(sizeof(ManagedEngineObject) == 32);

struct FieldAt
{
    std::string name;
    size_t offset;
};

MonoClass* InitializedClass(MonoImage* image, const char* nameSpace, const char* name)
{
    MonoClass* klass = image ? mono_class_from_name(image, nameSpace, name) : nullptr;
    if (klass)
        mono_class_init(klass);
    return klass;
}

MonoImage* EngineImage()
{
    MonoManager* manager = MonoTesting::Manager();
    return manager ? manager->GetEngineImage() : nullptr;
}

// The fields the class declares itself, in declaration order, static ones left out.
std::vector<std::string> InstanceFieldNames(MonoClass* klass)
{
    std::vector<std::string> names;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        if (!(mono_field_get_flags(field) & 0x0010)) // FIELD_ATTRIBUTE_STATIC
            names.push_back(mono_field_get_name(field));
    return names;
}

// A value type: its unboxed size, and each field's offset inside the unboxed value. The fields
// listed are all the type's instance fields, so that an extra or renamed one fails too.
void ExpectValueLayout(const char* className, size_t size, const std::vector<FieldAt>& fields)
{
    SCOPED_TRACE(className);
    MonoClass* klass = InitializedClass(EngineImage(), "CorvaEngine", className);
    ASSERT_NE(klass, nullptr);
    ASSERT_TRUE(mono_class_is_valuetype(klass));
    uint32_t alignment = 0;
    EXPECT_EQ(size_t(mono_class_value_size(klass, &alignment)), size);
    EXPECT_EQ(size_t(mono_class_instance_size(klass)), sizeof(MonoObject) + size) << "boxed";
    std::vector<std::string> expectedNames;
    for (const FieldAt& field : fields)
    {
        expectedNames.push_back(field.name);
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name.c_str());
        ASSERT_NE(managed, nullptr) << field.name;
        // The runtime counts value-type field offsets from the boxed object's start.
        EXPECT_EQ(size_t(mono_field_get_offset(managed)) - sizeof(MonoObject), field.offset) << field.name;
    }
    EXPECT_EQ(InstanceFieldNames(klass), expectedNames);
}

TEST(ManagedLayout, VectorsMatchTheirNativeMirrors)
{
    ExpectValueLayout("Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}});
    ExpectValueLayout("Vector3", sizeof(Vector3f),
                      {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}});
    ExpectValueLayout("Vector4", sizeof(Vector4f),
                      {{"x", offsetof(Vector4f, x)},
                       {"y", offsetof(Vector4f, y)},
                       {"z", offsetof(Vector4f, z)},
                       {"w", offsetof(Vector4f, w)}});
}

TEST(ManagedLayout, QuaternionMatchesQuaternionf)
{
    ExpectValueLayout("Quaternion", sizeof(Quaternionf),
                      {{"x", offsetof(Quaternionf, x)},
                       {"y", offsetof(Quaternionf, y)},
                       {"z", offsetof(Quaternionf, z)},
                       {"w", offsetof(Quaternionf, w)}});
}

// mRC, row R and column C, where Matrix4x4f keeps element (R, C): column by column.
TEST(ManagedLayout, MatrixMatchesMatrix4x4fColumnByColumn)
{
    std::vector<FieldAt> fields;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            Matrix4x4f m;
            const size_t offset = size_t(reinterpret_cast<const char*>(&m.Get(row, column)) -
                                         reinterpret_cast<const char*>(&m));
            fields.push_back({"m" + std::to_string(row) + std::to_string(column), offset});
        }
    ExpectValueLayout("Matrix4x4", sizeof(Matrix4x4f), fields);
}

// The engine object's two words as a class that derives from Object finds them by name: a
// declaration of either name in a derived class would hide the base's and fail here.
void ExpectEngineObjectWords(MonoClass* klass, const char* className)
{
    SCOPED_TRACE(className);
    ASSERT_NE(klass, nullptr);
    mono_class_init(klass);
    MonoClassField* instanceID = mono_class_get_field_from_name(klass, "m_InstanceID");
    MonoClassField* cachedPtr = mono_class_get_field_from_name(klass, "m_CachedPtr");
    ASSERT_NE(instanceID, nullptr);
    ASSERT_NE(cachedPtr, nullptr);
    EXPECT_EQ(size_t(mono_field_get_offset(instanceID)), offsetof(ManagedEngineObject, m_InstanceID));
    EXPECT_EQ(size_t(mono_field_get_offset(cachedPtr)), offsetof(ManagedEngineObject, m_CachedPtr));
    EXPECT_EQ(mono_field_get_parent(instanceID), mono_class_from_name(EngineImage(), "CorvaEngine", "Object"));
    EXPECT_GE(size_t(mono_class_instance_size(klass)), sizeof(ManagedEngineObject));
}

TEST(ManagedLayout, EngineObjectWordsSitWhereTheHostReadsThem)
{
    MonoClass* object = InitializedClass(EngineImage(), "CorvaEngine", "Object");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(InstanceFieldNames(object), (std::vector<std::string>{"m_InstanceID", "m_CachedPtr"}));
    EXPECT_EQ(size_t(mono_class_instance_size(object)), sizeof(ManagedEngineObject));
    ExpectEngineObjectWords(object, "Object");
    for (const char* name : {"ScriptableObject", "MonoBehaviour", "Behaviour", "Component", "Transform",
                             "GameObject", "TextAsset"})
        ExpectEngineObjectWords(InitializedClass(EngineImage(), "CorvaEngine", name), name);
    // Script classes, compiled against the product: a behaviour, one derived from it, a
    // scriptable object, and one named like an engine class.
    ExpectEngineObjectWords(MonoTesting::ScriptClass("", "Player"), "Player");
    ExpectEngineObjectWords(MonoTesting::ScriptClass("", "DerivedBehaviour"), "DerivedBehaviour");
    ExpectEngineObjectWords(MonoTesting::ScriptClass("", "MyAsset"), "MyAsset");
    ExpectEngineObjectWords(MonoTesting::ScriptClass("Game", "Transform"), "Game.Transform");
}
} // namespace
