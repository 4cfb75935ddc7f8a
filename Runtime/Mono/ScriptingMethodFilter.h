/*
 * Defines the method lookup's filter bits and the test a signature has to pass.
 */
#pragma once
// The method filter flags every method lookup takes.

struct ScriptingMethod;

enum ScriptingMethodFilterFlags
{
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodWithoutParameters = 4,
    kScriptingMethodDontSearchBaseClasses = 8,
};

// A flag can only reject, so 0 accepts every signature and 5 (1 + 4) accepts just instance methods
// without parameters. kScriptingMethodDontSearchBaseClasses is not tested here: it steers the walk
// over the classes, not the match.
inline bool MethodSignatureMatchesFlags(int flags, bool isInstance, int parameterCount)
{
    if ((flags & kScriptingMethodStaticOnly) && isInstance)
        return false;
    if ((flags & kScriptingMethodInstanceOnly) && !isInstance)
        return false;
    if ((flags & kScriptingMethodWithoutParameters) && parameterCount > 0)
        return false;
    return true;
}

bool ScriptingMethodMatchesFlags(const ScriptingMethod* method, int flags);
