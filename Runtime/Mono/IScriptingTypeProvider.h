#pragma once
// Finds managed classes for the type registry (the Mono manager is the provider).

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() {}
    virtual MonoClass* FindClassInLoadedImages(const char* assemblyName, const char* nameSpace,
                                               const char* className) = 0;
    // The registry's record of a class; under this runtime it is the class itself.
    virtual MonoClass* ClassToTypeRecord(MonoClass* klass) = 0;
    virtual void ReleaseTypeRecord(MonoClass* record) = 0;
};
