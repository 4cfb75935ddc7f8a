#pragma once
// The level's halo manager (global manager slot 19): one record per light that draws a halo, and
// the renderable that draws them all in one strip when a camera's transparent pass reaches queue
// 3000.

#include <cstdint>

#include "Runtime/Camera/Lighting/LightEffectManagers.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class DynamicVBO;
namespace Corva
{
class Material;
}

struct Halo
{
    Vector3f position = Vector3f(0, 0, 0);
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layers = 1;
};
static_assert(sizeof(Halo) == 28, "the record is 28 bytes");

// One vertex of the halo strip as the dynamic buffer holds it: position, colour, first uv.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24, "position, colour and uv, packed");

class HaloManager : public LevelGameManager, public Renderable, public HaloManagerInterface
{
    CORVA_OBJECT_CLASS(HaloManager, LevelGameManager, 127)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kRenderQueue = 3000;
    static constexpr int kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;

    HaloManager(int memoryLabel, ObjectCreationMode mode);
    ~HaloManager() override;

    // Registers the renderable at queue 3000 and serves the lights from now on.
    void OnAfterLoad(int mode) override;

    int AddHalo() override;
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                    uint32_t layers) override;
    void DeleteHalo(int handle) override;

    // The renderable: the halos for the render manager's current camera.
    void RenderRenderable(const CullResults& results) override;
    void RenderHalos(const CullResults& results);
    // The halos for the given camera through the given buffer (the device's own by default).
    void RenderHalosForCamera(Camera& camera, DynamicVBO& buffer);

    const dynamic_array<Halo>& GetHalos() const { return m_Halos; }

private:
    dynamic_array<Halo> m_Halos;
    Corva::Material* m_Material = nullptr;
    bool m_Registered = false;
};

// Writes the 21 strip vertices of a halo seen at camera-space position p (the camera looks along
// -z) with its size and colour into out. False, nothing written, when the halo is not drawn: nearer
// than one radius in front of the camera.
bool WriteHaloVertices(const Vector3f& p, float size, const ColorRGBA32& color, HaloVertex* out);

// The level's halo manager in slot 19; null when the level has none.
HaloManager* GetHaloManager();
void RegisterHaloManagerClass();
