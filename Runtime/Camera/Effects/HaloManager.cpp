// Halos: records kept in the order the lights added them, drawn in one triangle strip of 21
// vertices per halo, the halos joined by degenerate triangles.

#include "Runtime/Camera/Effects/HaloManager.h"

#include <algorithm>
#include <climits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Effects/EffectMaterial.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

extern "C" const unsigned char corva_builtin_halo_shader[];
extern "C" const size_t corva_builtin_halo_shader_size;

CORVA_IMPLEMENT_OBJECT_CLASS(HaloManager, false)

template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

HaloManager::HaloManager(int memoryLabel, ObjectCreationMode mode)
    : LevelGameManager(memoryLabel, mode), m_Halos(kMemRenderer)
{
}

HaloManager::~HaloManager()
{
    // The flag is set only after OnAfterLoad has added this object to the render manager, so one
    // that was never loaded has nothing to remove.
    if (m_Registered)
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveCustomRenderer(this);
    if (GetHaloManagerInterface() == this)
        SetHaloManagerInterface(nullptr);
}

void HaloManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Loaded twice, the manager keeps one entry.
        manager->RemoveCustomRenderer(this);
        manager->AddCustomRenderer(kRenderQueue, this);
        m_Registered = true;
    }
    // Set even without a render manager, so lights can still add and update halos through the
    // interface.
    SetHaloManagerInterface(this);
}

int HaloManager::AddHalo()
{
    // New records go to the end with a handle one above the last, so handles rise through the list
    // and the last is the largest: 1, 2, 5 is followed by 6. An empty list starts again at 1.
    const int last = m_Halos.empty() ? 0 : m_Halos.back().handle;
    // Past the largest handle no light gets one (0 means none).
    if (last == INT_MAX)
        return 0;
    Halo halo;
    halo.handle = last + 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                             uint32_t layers)
{
    // Handles are unique, so the search stops at the first match. An unknown handle, including 0,
    // changes nothing.
    for (Halo& halo : m_Halos)
        if (halo.handle == handle)
        {
            halo.position = position;
            halo.color = color;
            halo.size = size;
            halo.layers = layers;
            return;
        }
}

void HaloManager::DeleteHalo(int handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
        if (m_Halos[i].handle == handle)
        {
            // Erasing keeps the drawing order. Later records move down, but each carries its own
            // handle, so the lights' handles still find them.
            m_Halos.erase(m_Halos.begin() + i);
            return;
        }
}

bool WriteHaloVertices(const Vector3f& p, float s, const ColorRGBA32& halo, HaloVertex* out)
{
    // View space looks down negative z, so a halo nearer than its own radius is dropped: size 2
    // needs a depth of at least 2. The negated test also rejects NaN. On false nothing is written;
    // on true out must have room for all 21 vertices.
    if (!(p.z <= -s))
        return false;
    ColorRGBA32 color = halo;
    if (!(p.z <= -2.0f * s))
    {
        // Between one and two radii the halo fades in; f stays within a byte whatever the values.
        const int f = std::clamp(FloorfToIntSaturated(-255.0f * p.z / s - 255.0f + 0.5f), 0, 255);
        // Multiplying by f + 1 and shifting by 8 makes f = 255 leave a channel unchanged, so there
        // is no jump at two radii. With s = 2 and p.z = -3, f is 128 and a channel of 255 becomes
        // 128. A size of 0 cannot get here, so the division above never sees it.
        color.r = (uint8_t)((color.r * (f + 1)) >> 8);
        color.g = (uint8_t)((color.g * (f + 1)) >> 8);
        color.b = (uint8_t)((color.b * (f + 1)) >> 8);
        color.a = (uint8_t)((color.a * (f + 1)) >> 8);
    }
    // The centre is raised a third of the radius towards the camera, making a shallow pyramid of
    // the quad. As p.z is at most -s, it still lies ahead of the eye.
    const float zc = p.z + 0.333f * s;
    const HaloVertex Z{Vector3f(p.x, p.y, zc), color, 0.5f, 0.5f};
    const HaloVertex W{Vector3f(p.x - s, p.y, p.z), color, 0.0f, 0.5f};
    const HaloVertex SW{Vector3f(p.x - s, p.y - s, p.z), color, 0.0f, 0.0f};
    const HaloVertex S{Vector3f(p.x, p.y - s, p.z), color, 0.5f, 0.0f};
    const HaloVertex SE{Vector3f(p.x + s, p.y - s, p.z), color, 1.0f, 0.0f};
    const HaloVertex E{Vector3f(p.x + s, p.y, p.z), color, 1.0f, 0.5f};
    const HaloVertex NE{Vector3f(p.x + s, p.y + s, p.z), color, 1.0f, 1.0f};
    const HaloVertex N{Vector3f(p.x, p.y + s, p.z), color, 0.5f, 1.0f};
    const HaloVertex NW{Vector3f(p.x - s, p.y + s, p.z), color, 0.0f, 1.0f};
    // Returning to Z between rim points makes every second triangle empty and leaves eight real
    // ones around the centre, such as W, Z, SW. The doubled Z at each end makes the triangles
    // joining one halo to the next degenerate as well.
    const HaloVertex strip[HaloManager::kVerticesPerHalo] = {Z, Z, W, Z, SW, Z, S, Z, SE, Z, E,
                                                             Z, NE, Z, N, Z, NW, Z, W, Z, Z};
    std::copy(strip, strip + HaloManager::kVerticesPerHalo, out);
    return true;
}

void HaloManager::RenderRenderable(const CullResults& results)
{
    RenderHalos(results);
}

void HaloManager::RenderHalos(const CullResults&)
{
    // The cull results carry no replacement shader yet; when they do, a replacement render draws
    // no halos.
    if (m_Halos.empty())
        return;
    RenderManager* manager = GetRenderManagerPtr();
    Object* cameraObject = manager != nullptr ? manager->GetCurrentCameraObject() : nullptr;
    // The current camera is held as a plain Object, so its class is checked before the cast.
    if (cameraObject == nullptr || !Object::IsDerivedFrom(cameraObject->GetClassID(), Camera::ClassID))
        return;
    RenderHalosForCamera(*static_cast<Camera*>(cameraObject), GetGfxDevice().GetDynamicVBO());
}

void HaloManager::RenderHalosForCamera(Camera& camera, DynamicVBO& buffer)
{
    if (m_Halos.empty())
        return;
    if (m_Material == nullptr)
        m_Material = CreateEffectMaterial("Hidden/Internal-Halo", corva_builtin_halo_shader,
                                          corva_builtin_halo_shader_size);
    if (m_Material == nullptr)
        return;
    // Only the first kMaxHalos records are considered; later ones are not drawn, even if earlier
    // ones are culled.
    const int n = std::min((int)m_Halos.size(), kMaxHalos);
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Space is requested for the worst case, with every halo visible, because culling happens
    // while the vertices are written.
    if (!buffer.GetChunk(channels, (uint32_t)(kVerticesPerHalo * n), 0, kDrawTriangleStrip, &vertices, &indices) ||
        vertices == nullptr)
        return;
    const uint32_t cullingMask = camera.GetCullingMask();
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    HaloVertex* out = static_cast<HaloVertex*>(vertices);
    int emitted = 0;
    for (int i = 0; i < n; ++i)
    {
        const Halo& halo = m_Halos[i];
        if ((halo.layers & cullingMask) == 0)
            continue;
        // The output advances only after a halo is written, so rejected ones leave no gap. With 10
        // halos and 7 written, 210 vertices are requested and 147 released for drawing.
        if (WriteHaloVertices(view.MultiplyPoint3(halo.position), halo.size, halo.color, out))
        {
            out += kVerticesPerHalo;
            ++emitted;
        }
    }
    buffer.ReleaseChunk((uint32_t)(kVerticesPerHalo * emitted), 0);

    const CameraSpaceDrawScope cameraSpace(GetGfxDevice(), false);
    // The chunk is released before this draw, and without a usable pass the written vertices are
    // not drawn.
    if (const ShaderChannelBindings* bindings = SetEffectPass(*m_Material))
        buffer.DrawChunk(*bindings);
}

HaloManager* GetHaloManager()
{
    // The slot is read as a general manager, so an empty slot or an object of another class gives
    // null.
    GameManager* manager = GetGlobalManagerIfExists(kHaloManagerSlot);
    if (manager == nullptr || !Object::IsDerivedFrom(manager->GetClassID(), HaloManager::ClassID))
        return nullptr;
    return static_cast<HaloManager*>(manager);
}

void RegisterHaloManagerClass()
{
    // The check makes repeated calls register the class only once.
    if (!Object::HasClassCallbacks(HaloManager::ClassID))
        Object::RegisterClassCallbacks(HaloManager::ClassID, &HaloManager::RegisterClass, nullptr, nullptr, nullptr);
}
