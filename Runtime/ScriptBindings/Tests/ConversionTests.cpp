#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>

#include <malloc.h>

#include <algorithm>
#include <thread>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
using namespace MonoTesting;

// The method implementation flag of an internal call (ECMA-335 MethodImplAttributes).
constexpr uint32_t kMethodImplInternalCall = 0x1000;

Object* MakeNative(int classID)
{
    return Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
}

// A managed Transform wrapper whose two engine words the test sets itself.
MonoObject* TransformWrapper(int instanceID, Object* cached)
{
    MonoObject* wrapper = ScriptingObjectNew(EngineClass("Transform"));
    ScriptingObjectSetInstanceID(wrapper, instanceID);
    ScriptingObjectSetCachedPtr(wrapper, cached);
    return wrapper;
}

size_t AllocatedBytes()
{
    MemoryManager& memory = GetMemoryManager();
    size_t total = 0;
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
        total += memory.GetAllocatorAt(i)->GetAllocatedMemorySize();
    return total;
}

TEST(Conversions, ManagedObjectsToNativeObjects)
{
    Object* transform = MakeNative(Transform::ClassID);
    Object* gameObject = MakeNative(Corva::GameObject::ClassID);
    Object* destroyed = MakeNative(Transform::ClassID);
    const int destroyedID = destroyed->GetInstanceID();
    DestroySingleObject(destroyed);
    struct Case
    {
        const char* what;
        MonoObject* object;
        Object* expected;
    };
    const Case cases[] = {
        {"null reference", nullptr, nullptr},
        {"instance ID 0", TransformWrapper(0, transform), nullptr},
        {"destroyed object", TransformWrapper(destroyedID, nullptr), nullptr},
        {"ID of another class", TransformWrapper(gameObject->GetInstanceID(), nullptr), nullptr},
        {"ID resolved", TransformWrapper(transform->GetInstanceID(), nullptr), transform},
        {"cached pointer", TransformWrapper(transform->GetInstanceID(), transform), transform},
        // Script-field data can put a wrapper of another class in a typed field.
        {"cached pointer of another class", TransformWrapper(gameObject->GetInstanceID(), gameObject), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingObjectToObject<Transform>(c.object), c.expected) << c.what;
    // Any class is an Object.
    EXPECT_EQ(ScriptingObjectToObject<Object>(TransformWrapper(gameObject->GetInstanceID(), nullptr)), gameObject);

    // The persistent reference keeps the ID unchecked; a destroyed object's ID resolves to null.
    EXPECT_EQ(PPtrFromScriptingObject<Transform>(TransformWrapper(destroyedID, nullptr)).GetInstanceID(), destroyedID);
    EXPECT_EQ(PPtrFromScriptingObject<Transform>(TransformWrapper(destroyedID, nullptr)).Resolve(), nullptr);
    EXPECT_TRUE(PPtrFromScriptingObject<Transform>(nullptr).IsNull());

    // As the instance of an internal call, the wrong class raises the empty NullReferenceException.
    MonoClass* calls = EngineClass("HostTestCalls");
    void* arguments[1] = {TransformWrapper(gameObject->GetInstanceID(), nullptr)};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(calls, "CatchTransform", arguments)),
              "NullReferenceException:");
    arguments[0] = nullptr;
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(calls, "CatchTransform", arguments)),
              "NullReferenceException:");
    arguments[0] = ScriptingWrapperFor(transform);
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(calls, "CatchTransform", arguments)),
              "id " + std::to_string(transform->GetInstanceID()));
    DestroySingleObject(transform);
    DestroySingleObject(gameObject);
}

TEST(Conversions, StringsBoolsAndResults)
{
    MonoClass* calls = EngineClass("HostTestCalls");
    void* arguments[1] = {nullptr};
    MonoString* echoed = (MonoString*)CallStatic(calls, "EchoString", arguments);
    ASSERT_NE(echoed, nullptr);
    EXPECT_EQ(mono_string_length(echoed), 0);
    arguments[0] = CreateScriptingString("grüße");
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(calls, "EchoString", arguments)), "grüße");

    EXPECT_TRUE(ScriptingBoolToBool(1));
    EXPECT_TRUE(ScriptingBoolToBool(0x8000));
    EXPECT_FALSE(ScriptingBoolToBool(0x10000));  // only the low 16 bits count
    EXPECT_EQ(BoolToScriptingBool(true), 1);
    enum Mode { kA = 0, kB = 7 };
    EXPECT_EQ(ScriptingEnumToEnum<Mode>(7), kB);
    EXPECT_EQ(EnumToScriptingEnum(kB), 7);

    const int values[3] = {4, 5, 6};
    MonoArray* array = CreateScriptingArray(mono_get_int32_class(), values, 3);
    ASSERT_EQ(ScriptingArrayLength(array), 3);
    EXPECT_EQ(ScriptingArrayElements<int>(array)[2], 6);
    MonoArray* empty = CreateEmptyScriptingArray(mono_get_int32_class());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ScriptingArrayLength(empty), 0);
    Object* transform = MakeNative(Transform::ClassID);
    Object* objects[2] = {transform, nullptr};
    MonoArray* wrappers = CreateScriptingArrayOfObjects(EngineClass("Transform"), objects, 2);
    EXPECT_EQ(ScriptingArrayGetObject(wrappers, 0), ScriptingWrapperFor(transform));
    EXPECT_EQ(ScriptingArrayGetObject(wrappers, 1), nullptr);
    DestroySingleObject(transform);
}

TEST(Conversions, ObjectsMadeForScriptsAreConnectedAndAfterLoaded)
{
    MonoObject* managed = ScriptingObjectNew(EngineClass("Transform"));
    Transform* made = CreateObjectForScript<Transform>(managed, kMemBaseObject);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetInstanceID(), 0);
    EXPECT_EQ(FindInstanceID(made->GetInstanceID()), made);
    EXPECT_EQ(ToMonoObject(made->GetCachedScriptingObject()), managed);
    EXPECT_EQ(ScriptingObjectToObject<Transform>(managed), made);
    DestroySingleObject(made);
}

TEST(Conversions, RaisingAfterAStringAndALockLeaksNothing)
{
    MonoClass* calls = EngineClass("HostTestCalls");
    int warmUp = 10;
    void* arguments[1] = {&warmUp};
    CallStatic(calls, "RaiseMany", arguments);
    // Engine strings come from the process heap here, engine records from the engine's allocators.
    const size_t heapBefore = mallinfo2().uordblks;
    const size_t before = AllocatedBytes();
    ASSERT_GT(before, 0u);
    int count = 1000;
    arguments[0] = &count;
    MonoObject* caught = CallStatic(calls, "RaiseMany", arguments);
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(*(int*)mono_object_unbox(caught), 1000);
    EXPECT_EQ(AllocatedBytes(), before);
    EXPECT_EQ((size_t)mallinfo2().uordblks, heapBefore);
    EXPECT_TRUE(HostTestLockIsFree());
}

// A misspelt registered name fails here instead of in a script.
TEST(Conversions, EveryInternalCallOfTheEngineAssemblyIsRegistered)
{
    const std::vector<std::string>& registered = GetRegisteredInternalCallNames();
    MonoImage* image = Manager()->GetEngineImage();
    ASSERT_NE(image, nullptr);
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    int checked = 0;
    for (int row = 1; row < rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        if (!klass)
            continue;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementation = 0;
            mono_method_get_flags(method, &implementation);
            if (!(implementation & kMethodImplInternalCall))
                continue;
            const std::string nameSpace = mono_class_get_namespace(klass);
            const std::string name = (nameSpace.empty() ? "" : nameSpace + ".") + mono_class_get_name(klass) +
                                     "::" + mono_method_get_name(method);
            EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
            ++checked;
        }
    }
    EXPECT_GE(checked, 7);
}
} // namespace
