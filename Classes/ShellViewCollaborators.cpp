/*
 * Forwards the shell's display and view calls to a replaceable table of function pointers, so
 * callers need not know whether displays exist. Each forwarded call looks the table up anew, so
 * installing or removing it takes effect at the next call. ShowGameUI combines these calls with
 * the shell's state flags to bring up the game view and run its first frame.
 */
#include "Classes/ShellViewCollaborators.h"

#include "Classes/CorvaAppController.h"
#include "Classes/ShellState.h"

namespace
{
// The pointer is kept, not a copy of the table, so the table must outlive its installation.
const ShellViewOperations* g_Operations = nullptr;
void (*g_StopCurrentMovie)() = nullptr;
} // namespace

void SetShellViewOperations(const ShellViewOperations* operations)
{
    g_Operations = operations;
}

// Returns from the enclosing function when the operation is installed, so whatever follows the
// macro is the fallback. A missing table and an unset member are treated alike, which lets a table
// be filled in part.
#define CORVA_VIEW_OPERATION(member)                                                                      \
    if (g_Operations != nullptr && g_Operations->member != nullptr)                                      \
    return g_Operations->member()

// Filled by the window work.
void DisplayManagerInitialize() {}
void MainDisplayCreateView()
{
    CORVA_VIEW_OPERATION(mainDisplayCreateView);
}
void KeyboardDelegateInitialize() {}
void CreateViewHierarchy(CorvaAppController&)
{
    // The operation takes no arguments, so the controller is not passed on.
    CORVA_VIEW_OPERATION(createViewHierarchy);
}
void ReleaseViewHierarchy(CorvaAppController&)
{
    CORVA_VIEW_OPERATION(releaseViewHierarchy);
}
void RecreateGLESSurfaceIfNeeded()
{
    CORVA_VIEW_OPERATION(recreateGLESSurfaceIfNeeded);
}
void RecreateGLESSurface()
{
    CORVA_VIEW_OPERATION(recreateGLESSurface);
}
void DisplayManagerUpdateDisplayListInCorva()
{
    CORVA_VIEW_OPERATION(displayManagerUpdateDisplayList);
}
void UpdateOrientationFromSplashController() {}
void DisplayManagerPresentAllButMain()
{
    CORVA_VIEW_OPERATION(displayManagerPresentAllButMain);
}
void MainDisplayPresent()
{
    CORVA_VIEW_OPERATION(mainDisplayPresent);
}
void SetEngineBackBufferToMainSurface()
{
    CORVA_VIEW_OPERATION(setEngineBackBufferToMainSurface);
}

void* MainDisplayContext()
{
    CORVA_VIEW_OPERATION(mainDisplayContext);
    return nullptr;
}
void* MainDisplaySurface()
{
    CORVA_VIEW_OPERATION(mainDisplaySurface);
    return nullptr;
}
void* ShellGetRootViewController()
{
    CORVA_VIEW_OPERATION(rootViewController);
    return nullptr;
}
void* ShellGetCorvaView()
{
    CORVA_VIEW_OPERATION(corvaView);
    return nullptr;
}
void* ShellGetMainWindow()
{
    CORVA_VIEW_OPERATION(mainWindow);
    return nullptr;
}
void QueryGLESExtensionSupport()
{
    CORVA_VIEW_OPERATION(queryGLESExtensionSupport);
}
int GameViewContentOrientation()
{
    // Without an operation the answer is 1, a usable orientation, so callers that reject values
    // below 1 carry on.
    CORVA_VIEW_OPERATION(gameViewContentOrientation);
    return 1;
}
void OrientCorva(int orientation)
{
    // Written out because the macro calls its member without arguments.
    if (g_Operations != nullptr && g_Operations->orientCorva != nullptr)
        g_Operations->orientCorva(orientation);
}
void SetShellStopCurrentMovie(void (*stop)())
{
    g_StopCurrentMovie = stop;
}
void ShellStopCurrentMovie()
{
    if (g_StopCurrentMovie != nullptr)
        g_StopCurrentMovie();
}

void ShowGameUI(CorvaAppController& controller)
{
    // The game view replaces the splash screen and one frame is rendered, not presented.
    ReleaseViewHierarchy(controller);
    RecreateGLESSurface();
    // Set before the repaint, so code run by that frame already finds the application ready.
    GetShellState().applicationReady = true;
    GetShellState().skipPresent = true;
    controller.repaint();
    // The flag spans just this one repaint; left set, it would mark later frames as not presented
    // too.
    GetShellState().skipPresent = false;
}
