// CorvaEngine.SystemInfo: the device's operating system and names, from the shell.
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ShellServices.h"

namespace
{
// The shell is looked up on each call, so one installed or removed later takes effect at the next
// query. With none installed, an empty std::string is converted instead.
MonoString* SystemInfo_get_operatingSystem()
{
    ShellServices* shell = GetShellServices();
    return CreateScriptingStringFromStd(shell ? shell->GetOperatingSystemDescription() : std::string());
}

MonoString* SystemInfo_get_deviceName()
{
    ShellServices* shell = GetShellServices();
    return CreateScriptingStringFromStd(shell ? shell->GetDeviceName() : std::string());
}

MonoString* SystemInfo_get_deviceModel()
{
    ShellServices* shell = GetShellServices();
    return CreateScriptingStringFromStd(shell ? shell->GetDeviceModel() : std::string());
}

// Each key joins the managed class's full name and the method name with two colons; a C# property
// getter is a method called get_ plus the property's name. Addresses are stored as const void*, so
// the compiler does not check a function's signature against its managed declaration.
const InternalCallEntry kSystemInfoCalls[] = {
    {"CorvaEngine.SystemInfo::get_operatingSystem", (const void*)&SystemInfo_get_operatingSystem},
    {"CorvaEngine.SystemInfo::get_deviceName", (const void*)&SystemInfo_get_deviceName},
    {"CorvaEngine.SystemInfo::get_deviceModel", (const void*)&SystemInfo_get_deviceModel},
};
} // namespace

// The table has static storage, so its entries stay valid after this returns.
void AddSystemInfoBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kSystemInfoCalls));
}
