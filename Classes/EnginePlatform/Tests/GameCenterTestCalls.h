#pragma once
// What the test variant's GameCenterPlatform noted of the native side's calls, read back through its
// probe in the real runtime.

#include <string>

#include "Classes/EnginePlatform/Tests/ManagedText.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace GameCenterTesting
{
inline MonoClass* PlatformClass()
{
    return mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                "GameCenterPlatform");
}

inline MonoClass* ProbeClass()
{
    return mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                "GameCenterProbe");
}

using EnginePlatformTesting::ManagedText;

inline std::string TakeCalls()
{
    return ManagedText(MonoTesting::CallStatic(ProbeClass(), "TakeCalls", nullptr));
}

inline std::string MainThreadTag()
{
    MonoObject* id = MonoTesting::CallStatic(ProbeClass(), "CurrentThreadId", nullptr);
    return "@" + std::to_string(*static_cast<int*>(mono_object_unbox(id)));
}
} // namespace GameCenterTesting
