#pragma once
// The atlas of tree prototype pictures the billboards sample: one rectangle per prototype side
// by side across a texture 256 high, each as wide as the prototype's aspect allows, separated by
// two texels; and the view-angle terms the billboard shader takes from the last render.

#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class Camera;
namespace Corva
{
class GameObject;
}
class RenderTexture;
class TreeDatabase;
class TreePrototypeData;

class ImposterRenderTexture
{
public:
    static constexpr int kTextureHeight = 256;
    static constexpr int kMaxTextureWidth = 2048;
    // A turn of the camera by less than 0.1 degree keeps the pictures.
    static constexpr float kRerenderAngle = 0.0017453292f;

    explicit ImposterRenderTexture(TreeDatabase& database);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // Re-renders the pictures when the camera turned by 0.1 degree or more (or the atlas lost its
    // surfaces); true when the atlas texture object was replaced.
    bool UpdateImposters(Camera& camera);
    // One prototype's imposter materials drawn into its rectangle of the atlas.
    void RenderPrototype(const Rectf& rect, TreePrototypeData& prototype);
    // The atlas: "Tree Imposter Texture", colour and depth, sRGB in linear space, no mip maps on
    // the ES devices.
    static RenderTexture* CreateImposterRenderTexture(int width, int height);
    Camera* GetCamera() const { return m_Camera; }

    // The atlas width and each prototype's rectangle in normalized texture units.
    static int ComputeLayout(const std::vector<TreePrototypeData>& prototypes, std::vector<Rectf>& rects);
    // The difference of two angles in radians, wrapped into (-pi, pi].
    static float WrapAngle(float difference);
    // True when pitch or yaw moved by 0.1 degree or more since the last render (always before the
    // first); then remembers them as the last render's.
    bool TakeViewAngles(float pitch, float yaw);
    // pitchTerm = 1 - cos(pitch); squashScale grows smoothly from 0.1 at 40 degrees to 1 at 90.
    void GetBillboardParams(float& pitchTerm, float& squashScale) const;

    const std::vector<Rectf>& GetRects() const { return m_Rects; }
    int GetWidth() const { return m_Width; }
    // Render textures were available and the atlas exists.
    bool IsEnabled() const { return m_Enabled; }
    // What the device said of render textures when this imposter was made.
    bool WereRenderTexturesAvailable() const { return m_RenderTexturesAvailable; }
    RenderTexture* GetTexture() const { return m_Texture; }
    // The imposter camera's camera-to-world matrix at the last render; identity before.
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    float GetLastPitch() const { return m_LastPitch; }

private:
    TreeDatabase* m_Database;
    std::vector<Rectf> m_Rects;
    int m_Width = 0;
    bool m_Enabled = false;
    bool m_RenderTexturesAvailable = false;
    RenderTexture* m_Texture = nullptr;
    int m_TextureID = 0;
    Camera* m_Camera = nullptr;
    Corva::GameObject* m_CameraObject = nullptr;
    int m_CameraObjectID = 0;
    Matrix4x4f m_CameraMatrix;
    float m_LastPitch;
    float m_LastYaw;
};
