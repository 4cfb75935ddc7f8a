#pragma once
// The process's flare manager: one record per flaring light (filled every frame by the light) and,
// per camera with a flare layer, each record's visible brightness, which fades in and out as the
// light becomes visible or occluded.

#include <cstdint>
#include <map>

#include "Runtime/Camera/Lighting/LightEffectManagers.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class Flare;
namespace Corva
{
class Material;
}

struct FlareRecord
{
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    // World position, or the light's forward direction for a directional flare.
    Vector3f position = Vector3f(0, 0, 0);
    // The flare is made from code, not a loaded object, so the record holds the flare itself.
    const Flare* flare = nullptr;
    uint32_t layers = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager : public FlareManagerInterface
{
public:
    FlareManager();
    ~FlareManager();
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    int AddFlare() override;
    void UpdateFlare(int handle, const Flare* flare, const Vector3f& positionOrDirection, bool directional,
                     float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layers,
                     int ignoreLayers) override;
    void DeleteFlare(int handle) override;

    // The flares for the render manager's current camera.
    void RenderFlares();
    // The flares for the given camera: its visibilities stepped, then every visible flare drawn.
    void RenderFlaresForCamera(Camera& camera);
    // One fade step of the camera's visibilities (nothing when the camera has no entry), over the
    // time manager's frame time while the world plays, else over 1 second.
    void UpdateVisibility(Camera& camera);
    void UpdateVisibility(Camera& camera, float frameTime);

    const dynamic_array<FlareRecord>& GetRecords() const { return m_Flares; }
    // The camera's brightness per record; null when the camera has no entry.
    const dynamic_array<float>* GetBrightness(const Camera& camera) const;
    Corva::Material* GetMaterial() const { return m_Material; }

private:
    std::map<const Camera*, dynamic_array<float>> m_Brightness;
    dynamic_array<FlareRecord> m_Flares;
    Corva::Material* m_Material = nullptr;
};

// The process's flare manager, made (with its material) on first use and never destroyed.
FlareManager& GetFlareManager();
