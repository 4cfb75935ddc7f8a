/*
 * Builds managed exceptions from printf-style text and raises them through Mono. The formatting
 * raisers choose an image, namespace and class, then meet in RaiseFrom, which creates the object
 * and hands it to the runtime without coming back. CreateScriptingException shares the formatting
 * step but returns the object instead. The two value checks at the end pass good values through
 * and raise on null or zero.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>

#include <cstdio>

#include "Runtime/Mono/MonoManager.h"

namespace
{
MonoImage* EngineImage()
{
    MonoManager* manager = GetMonoManagerIfExists();
    return manager ? manager->GetEngineImage() : nullptr;
}

MonoException* ExceptionFromFormat(MonoImage* image, const char* nameSpace, const char* className,
                                   const char* format, va_list args)
{
    // Formatted on the stack so that nothing needs freeing once the runtime unwinds.
    char buffer[kScriptingExceptionMessageSize];
    // At most 5,119 bytes of text are kept, plus the terminator, so a longer message is cut
    // instead of running past the buffer.
    vsnprintf(buffer, sizeof(buffer), format, args);
    return mono_exception_from_name_msg(image, nameSpace, className, buffer);
}

[[noreturn]] void RaiseFrom(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                            va_list args)
{
    MonoException* exception = ExceptionFromFormat(image, nameSpace, className, format, args);
    mono_raise_exception(exception);
    // mono_raise_exception unwinds instead of returning; this tells the compiler so, as noreturn
    // requires.
    __builtin_unreachable();
}
} // namespace

MonoException* CreateScriptingException(const char* nameSpace, const char* className, const char* format,
                                        va_list args)
{
    // The match is exact: "CorvaEngine" selects the engine image, while "System" or a null
    // namespace selects corlib.
    const bool engine = nameSpace && __builtin_strcmp(nameSpace, "CorvaEngine") == 0;
    MonoImage* image = engine ? EngineImage() : mono_get_corlib();
    if (!image)
        image = mono_get_corlib();
    return ExceptionFromFormat(image, nameSpace, className, format, args);
}

void RaiseException(const char* nameSpace, const char* className, const char* format, va_list args)
{
    RaiseFrom(mono_get_corlib(), nameSpace, className, format, args);
}

void RaiseSystemException(const char* className, const char* format, va_list args)
{
    RaiseFrom(mono_get_corlib(), "System", className, format, args);
}

// The enclosing function's last named parameter must be called format. The macro declares args, so
// each use needs a scope of its own, and nothing placed after it runs because RaiseFrom does not
// return.
#define CORVA_RAISE_VARIADIC(image, nameSpace, className) \
    va_list args;                                         \
    va_start(args, format);                               \
    RaiseFrom((image), (nameSpace), (className), format, args)

void RaiseCorvaException(const char* format, ...)
{
    // Without the engine assembly the class cannot exist; fall back to the core's own exception
    // so that the script still sees a failure with the message.
    MonoImage* image = EngineImage();
    if (!image)
    {
        CORVA_RAISE_VARIADIC(mono_get_corlib(), "System", "Exception");
    }
    CORVA_RAISE_VARIADIC(image, "CorvaEngine", "CorvaException");
}

void RaiseNullReferenceException(const char* format, ...)
{
    CORVA_RAISE_VARIADIC(mono_get_corlib(), "System", "NullReferenceException");
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    CORVA_RAISE_VARIADIC(mono_get_corlib(), "System", "IndexOutOfRangeException");
}

void RaiseArgumentException(const char* format, ...)
{
    CORVA_RAISE_VARIADIC(mono_get_corlib(), "System", "ArgumentException");
}

void RaiseSecurityException(const char* format, ...)
{
    CORVA_RAISE_VARIADIC(mono_get_corlib(), "System.Security", "SecurityException");
}

void RaiseNullExceptionForObject(MonoObject*)
{
    mono_raise_exception(mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", ""));
    __builtin_unreachable();
}

// Hands the pointer back so that the check can sit inside a larger expression.
void* RaiseNullIfNullPointer(void* pointer)
{
    if (!pointer)
        RaiseNullReferenceException("(null)");
    return pointer;
}

int RaiseNullIfZero(int value)
{
    if (value == 0)
        RaiseNullReferenceException("(null)");
    return value;
}
