#pragma once
// What the shadow tests share: cameras placed and turned by the test (or at random from a seeded
// generator), and a renderer that draws nothing whose transform, bounds, layer and materials the
// test sets.

#include <random>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace ShadowTesting
{
// A camera at eye turned by rotation (looking down its -z), viewport 200 x 100.
ShadowCullCameraInput MakeCamera(const Vector3f& eye, const Quaternionf& rotation, float fov, float nearClip,
                                 float farClip);
Quaternionf RandomRotation(std::mt19937& random);
float Uniform(std::mt19937& random, float lo, float hi);
Vector3f RandomPoint(std::mt19937& random, float extent);

class FakeCaster : public BaseRenderer
{
public:
    FakeCaster() : BaseRenderer(1) {}
    void Render(int, const ShaderChannelBindings&) override {}
    void RefreshTransformInfo() override;
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return (int)materials.size(); }
    PPtr<Corva::Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int materialIndex) const override { return materialIndex + subsetOffset; }
    uint32_t GetMeshKey() const override { return meshKey; }

    // Places the renderer: local box, rotation and position (no scale).
    void Place(const AABB& local, const Quaternionf& rotation, const Vector3f& position);
    void SetLightmapped(int index) { SetLightmapIndex(index); }

    int layer = 0;
    int subsetOffset = 0;
    uint32_t meshKey = 0;
    int transformType = 0;
    std::vector<Corva::Material*> materials;
    int refreshCount = 0;
    Quaternionf rotation = Quaternionf::identity();
    Vector3f position = Vector3f(0, 0, 0);
};
} // namespace ShadowTesting
