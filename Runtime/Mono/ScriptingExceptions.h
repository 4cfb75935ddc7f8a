#pragma once
// Raising managed exceptions from internal calls. None of these returns: the runtime abandons
// the native frame, so C++ destructors of live locals would not run. Raise only once every
// engine string, buffer and lock of the call is gone. Messages are formatted into a
// 5,120-byte buffer; longer text is cut.

#include <cstdarg>

#include "Runtime/Mono/ScriptingTypes.h"

constexpr int kScriptingExceptionMessageSize = 5120;

[[noreturn]] void RaiseException(const char* nameSpace, const char* className, const char* format, va_list args);
[[noreturn]] void RaiseSystemException(const char* className, const char* format, va_list args);
[[noreturn]] void RaiseCorvaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// For an engine object whose managed wrapper has no live native object: empty message.
[[noreturn]] void RaiseNullExceptionForObject(MonoObject* object);

// Return the value; a null pointer or zero raises a NullReferenceException "(null)".
void* RaiseNullIfNullPointer(void* pointer);
template <class T>
T* RaiseNullIfNull(T* pointer)
{
    return static_cast<T*>(RaiseNullIfNullPointer((void*)pointer));
}
int RaiseNullIfZero(int value);

// The exception object a raiser would throw, without raising it (the message formatting is the
// raisers' own); for tests and for callers that hand the exception on instead of raising.
MonoException* CreateScriptingException(const char* nameSpace, const char* className, const char* format,
                                        va_list args);
