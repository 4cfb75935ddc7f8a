#pragma once
// A renderer that exists for one frame: made with a fixed world matrix, bounds, material, layer and
// shadow flags, queued on one camera's list or on the culling scene's list for every camera, drawn
// like any other renderer and destroyed when the list is emptied after rendering.

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Mesh/MeshUsers.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

class IntermediateRenderer : public BaseRenderer, public MeshIntermediateUser
{
public:
    explicit IntermediateRenderer(uint8_t rendererType);
    ~IntermediateRenderer() override;

    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Corva::Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    // The transform never changes.
    void RefreshTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    // For renderers kept across frames (the terrain's mesh trees), which take each frame's layer.
    void SetLayer(int layer) { m_Layer = layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Corva::Material> GetMaterial(int) const override { return m_Material; }
    int GetSubsetIndex(int index) const override { return index; }
    // 0 for layers the mask cannot hold.
    UInt32 GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0u; }

    // Per-draw shader properties a creator fills; point the base's property pointer at it to use it.
    ShaderPropertyBlock& GetEmbeddedProperties() { return m_Properties; }

private:
    PPtr<Corva::Material> m_Material;
    ShaderPropertyBlock m_Properties;
    int m_Layer = 0;
};
