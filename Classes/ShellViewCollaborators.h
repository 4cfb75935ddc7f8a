#pragma once
// The display, view, keyboard, splash and movie operations of the application delegate's start
// and frames. Their bodies are empty until the window work builds the displays and views; the
// game view's showing here only does what the start relies on (the ready flag and one frame run
// without a present).

class CorvaAppController;

void DisplayManagerInitialize();
// The main display's view, created without showing it yet.
void MainDisplayCreateView();
void KeyboardDelegateInitialize();
void CreateViewHierarchy(CorvaAppController& controller);
void ReleaseViewHierarchy(CorvaAppController& controller);
void RecreateGLESSurfaceIfNeeded();
void RecreateGLESSurface();
void DisplayManagerUpdateDisplayListInCorva();
void UpdateOrientationFromSplashController();
void ShowGameUI(CorvaAppController& controller);
void DisplayManagerPresentAllButMain();
void MainDisplayPresent();
void SetEngineBackBufferToMainSurface();
// The main display's GL context (an EGL context); none until the window work makes it.
void* MainDisplayContext();
// The main display's surface record (a CorvaRenderingSurface); none until the displays exist.
void* MainDisplaySurface();
void QueryGLESExtensionSupport();
// The game view's content orientation, and turning it to the requested one.
int GameViewContentOrientation();
void OrientCorva(int orientation);
// Stops the playing full-screen movie, if any (the delegate does when it resigns active). The movies
// stand on the shell, not the other way round: the movie playback installs its stop when a movie
// starts; until then there is nothing to stop.
void ShellStopCurrentMovie();
void SetShellStopCurrentMovie(void (*stop)());
// For the engine's platform layer and plug-ins that present their own controllers and views: the
// root view controller (a CorvaViewControllerBase), the game view (a CorvaView) and the main
// display's window (its presenter; none headless). Null while the displays do not exist.
void* ShellGetRootViewController();
void* ShellGetCorvaView();
void* ShellGetMainWindow();

// The real display operations, installed by the application once its displays exist; while none
// are installed the bodies above stand (tests of the delegate run on them).
struct ShellViewOperations
{
    void (*mainDisplayCreateView)() = nullptr;
    void (*recreateGLESSurfaceIfNeeded)() = nullptr;
    void (*recreateGLESSurface)() = nullptr;
    void (*mainDisplayPresent)() = nullptr;
    void (*setEngineBackBufferToMainSurface)() = nullptr;
    void* (*mainDisplayContext)() = nullptr;
    void* (*mainDisplaySurface)() = nullptr;
    void (*queryGLESExtensionSupport)() = nullptr;
    void (*createViewHierarchy)() = nullptr;
    void (*releaseViewHierarchy)() = nullptr;
    void (*displayManagerUpdateDisplayList)() = nullptr;
    void (*displayManagerPresentAllButMain)() = nullptr;
    int (*gameViewContentOrientation)() = nullptr;
    void (*orientCorva)(int orientation) = nullptr;
    void* (*rootViewController)() = nullptr;
    void* (*corvaView)() = nullptr;
    void* (*mainWindow)() = nullptr;
};
// Not owned; null removes them.
void SetShellViewOperations(const ShellViewOperations* operations);
