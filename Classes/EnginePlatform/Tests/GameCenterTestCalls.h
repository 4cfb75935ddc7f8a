#pragma once
// What the stand-in GameCenterPlatform recorded, read back through the real runtime.

#include <string>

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

inline std::string TakeCalls()
{
    MonoObject* text = MonoTesting::CallStatic(PlatformClass(), "TakeCalls", nullptr);
    if (!text)
        return "<null>";
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result = utf8;
    mono_free(utf8);
    return result;
}

inline std::string MainThreadTag()
{
    MonoObject* id = MonoTesting::CallStatic(PlatformClass(), "CurrentThreadId", nullptr);
    return "@" + std::to_string(*static_cast<int*>(mono_object_unbox(id)));
}
} // namespace GameCenterTesting
