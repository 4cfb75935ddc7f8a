#pragma once
// What the render manager asks of a camera. The camera component implements it next to its
// Behaviour base; the manager holds cameras by instance ID and reaches this interface from the
// resolved object, so a destroyed camera simply no longer resolves.

class Matrix4x4f;
struct Rectf;
struct CullResults;

class RenderManagerCamera
{
public:
    // The camera's m_Depth: lists are kept ascending by it.
    virtual float GetCameraDepth() const = 0;
    // True when m_TargetTexture resolves to a render texture: the camera belongs to the
    // off-screen list.
    virtual bool HasRenderTextureTarget() const = 0;
    virtual bool IsCameraEnabled() const = 0;
    // No target texture and the screen reports stereo rendering.
    virtual bool IsStereoEnabled() const = 0;
    // Culls with the camera's default culling parameters into results.
    virtual void CullDefault(CullResults& results) = 0;
    virtual void Render(CullResults& results, int renderFlags) = 0;
    // Culls and renders once per eye.
    virtual void RenderMultiEye(int renderFlags) = 0;
    // The window changed size: a camera with the automatic aspect recomputes it.
    virtual void OnWindowResized() = 0;
    virtual void GetWorldToCameraMatrix(Matrix4x4f& outMatrix) const = 0;
    // The camera's viewport on the screen in pixels, unrounded.
    virtual void GetScreenViewportRect(Rectf& outRect) const = 0;

protected:
    ~RenderManagerCamera() = default;
};
