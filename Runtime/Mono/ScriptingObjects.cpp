/*
 * Creates managed objects, runs their default constructors and reads or writes the two engine
 * words inside them. The words are reached by raw byte offsets kept in one global pair, which
 * LookupScriptingObjectFieldOffsets has to fill first; until then the setters do nothing. Creation
 * and construction are separate steps: the New functions only allocate, and RunDefaultConstructor
 * or its logging variant does the rest. ScriptFieldGetOrCreateInstance joins both steps for an
 * empty reference field.
 */
#include "Runtime/Mono/ScriptingObjects.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
int FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = klass ? mono_class_get_field_from_name(klass, name) : nullptr;
    if (!field)
    {
        ErrorString(FormatString("The engine assembly's class CorvaEngine.Object has no field %s; the scripting host "
                                 "cannot bind managed objects to engine objects",
                                 name));
        return -1;
    }
    return (int)mono_field_get_offset(field);
}
} // namespace

ScriptingObjectFieldOffsets g_ScriptingObjectFieldOffsets;

bool LookupScriptingObjectFieldOffsets(MonoClass* engineObjectClass)
{
    // Both fields are looked up before either result is tested, so an assembly lacking both gets
    // an error for each.
    g_ScriptingObjectFieldOffsets.instanceID = FieldOffset(engineObjectClass, "m_InstanceID");
    g_ScriptingObjectFieldOffsets.cachedPtr = FieldOffset(engineObjectClass, "m_CachedPtr");
    if (g_ScriptingObjectFieldOffsets.instanceID < 0 || g_ScriptingObjectFieldOffsets.cachedPtr < 0)
    {
        // The offsets are valid together or not at all. If m_InstanceID was found but m_CachedPtr
        // gave -1, both go back to -1, which is why HasScriptingObjectFieldOffsets can test just
        // one of them.
        ClearScriptingObjectFieldOffsets();
        return false;
    }
    return true;
}

void ClearScriptingObjectFieldOffsets()
{
    g_ScriptingObjectFieldOffsets.instanceID = -1;
    g_ScriptingObjectFieldOffsets.cachedPtr = -1;
}

bool HasScriptingObjectFieldOffsets()
{
    return g_ScriptingObjectFieldOffsets.instanceID >= 0;
}

int ScriptingObjectHeaderSize()
{
    // MonoObject holds two pointers, the vtable and the synchronisation data, which makes 16 bytes
    // on a 64-bit platform.
    return (int)sizeof(MonoObject);
}

void ScriptingObjectSetInstanceID(MonoObject* object, int instanceID)
{
    if (object && g_ScriptingObjectFieldOffsets.instanceID >= 0)
        *(int*)((char*)object + g_ScriptingObjectFieldOffsets.instanceID) = instanceID;
}

void ScriptingObjectSetCachedPtr(MonoObject* object, Object* native)
{
    // A native pointer is not a managed reference: no write barrier.
    if (object && g_ScriptingObjectFieldOffsets.cachedPtr >= 0)
        *(Object**)((char*)object + g_ScriptingObjectFieldOffsets.cachedPtr) = native;
}

MonoClass* ScriptingObjectGetClass(MonoObject* object)
{
    return object ? mono_object_get_class(object) : nullptr;
}

MonoObject* ScriptingObjectNew(MonoClass* klass)
{
    // The object belongs to the calling thread's current domain. Its fields are zero and no
    // constructor has run.
    return klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

MonoObject* NewScriptingObjectForClassID(int classID)
{
    MonoVTable* vtable = GetScriptingVTableForClassID(classID);
    return vtable ? mono_object_new_specific(vtable) : nullptr;
}

bool ScriptingObjectIsTrueBoolean(MonoObject* object)
{
    if (!object)
        return false;
    MonoClass* klass = mono_object_get_class(object);
    // The type test has to come first: unboxing is valid only for a boxed value type. A boxed int
    // 1 therefore gives false, not true.
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_BOOLEAN &&
           *(const unsigned char*)mono_object_unbox(object) != 0;
}

// The slot is cleared before anything can return early, so the caller may test it in every case. A
// null slot does not prove that a constructor ran: it is also null when the class has no
// parameterless one or the thread is not attached.
void RunDefaultConstructor(MonoObject* object, MonoObject** exception)
{
    *exception = nullptr;
    if (!object)
        return;
    MonoClass* klass = mono_object_get_class(object);
    MonoMethod* constructor = nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (!signature)
        {
            ErrorString(FormatString("Error looking up signature for method %s.%s", mono_class_get_name(klass),
                                     mono_method_get_name(method)));
            continue;
        }
        // Constructors are not inherited, so the class's own methods are enough. A static
        // constructor is named ".cctor" and does not match.
        if (mono_signature_get_param_count(signature) == 0 && std::strcmp(mono_method_get_name(method), ".ctor") == 0)
        {
            constructor = method;
            break;
        }
    }
    if (!constructor)
        return;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return;
    }
    // With a slot given, the runtime stores a thrown exception there instead of treating it as
    // unhandled.
    mono_runtime_invoke(constructor, object, nullptr, exception);
}

void RunDefaultConstructorLogged(MonoObject* object)
{
    if (!object)
        return;
    MonoObject* exception = nullptr;
    RunDefaultConstructor(object, &exception);
    if (exception)
        LogScriptingException(exception, 0, "");
}

// Returns the object already in the field, or makes one of the field's declared class. An
// exception in its constructor is logged, and the instance is still stored and returned. With
// store false the field stays empty, so the caller has to keep the new instance reachable.
MonoObject* ScriptFieldGetOrCreateInstance(MonoClassField* field, const ScriptFieldLocation& location, bool store)
{
    if (!location.base || !field)
        return nullptr;
    int offset = (int)mono_field_get_offset(field);
    // Field offsets count the object header, which raw value data lacks: with a 16-byte header,
    // offset 24 becomes 8.
    if (location.isRawValueData)
        offset -= ScriptingObjectHeaderSize();
    MonoObject** slot = (MonoObject**)((char*)location.base + offset);
    if (*slot)
        return *slot;
    MonoClass* klass = mono_class_from_mono_type(mono_field_get_type(field));
    MonoObject* instance = ScriptingObjectNew(klass);
    RunDefaultConstructorLogged(instance);
    if (store && instance)
        mono_gc_wbarrier_generic_store(slot, instance);
    return instance;
}

unsigned ScriptingGCHandleNew(MonoObject* object)
{
    // The 1 asks for a pinned handle: the object neither moves nor is collected until the handle
    // is freed, so each handle needs its ScriptingGCHandleFree.
    return mono_gchandle_new(object, 1);
}

void ScriptingGCHandleFree(unsigned handle)
{
    // Zero stands for "no handle", so freeing a record's empty handle does nothing.
    if (handle)
        mono_gchandle_free(handle);
}

MonoObject* ScriptingGCHandleGetTarget(unsigned handle)
{
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}
