#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>
#include <mono/metadata/row-indexes.h>

#include <malloc.h>

#include <algorithm>
#include <thread>

#include "Classes/ShellBindings.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/EnginePendingInternalCalls.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
using namespace MonoTesting;

// The method implementation flag of an internal call (ECMA-335 MethodImplAttributes).
constexpr uint32_t kMethodImplInternalCall = 0x1000;

// The shell's tables, added before the runtime starts as the application adds them.
const bool g_ShellCallsAdded = (AddShellBindings(), true);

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
    // Any class is an Object; a base class takes the derived object, cached or resolved by ID alike
    // (the exact class is the inline path, a base class the full check).
    EXPECT_EQ(ScriptingObjectToObject<Object>(TransformWrapper(gameObject->GetInstanceID(), nullptr)), gameObject);
    EXPECT_EQ(ScriptingObjectToObject<Object>(TransformWrapper(gameObject->GetInstanceID(), gameObject)), gameObject);
    EXPECT_EQ(ScriptingObjectToObject<Corva::Component>(TransformWrapper(transform->GetInstanceID(), transform)), transform);
    EXPECT_EQ(ScriptingObjectToObject<Corva::Component>(TransformWrapper(transform->GetInstanceID(), nullptr)), transform);
    EXPECT_EQ(ScriptingObjectToObject<Corva::Component>(TransformWrapper(gameObject->GetInstanceID(), gameObject)), nullptr);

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

// The internal calls a managed assembly declares, read from its metadata tables without loading it
// into the domain (the test binary runs the test variant under the same assembly name).
std::vector<std::string> DeclaredInternalCalls(const char* path)
{
    std::vector<std::string> names;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open(path, &status);
    EXPECT_NE(image, nullptr) << path;
    if (!image)
        return names;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    const MonoTableInfo* methods = mono_image_get_table_info(image, MONO_TABLE_METHOD);
    const int typeRows = mono_table_info_get_rows(types);
    const int methodRows = mono_table_info_get_rows(methods);
    for (int row = 0; row < typeRows; ++row)
    {
        uint32_t type[MONO_TYPEDEF_SIZE];
        mono_metadata_decode_row(types, row, type, MONO_TYPEDEF_SIZE);
        uint32_t end = methodRows + 1;
        if (row + 1 < typeRows)
        {
            uint32_t next[MONO_TYPEDEF_SIZE];
            mono_metadata_decode_row(types, row + 1, next, MONO_TYPEDEF_SIZE);
            end = next[MONO_TYPEDEF_METHOD_LIST];
        }
        const std::string nameSpace = mono_metadata_string_heap(image, type[MONO_TYPEDEF_NAMESPACE]);
        const std::string className = mono_metadata_string_heap(image, type[MONO_TYPEDEF_NAME]);
        // Nested types would be registered as "Outer/Inner"; none declares an internal call.
        const bool nested = (type[MONO_TYPEDEF_FLAGS] & 0x7) >= 2;
        for (uint32_t method = type[MONO_TYPEDEF_METHOD_LIST]; method < end; ++method)
        {
            uint32_t columns[MONO_METHOD_SIZE];
            mono_metadata_decode_row(methods, method - 1, columns, MONO_METHOD_SIZE);
            if (!(columns[MONO_METHOD_IMPLFLAGS] & kMethodImplInternalCall))
                continue;
            EXPECT_FALSE(nested) << className << " is nested and declares an internal call";
            names.push_back((nameSpace.empty() ? "" : nameSpace + ".") + className +
                            "::" + mono_metadata_string_heap(image, columns[MONO_METHOD_NAME]));
        }
    }
    mono_image_close(image);
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The product's declarations against the registrations, both ways: a misspelt declaration or a
// registered name nothing declares fails here instead of in a script, and the pending list stays
// exactly the declared calls no registration provides.
TEST(Conversions, EveryInternalCallOfTheEngineAssemblyIsRegistered)
{
    ASSERT_TRUE(g_ShellCallsAdded);
    const std::vector<std::string> declared = DeclaredInternalCalls(CORVA_ENGINE_DLL);
    // The list as the engine has it built in: a malformed line fails here.
    std::vector<PendingInternalCall> pending;
    std::string error;
    ASSERT_TRUE(ReadEnginePendingInternalCalls(pending, error)) << error;
    const std::vector<std::string> testCalls = HostTestCallNames();
    std::vector<std::string> registered;
    for (const std::string& name : GetRegisteredInternalCallNames())
        if (!Contains(testCalls, name))
            registered.push_back(name);
    for (const PendingInternalCall& entry : pending)
    {
        EXPECT_FALSE(Contains(registered, entry.name)) << kEnginePendingInternalCallsFile << ":" << entry.line << ": "
                                                       << entry.name << " is registered now: take it off the list";
        EXPECT_TRUE(Contains(declared, entry.name)) << kEnginePendingInternalCallsFile << ":" << entry.line << ": "
                                                    << entry.name << " is not declared by the engine assembly";
    }
    for (const std::string& name : declared)
        EXPECT_TRUE(Contains(registered, name) || FindPendingInternalCall(pending, name))
            << name << " is declared by the engine assembly but neither registered nor listed as pending";
    for (const std::string& name : registered)
        EXPECT_TRUE(Contains(declared, name)) << name << " is registered but the engine assembly declares no such call";
    EXPECT_GE(declared.size(), 300u);
}

// The start-up line counts the listed calls the registrations leave out, by owner.
TEST(Conversions, PendingInternalCallsAreDescribedByOwner)
{
    std::vector<PendingInternalCall> pending;
    std::string error;
    ASSERT_TRUE(ReadEnginePendingInternalCalls(pending, error)) << error;
    std::vector<std::string> registered;
    EXPECT_EQ(DescribePendingInternalCalls(pending, registered).find("CorvaEngine.dll declares " +
                                                                     std::to_string(pending.size())),
              pending.empty() ? std::string::npos : 0u);
    for (const PendingInternalCall& call : pending)
        registered.push_back(call.name);
    EXPECT_EQ(DescribePendingInternalCalls(pending, registered), "");
    // As the test binary registers them: its own tables provide the pending calls they name, and
    // only the others are counted.
    const std::vector<std::string> testCalls = HostTestCallNames();
    std::vector<PendingInternalCall> untested;
    for (const PendingInternalCall& call : pending)
        if (!Contains(testCalls, call.name))
            untested.push_back(call);
    EXPECT_EQ(DescribePendingInternalCalls(pending, GetRegisteredInternalCallNames()),
              DescribePendingInternalCalls(untested, {}));
    // One registered call leaves the others counted (the test tables may provide none of them).
    if (pending.empty())
        return;
    const std::vector<PendingInternalCall> rest(pending.begin() + 1, pending.end());
    EXPECT_EQ(DescribePendingInternalCalls(pending, {pending.front().name}), DescribePendingInternalCalls(rest, {}));
}
} // namespace
