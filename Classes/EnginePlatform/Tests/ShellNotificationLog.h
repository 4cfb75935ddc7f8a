#pragma once
// The calls the engine's scripts heard from the shell, as the test variant of the engine assembly
// writes them down in its ShellNotificationLog class.

#include <string>

#include "Classes/EnginePlatform/Tests/ManagedText.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <mono/metadata/class.h>

namespace ShellNotificationLog
{
inline MonoClass* Class()
{
    return MonoTesting::Manager()->FindEngineClass("ShellNotificationLog", true);
}

// The calls written down since the last take, which clears them; "<null>" when the log gave nothing.
inline std::string TakeCalls()
{
    return EnginePlatformTesting::ManagedText(MonoTesting::CallStatic(Class(), "TakeCalls", nullptr));
}
} // namespace ShellNotificationLog
