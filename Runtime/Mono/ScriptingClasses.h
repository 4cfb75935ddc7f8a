#pragma once
// Thin wrappers over the runtime's classes, fields and methods: null in, null out.

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;
class InvocationArguments;

const char* ScriptingClassGetName(MonoClass* klass);
const char* ScriptingClassGetNamespace(MonoClass* klass);
MonoClass* ScriptingClassGetParent(MonoClass* klass);
const char* ScriptingClassGetAssemblyName(MonoClass* klass);
// Interfaces count; a class is also a subclass of itself.
bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* base);
bool ScriptingClassIsEnum(MonoClass* klass);
// Bytes of an instance, object header included (the class is initialised first); 0 for null.
int GetClassInstanceSize(MonoClass* klass);
MonoObject* ScriptingClassGetTypeObject(MonoClass* klass);
MonoClass* ScriptingTypeGetClass(MonoType* type);
bool ScriptingClassHasAttribute(MonoClass* klass, MonoClass* attributeClass);
bool ScriptingFieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass);
bool ScriptingMethodHasAttribute(const ScriptingMethod* method, MonoClass* attributeClass);
bool ScriptingClassIsGenericList(MonoClass* klass);
MonoClassField* ScriptingListElementField(MonoClass* klass);
MonoClass* ScriptFieldGetClass(MonoClassField* field);
inline bool ScriptFieldIsPublic(int fieldAttributeFlags)
{
    return (fieldAttributeFlags & 0xF) == 6;
}

const char* ScriptingMethodGetName(const ScriptingMethod* method);
bool ScriptingMethodIsInstance(const ScriptingMethod* method);
int ScriptingMethodParamCount(const ScriptingMethod* method);
MonoClass* ScriptingMethodGetReturnClass(const ScriptingMethod* method);
MonoClass* ScriptingMethodFirstParamType(const ScriptingMethod* method, ScriptingTypeRegistry& registry);
MonoClass* ScriptingClassFromTypeObject(MonoObject* typeObject, ScriptingTypeRegistry& registry);
void ScriptingClassGetMethods(MonoClass* klass, ScriptingMethodRegistry& registry,
                              std::vector<ScriptingMethod*>& out);
ScriptingMethod* GetVirtualScriptingMethod(MonoObject* object, const ScriptingMethod* method,
                                           ScriptingMethodRegistry& registry);

// The method's direct entry when it has one, else the runtime's invoke with the argument
// vector (null for none). A bool direct entry answers null for false and a non-null word for
// true, never an object: read it with ScriptingInvokeResultIsTrue.
MonoObject* ScriptingMethodInvoke(ScriptingMethod* method, MonoObject* object, void** arguments,
                                  MonoObject** exception);
bool ScriptingInvokeResultIsTrue(const ScriptingMethod* method, MonoObject* result);

// "Unsupported enum type '%s' used for field '%s' in class '%s'" into text; raises nothing.
void RaiseUnsupportedEnumError(std::string& text, MonoClassField* field);
