// The test call that reads what the scripted doubles of pending calls were called with, so that
// the managed overloads above them are checked for what they hand the native side.
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
MonoString* ScriptedDoubleCallsText()
{
    return CreateScriptingStringFromStd(TakeScriptedDoubleCalls());
}

const InternalCallEntry kNativeScriptedDoublesCalls[] = {
    {"CorvaTests.Native::TakeScriptedDoubleCalls", (const void*)&ScriptedDoubleCallsText},
};
} // namespace

void AddNativeScriptedDoublesCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeScriptedDoublesCalls));
}
