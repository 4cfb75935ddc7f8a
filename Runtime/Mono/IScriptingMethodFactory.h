#pragma once
// Makes and frees the method records the method registry hands out.

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;

class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() {}
    // The first method of the class itself (base classes are not searched) named methodName
    // that passes the filter flags; null when none does.
    virtual ScriptingMethod* Produce(MonoClass* klass, const char* methodName, int filterFlags) = 0;
    virtual ScriptingMethod* ProduceFromMethod(MonoMethod* method) = 0;
    virtual void Release(ScriptingMethod* method) = 0;
};
