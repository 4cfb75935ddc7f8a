/*
 * Registers the shell's binding tables in one place by calling each module's own add function in
 * turn, so that a caller needs this single call before the scripting runtime starts.
 */
#include "Classes/ShellBindings.h"

#include "Classes/Corva/DisplayBindings.h"
#include "Classes/EnginePlatform/DeviceBindings.h"
#include "Classes/EnginePlatform/GameCenterBindings.h"
#include "Classes/EnginePlatform/InputBindings.h"
#include "Classes/EnginePlatform/KeyboardBindings.h"
#include "Classes/EnginePlatform/NotificationBindings.h"
#include "Classes/EnginePlatform/ScreenBindings.h"

void AddShellBindings()
{
    AddGameCenterBindings();
    AddDisplayBindings();
    AddScreenBindings();
    AddInputBindings();
    AddKeyboardBindings();
    AddNotificationBindings();
    AddDeviceBindings();
}
