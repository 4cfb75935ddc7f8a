// Lens flares: the records the lights keep up to date, the per-camera fade of each record's
// visibility (a ray through the raycast module decides occlusion) and the drawing of the visible
// flares in camera space.

#include "Runtime/Camera/Effects/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/EffectMaterial.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"

extern "C" const unsigned char corva_builtin_flare_shader[];
extern "C" const size_t corva_builtin_flare_shader_size;

namespace
{
// How far a directional flare's visibility ray reaches.
constexpr float kDirectionalRayLength = 10000.0f;

// The name is looked up on the first call only; the constructor makes that call, so drawing finds
// the index ready.
int FlareTextureID()
{
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("_FlareTexture");
        return name.index;
    }();
    return id;
}

Vector3f CameraPosition(Camera& camera)
{
    Corva::GameObject* gameObject = camera.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// The bounds are strict, so a point exactly on the edge counts as outside. Depth is not tested
// here; the positional case checks the far plane itself.
bool InsideViewport(const Vector3f& v)
{
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// 1 when nothing lies on the ray (or there is no raycast module to ask), else 0.
float RayVisibility(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t ignoreLayers)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return 1.0f;
    IRaycast::HitInfo hit;
    // Inverting the ignored layers gives the mask of layers that can block the ray.
    return raycast->Raycast(origin, direction, distance, (int)~ignoreLayers, hit) ? 0.0f : 1.0f;
}
} // namespace

FlareManager::FlareManager() : m_Flares(kMemRenderer)
{
    FlareTextureID();
}

FlareManager::~FlareManager()
{
    // Cleared only while it still points here, so a different manager installed since then stays
    // in place.
    if (GetFlareManagerInterface() == this)
        SetFlareManagerInterface(nullptr);
}

void FlareManager::AddCamera(Camera& camera)
{
    // Every camera's array holds one value per flare record under the same index; AddFlare keeps
    // this true as records are added. A camera added again keeps its map entry but restarts with
    // all values at 0.
    dynamic_array<float>& values = m_Brightness.try_emplace(&camera, kMemRenderer).first->second;
    values.clear();
    values.resize_initialized(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Brightness.erase(&camera);
}

const dynamic_array<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    const auto found = m_Brightness.find(&camera);
    return found != m_Brightness.end() ? &found->second : nullptr;
}

int FlareManager::AddFlare()
{
    // A handle is an index into the records, starting at 0. Freed slots are reused before the
    // array grows, and their brightness is cleared for every camera so the new light does not
    // inherit the old one's fade.
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            for (auto& entry : m_Brightness)
                entry.second[i] = 0.0f;
            return (int)i;
        }
    m_Flares.push_back(FlareRecord());
    for (auto& entry : m_Brightness)
        entry.second.push_back(0.0f);
    return (int)m_Flares.size() - 1;
}

void FlareManager::UpdateFlare(int handle, const Flare* flare, const Vector3f& positionOrDirection, bool directional,
                               float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layers,
                               int ignoreLayers)
{
    // Out-of-range handles are ignored. The update only stores the light's state for the next
    // render to read, and it leaves the used flag alone, so it cannot revive a deleted record.
    if (handle < 0 || (size_t)handle >= m_Flares.size())
        return;
    FlareRecord& record = m_Flares[handle];
    record.flare = flare;
    record.position = positionOrDirection;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.fadeSpeed = fadeSpeed;
    record.layers = layers;
    record.ignoreLayers = (uint32_t)ignoreLayers;
}

void FlareManager::DeleteFlare(int handle)
{
    // The slot is only marked free. Erasing it would shift later records, breaking the handles
    // other lights hold and the match with the brightness arrays.
    if (handle >= 0 && (size_t)handle < m_Flares.size())
        m_Flares[handle].used = false;
}

void FlareManager::UpdateVisibility(Camera& camera)
{
    const TimeManager* time = GetTimeManager();
    // The 1 second step makes flares appear or vanish at once outside play at the default fade
    // speed: 3 gives steps of 3 up and 1.5 down, both beyond the full 0 to 1 range.
    UpdateVisibility(camera, Object::IsWorldPlaying() && time != nullptr ? time->GetDeltaTime() : 1.0f);
}

void FlareManager::UpdateVisibility(Camera& camera, float frameTime)
{
    const auto found = m_Brightness.find(&camera);
    if (found == m_Brightness.end() || m_Flares.empty())
        return;
    dynamic_array<float>& values = found->second;
    const Vector3f eye = CameraPosition(camera);
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        // A light needs at least one layer that is not ignored. Layers 6 with ignored layers 4
        // leave 2, so it is processed; a record with default masks leaves 0 and is passed over,
        // its brightness unchanged.
        if (!record.used || (record.layers & ~record.ignoreLayers) == 0)
            continue;
        // Fading out takes twice as long as fading in. Speed 3 over 0.02 seconds gives 0.06 up and
        // 0.03 down, about 17 steps to full brightness and 34 back to dark.
        const float stepUp = record.fadeSpeed * frameTime;
        const float stepDown = stepUp * 0.5f;
        float target = 0.0f;
        if (record.directional)
        {
            // A directional light has no place, so a point one direction vector back from the eye,
            // towards the light, is tested instead.
            if (InsideViewport(camera.WorldToViewportPoint(eye - record.position)))
            {
                const Vector3f direction = -record.position;
                const float length = Magnitude(direction);
                target = length > 0.0f
                             ? RayVisibility(eye, direction / length, kDirectionalRayLength, record.ignoreLayers)
                             : 1.0f;
            }
        }
        else
        {
            const Vector3f v = camera.WorldToViewportPoint(record.position);
            if (v.z < camera.GetFar() && InsideViewport(v))
            {
                const Vector3f toLight = record.position - eye;
                const float distance = Magnitude(toLight);
                // The ray stops at the light, so objects behind it do not hide the flare. With the
                // eye exactly at the light there is no direction to normalise, and it counts as
                // visible.
                target = distance > 0.0f ? RayVisibility(eye, toLight / distance, distance, record.ignoreLayers) : 1.0f;
            }
        }
        float& b = values[i];
        // The target is either 0 or 1, so clamping to that range also prevents overshooting it.
        if (target > b)
            b = std::min(1.0f, b + stepUp);
        else if (target < b)
            b = std::max(0.0f, b - stepDown);
    }
}

void FlareManager::RenderFlares()
{
    RenderManager* manager = GetRenderManagerPtr();
    Object* cameraObject = manager != nullptr ? manager->GetCurrentCameraObject() : nullptr;
    if (cameraObject == nullptr || !Object::IsDerivedFrom(cameraObject->GetClassID(), Camera::ClassID))
        return;
    RenderFlaresForCamera(*static_cast<Camera*>(cameraObject));
}

void FlareManager::RenderFlaresForCamera(Camera& camera)
{
    // Made on the first draw rather than the first access: a flare layer can register its camera
    // before the graphics device exists.
    if (m_Material == nullptr)
        m_Material = CreateEffectMaterial("Hidden/Internal-Flare", corva_builtin_flare_shader,
                                          corva_builtin_flare_shader_size);
    // No entry means no flare layer has added this camera, so nothing is stepped or drawn.
    if (m_Material == nullptr || m_Brightness.find(&camera) == m_Brightness.end())
        return;
    UpdateVisibility(camera);
    const dynamic_array<float>& values = m_Brightness.find(&camera)->second;

    // Whatever object matrix the loop left must not move the camera-space quads.
    const CameraSpaceDrawScope cameraSpace(GetGfxDevice(), true);

    const float nearPlane = camera.GetNear();
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    const Texture* previous = nullptr;
    const ShaderChannelBindings* channels = nullptr;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        const float b = values[i];
        // Written as a negated comparison so that a NaN brightness is skipped along with zero.
        if (!record.used || !(b > 0.0f) || record.flare == nullptr)
            continue;
        // Draw is not const because it caches the half texel in the flare, while the record holds
        // a const pointer.
        Flare& flare = const_cast<Flare&>(*record.flare);
        Texture* texture = flare.texture.Resolve();
        if (texture == nullptr)
            continue;
        // The stored forward direction is rotated without translation, then reversed and scaled to
        // just beyond the near plane. A view-space direction of (0, 0, 1) with near 0.3 gives (0,
        // 0, -0.6).
        const Vector3f p = record.directional ? view.MultiplyVector3(record.position) * (-2.0f * nearPlane)
                                              : view.MultiplyPoint3(record.position);
        // Consecutive flares with one texture share a pass. The texture is never null here, so the
        // first drawn flare sets the pass; the global texture is written before that.
        if (texture != previous)
        {
            if (Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties())
                sheet->SetTexture(FlareTextureID(), texture);
            channels = SetEffectPass(*m_Material);
            previous = texture;
        }
        if (channels != nullptr)
            flare.Draw(p, b * record.brightness, record.color, *channels);
    }
}

FlareManager& GetFlareManager()
{
    // Creation and registration with the interface share one static initialiser, so both happen
    // once, on the first call.
    static FlareManager* manager = [] {
        FlareManager* made = NewObjectWithLabel<FlareManager>(kMemRenderer);
        SetFlareManagerInterface(made);
        return made;
    }();
    return *manager;
}
