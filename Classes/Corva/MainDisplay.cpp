/*
 * Ties the main display to the shell: one process-wide state object holds the screen list, the
 * display connection, the game view and the root controller, and a table of plain functions works
 * on it. InitializeMainDisplay has to run first, since it builds the state and then installs the
 * table. Creating the view measures the connection; a rebuild then goes from the engine's wanted
 * settings through the connection and back to the engine as the actual target size. A forced
 * rotation swaps the root controller and turns the view's bounds, from which the next rebuild is
 * measured.
 */
#include "Classes/Corva/MainDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/DisplayManager.h"
#include "Classes/Corva/RunFrameSink.h"
#include "Classes/Corva/ShellMainDisplayContext.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellLog.h"
#include "Classes/ShellState.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/UI/CorvaViewController.h"
#include "Classes/UI/OrientationTransforms.h"
#include "Classes/UI/RotationDriver.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Views/ViewAnimations.h"
#include "Platform/Views/WindowShape.h"
#include "Platform/Views/WindowSplash.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Views/ScreenList.h"

namespace
{
// The real backend's one screen, from the configured device.
Screen ConfiguredMainScreen()
{
    const DeviceDescription& device = GetDeviceDescription();
    Screen screen;
    screen.boundsWidth = device.screenWidth;
    screen.boundsHeight = device.screenHeight;
    screen.scale = device.screenScale;
    screen.nativeScale = device.nativeScale;
    // The mode is in pixels while the bounds are in points: a 375 x 667 screen at scale 2 gets the
    // mode 750 x 1334.
    screen.currentMode = {device.screenWidth * device.screenScale, device.screenHeight * device.screenScale};
    return screen;
}

// Holds everything the table's functions share. It is created once and not deleted, so pointers to
// its direct members, such as the operations table, stay valid for the life of the process.
struct MainDisplayState
{
    // Members initialise in declaration order, and this order matters: the display manager needs
    // the finished screen list to yield the connection, and the provider needs the connection. The
    // view and the root controller start out null. g_Main is still null while this runs, so
    // nothing called from here may use the functions below.
    explicit MainDisplayState(const MainDisplayRun& given)
        : run(given), screens(ConfiguredMainScreen()), connection(*DisplayManager::Initialize(screens).MainDisplay()),
          provider(connection), sink(given)
    {
    }
    // A copy of the caller's record; the window, splash and shape objects it points to must
    // outlive their use here.
    MainDisplayRun run;
    ScreenList screens;
    DisplayConnection& connection;
    // The game view, made with the main display's view, and the root controller of the moment.
    std::unique_ptr<CorvaView> view;
    std::unique_ptr<CorvaViewControllerBase> rootController;
    ShellMainDisplayContext provider;
    RunFrameSink sink;
    ShellViewOperations operations;
};
// Null until InitializeMainDisplay; the table's functions dereference it unchecked because they
// are installed only after it is set.
MainDisplayState* g_Main = nullptr;

GLESContext* MainContext()
{
    // Null as long as the surface has no context, so callers that use the result directly test it
    // first.
    return g_Main->connection.Surface().context;
}

void CreateView()
{
    const DeviceDescription& screen = GetDeviceDescription();
    g_Main->connection.SetViewBounds(screen.screenWidth, screen.screenHeight, screen.screenScale);
    // With a screen scale of 3 and a native scale of 2.6, OS 8.0 and later measure and create the
    // view at 2.6, older systems at 3. Measuring and creating must use the same value.
    const float contentScale = GetOSVersionFlags().atLeast8_0 ? screen.nativeScale : screen.screenScale;
    g_Main->connection.MeasureView(contentScale);
    // The view reports its size at once; from the view hierarchy on its content scale is the screen's.
    g_Main->view = std::make_unique<CorvaView>(screen.screenWidth, screen.screenHeight, contentScale);
    g_Main->view->SetContentScale(screen.screenScale);
    // The sink sees the frames of a run that counts or writes them; it reads back only the written ones.
    if (g_Main->run.frames > 0 || !g_Main->run.pngFolder.empty())
        g_Main->connection.Layer().SetFrameSink(&g_Main->sink);
    g_Main->connection.Layer().SetWindowPresenter(g_Main->run.window);
}

RenderingSurfaceParams WantedParams()
{
    // Both the check for a needed rebuild and the rebuild itself start from these values, so the
    // two cannot disagree on what the engine wants. The texture cache flag keeps its default of
    // false.
    RenderingSurfaceParams params;
    unsigned width = 0, height = 0;
    EngineRenderingSize(&width, &height);
    params.msaaSamples = EngineAntiAliasingSamples();
    params.renderW = int32_t(width);
    params.renderH = int32_t(height);
    params.use32bitColor = EngineUse32BitColor();
    params.use24bitDepth = EngineUse24BitDepth();
    return params;
}

void RecreateSurface()
{
    ShellState& state = GetShellState();
    // Before rendering is ready the request is dropped, not queued; a later call has to make the
    // surface.
    if (!state.renderingReady)
        return;
    CorvaRenderingSurface& surface = g_Main->connection.Surface();
    // The surface is measured from the game view's bounds, which rotations turn.
    if (g_Main->view)
        g_Main->connection.SetViewBounds(g_Main->view->BoundsWidth(), g_Main->view->BoundsHeight(),
                                         GetDeviceDescription().screenScale);
    RenderingSurfaceParams params = WantedParams();
    // The parameters go out by address before they are used, so the rebuild works with whatever
    // they hold after this call.
    CallRenderDelegateWithArg(RenderPluginMessage::kOnBeforeMainDisplaySurfaceRecreate, &params);
    g_Main->connection.RecreateSurface(params, MainContext());
    SetEngineBackBuffer(&surface);
    // The engine gets the size the surface really has, not the one requested, because a request of
    // 0 or less stands for the system size. It must therefore follow the rebuild.
    EngineSetRenderingSize(surface.targetW, surface.targetH);
    CallRenderDelegate(RenderPluginMessage::kOnAfterMainDisplaySurfaceRecreate);
    if (state.applicationReady)
    {
        // A frame is drawn into the new surface at once. The flag stays up until that frame's
        // rendering is finished and is then lowered, so that later frames are presented as usual.
        state.skipPresent = true;
        EngineRunFrame();
        EngineFinishRendering();
        state.skipPresent = false;
    }
}

void RecreateSurfaceIfNeeded()
{
    // A rebuild already marked by the view takes precedence and goes through the view; the
    // comparison below is then not needed.
    if (g_Main->view && g_Main->view->NeedsRecreate())
    {
        g_Main->view->RecreateGLESSurface();
        return;
    }
    const RenderingSurfaceParams wanted = WantedParams();
    const CorvaRenderingSurface& s = g_Main->connection.Surface();
    unsigned systemW = 0, systemH = 0;
    EngineSystemSize(&systemW, &systemH);
    // One difference is enough: a wanted 375 x 667 against a 750 x 1334 target rebuilds. The
    // system size is compared too, so a resized layer counts even when the engine's settings are
    // unchanged. Sample counts matter only with multisample support; without it a wanted count of
    // 4 could differ on every call.
    const bool same = wanted.use32bitColor == s.use32bitColor && wanted.use24bitDepth == s.use24bitDepth &&
                      uint32_t(wanted.renderW) == s.targetW && uint32_t(wanted.renderH) == s.targetH &&
                      systemW == s.systemW && systemH == s.systemH &&
                      (!GetGLESExtensionSupport().multisample || wanted.msaaSamples == s.msaaSamples);
    if (!same)
        RecreateSurface();
}

void Present()
{
    g_Main->connection.Present(MainContext());
}

void SetBackBuffer()
{
    if (MainContext() != nullptr)
        SetEngineBackBuffer(&g_Main->connection.Surface());
}

// The splash with the launch image for this device, upright until the game view shows, and the
// indicator when the application asks for one.
std::unique_ptr<CorvaViewControllerBase> CreateRootViewController();

void ShowSplash()
{
    // The view hierarchy: the game view is the root view, under the root controller of the requested
    // orientation (replaced on every forced reorientation).
    g_Main->rootController = CreateRootViewController();
    const DeviceDescription& device = GetDeviceDescription();
    LaunchImageScreen screen;
    screen.interfaceIdiom = device.interfaceIdiom;
    screen.width = device.screenWidth;
    screen.height = device.screenHeight;
    screen.scale = device.screenScale;
    screen.atLeastOS7 = GetOSVersionFlags().atLeast7_0;
    const ApplicationInfo& info = GetApplicationInfo();
    ShowSplashScreen(GetApplicationContentsPath(), screen, ReadSplashOrientationFlags(info.supportedInterfaceOrientations),
                     1);
    ShowActivityIndicator(info.loadingActivityIndicatorStyle);
    // In a window the splash shows until the game view's first presented frame replaces it.
    if (g_Main->run.windowSplash != nullptr)
    {
        // The splash state is read after the two calls above so that it can reflect them. Without
        // an image the pixels are null, and an indicator style of -1 means no indicator, while 0
        // already shows one.
        const SplashState& splash = GetSplashState();
        g_Main->run.windowSplash->ShowSplash(splash.hasImage ? splash.image.rgba.data() : nullptr, splash.image.width,
                                             splash.image.height, splash.indicatorStyle >= 0);
    }
}

void HideSplash()
{
    HideActivityIndicator();
    HideSplashScreen();
}

void* MainSurface()
{
    return &g_Main->connection.Surface();
}

void* RootController()
{
    // The state keeps ownership, and a forced orientation destroys this controller and makes
    // another, so callers should ask again and not store the pointer.
    return g_Main->rootController.get();
}

void* GameView()
{
    return g_Main->view.get();
}

void* MainWindow()
{
    return g_Main->run.window;
}

void* NativeMainContext()
{
    return MainContext() != nullptr ? MainContext()->NativeContext() : nullptr;
}

void UpdateDisplayList()
{
    DisplayManager::Instance()->UpdateDisplayListInCorva();
}

void PresentAllButMain()
{
    DisplayManager::Instance()->PresentAllButMain();
}

// Below OS 8.0 or with automatic rotation the default controller, else the one of the requested
// orientation.
std::unique_ptr<CorvaViewControllerBase> CreateRootViewController()
{
    // The kind follows the engine's requested orientation at the time of the call, not an
    // orientation handed in by the caller.
    const int requested = EngineRequestedOrientation();
    std::unique_ptr<CorvaViewControllerBase> controller;
    if (!GetOSVersionFlags().atLeast8_0 || requested == 5)
    {
        controller = std::make_unique<CorvaViewControllerBase>(CorvaViewControllerKind::kDefault);
        // The default kind gets its rotation and status bar methods added here; the fixed kinds
        // are returned as constructed.
        AddDefaultRotationAndStatusBarMethods(*controller);
        return controller;
    }
    // The order must match the orientation numbers 1 to 4, as the index is the number less one: a
    // request of 3 takes entry 2, landscape left.
    static const CorvaViewControllerKind kKinds[] = {
        CorvaViewControllerKind::kPortraitOnly, CorvaViewControllerKind::kPortraitUpsideDownOnly,
        CorvaViewControllerKind::kLandscapeLeftOnly, CorvaViewControllerKind::kLandscapeRightOnly};
    // Automatic rotation, 5, has already returned, so this stops on 0, negatives and 6 or more
    // before they index outside the table. Below OS 8.0 such values never get here.
    if (requested < 1 || requested > 4)
    {
        ShellLog("Assertion failed: bad ScreenOrientation provided (Classes/UI/CorvaAppController+ViewHandling)\n");
        std::abort();
    }
    return std::make_unique<CorvaViewControllerBase>(kKinds[requested - 1]);
}

int ContentOrientation()
{
    // Before the view exists the answer is 1.
    return g_Main->view ? g_Main->view->ContentOrientation() : 1;
}

// The new controller takes the root view; a turn between portrait and landscape swaps the view's
// bounds and the window's shape; the layout pass marks the rebuild that did-rotate makes.
void OnForcedOrientation(int orientation)
{
    CorvaView& view = *g_Main->view;
    // The view is told of the turn while it still has its old bounds.
    view.WillRotateTo(orientation);
    g_Main->rootController = CreateRootViewController();
    const bool landscape = IsLandscapeInterfaceOrientation(ConvertToCorvaScreenOrientation(orientation));
    // A 375 x 667 view turning to landscape becomes 667 x 375; one that is already wide is left
    // alone, so repeating an orientation does not turn it back. A square view has nothing to swap.
    if ((view.BoundsWidth() > view.BoundsHeight()) != landscape && view.BoundsWidth() != view.BoundsHeight())
        view.SetBounds(view.BoundsHeight(), view.BoundsWidth());
    if (g_Main->run.windowShape != nullptr)
        g_Main->run.windowShape->SetLandscape(landscape);
    view.LayoutSubviews();
    view.DidRotate();
}

void OrientGameView(int orientation)
{
    if (!g_Main->view)
        return;
    // Outstanding rendering is finished first, because the rotation can rebuild the surface it
    // draws into.
    if (GetShellState().applicationReady)
        EngineFinishRendering();
    BeginAnimationTransaction();
    OnForcedOrientation(orientation);
    // The status bar turns inside the same transaction as the view; without a shared application
    // this step is skipped.
    if (Application* application = GetSharedApplication())
        application->SetStatusBarOrientation(ConvertToCorvaScreenOrientation(orientation));
    CommitAnimationTransaction();
    BeginAnimationTransaction();
    CommitAnimationTransaction();
}

void QueryExtensions()
{
    // The query needs the API of a live context, so without one the extension flags keep their
    // present values.
    if (MainContext() != nullptr)
        QueryGLESExtensionSupport(MainContext()->API());
}
} // namespace

void InitializeMainDisplay(const MainDisplayRun& run)
{
    // A repeated call keeps the first state and ignores the new run.
    if (g_Main != nullptr)
        return;
    g_Main = new MainDisplayState(run);
    ShellViewOperations& ops = g_Main->operations;
    ops.mainDisplayCreateView = &CreateView;
    ops.recreateGLESSurfaceIfNeeded = &RecreateSurfaceIfNeeded;
    ops.recreateGLESSurface = &RecreateSurface;
    ops.mainDisplayPresent = &Present;
    ops.setEngineBackBufferToMainSurface = &SetBackBuffer;
    ops.mainDisplayContext = &NativeMainContext;
    ops.mainDisplaySurface = &MainSurface;
    ops.createViewHierarchy = &ShowSplash;
    ops.releaseViewHierarchy = &HideSplash;
    ops.queryGLESExtensionSupport = &QueryExtensions;
    ops.displayManagerUpdateDisplayList = &UpdateDisplayList;
    ops.displayManagerPresentAllButMain = &PresentAllButMain;
    ops.gameViewContentOrientation = &ContentOrientation;
    ops.orientCorva = &OrientGameView;
    ops.rootViewController = &RootController;
    ops.corvaView = &GameView;
    ops.mainWindow = &MainWindow;
    // The table is handed over by address only once it is filled, so no caller finds an entry not
    // yet set.
    SetShellViewOperations(&ops);
    SetMainDisplayContextProvider(&g_Main->provider);
}

DisplayConnection* GetMainDisplay()
{
    // Unlike the table's functions this may be called before initialization, and then returns
    // null.
    return g_Main != nullptr ? &g_Main->connection : nullptr;
}
