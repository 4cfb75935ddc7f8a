#pragma once
// The method factory over the runtime's reflection. It keeps no data.

#include "Runtime/Mono/IScriptingMethodFactory.h"

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ~ScriptingMethodFactory_Mono() override {}
    ScriptingMethod* Produce(MonoClass* klass, const char* methodName, int filterFlags) override;
    ScriptingMethod* ProduceFromMethod(MonoMethod* method) override;
    void Release(ScriptingMethod* method) override;
};
