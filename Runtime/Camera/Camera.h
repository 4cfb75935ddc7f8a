#pragma once
// The component that looks into the scene: view and projection with their dirty caches, the
// viewport inside its target, what is cleared and which layers are drawn, and its membership in
// the render manager's camera lists. Conversions between world, viewport and screen points read
// the cached matrices; a degenerate camera ends in their zero-point or fallback-ray results.

#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <string>

class IntermediateRendererList;
class RenderTexture;
class Shader;
struct CullingParameters;
struct ImageFilter;
struct SceneCullingParameters;
namespace Corva
{
class Material;
}
struct RenderLoop;

struct Ray
{
    Vector3f origin;
    Vector3f direction;
};

// What multi-eye rendering needs of a camera.
struct CameraStereoParams
{
    Vector3f position;
    float viewMatrix[3];
    float separation;
    float convergence;
    float nearPlane;
    float farPlane;
    float fieldOfView;
    float aspect;
};

// Flags of Render, SetupRender and StandaloneRender.
enum CameraRenderFlags
{
    // Post-render work runs even for a disabled camera.
    kRenderFlagStandalone = 1,
    // The camera's target becomes active and the viewport is set.
    kRenderFlagSetRenderTarget = 2,
    // The image filters prepare their targets.
    kRenderFlagPrepareImageFilters = 4,
    // The standalone render leaves the device and render-manager state to its caller.
    kRenderFlagDontRestoreRenderState = 8,
    // The image filters' final target is the current target.
    kRenderFlagSetRenderTargetFinal = 16,
    // No "OnPreRender"/"OnPostRender" and no GUI layer.
    kRenderFlagExplicitShaderReplace = 32,
    // The camera's one-frame renderers outlive the render.
    kRenderFlagDontClearIntermediateRenderers = 64,
};

// Depth texture mode bits.
enum
{
    kDepthTexDepthBit = 1,
    kDepthTexDepthNormalsBit = 2,
};

// What StandaloneRender saves and puts back.
struct CameraRenderOldState
{
    int viewport[4] = {0, 0, 0, 0};
    RenderTexture* activeRenderTexture = nullptr;
    int cameraID = 0;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
};

enum CameraClearFlags
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4
};

class Camera : public Behaviour, public RenderManagerCamera
{
    CORVA_OBJECT_CLASS(Camera, Behaviour, 20)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Camera(int memoryLabel, ObjectCreationMode mode);
    ~Camera() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // RenderManagerCamera
    float GetCameraDepth() const override { return m_Depth; }
    bool HasRenderTextureTarget() const override;
    bool IsCameraEnabled() const override { return GetEnabled(); }
    // No target texture and stereo output on the screen (never on this platform's screens; the
    // seam below stands in for one that reports it).
    bool IsStereoEnabled() const override;
    void SetStereoOutputForTesting(bool stereo) { m_StereoOutputForTesting = stereo; }
    // Culls with flags 4 (plus 2 with occlusion culling).
    void CullDefault(CullResults& results) override;
    // Flags 5 (plus 2): also a disabled camera; the replacement is the given shader and tag.
    void CullWithReplacement(Shader* replacementShader, const std::string& tagName, CullResults& results);
    // Frustum cull of the culling scene for this camera into results; a camera that cannot render,
    // or one already culling, leaves the results invalid.
    void Cull(const CullingParameters& request, CullResults& results);
    // The default request.
    void Cull(CullResults& results);
    void Render(CullResults& results, int renderFlags) override;
    void RenderMultiEye(int renderFlags) override;
    // One render outside the render manager (flags as Render; 1 is added).
    void StandaloneRender(int renderFlags, Shader* replacementShader, const std::string& tagName);
    // Device set-up for drawing with the camera: targets, viewport, matrices, built-in parameters.
    void SetupRender(int renderFlags);
    // The render manager's current camera becomes this one, then SetupRender (3).
    void SetupRenderForExternal();
    void SaveCameraState(CameraRenderOldState& state) const;
    void RestoreCameraState(const CameraRenderOldState& state);
    // Writes the camera's built-in shader parameters into the device and "_Reflection" into the
    // global property sheet.
    void SetupShaderParams();
    // The depth and depth-normals textures the mode asks for, drawn before the render.
    void UpdateDepthTextures(const CullResults& results);
    // Draws the visible nodes with the shader (by "RenderType") into a pool texture in the slot.
    void RenderDepthTexture(const CullResults& results, RenderTexture*& slot, int colorFormat, Shader* shader,
                            const ColorRGBAf& clearColor, int propertyID);
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }

    // The path this camera renders with: its own or the player's, reduced to what the device can.
    int GetRenderingPath() const;
    bool CalculateUsingHDR() const;
    bool IsUsingHDR() const { return m_UsingHDR; }
    // The two HDR warnings of a camera that asks for HDR.
    void DisplayHDRWarnings() const;
    bool OpaqueFiltersNeedTarget() const;
    bool RendersDirectlyToBackBuffer(bool opaqueFiltersNeedTarget) const;
    int GetTargetAntiAliasing() const;
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTarget; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTarget = texture; }
    // Explicit target surfaces (entries beyond count become null); see SetTargetTexture.
    void SetTargetBuffers(RenderTexture* texture, int count, const RenderSurfaceHandle* colorSurfaces,
                          RenderSurfaceHandle depthSurface, RenderTexture* surfacesOwner);
    RenderSurfaceHandle GetTargetColorBuffer(int index) const { return m_TargetColorBuffer[index]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    int GetTargetBufferCount() const { return m_TargetBuffersNum; }
    void SetReplacementShader(Shader* shader, const std::string& tag);
    // The renderers queued for this camera only, drawn once.
    IntermediateRendererList& GetIntermediateRenderers();
    void OnWindowResized() override;
    void GetWorldToCameraMatrix(Matrix4x4f& outMatrix) const override;
    void GetScreenViewportRect(Rectf& outRect) const override { outRect = GetScreenViewportRect(false); }

    // The transform moved: the view and the view-projection follow at their next read.
    void OnTransformChanged();

    // Matrices, refreshed from the fields or the transform when dirty and implicit.
    const Matrix4x4f& GetWorldToCameraMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    void ResetWorldToCameraMatrix();
    float GetProjectionNear();
    float GetProjectionFar();
    Matrix4x4f CalculateProjectionMatrix(float nearPlane, float farPlane) const;
    Matrix4x4f CalculateProjectionWithNear(float nearPlane) const;

    // Rectangles in pixels (x, y, width, height).
    Rectf GetRenderTargetRect(bool ignoreWindowOrigin) const;
    Rectf GetScreenViewportRect(bool ignoreWindowOrigin) const;
    Rectf GetCameraRect() const;
    void ResetAspect();
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);

    // Conversions; the bool forms report whether the matrices allowed the conversion.
    bool WorldToScreenPoint(const Vector3f& point, Vector3f& outPoint);
    Vector3f WorldToScreenPoint(const Vector3f& point);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    bool ScreenToWorldPoint(const Vector3f& point, Vector3f& outPoint);
    Vector3f ScreenToWorldPoint(const Vector3f& point);
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Ray ScreenPointToRay(const Vector3f& point);
    Vector3f ViewportToCameraPoint(const Vector3f& point);
    float GetFarPlaneWorldWidth();

    bool IsValidForRendering() const;
    CameraStereoParams GetStereoParams();

    // Fields and setters.
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    UInt32 GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(UInt32 flags) { m_ClearFlags = flags; }
    UInt32 GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(UInt32 mask) { m_CullingMask = mask; }
    UInt32 GetEventMask() const { return m_EventMask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // The field as set (-1 = the player's path); GetRenderingPath gives the path used.
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    UInt32 GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(UInt32 display) { m_TargetDisplay = display; }
    RenderTexture* GetTargetTexture() const;
    // The texture's surfaces (the back buffer's for null) through SetTargetBuffers; a camera
    // registered with the render manager moves to the list its new target calls for.
    void SetTargetTexture(RenderTexture* texture);
    // Clears the camera's rectangle of the active target as its clear flags ask (only the colour
    // with colourOnly), in the background colour (made linear in linear colour space).
    void ClearCamera(bool colourOnly);
    int GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    int GetTransparencySortMode() const { return m_SortMode; }
    void SetTransparencySortMode(int mode) { m_SortMode = mode; }
    UInt32 GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(UInt32 mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32])
    {
        for (int i = 0; i < 32; ++i)
            m_LayerCullDistances[i] = distances[i];
    }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    Vector3f GetVelocity() const { return m_Velocity; }
    Vector3f GetPosition() const;
    bool IsRendering() const { return m_IsRendering; }
    bool IsCulling() const { return m_IsCulling; }

    // Registers the "OnTransformChanged" callback and the "is ortho graphic" rename.
    static void InitializeClass();
    // The lens flares drawn after the render loop (before the OnRenderObject callers) when the
    // render uses no replacement shader. The flare layer's class installs it: the flares sit above
    // the camera, and without that class no camera carries a flare layer. Null draws none.
    using LensFlareStep = void (*)(Camera& camera);
    static void SetLensFlareStep(LensFlareStep step);
    // The GUI layer drawn after the image filters, unless the render replaces shaders, when the
    // render is standalone or the camera enabled. The GUI element classes install it: the camera
    // never links them. Null draws none.
    using GUILayerStep = void (*)(Camera& camera);
    static void SetGUILayerStep(GUILayerStep step);

    // An enabled skybox component's material on the camera's game object, else the render
    // settings' skybox material; null for none.
    Corva::Material* GetSkyboxMaterial() const;
    // The clear flags unless they are the skybox; for the skybox, the result of drawing its
    // material (0 without one).
    int RenderSkyboxIfNeeded();

    // The loop that draws what this camera's cull found; made with the camera.
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    // The filters of the camera's components (scripts' OnRenderImage), run on its image; the
    // removal takes every filter of that component and callback.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);

    // Whether this render uses HDR targets, as the render decided it.
    bool GetUsingHDR() const { return m_UsingHDR; }

private:
    void PrepareCullResults(const CullingParameters& request, int path, CullResults& results);
    void CalculateCullingParameters(SceneCullingParameters& params);
    void ProcessCullResults(CullResults& results);
    void SetActiveTargetSurfaces();
    void ReleaseDepthTextures();

    static constexpr int kMaxTargetBuffers = 4;
    RenderSurfaceHandle m_TargetColorBuffer[kMaxTargetBuffers];
    RenderSurfaceHandle m_TargetDepthBuffer;
    int m_TargetBuffersNum = 1;
    RenderTexture* m_TargetBuffersOwner = nullptr;
    // Set once the surfaces were chosen; before that the device's back buffer stands for them.
    bool m_TargetBuffersSet = false;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    IntermediateRendererList* m_IntermediateRenderers = nullptr;
    bool m_StereoOutputForTesting = false;
    RenderLoop* m_RenderLoop = nullptr;
    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_SavedCustomProjection;
    PPtr<RenderTexture> m_TargetTexture;
    RenderTexture* m_CurrentTarget = nullptr;
    UInt32 m_TargetDisplay = 0;
    UInt32 m_ClearFlags = kCameraClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    UInt32 m_CullingMask = 0xFFFFFFFFu;
    UInt32 m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int m_RenderingPath = -1;
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    int m_SortMode = 0;
    int m_CubeFace = -1;
    UInt32 m_DepthTextureMode = 0;
    bool m_DirtyWorldToCamera = true;
    bool m_DirtyProjection = true;
    bool m_DirtyWorldToClip = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNearPlaneProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

// The camera's rectangle, or the render manager's window at the origin without one.
Rectf GetCameraRectOrWindow(const Camera* camera);
// The render manager's camera lists, on-screen first.
int GetAllCamerasCount();
// "Hidden/Camera-DepthTexture" and "Hidden/Camera-DepthNormalTexture": the game's shader of that
// name, else the engine's own; null when not supported on the device.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();
// The viewport over the render manager's window and a pixel projection with identity view.
void SetupWindowPixelViewport();
// Registers the class with its start-up callback (message callback and field rename) once.
void RegisterCameraClass();
