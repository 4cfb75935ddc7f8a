#pragma once
// The engine's record of one managed method. Made only by the method factory and owned and
// shared by the method registry.

#include "Runtime/Mono/ScriptingTypes.h"

// How the direct entry of an instance method without parameters returns its result; it is
// called through a function type of exactly that kind.
enum ScriptingDirectEntryKind : unsigned char
{
    kDirectEntryNone = 0,
    kDirectEntryVoid = 1,
    kDirectEntryBool = 2,
    kDirectEntryObject = 3,
};

struct ScriptingMethod
{
    MonoMethod* monoMethod = nullptr;
    // Called as entry(object, exception slot); compiled on the first call of a method whose kind is
    // not kDirectEntryNone, which otherwise goes through the runtime's invoke.
    void* directEntry = nullptr;
    unsigned char isInstance = 0;
    ScriptingDirectEntryKind directEntryKind = kDirectEntryNone;
};

typedef void (*ScriptingDirectEntryVoid)(MonoObject* self, MonoException** exception);
typedef unsigned char (*ScriptingDirectEntryBool)(MonoObject* self, MonoException** exception);
typedef MonoObject* (*ScriptingDirectEntryObject)(MonoObject* self, MonoException** exception);
