/*
 * Packs native values into Mono's argument array, checks them against a method's signature and
 * invokes it, turning managed exceptions into log entries. A caller fills an invocation's object
 * and arguments, then calls InvokeIfValid, which runs the virtual IsValid and, through Invoke, the
 * virtual InvokeWithException; both classes end in InvokeWith. The free functions at the end skip
 * those checks and call static methods straight through Mono. All these paths require an attached
 * thread and report exceptions through LogScriptingException, whose output goes to a replaceable
 * writer.
 */
#include "Runtime/Mono/ScriptingInvocation.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptionInfo.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"

// Mono takes value types by address, so the argument slot points at this object's own values
// array. The object must therefore stay in place until the call is made.
void InvocationArguments::AddValue(int word, int typeCode)
{
    if (!HasRoom())
        return;
    values[count] = word;
    arguments[count] = &values[count];
    typeCodes[count] = typeCode;
    ++count;
}

// References go into the array as they are, without the extra address that values need; the
// matching values slot stays unused.
void InvocationArguments::AddReference(void* reference, int typeCode)
{
    if (!HasRoom())
        return;
    arguments[count] = reference;
    typeCodes[count] = typeCode;
    ++count;
}

bool InvocationArguments::HasRoom() const
{
    if (count < kMaxArguments)
        return true;
    // The call is then made with the arguments that fit, and the argument check refuses it.
    ErrorString(FormatString("A script call takes at most %d arguments; the argument is dropped", kMaxArguments).c_str());
    return false;
}

void InvocationArguments::AddBoolean(bool value)
{
    // A managed bool reads one byte; on a little-endian machine that is the low byte of this word,
    // 0 or 1.
    AddValue(value ? 1 : 0, kBoolean);
}

void InvocationArguments::AddInt(int value)
{
    AddValue(value, kInt);
}

void InvocationArguments::AddFloat(float value)
{
    int word;
    // Copies the bits without converting the number: 1.0f is stored as 0x3F800000, not as the
    // integer 1.
    std::memcpy(&word, &value, sizeof(word));
    AddValue(word, kFloat);
}

void InvocationArguments::AddString(const char* utf8)
{
    AddReference(CreateScriptingString(utf8), kString);
}

void InvocationArguments::AddObject(MonoObject* object)
{
    AddReference(object, kObject);
}

void InvocationArguments::AddArray(MonoArray* array)
{
    AddReference(array, kArray);
}

// A null result can mean a void method, a returned null, a detached thread or an exception. Only a
// thrown exception sets exceptionOut, which must not be null. The exception member is written only
// when a call throws, so exceptionOut is the one to test for the current call.
MonoObject* ScriptingInvocationNoArgs::InvokeWith(void** arguments, MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return nullptr;
    }
    MonoObject* thrown = nullptr;
    MonoObject* result = ScriptingMethodInvoke(method, object, arguments, &thrown);
    if (thrown)
    {
        exception = thrown;
        *exceptionOut = thrown;
        if (logException)
            LogScriptingException(thrown, contextInstanceID, "");
        return nullptr;
    }
    return result;
}

MonoObject* ScriptingInvocationNoArgs::InvokeWithException(MonoObject** exceptionOut)
{
    return InvokeWith(nullptr, exceptionOut);
}

MonoObject* ScriptingInvocationNoArgs::Invoke()
{
    MonoObject* thrown = nullptr;
    // The call is virtual, so a ScriptingInvocation started here still passes its arguments.
    return InvokeWithException(&thrown);
}

bool ScriptingInvocationNoArgs::IsValidTarget()
{
    // Must come first, because the checks below read the method's fields.
    if (!method)
    {
        ErrorStringObject("Failed to call function because it was null", contextInstanceID);
        return false;
    }
    if (method->isInstance && !object)
    {
        ErrorStringObject(FormatString("Failed to call instance function %s because the no object was provided",
                                       ScriptingMethodGetName(method)),
                          contextInstanceID);
        return false;
    }
    if (!method->isInstance && object)
    {
        ErrorStringObject(FormatString("Failed to call static function %s because an object was provided",
                                       ScriptingMethodGetName(method)),
                          contextInstanceID);
        return false;
    }
    return true;
}

bool ScriptingInvocationNoArgs::IsValid()
{
    return IsValidTarget();
}

MonoObject* ScriptingInvocationNoArgs::InvokeIfValid()
{
    if (!IsValid())
        return nullptr;
    return Invoke();
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
{
    // If there is no manager or no such method, method stays null and IsValid later reports it.
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (manager)
        method = manager->GetMethodRegistry().GetMethod(klass, methodName, 0);
}

MonoObject* ScriptingInvocation::InvokeWithException(MonoObject** exceptionOut)
{
    return InvokeWith(arguments.InArgs(), exceptionOut);
}

bool ScriptingInvocation::IsValid()
{
    // The signature is looked at only after the target check has passed. An argument mismatch
    // returns false without a log entry, unlike a bad target.
    return IsValidTarget() && ArgumentsMatch();
}

// Drops surplus trailing arguments, so three arguments for a one-parameter method become one. It
// never adds missing ones, and it has to run before IsValid, which demands an exact count.
void ScriptingInvocation::AdjustArgumentsToMethod()
{
    const int parameters = ScriptingMethodParamCount(method);
    if (arguments.count > parameters)
        arguments.count = parameters;
}

bool ScriptingInvocation::ArgumentsMatch()
{
    if (!method)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if (!signature || (int)mono_signature_get_param_count(signature) != arguments.count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < arguments.count; ++i)
    {
        // Fetched before any continue, since each call advances the iterator; skipping one would
        // pair later arguments with the wrong parameters.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        // Only object arguments are compared by class; for strings, arrays and plain values the
        // count alone is checked.
        if (arguments.typeCodes[i] != InvocationArguments::kObject)
            continue;
        MonoObject* argument = (MonoObject*)arguments.arguments[i];
        if (!argument)
        {
            if (mono_type_is_reference(parameter))
                continue;
            return false;
        }
        MonoClass* parameterClass = mono_class_from_mono_type(parameter);
        MonoClass* argumentClass = mono_object_get_class(argument);
        // The final 0 leaves interfaces out of the test, so an argument passes when its class is
        // the parameter's class or derives from it.
        if (argumentClass != parameterClass && !mono_class_is_subclass_of(argumentClass, parameterClass, 0))
            return false;
    }
    return true;
}

MonoObject* InvokeStaticMethod(MonoMethod* method, void** arguments, MonoObject** exception)
{
    *exception = nullptr;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return nullptr;
    }
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, exception);
    if (*exception)
    {
        LogScriptingException(*exception, 0, "");
        return nullptr;
    }
    return result;
}

MonoObject* CallScriptMethodByName(MonoClass* klass, const char* methodName, void** arguments)
{
    // -1 accepts any parameter count, so the name alone decides, and the caller must supply
    // arguments that fit the method found.
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (!method)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                 klass ? mono_class_get_name(klass) : ""));
        return nullptr;
    }
    MonoObject* exception = nullptr;
    return InvokeStaticMethod(method, arguments, &exception);
}

MonoObject* CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments)
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoMethod* method = manager ? manager->FindEngineStaticMethod(className, methodName) : nullptr;
    if (!method)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s or method couldn't be found.",
                                 methodName, className));
        return nullptr;
    }
    MonoObject* exception = nullptr;
    return InvokeStaticMethod(method, arguments, &exception);
}

namespace
{
ScriptingExceptionLogWriter g_ExceptionWriter = &WriteLogMessage;
} // namespace

void SetScriptingExceptionLogWriter(ScriptingExceptionLogWriter writer)
{
    // Passing null restores the default writer, so the pointer can be called without a check.
    g_ExceptionWriter = writer ? writer : &WriteLogMessage;
}

// If extraction gives up early, an entry is still written, with empty text and line -1, because
// info starts from its defaults.
void LogScriptingException(MonoObject* exception, int contextInstanceID, const char* prefix)
{
    ScriptingExceptionInfo info;
    ExtractExceptionInfo(exception, info);
    std::string message = info.message;
    if (prefix && *prefix)
        message = std::string(prefix) + message;
    g_ExceptionWriter(message.c_str(), info.processedStackTrace.c_str(), info.stackTrace.c_str(), 0, info.file.c_str(),
                    info.line, kLogModeScriptException, contextInstanceID, 0);
}
