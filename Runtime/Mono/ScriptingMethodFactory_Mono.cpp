/*
 * Turns the runtime's method handles into the engine's method records. Produce searches one class
 * by name and filter flags and hands its match to ProduceFromMethod, which reads the signature and
 * decides which direct entry kind applies. Only the kind is chosen here; directEntry itself stays
 * null. A record made here has to come back through Release, which undoes the labelled allocation.
 */
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <new>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"

namespace
{
constexpr UInt32 kMethodAttributeAbstract = 0x0400;

// Sorts a return type into the entry kinds that have a function type. A string or an array is a
// plain object pointer and gives kDirectEntryObject, while an int, an enum or a generic class such
// as List<int> reaches the default and gives kDirectEntryNone.
ScriptingDirectEntryKind DirectEntryKindFor(MonoMethodSignature* signature)
{
    MonoType* returnType = mono_signature_get_return_type(signature);
    switch (mono_type_get_type(returnType))
    {
    case MONO_TYPE_VOID:
        return kDirectEntryVoid;
    case MONO_TYPE_BOOLEAN:
        return kDirectEntryBool;
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_STRING:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
        return kDirectEntryObject;
    default:
        // Value results (int, float, structs) come back boxed only through the runtime's invoke.
        return kDirectEntryNone;
    }
}
} // namespace

// Looks only at the methods the class itself declares; going on to base classes is left to the
// caller. Among overloads the first in the runtime's order that fits the flags wins, so a caller
// that wants Foo() and not Foo(int) has to pass kScriptingMethodWithoutParameters.
ScriptingMethod* ScriptingMethodFactory_Mono::Produce(MonoClass* klass, const char* methodName, int filterFlags)
{
    if (!klass || !methodName)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), methodName) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (!signature)
            continue;
        if (!MethodSignatureMatchesFlags(filterFlags, mono_signature_is_instance(signature) != 0,
                                         (int)mono_signature_get_param_count(signature)))
            continue;
        return ProduceFromMethod(method);
    }
    return nullptr;
}

ScriptingMethod* ScriptingMethodFactory_Mono::ProduceFromMethod(MonoMethod* method)
{
    if (!method)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (!signature)
    {
        MonoClass* klass = mono_method_get_class(method);
        ErrorString(FormatString("Error looking up signature for method %s.%s", klass ? mono_class_get_name(klass) : "",
                                 mono_method_get_name(method)));
        return nullptr;
    }
    void* memory = NewWithLabel(sizeof(ScriptingMethod), kMemScriptManager, 0, alignof(ScriptingMethod), __FILE__,
                                __LINE__);
    ScriptingMethod* record = new (memory) ScriptingMethod();
    record->monoMethod = method;
    record->isInstance = mono_signature_is_instance(signature) ? 1 : 0;
    // The entry's function types have room for the object and the exception slot only, so a static
    // method or one with parameters keeps kDirectEntryNone.
    if (record->isInstance && mono_signature_get_param_count(signature) == 0)
    {
        MonoClass* klass = mono_method_get_class(method);
        UInt32 implementationFlags = 0;
        const UInt32 flags = mono_method_get_flags(method, &implementationFlags);
        // Value-type instance methods take an unboxed this and abstract ones have no body: both
        // are left to the runtime's invoke. The entry itself is compiled on the first call.
        if (klass && !mono_class_is_valuetype(klass) && !(flags & kMethodAttributeAbstract))
            record->directEntryKind = DirectEntryKindFor(signature);
    }
    return record;
}

void ScriptingMethodFactory_Mono::Release(ScriptingMethod* method)
{
    if (!method)
        return;
    // Placement new built the record in labelled memory, so the destructor is run by hand and the
    // memory is freed under the same label.
    method->~ScriptingMethod();
    FreeWithLabel(method, kMemScriptManager);
}
