/*
 * Draws a picture of each tree prototype into its own strip of one shared texture, seen from the
 * viewer's current direction. The constructor lays out the strips and creates the texture and a
 * disabled camera aimed at it. UpdateImposters compares the viewer's angles with those last drawn
 * and, after a large enough turn or when the texture has no surfaces, clears it and has
 * RenderPrototype redraw the strips, then restores the previous camera and target. The angles kept
 * from that redraw also feed GetBillboardParams, so its terms follow the direction the pictures
 * were drawn from.
 */
#include "Runtime/Terrain/ImposterRenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreePrototypeData.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}
} // namespace

// Infinite last angles mean that nothing has been drawn yet, so TakeViewAngles accepts the first
// real pair. The two AdjustInternalUseCount calls bracket the setup and must stay paired on every
// path.
ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& database)
    : m_Database(&database), m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity())
{
    m_CameraMatrix.SetIdentity();
    RenderTexture::AdjustInternalUseCount(true);
    m_RenderTexturesAvailable = RenderTexture::IsEnabled();
    // The layout costs nothing and the billboard vertices read it even while no atlas exists.
    m_Width = ComputeLayout(database.GetPrototypeData(), m_Rects);
    if (m_RenderTexturesAvailable)
    {
        m_Texture = CreateImposterRenderTexture(m_Width, kTextureHeight);
        m_TextureID = m_Texture ? m_Texture->GetInstanceID() : 0;
        Corva::GameObject& object = CreateGameObjectWithComponentsFlags("Imposter Camera", 1, 13, {"Camera"});
        m_CameraObject = &object;
        // The ID is kept beside the pointer so that the destructor can look the object up without
        // touching memory that may be gone.
        m_CameraObjectID = object.GetInstanceID();
        m_Camera = static_cast<Camera*>(object.GetComponentExactClass(Camera::ClassID));
        if (m_Camera && m_Texture)
        {
            m_Camera->SetTargetTexture(m_Texture);
            m_Camera->SetClearFlags(2);
            // Zero alpha leaves the pixels around a tree transparent.
            m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
            m_Camera->SetOrthographic(true);
            // With no layers to cull in, the camera's own render draws no scene objects;
            // RenderPrototype draws the tree meshes by hand. Being disabled, it runs only when
            // told to.
            m_Camera->SetCullingMask(0);
            m_Camera->SetEnabled(false);
            // Set only when both camera and texture exist; otherwise UpdateImposters returns at
            // once.
            m_Enabled = true;
        }
    }
    RenderTexture::AdjustInternalUseCount(false);
}

ImposterRenderTexture::~ImposterRenderTexture()
{
    // The engine's cleanup may have taken either already.
    if (m_CameraObject && FindInstanceID(m_CameraObjectID) == m_CameraObject)
        DestroyObjectChecked(m_CameraObject, false);
    if (m_Texture && FindInstanceID(m_TextureID) == m_Texture)
        DestroySingleObject(m_Texture);
}

// Returns a texture the caller must destroy, or null when none could be produced. All settings are
// made before OnAfterLoad.
RenderTexture* ImposterRenderTexture::CreateImposterRenderTexture(int width, int height)
{
    RegisterRenderTextureClass();
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (!texture)
        return nullptr;
    texture->ResetToDefaults();
    texture->SetHideFlags(13);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    // UpdateImposters compares this flag with the active colour space to notice a change and
    // replace the texture.
    texture->SetSRGBReadWrite(GetActiveColorSpace() == kLinearColorSpace);
    // The ES devices (kinds 8 and 11) draw the atlas without mip maps.
    const int kind = GetGfxDevice().GetRenderer();
    texture->SetMipMap(kind != 8 && kind != 11);
    texture->GetSettings().m_MipBias = -1.0f;
    texture->OnAfterLoad(4);
    return texture;
}

// True means the texture object was replaced, so a pointer taken earlier is stale. A redraw into
// the same texture returns false.
bool ImposterRenderTexture::UpdateImposters(Camera& camera)
{
    if (!m_Enabled || !m_Texture || !m_Camera)
        return false;
    bool replaced = false;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    if (m_Texture->GetSRGBReadWrite() != linear)
    {
        RenderTexture* fresh = CreateImposterRenderTexture(m_Texture->GetWidth(), m_Texture->GetHeight());
        if (fresh)
        {
            // The camera is moved to the new texture before the old one is destroyed. The size is
            // kept, so the strips in m_Rects still fit. If creation failed, the old texture stays
            // and the next call tries again.
            m_Camera->SetTargetTexture(fresh);
            DestroySingleObject(m_Texture);
            m_Texture = fresh;
            m_TextureID = fresh->GetInstanceID();
            replaced = true;
        }
    }
    Corva::GameObject* viewer = camera.GetGameObject();
    Transform* viewerTransform = viewer ? viewer->GetTransform() : nullptr;
    const Vector3f angles =
        QuaternionToEuler(viewerTransform ? viewerTransform->GetRotation() : Quaternionf(0, 0, 0, 1));
    // A lost atlas (no surfaces) is drawn again whatever the angles.
    if (m_Texture->IsCreated())
    {
        if (!TakeViewAngles(angles.x, angles.y))
            return replaced;
    }
    else
    {
        // These are stored directly because TakeViewAngles would refuse a small turn, and the
        // empty texture needs drawing anyway.
        m_LastPitch = angles.x;
        m_LastYaw = angles.y;
    }
    Transform* transform = m_CameraObject->GetTransform();
    // The angles are in radians and converted to degrees here. Roll is dropped, so trees stand
    // upright in their strips.
    transform->SetLocalEulerAngles(Vector3f(angles.x * 57.295776f, angles.y * 57.295776f, 0.0f));
    // Taken after the rotation is set but before RenderPrototype starts moving the camera from
    // tree to tree.
    m_CameraMatrix = m_Camera->GetCameraToWorldMatrix();

    RenderManager* manager = GetRenderManagerPtr();
    const int previousCamera = manager ? manager->GetCurrentCameraID() : 0;
    RenderTexture* previousTarget = RenderTexture::GetActive();
    // RenderPrototype leaves its own viewport and clear flags on the camera, so both are set again
    // before this render, which covers the whole texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    m_Camera->StandaloneRender(10, nullptr, "");
    std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    // The strips were laid out in the constructor; prototypes added since then have none and are
    // skipped.
    for (size_t i = 0; i < prototypes.size() && i < m_Rects.size(); ++i)
        RenderPrototype(m_Rects[i], prototypes[i]);
    // The rendering camera becomes current again with its own state and target.
    if (manager)
    {
        manager->SetCurrentCameraID(previousCamera);
        if (Camera* previous = dynamic_cast<Camera*>(manager->GetCurrentCameraObject()))
            previous->SetupRender(0);
    }
    RenderTexture::SetActive(previousTarget);
    return replaced;
}

// Frames one tree in its strip and draws its mesh once per material and enabled pass. Without a
// mesh or materials the strip keeps the background.
void ImposterRenderTexture::RenderPrototype(const Rectf& rect, TreePrototypeData& prototype)
{
    Mesh* mesh = prototype.mesh.Resolve();
    if (prototype.imposterMaterials.empty() || !mesh || !m_Camera)
        return;
    Transform* transform = m_CameraObject->GetTransform();
    const float height = prototype.treeHeight, width = prototype.treeWidth;
    // Aims at the tree's vertical middle: a top of 10 and a height of 12 give y = 4. The camera
    // then backs off along its own view axis by twice height plus width, here 36 for a width of 6.
    // The view is orthographic, so distance does not change the size.
    transform->SetPosition(Vector3f(0.0f, prototype.treeTop - 0.5f * height, 0.0f));
    const Vector3f back = transform->TransformDirection(Vector3f(0.0f, 0.0f, -2.0f * (height + width)));
    transform->SetPosition(transform->GetPosition() + back);
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(rect);
    // The cap of 1 has to match ComputeLayout, which sizes the strip from the same capped ratio.
    m_Camera->SetAspect(std::min(prototype.aspectRatio, 1.0f));
    // This is half the visible height. A tree 20 wide and 10 high gets 10, so at aspect 1 the view
    // is 20 by 20 and the width fits.
    m_Camera->SetOrthographicSize(0.5f * std::max(height, width));
    // Applies this strip's viewport and view before the meshes are drawn.
    m_Camera->StandaloneRender(10, nullptr, "");

    static const int colorID = PropertyID("_Color");
    static const int cutoffID = PropertyID("_HalfOverCutoff");
    static const int bendID = PropertyID("_TerrainEngineBendTree");
    Matrix4x4f identity;
    identity.SetIdentity();
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Corva::Material* material = prototype.imposterMaterials[i];
        // A null material skips its index rather than shifting later ones, since i also selects
        // the colour and cutoff and is passed to DrawMesh.
        if (!material)
            continue;
        // The colour and cutoff lists may be shorter than the material list; a material beyond
        // their end keeps its current value.
        if (i < prototype.colors.size())
            material->SetColor(colorID, prototype.colors[i]);
        if (i < prototype.cutoffFactors.size())
            material->SetFloat(cutoffID, prototype.cutoffFactors[i]);
        material->SetMatrix(bendID, identity);
        Shader* shader = material->GetShader();
        for (int pass = 0; shader && pass < material->GetPassCount(); ++pass)
        {
            if (!shader->IsPassEnabledForQuality(pass, *material))
                continue;
            const int subShader = shader->GetActiveSubShaderIndex();
            if (const ShaderChannelBindings* channels = material->SetPass(pass, subShader))
                DrawUtil::DrawMesh(*channels, *mesh, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), (int)i);
        }
    }
}

// Gives each prototype a full-height strip, in fractions of the texture, with width proportional
// to its capped aspect ratio. Returns the texture width in pixels.
int ImposterRenderTexture::ComputeLayout(const std::vector<TreePrototypeData>& prototypes, std::vector<Rectf>& rects)
{
    rects.assign(prototypes.size(), Rectf(0, 0, 0, 0));
    float sum = 0.0f;
    for (const TreePrototypeData& prototype : prototypes)
        sum += (float)kTextureHeight * std::min(prototype.aspectRatio, 1.0f) + 1.0f;
    // The power of two nearest the summed widths (the larger on a tie), at most the cap.
    const float rounded = sum + 0.5f;
    // Limited before the conversion, because casting a float outside the unsigned range is
    // undefined.
    const unsigned e = rounded < 1.0f ? 0u : (rounded > 65536.0f ? 65536u : (unsigned)rounded);
    unsigned p = 1;
    while (p < e)
        p <<= 1;
    // Here p is the first power of two not below e. For e = 300 the distances to 256 and 512 are
    // 44 and 212, giving 256; for 384 both are 128, giving 512. A sum of zero gives width 0,
    // raised to 1 below.
    unsigned width = (e - p / 2 < p - e) ? p / 2 : p;
    width = std::min(width, (unsigned)kMaxTextureWidth);
    if (width == 0)
        width = 1;
    const float texel = 1.0f / (float)width;
    float offset = 0.0f;
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        // The sum includes one extra pixel per prototype that the shares leave out, so the strips
        // end just short of 1. An empty list has sum 0 but never reaches this division.
        const float share = (float)kTextureHeight * std::min(prototypes[i].aspectRatio, 1.0f) / sum;
        // One texel is cut from each side, so filtering at a strip's edge does not blend in its
        // neighbour.
        rects[i] = Rectf(offset + texel, 0.0f, share - 2.0f * texel, 1.0f);
        offset += share;
    }
    return (int)width;
}

float ImposterRenderTexture::WrapAngle(float d)
{
    const float turn = 2.0f * kPi;
    float wrapped = d - std::floor(d / turn) * turn;
    if (wrapped > kPi)
        wrapped -= turn;
    return wrapped;
}

// Returns true, and stores the angles, when a redraw is due. Refused angles are not stored, so
// slow turns add up against the last drawn view until one passes the threshold.
bool ImposterRenderTexture::TakeViewAngles(float pitch, float yaw)
{
    const float inf = std::numeric_limits<float>::infinity();
    if (m_LastPitch != inf && std::fabs(WrapAngle(pitch - m_LastPitch)) < kRerenderAngle && m_LastYaw != inf &&
        std::fabs(WrapAngle(yaw - m_LastYaw)) < kRerenderAngle)
        return false;
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    return true;
}

void ImposterRenderTexture::GetBillboardParams(float& pitchTerm, float& squashScale) const
{
    float d = m_LastPitch * (180.0f / kPi);
    // Angles past 90 are taken as negative: 350 degrees becomes -10, so looking up and down are
    // treated alike below.
    if (d > 90.0f)
        d -= 360.0f;
    pitchTerm = 1.0f - std::cos(d * (kPi / 180.0f));
    squashScale = 0.0f;
    if (std::fabs(d) >= 40.0f)
    {
        // A smooth step from 40 to 90 degrees. At 60, s = 0.4 and the result is 0.48 - 0.128 =
        // 0.352, while pitchTerm is 0.5.
        const float s = std::clamp((std::fabs(d) - 40.0f) / 50.0f, 0.0f, 1.0f);
        squashScale = 3.0f * s * s - 2.0f * s * s * s;
    }
    // The floor holds for all flatter views and until just under 50 degrees, where the curve rises
    // past 0.1.
    squashScale = std::max(squashScale, 0.1f);
}
