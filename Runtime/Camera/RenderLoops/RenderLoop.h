#pragma once
// Every camera owns one render loop. After the camera has culled, Dispatch turns the visible
// renderers into one entry per material, splits them at render queue 2500 into an opaque and a
// transparent list, and runs the loop of the camera's rendering path over each, with the skybox
// and the after-opaque image filters between them.

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class GfxDevice;
class RenderTexture;
struct ActiveLights;
struct BatchRendererRoutines;
struct CullResults;
struct ShadowCullData;

typedef dynamic_array<RenderObjectData> RenderObjectDataContainer;

enum
{
    kRenderLoopOpaqueList = 0,
    kRenderLoopTransparentList = 1,
    kRenderLoopMaxTemporaries = 8
};

// Render queues: [0, 2501) opaque, [2501, 5000) transparent.
enum
{
    kQueueIndexMin = 0,
    kQueueIndexOpaqueEnd = 2501,
    kQueueIndexMax = 5000
};

struct RenderLoop
{
    explicit RenderLoop(Camera& owner);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    Camera* camera;
    // Set for the length of Dispatch only.
    CullResults* cullResults = nullptr;
    ShadowCullData* shadowCullData = nullptr;
    Matrix4x4f worldToCamera;
    Rectf cameraRect;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool skipRenderables = false;
    int32_t queueRangeStart = kQueueIndexMin;
    int32_t queueRangeEnd = kQueueIndexOpaqueEnd;
    RenderObjectDataContainer objectLists[2];
    ImageFilters imageFilters;
    RenderTexture* temporaries[kRenderLoopMaxTemporaries] = {};
    int temporaryCount = 0;
    // The renderables of the pass being run: the next entry of the render manager's list not yet
    // invoked, and the highest object queue seen (the range start when the pass begins).
    int nextRenderable = 0;
    int lastRenderableQueue = kQueueIndexMin;

    static RenderLoop* Create(Camera& camera);
    static void Destroy(RenderLoop* loop);

    // The whole render of one camera's visible geometry: 2 deferred, 1 forward, else vertex-lit.
    static void Dispatch(RenderLoop& loop, int renderingPath, CullResults& results, bool skipRenderables);
    static void PrepareForCamera(RenderLoop& loop, bool skipRenderables, bool hasReplacementShader);
    // Dispatch's list building after PrepareForCamera: one entry per visible renderer and material,
    // in the opaque or transparent list by queue.
    static void BuildObjectLists(RenderLoop& loop, CullResults& results);
    static void FinishImageFilters(RenderLoop& loop, RenderTexture* targetTexture, bool afterOpaque);
    // At most kRenderLoopMaxTemporaries; one beyond is refused and goes back to the pool at once.
    static void AddTemporary(RenderLoop& loop, RenderTexture* texture);
    static void ReleaseTemporaries(RenderLoop& loop);
    static ImageFilters& GetImageFilters(RenderLoop& loop) { return loop.imageFilters; }

    // The forward loop over one list: the opaque list of the forward path (clearCamera set), the
    // opaque entries the deferred loop left over (afterDeferred) or a transparent list.
    static void RenderForward(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, bool afterDeferred,
                              RenderTexture* screenShadowTexture, ActiveLights& lights, bool linear, bool clearCamera);
    // The deferred loop over the opaque list: entries without a deferred subshader go to leftOver
    // for the forward loop; the depth textures and the main light's screen-space shadow texture are
    // registered with the loop.
    static void RenderPrepass(RenderLoop& loop, RenderObjectDataContainer& objects, RenderObjectDataContainer& leftOver,
                              RenderTexture*& outDepthTexture, RenderTexture*& outDepthNormalsTexture,
                              RenderTexture*& outScreenShadowTexture, ActiveLights& lights, bool linear,
                              bool& outDepthHasOwnSurface);
    // The vertex-lit loop over one list (path 0, and the transparent list of path 0).
    static void RenderVertexLit(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, ActiveLights& lights,
                                bool linear, bool clearCamera);

    // The list's objects drawn into the camera's depth texture (not for an opaque list: the deferred
    // loop drew those already) and depth-normals texture as its depth texture mode asks, with the
    // "RenderType" replacement shaders; nothing without a depth texture or objects.
    static void RenderCameraDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                          RenderObjectDataContainer& objects, bool depthHasOwnDepth, bool opaque,
                                          bool restore);
};

// The callback rule every loop pass applies. Dispatch starts each pass with ResetRenderables; before
// drawing an object whose queue is above loop.lastRenderableQueue the pass flushes its pending
// batch and calls InvokeRenderables with that queue; after its last object (and flush) it calls
// InvokeRemainingRenderables. Nothing is invoked while the loop skips renderables.
void ResetRenderables(RenderLoop& loop);
void InvokeRenderables(RenderLoop& loop, int queue);
void InvokeRemainingRenderables(RenderLoop& loop);
// Lets the shader layer's grab passes find the render manager's current camera; every loop's
// creation installs it.
void InstallGrabPassCamera();
// Per-object device set-up before an object's draws: inverse scale, the per-object scale vector
// and the "ENABLE_LOD_FADE" keyword.
void SetupObjectScaleAndFade(GfxDevice& device, float lodFade, float inverseScale);
// The batch routines the scene passes draw with: meshes, sprites and particles, each object's
// matrix set up by the render manager.
BatchRendererRoutines SceneBatchRoutines();
