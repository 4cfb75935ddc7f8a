// CorvaEngine.Screen: the size and orientation the screen manager holds, and the four
// orientations the interface may turn to, each one bit of the manager's allowed mask.
#include "Classes/EnginePlatform/ScreenBindings.h"

#include <cstdint>

#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Bit values of the allowed-orientation mask.
constexpr int32_t kAllowPortrait = 1;
constexpr int32_t kAllowPortraitUpsideDown = 2;
constexpr int32_t kAllowLandscapeLeft = 4;
constexpr int32_t kAllowLandscapeRight = 8;

// Before the shell made its screen manager (or after it released it) there is no screen: size 0,
// nothing allowed, and setters change nothing.
int Screen_get_width()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetWidth() : 0;
}

int Screen_get_height()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetHeight() : 0;
}

int Screen_get_orientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetScreenOrientation() : 0;
}

template <int32_t kBit>
int Screen_GetAllowed()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return BoolToScriptingBool(screen && (screen->GetAllowedOrientations() & kBit) != 0);
}

// The interface may have to turn away from an orientation no longer allowed: the shell decides.
template <int32_t kBit>
void Screen_SetAllowed(int allowed)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (!screen)
        return;
    screen->SetAllowedOrientation(kBit, ScriptingBoolToBool(allowed));
    ShellAttemptRotationToDeviceOrientation();
}

#define CORVA_SCREEN_FLAG(name, bit)                                      \
    {"CorvaEngine.Screen::get_" #name, (const void*)&Screen_GetAllowed<bit>}, \
        {"CorvaEngine.Screen::set_" #name, (const void*)&Screen_SetAllowed<bit>}
const InternalCallEntry kScreenCalls[] = {
    {"CorvaEngine.Screen::get_width", (const void*)&Screen_get_width},
    {"CorvaEngine.Screen::get_height", (const void*)&Screen_get_height},
    {"CorvaEngine.Screen::get_orientation", (const void*)&Screen_get_orientation},
    CORVA_SCREEN_FLAG(autorotateToPortrait, kAllowPortrait),
    CORVA_SCREEN_FLAG(autorotateToPortraitUpsideDown, kAllowPortraitUpsideDown),
    CORVA_SCREEN_FLAG(autorotateToLandscapeLeft, kAllowLandscapeLeft),
    CORVA_SCREEN_FLAG(autorotateToLandscapeRight, kAllowLandscapeRight),
};
#undef CORVA_SCREEN_FLAG
} // namespace

void AddScreenBindings()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kScreenCalls));
}
