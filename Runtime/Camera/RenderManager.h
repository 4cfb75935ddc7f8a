#pragma once
// The one object that owns the cameras and renders them every frame: off-screen cameras (those
// drawing into a render texture) first, then on-screen cameras, each list ascending by depth.
// Requests to add or remove cameras while a list is being walked wait until the walk ends. It
// also holds the window rect and the current pixel viewport, the queue-ordered custom renderers
// the render loops interleave with objects, and the scripts that asked for OnRenderObject.

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rect.h"

class Matrix4x4f;
class MonoBehaviour;
class Object;
class RenderManagerCamera;
class Renderable;
namespace Corva
{
class Material;
}

// A pixel rect in whole pixels, as a camera sets itself up for rendering.
struct RenderViewport
{
    int32_t x = 0, y = 0, width = 128, height = 128;
};

struct CustomRendererEntry
{
    int32_t queue;
    Renderable* renderer;
};

class RenderManager
{
public:
    typedef List<MonoBehaviour> RenderObjectList;

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // The camera is an object implementing RenderManagerCamera; null counts as instance ID 0.
    void AddCamera(Object* camera);
    void RemoveCamera(Object* camera);
    void ProcessPendingCameras();

    void RenderOffscreenCameras();
    void RenderCameras();

    // The camera being rendered, or the last one rendered; null for none.
    Object* GetCurrentCameraObject() const;
    RenderManagerCamera* GetCurrentCamera() const;
    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    // A camera rendering outside the lists (or a saved one put back) becomes current; 0 for none.
    void SetCurrentCameraID(int32_t id) { m_CurrentCamera = id; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rect and lets every on-screen camera refresh what depends on the screen.
    void SetWindowRect(const Rectf& rect);
    const RenderViewport& GetCurrentViewport() const { return m_CurrentViewport; }
    RenderViewport& GetCurrentViewport() { return m_CurrentViewport; }

    // Entries stay ordered by queue; equal queues keep their insertion order.
    void AddCustomRenderer(int queue, Renderable* renderer);
    // Erases every entry of that object.
    void RemoveCustomRenderer(Renderable* renderer);
    const CustomRendererEntry* CustomRenderersBegin() const { return m_CustomRenderers.begin(); }
    const CustomRendererEntry* CustomRenderersEnd() const { return m_CustomRenderers.end(); }

    RenderObjectList& GetOnRenderObjectList() { return m_OnRenderObjectList; }
    // OnRenderObject on every listed behaviour; one removed during the walk is not called, one
    // added during it waits for the next call.
    void InvokeOnRenderObjectCallbacks();

    // The frame's renderer update: the particle systems' pending update, then the renderers
    // queued for an update join or refresh the culling scene.
    static void UpdateAllRenderers();

    // The lists as instance IDs (for the owner of a camera and for checks).
    const dynamic_array<int32_t>& GetOnscreenCameraIDs() const { return m_Cameras; }
    const dynamic_array<int32_t>& GetOffscreenCameraIDs() const { return m_OffscreenCameras; }
    bool IsInsideRendering() const { return m_InsideRendering; }

private:
    void RemoveCameraID(int32_t id);
    void RenderCameraList(dynamic_array<int32_t>& list, bool onscreen);

    int32_t m_CurrentCamera = 0;
    dynamic_array<int32_t> m_Cameras;
    dynamic_array<int32_t> m_OffscreenCameras;
    dynamic_array<int32_t> m_PendingAdd;
    dynamic_array<int32_t> m_PendingRemove;
    bool m_InsideRendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RenderViewport m_CurrentViewport;
    dynamic_array<CustomRendererEntry> m_CustomRenderers;
    RenderObjectList m_OnRenderObjectList;
};

// Null before CreateRenderManager and after DestroyRenderManager.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();
void CreateRenderManager();
void DestroyRenderManager();

// The camera interface of an object: null for null, for an object that is no camera.
RenderManagerCamera* GetRenderManagerCamera(Object* object);

// The particle systems install their pending update; nothing runs while none is installed.
typedef void (*ParticleSystemsUpdateHook)();
void SetUpdateParticleSystemsHook(ParticleSystemsUpdateHook hook);

// Hands an object's world matrix and transform type to the graphics device.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType);
// The current quality level's soft vegetation flag.
bool GetSoftVegetationEnabled();
// True when the pass of the active subshader of the material's shader needs no unavailable option.
bool ShaderPassRequirementsMet(int passIndex, const Corva::Material* material);

// Puts the render manager behind the hooks that the start-up (with the shader and renderer classes
// it registers), the player loop, the graphics start-up, the draw helpers and the script host call.
void InstallRenderManager();
