// Calls into a script component other than its plain lifecycle callbacks: methods by name with
// zero or one argument, engine messages, the supported-message mask and required components.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The runtime's type codes of the parameter kinds a one-argument call converts.
enum
{
    kTypeBoolean = 2,
    kTypeInt32 = 8,
    kTypeSingle = 12,
    kTypeDouble = 13,
    kTypeString = 14,
    kTypeValueType = 17,
    kTypeClass = 18,
    kTypeObject = 28,
};

void LogBehaviourError(const std::string& message, int context)
{
    LogEngineMessage(message, 0, "Runtime/Mono/MonoBehaviour", 0, kLogModeError, context, 0);
}

int TypeCodeOfClass(MonoClass* klass)
{
    return mono_type_get_type(mono_class_get_type(klass));
}

// The boxed numeric value as a double, for the three numeric kinds that convert.
bool ReadNumber(MonoObject* boxed, int typeCode, double& out)
{
    // The unboxed pointer leads to the raw value, so it has to be read with the exact type its
    // code names. An int or a float fits into a double without loss.
    switch (typeCode)
    {
    case kTypeInt32:
        out = *static_cast<int*>(mono_object_unbox(boxed));
        return true;
    case kTypeSingle:
        out = *static_cast<float*>(mono_object_unbox(boxed));
        return true;
    case kTypeDouble:
        out = *static_cast<double*>(mono_object_unbox(boxed));
        return true;
    default:
        return false;
    }
}

// Holds the converted number while the call runs. The runtime takes a value-type argument by
// address, so the storage belongs to the caller of ConvertPrimitive and has to live until the
// invocation returns.
struct ConvertedNumber
{
    int i;
    float f;
    double d;
};

// The data to pass for a primitive parameter of kind target, or null when the argument has no
// direct conversion (only double, float and int convert among each other).
void* ConvertPrimitive(MonoObject* argument, int target, int source, ConvertedNumber& storage)
{
    // Equal kinds need no conversion: the address of the boxed data itself is passed. This is also
    // the only way through for kinds such as boolean, which convert to nothing else.
    if (source == target)
        return mono_object_unbox(argument);
    const bool numericTarget = target == kTypeDouble || target == kTypeSingle || target == kTypeInt32;
    double value = 0.0;
    if (!numericTarget || !ReadNumber(argument, source, value))
        return nullptr;
    switch (target)
    {
    case kTypeDouble:
        storage.d = value;
        return &storage.d;
    case kTypeSingle:
        storage.f = (float)value;
        return &storage.f;
    default:
        // Truncation toward zero; a value outside the int range has no int.
        if (!(value > -2147483649.0 && value < 2147483648.0))
            return nullptr;
        // 3.9 becomes 3, -3.9 becomes -3, and 2147483647.5 still passes the test above and becomes
        // 2147483647. NaN fails the comparisons and has returned null already.
        storage.i = (int)value;
        return &storage.i;
    }
}

// On a thread that is not attached to the runtime nothing is called. The result is then null and
// exception stays as it was, which a caller can't tell from a method that returned null.
MonoObject* InvokeOnAttachedThread(MonoMethod* method, MonoObject* instance, void** arguments, MonoObject** exception)
{
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return nullptr;
    }
    return mono_runtime_invoke(method, instance, arguments, exception);
}
} // namespace

bool MonoBehaviour::CallMethodByName(const char* name)
{
    MonoClass* klass = GetScriptClass();
    if (!GetInstance() || !klass || !name)
        return false;
    ScriptingMethod* method =
        GetScriptingManager()->GetMethodRegistry().GetMethod(klass, name, kScriptingMethodWithoutParameters);
    if (!method)
        return false;
    // True means that the method was found and the call was made. Whether the script threw is not
    // reported to the caller.
    InvokeScriptMethod(method);
    return true;
}

// A method without parameters is called even when an argument was given, which is then dropped.
// With one parameter, the argument is passed directly where its type fits or converts simply, and
// otherwise handed to the managed side. Null comes back for a void method as well as for a failed
// call, so callers have to look at exception too.
MonoObject* MonoBehaviour::CallMethod(ScriptingMethod* method, MonoObject* argument, MonoObject** exception)
{
    *exception = nullptr;
    MonoObject* instance = GetInstance();
    if (!instance || !method)
        return nullptr;
    const int parameterCount = ScriptingMethodParamCount(method);
    if (parameterCount == 0)
    {
        if (method->directEntryKind != kDirectEntryNone)
            return ScriptingMethodInvoke(method, instance, nullptr, exception);
        return InvokeOnAttachedThread(method->monoMethod, instance, nullptr, exception);
    }
    // A missing argument for a one-parameter method is an error here as well; it is not passed on
    // as a null reference. From this point on there is exactly one parameter and a non-null
    // argument.
    if (parameterCount != 1 || !argument)
    {
        const char* methodName = ScriptingMethodGetName(method);
        std::string message = FormatString("Failed to call function %s of class %s\n", methodName,
                                           GetScriptClassName().c_str());
        if (argument)
            message += FormatString("Calling function %s with 1 parameter but the function requires %d.", methodName,
                                    parameterCount);
        else
            message += FormatString("Calling function %s with no parameters but the function requires %d.",
                                    methodName, parameterCount);
        LogBehaviourError(message, GetInstanceID());
        return nullptr;
    }

    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    // The signature is walked with an iterator that starts as null, so the first call gives the
    // first parameter, which is the only one here.
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    MonoClass* parameterClass = mono_class_from_mono_type(parameter);
    MonoClass* argumentClass = mono_object_get_class(argument);
    const int target = mono_type_get_type(parameter);
    const int source = TypeCodeOfClass(argumentClass);
    ConvertedNumber storage{};
    void* value = nullptr;
    // The runtime's codes from boolean (2) to double (13) are the primitive kinds, so one range
    // test covers char and all integer widths too. A boxed int 5 for a float parameter is read as
    // 5.0, stored as 5.0f and passed by address. A boxed long for an int parameter isn't one of
    // the convertible kinds, so value stays null and the managed fallback takes over.
    if (target >= kTypeBoolean && target <= kTypeDouble)
        value = ConvertPrimitive(argument, target, source, storage);
    else if (target == kTypeString)
        value = source == kTypeString ? argument : nullptr;
    else if (target == kTypeObject)
        value = argument;
    else if (target == kTypeValueType)
        value = argumentClass == parameterClass ? mono_object_unbox(argument) : nullptr;
    else if (target == kTypeClass)
        value = argumentClass == parameterClass || mono_class_is_subclass_of(argumentClass, parameterClass, 0)
                    ? argument
                    : nullptr;

    // Null can only mean that nothing fitted, because a null argument was turned away above.
    if (value)
    {
        // For a value type this is the address of its data, for a string or another reference the
        // object itself, as mono_runtime_invoke expects.
        void* arguments[1] = {value};
        return InvokeOnAttachedThread(method->monoMethod, instance, arguments, exception);
    }
    // No direct conversion: the managed side converts by reflection.
    ScriptingMethod* invokeMember = GetScriptingManager()->GetCommonClasses().setupCoroutineInvokeMember;
    if (!invokeMember)
        return nullptr;
    // The fallback is a static method, so it is invoked without an instance; the target object,
    // the method's name and the unconverted argument travel as its three arguments.
    void* arguments[3] = {instance, CreateScriptingString(ScriptingMethodGetName(method)), argument};
    return InvokeOnAttachedThread(invokeMember->monoMethod, nullptr, arguments, exception);
}

// An exception is logged against this component and starts nothing. A null result has several
// meanings: the call failed, the method is no coroutine, or the coroutine already ended in its
// first step.
Coroutine* MonoBehaviour::CallMethodAndStartCoroutine(ScriptingMethod* method, MonoObject* argument)
{
    MonoObject* exception = nullptr;
    MonoObject* result = CallMethod(method, argument, &exception);
    if (exception)
    {
        LogScriptingException(exception, GetInstanceID(), "");
        return nullptr;
    }
    return result ? TryStartCoroutine(*this, method, result) : nullptr;
}

int MonoBehaviour::GetSupportedMessageMask() const
{
    MessageHandler* handler = GetMessageHandler();
    if (!GetInstance() || !handler)
        return 0;
    // The message handler assigns the indices, so each name is looked up at run time. Message
    // methods sit in the script's method table from kScriptMessageBase on; an unknown name gives a
    // negative index, which would land before that base and is ruled out first.
    const auto has = [&](const char* name) {
        const int index = handler->MessageNameToIndex(name);
        return index >= 0 && GetMethod(kScriptMessageBase + index) != nullptr;
    };
    // Each bit stands for a group of messages, and one handler of the group is enough to set it. A
    // script with OnCollisionExit and OnAnimatorMove gives 2 | 64 = 66.
    int mask = 0;
    if (has("OnCollisionStay"))
        mask |= 1;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= 2;
    if (has("OnWillRenderObject"))
        mask |= 16;
    if (has("OnAnimatorMove"))
        mask |= 64;
    if (has("OnAnimatorIK"))
        mask |= 128;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        mask |= 256;
    return mask;
}

// The managed method takes the type object of the class, not the class pointer. An exception it
// throws is neither logged nor passed on here.
MonoArray* InvokeGetRequiredComponents(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* method = manager ? manager->GetCommonClasses().getRequiredComponents : nullptr;
    if (!klass || !method)
        return nullptr;
    void* arguments[1] = {ScriptingClassGetTypeObject(klass)};
    MonoObject* exception = nullptr;
    return (MonoArray*)InvokeStaticMethod(method->monoMethod, arguments, &exception);
}

MonoArray* MonoBehaviour::GetRequiredComponents()
{
    return InvokeGetRequiredComponents(GetScriptClass());
}

// The receiver has to be a MonoBehaviour, as the cast is unchecked. This only tells whether the
// script has a method for the message; the enabled state is tested in HandleNotifyMessage, so an
// accepted message may still not be delivered.
bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData&)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() && behaviour->GetMethod(kScriptMessageBase + messageIndex);
}

// Turns the message's payload into at most one managed argument, chosen by the parameter kind the
// message was registered with, and calls the script's method. A handler declared to return
// IEnumerator is started as a coroutine.
void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    MonoObject* instance = behaviour->GetInstance();
    ScriptingMethod* method = behaviour->GetMethod(kScriptMessageBase + messageIndex);
    MessageHandler* handler = GetMessageHandler();
    if (!instance || !method || !handler)
        return;
    const MessageIdentifier message = handler->GetMessageIdentifier(messageIndex);
    // A disabled script still gets its messages, except those that carry kSkipDisabledScripts.
    if (!behaviour->GetEnabled() && (message.options & kSkipDisabledScripts))
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.contextInstanceID = behaviour->GetInstanceID();
    switch (message.parameterClassID)
    {
    case kParamNone:
        break;
    case kParamInt:
        invocation.arguments.AddInt((int)data.value);
        break;
    case kParamFlag:
        invocation.arguments.AddBoolean((int)data.value != 0);
        break;
    case kParamFloat:
        // A sender that supplied no float has its integer payload converted instead, so a value of
        // 3 arrives as 3.0f.
        invocation.arguments.AddFloat(data.hasFloat ? data.floatValue : (float)(int)data.value);
        break;
    case kParamScriptObject:
    {
        MonoObject* object = static_cast<MonoObject*>(data.scriptObject);
        MonoClass* expected = ScriptingMethodFirstParamType(method, GetScriptingManager()->GetTypeRegistry());
        // A null object is passed on without the type check, since it has no class to compare. The
        // check is also skipped when no expected parameter type was found.
        if (object && expected && !ScriptingClassIsSubclassOf(mono_object_get_class(object), expected))
        {
            LogBehaviourError(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                           ScriptingMethodGetName(method), ScriptingClassGetName(expected),
                                           ScriptingClassGetName(mono_object_get_class(object))),
                              behaviour->GetInstanceID());
            return;
        }
        invocation.arguments.AddObject(object);
        break;
    }
    case kParamCollision:
    {
        // The managed collision is the physics module's; without one nothing is called. A handler
        // without a parameter gets none made.
        if (ScriptingMethodParamCount(method) == 0)
            break;
        // For this kind data.value carries the address of a collision record, which has to be
        // valid while the message is being handled.
        IPhysics* physics = GetIPhysics();
        void* collision =
            physics ? physics->ConvertCollisionToScripting(*reinterpret_cast<const CollisionRecord*>(data.value)) : nullptr;
        if (!collision)
            return;
        invocation.arguments.AddObject(static_cast<MonoObject*>(collision));
        break;
    }
    case kParamCollision2D:
    {
        // The managed 2D collision is the 2D module's; without it nothing is called. A handler
        // without a parameter gets none made.
        if (ScriptingMethodParamCount(method) == 0)
            break;
        IPhysics2D* physics2D = GetIPhysics2D();
        void* collision = physics2D ? physics2D->ConvertCollision2DToScripting(
                                          *reinterpret_cast<const ContactRecord2D*>(data.value))
                                    : nullptr;
        if (!collision)
            return;
        invocation.arguments.AddObject(static_cast<MonoObject*>(collision));
        break;
    }
    default:
        // Every other parameter kind is taken to mean an engine object: data.value is its address,
        // and the script receives the managed wrapper.
        invocation.arguments.AddObject(ScriptingWrapperFor(reinterpret_cast<Object*>(data.value)));
        break;
    }
    MonoObject* exception = nullptr;
    MonoObject* result = invocation.InvokeWithException(&exception);
    // TryStartCoroutine ignores a result from a method not declared to return IEnumerator, so
    // other return values are simply dropped.
    if (!exception && result)
        TryStartCoroutine(*behaviour, method, result);
}
