/*
 * Wraps Mono's reflection calls for classes, fields and methods, and invokes script methods.
 * Lookups that yield methods, and some that yield classes, pass their result through a registry so
 * that callers get its records instead of raw runtime pointers. ScriptingMethodInvoke chooses
 * between a cached native thunk and the runtime's general invoke, and ScriptingInvokeResultIsTrue
 * reads a bool from either, so the two have to agree on how a result is encoded.
 */
#include "Runtime/Mono/ScriptingClasses.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstring>

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

const char* ScriptingClassGetName(MonoClass* klass)
{
    return klass ? mono_class_get_name(klass) : nullptr;
}

const char* ScriptingClassGetNamespace(MonoClass* klass)
{
    return klass ? mono_class_get_namespace(klass) : nullptr;
}

MonoClass* ScriptingClassGetParent(MonoClass* klass)
{
    return klass ? mono_class_get_parent(klass) : nullptr;
}

const char* ScriptingClassGetAssemblyName(MonoClass* klass)
{
    return klass ? mono_image_get_name(mono_class_get_image(klass)) : nullptr;
}

bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* base)
{
    if (!klass || !base)
        return false;
    // The last argument makes the runtime test implemented interfaces as well as base classes.
    return klass == base || mono_class_is_subclass_of(klass, base, 1);
}

bool ScriptingClassIsEnum(MonoClass* klass)
{
    return klass && mono_class_is_enum(klass);
}

int GetClassInstanceSize(MonoClass* klass)
{
    if (!klass)
        return 0;
    mono_class_init(klass);
    return mono_class_instance_size(klass);
}

MonoObject* ScriptingClassGetTypeObject(MonoClass* klass)
{
    if (!klass)
        return nullptr;
    return (MonoObject*)mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
}

MonoClass* ScriptingTypeGetClass(MonoType* type)
{
    return type ? mono_type_get_class(type) : nullptr;
}

namespace
{
// Takes ownership of info and frees it before returning, so callers pass the runtime's result
// straight in. A null info means there are no attributes to search, and a null attribute class
// answers false but still frees info.
bool HasAttribute(MonoCustomAttrInfo* info, MonoClass* attributeClass)
{
    if (!info)
        return false;
    const bool has = attributeClass && mono_custom_attrs_has_attr(info, attributeClass);
    mono_custom_attrs_free(info);
    return has;
}
} // namespace

bool ScriptingClassHasAttribute(MonoClass* klass, MonoClass* attributeClass)
{
    return klass && HasAttribute(mono_custom_attrs_from_class(klass), attributeClass);
}

bool ScriptingFieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass)
{
    return klass && field && HasAttribute(mono_custom_attrs_from_field(klass, field), attributeClass);
}

bool ScriptingMethodHasAttribute(const ScriptingMethod* method, MonoClass* attributeClass)
{
    return method && HasAttribute(mono_custom_attrs_from_method(method->monoMethod), attributeClass);
}

// "List`1" is the metadata name of a generic List with one type parameter. The image check is
// needed because any other assembly may define a class of the same name.
bool ScriptingClassIsGenericList(MonoClass* klass)
{
    return klass && std::strcmp(mono_class_get_name(klass), "List`1") == 0 &&
           mono_class_get_image(klass) == mono_get_corlib();
}

MonoClassField* ScriptingListElementField(MonoClass* klass)
{
    if (!ScriptingClassIsGenericList(klass))
        return nullptr;
    void* iterator = nullptr;
    // The first call only moves the iterator past the first field; the second field is the one
    // returned. The result therefore depends on the order in which corlib declares the fields of
    // its list class.
    mono_class_get_fields(klass, &iterator);
    return mono_class_get_fields(klass, &iterator);
}

MonoClass* ScriptFieldGetClass(MonoClassField* field)
{
    // Works for primitive and array types as well as for classes: an int field gives System.Int32.
    return field ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
}

const char* ScriptingMethodGetName(const ScriptingMethod* method)
{
    return method ? mono_method_get_name(method->monoMethod) : nullptr;
}

bool ScriptingMethodIsInstance(const ScriptingMethod* method)
{
    return method && method->isInstance;
}

// Counts declared parameters only; the instance that an instance method runs on is not among them.
int ScriptingMethodParamCount(const ScriptingMethod* method)
{
    if (!method)
        return 0;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    return signature ? (int)mono_signature_get_param_count(signature) : 0;
}

MonoClass* ScriptingMethodGetReturnClass(const ScriptingMethod* method)
{
    if (!method)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    return signature ? mono_class_from_mono_type(mono_signature_get_return_type(signature)) : nullptr;
}

MonoClass* ScriptingMethodFirstParamType(const ScriptingMethod* method, ScriptingTypeRegistry& registry)
{
    if (!method)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    // The parameter count is checked first, so a method without parameters answers null before an
    // iterator is started.
    if (!signature || mono_signature_get_param_count(signature) == 0)
        return nullptr;
    void* iterator = nullptr;
    MonoType* first = mono_signature_get_params(signature, &iterator);
    return first ? registry.GetType(mono_class_from_mono_type(first)) : nullptr;
}

MonoClass* ScriptingClassFromTypeObject(MonoObject* typeObject, ScriptingTypeRegistry& registry)
{
    if (!typeObject)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type((MonoReflectionType*)typeObject);
    return type ? registry.GetType(mono_class_from_mono_type(type)) : nullptr;
}

// Appends to out without clearing it. The runtime lists the methods that klass itself declares, so
// inherited ones need further calls with the parent classes. Methods for which the registry gives
// no record are left out.
void ScriptingClassGetMethods(MonoClass* klass, ScriptingMethodRegistry& registry, std::vector<ScriptingMethod*>& out)
{
    if (!klass)
        return;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (ScriptingMethod* record = registry.GetMethodRecord(method))
            out.push_back(record);
    }
}

// Finds the override that the object's actual class would run. For a base method Tick overridden
// in the object's class, the result is the record of the derived Tick.
ScriptingMethod* GetVirtualScriptingMethod(MonoObject* object, const ScriptingMethod* method,
                                           ScriptingMethodRegistry& registry)
{
    if (!object || !method)
        return nullptr;
    MonoMethod* resolved = mono_object_get_virtual_method(object, method->monoMethod);
    return resolved ? registry.GetMethodRecord(resolved) : nullptr;
}

// Needs a non-null method and a non-null exception slot. The direct path is taken only with an
// object and a direct entry kind, and it does not pass the arguments on.
MonoObject* ScriptingMethodInvoke(ScriptingMethod* method, MonoObject* object, void** arguments,
                                  MonoObject** exception)
{
    if (method->directEntryKind != kDirectEntryNone && object)
    {
        // The thunk is made on the first call and kept in the method record, so later calls skip
        // the lookup.
        if (!method->directEntry)
            method->directEntry = mono_method_get_unmanaged_thunk(method->monoMethod);
        MonoException* thrown = nullptr;
        MonoObject* result = nullptr;
        switch (method->directEntryKind)
        {
        case kDirectEntryVoid:
            ((ScriptingDirectEntryVoid)method->directEntry)(object, &thrown);
            break;
        case kDirectEntryBool:
            // Only the result byte is defined; the rest of the register is not.
            result = ((ScriptingDirectEntryBool)method->directEntry)(object, &thrown) ? (MonoObject*)(uintptr_t)1
                                                                                       : nullptr;
            break;
        default:
            result = ((ScriptingDirectEntryObject)method->directEntry)(object, &thrown);
            break;
        }
        *exception = (MonoObject*)thrown;
        // A thrown exception makes the result null, whatever the entry returned. The slot is
        // written on success too, which clears a value left there by an earlier call.
        return thrown ? nullptr : result;
    }
    return mono_runtime_invoke(method->monoMethod, object, arguments, exception);
}

bool ScriptingInvokeResultIsTrue(const ScriptingMethod* method, MonoObject* result)
{
    if (!result)
        return false;
    // This test must come before anything that treats result as an object: a true from a direct
    // entry is the word 1, and reading a class from that address would crash.
    if (method && method->directEntryKind == kDirectEntryBool)
        return true;
    MonoClass* klass = mono_object_get_class(result);
    // The general invoke returns a boxed value, so its type is checked before unboxing. A result
    // of another type, such as a boxed int 1, counts as false.
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_BOOLEAN &&
           *(unsigned char*)mono_object_unbox(result) != 0;
}

// Only builds the text; the caller decides what to do with it. The field must not be null.
void RaiseUnsupportedEnumError(std::string& text, MonoClassField* field)
{
    char* typeName = mono_type_get_name(mono_field_get_type(field));
    text = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName ? typeName : "",
                        mono_field_get_name(field), mono_class_get_name(mono_field_get_parent(field)));
    // The runtime allocated the type name for this call, so it is released here, after the text
    // has been formatted. The field and class names belong to the metadata and are not freed.
    mono_free(typeName);
}
