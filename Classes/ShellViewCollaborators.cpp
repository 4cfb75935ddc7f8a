#include "Classes/ShellViewCollaborators.h"

#include "Classes/CorvaAppController.h"
#include "Classes/ShellState.h"

// Filled by the window work.
void DisplayManagerInitialize() {}
void MainDisplayCreateView() {}
void KeyboardDelegateInitialize() {}
void CreateViewHierarchy(CorvaAppController&) {}
void ReleaseViewHierarchy(CorvaAppController&) {}
void RecreateGLESSurfaceIfNeeded() {}
void RecreateGLESSurface() {}
void DisplayManagerUpdateDisplayListInCorva() {}
void UpdateOrientationFromSplashController() {}
void DisplayManagerPresentAllButMain() {}
void MainDisplayPresent() {}
void SetEngineBackBufferToMainSurface() {}

void* MainDisplayContext()
{
    return nullptr;
}
void QueryGLESExtensionSupport() {}
int GameViewContentOrientation()
{
    return 1;
}
void OrientCorva(int) {}
// Filled by the movie playback work.
void ShellStopCurrentMovie() {}

void ShowGameUI(CorvaAppController& controller)
{
    // The game view replaces the splash screen and one frame is rendered, not presented.
    GetShellState().applicationReady = true;
    GetShellState().skipPresent = true;
    controller.repaint();
    GetShellState().skipPresent = false;
}
