#pragma once
// The two hook records of the frame. PlayerLoopHooks belongs to the optional modules (physics,
// 2D physics, navigation, animation, canvases), which fill it once during start-up.
// PlayerLoopServices holds the steps of subsystems that install themselves later than the loop
// is built (delayed calls, behaviour passes, culling, rendering, GUI, particles, messages, the
// screen manager, ...) and of the engine's start-up, cleanup and level steps. A null entry is
// skipped; nothing clears an entry once set except a test restoring the record.
// The records sit in a library of their own below the player, so that the layers that fill them
// (rendering, the render manager, screenshots) need not link the player.

using PlayerLoopHook = void (*)();
struct LoadProgress;

struct PlayerLoopHooks
{
    PlayerLoopHook animatorFixedSecondPass = nullptr;
    PlayerLoopHook animatorSecondPass = nullptr;
    PlayerLoopHook animatorFirstPass = nullptr;
    PlayerLoopHook animatorFixedFirstPass = nullptr;
    PlayerLoopHook physicsFixedUpdate = nullptr;
    PlayerLoopHook physicsUpdate = nullptr;
    PlayerLoopHook physicsSkipFixedUpdate = nullptr;
    PlayerLoopHook physicsRender = nullptr;
    PlayerLoopHook physicsBeginFixedLoop = nullptr;
    PlayerLoopHook physics2DUpdate = nullptr;
    PlayerLoopHook physics2DFixedUpdate = nullptr;
    PlayerLoopHook navMeshUpdate = nullptr;
    PlayerLoopHook legacyAnimationUpdate = nullptr;
    PlayerLoopHook canvasPreRender = nullptr;
    PlayerLoopHook canvasRenderOverlays = nullptr;
    PlayerLoopHook canvasUpdateLayout = nullptr;
};

struct PlayerLoopServices
{
    // Frame steps.
    // The procedural system's main-thread step (mode 1 while the preload manager stops); installed
    // only where such a system exists, as are the two below and the level-load pair.
    void (*substanceSignalWorker)(int) = nullptr;
    // True when nothing of the current load is left to generate.
    bool (*substanceIsQueueDone)() = nullptr;
    // A level load begins on the loading thread / waits for what its objects queued.
    PlayerLoopHook substanceBeginLevelLoad = nullptr;
    void (*substanceWaitForQueue)(LoadProgress* progress) = nullptr;
    PlayerLoopHook preloadManagerUpdate = nullptr;
    PlayerLoopHook cullingAdvanceDelayedNodes = nullptr;
    void (*renderBufferGarbageCollect)(int frames) = nullptr;
    PlayerLoopHook textMeshCacheTrim = nullptr;
    void (*delayedCallUpdate)(int mask) = nullptr;
    PlayerLoopHook deliverDeferredScriptNotifications = nullptr;
    PlayerLoopHook fixedBehaviourUpdate = nullptr;
    PlayerLoopHook guiProcessInputEvents = nullptr;
    // The GUI manager's mouse-used flag, passed on to the managed mouse-event sender.
    bool (*guiMouseUsed)() = nullptr;
    void (*sendMouseEvents)(int mouseUsed, int) = nullptr;
    // Releases the collector's finalisers asked for, carried out on the main thread once a frame
    // even when no script updates.
    PlayerLoopHook processMainThreadReleases = nullptr;
    PlayerLoopHook behaviourUpdate = nullptr;
    PlayerLoopHook particlesBeginUpdateAll = nullptr;
    PlayerLoopHook lateBehaviourUpdate = nullptr;
    PlayerLoopHook particlesUpdateSecondList = nullptr;
    PlayerLoopHook particlesEndUpdateAll = nullptr;
    PlayerLoopHook renderManagerUpdateAllRenderers = nullptr;
    PlayerLoopHook skinningUpdateAll = nullptr;
    PlayerLoopHook processSendMessageQueue = nullptr;
    PlayerLoopHook updateManagerUpdate = nullptr;
    PlayerLoopHook cullingClearNodes = nullptr;
    // True when a resolution or full-screen request was applied.
    bool (*screenApplyPendingChanges)() = nullptr;
    PlayerLoopHook guiEventQueueEndFrame = nullptr;
    PlayerLoopHook deleteAllLumacrestShaders = nullptr;
    PlayerLoopHook processGameCenterCallbacks = nullptr;
    // Rendering.
    PlayerLoopHook renderOffscreenCameras = nullptr;
    PlayerLoopHook renderCameras = nullptr;
    PlayerLoopHook guiSendFrameEvent = nullptr;
    // The screen manager: its size and the mouse-inside flag.
    bool (*screenGetSize)(int& width, int& height) = nullptr;
    void (*screenSetMouseInsideWindow)(bool inside) = nullptr;

    // Engine start-up and shutdown.
    // The shader asset classes (shader, script mapper, graphics settings, whose objects main data
    // holds) and the renderer classes (the renderer component, the scene settings), registered
    // before the classes initialise; the render manager installs both.
    PlayerLoopHook registerShaderClasses = nullptr;
    PlayerLoopHook registerRendererClasses = nullptr;
    PlayerLoopHook renderBufferManagerCreate = nullptr;
    PlayerLoopHook screenManagerInit = nullptr;
    PlayerLoopHook guiManagerCreate = nullptr;
    PlayerLoopHook shaderPropertyStateInit = nullptr;
    PlayerLoopHook loadErrorShader = nullptr;
    PlayerLoopHook textMeshCacheClear = nullptr;
    // Empties the temporary render-texture pool and forgets the textures lent out.
    PlayerLoopHook renderBufferCleanup = nullptr;
    PlayerLoopHook materialsDropPropertySheets = nullptr;
    PlayerLoopHook screenshotWriterWait = nullptr;
    PlayerLoopHook releaseErrorShader = nullptr;
    PlayerLoopHook releaseShaderPropertyState = nullptr;
    PlayerLoopHook renderBufferManagerDelete = nullptr;
    PlayerLoopHook guiManagerCleanup = nullptr;
    PlayerLoopHook screenManagerRelease = nullptr;

    // Level loading.
    PlayerLoopHook managedFullCollect = nullptr;
    // The particle core's update, synchronisation and second-list steps after a replacing load.
    PlayerLoopHook particlesLevelLoadUpdate = nullptr;
    PlayerLoopHook uploadPendingTextures = nullptr;

    // Filled by the scripting host: its shutdown at quit, and the loader thread's attachment
    // (the domain handle is captured on the main thread when the loader starts).
    PlayerLoopHook cleanupScripting = nullptr;
    void* (*scriptingCaptureDomain)() = nullptr;
    void (*scriptingAttachLoaderThread)(void* domain) = nullptr;
    PlayerLoopHook scriptingDetachLoaderThread = nullptr;
    // Filled by the fonts: makes the built-in font the default one.
    PlayerLoopHook loadDefaultFont = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();
PlayerLoopServices& GetPlayerLoopServices();
