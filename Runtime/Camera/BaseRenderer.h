#pragma once
// What the culling and render loops see of anything that draws: the world transform and bounds,
// the lightmap slot and tiling, shadow flags, a sorting key and an optional block of per-renderer
// shader property overrides. Concrete renderers fill the transform data and answer the material
// queries; the loops only read.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/PPtr.h"

class Shader;
class ShaderChannelBindings;
class ShaderPropertyBlock;
class CustomPropertiesRestore;
namespace Corva
{
class Material;
}

class BaseRenderer
{
public:
    static constexpr uint8_t kNoLightmapIndex = 255;
    // Counts as having an index, not as lightmapped.
    static constexpr uint8_t kReservedLightmapIndex = 254;

    explicit BaseRenderer(uint8_t rendererType);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int subMeshIndex, const ShaderChannelBindings& channels) = 0;
    // Recomputes world matrix, transform type, inverse scale, local bounds and world bounds.
    virtual void RefreshTransformInfo() = 0;
    virtual void BecameVisible() { m_VisibleInScene = true; }
    virtual void BecameInvisible() { m_VisibleInScene = false; }
    virtual int GetLayer() const = 0;
    // Subtracted from the distance sort value of every render entry of this renderer.
    virtual float GetSortingOffset() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Corva::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    // Non-zero identifier of the static batch the renderer belongs to.
    virtual uint32_t GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshKey() const { return 0; }
    // Asks the cache for the material slots a list building reads next, when the renderer keeps them
    // apart from the object.
    virtual void PrefetchMaterialSlots() const {}

    // Refreshes the transform data first when either dirty flag is set. Culling reads bounds only here.
    void GetWorldAABB(AABB& out);

    // 255 (none) reported as -1.
    int GetLightmapIndexInt() const;
    // -1 and every value from 256 on (as unsigned) store none; the latter also log an error.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kReservedLightmapIndex; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }

    // Hashes the override values afresh and caches the result; 0 without a block.
    uint32_t GetCustomPropertiesHash();
    uint32_t GetCachedCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // Writes the overrides the sub-shader's passes use into the material's built sheet for the next
    // draw only; restore puts the material's values back when it goes out of scope (or on Restore).
    // The material's saved properties are never touched.
    void ApplyCustomProperties(Corva::Material& material, Shader* shader, int subShaderIndex,
                               CustomPropertiesRestore& restore) const;
    ShaderPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    // The concrete renderer owns the block.
    void SetCustomProperties(ShaderPropertyBlock* block) { m_CustomProperties = block; }

    uint8_t GetRendererType() const { return m_RendererType; }
    uint8_t GetLightmapIndex() const { return m_LightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool value) { m_ReceiveShadows = value; }
    bool IsVisibleInScene() const { return m_VisibleInScene; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }
    bool GetForwardOnlyInDeferred() const { return m_ForwardOnlyInDeferred; }
    void SetForwardOnlyInDeferred(bool value) { m_ForwardOnlyInDeferred = value; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    float GetInverseScale() const { return m_InverseScale; }
    int GetTransformType() const { return m_TransformType; }
    uint32_t GetSortingKey() const { return m_SortingKey; }
    // Asks the cache for the flags and transform fields a cull copies (type and flags through the
    // transform type), ahead of a walk over many renderers whose objects lie apart in memory.
    void PrefetchTransformInfo() const
    {
        const char* first = reinterpret_cast<const char*>(&m_RendererType);
        const char* last = reinterpret_cast<const char*>(&m_TransformType) + sizeof(m_TransformType) - 1;
        for (const char* p = first; p < last; p += 64)
            __builtin_prefetch(p);
        __builtin_prefetch(last);
    }
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

protected:
    // x, y scale and z, w offset of the second UV set into the lightmap atlas.
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmapIndex;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_VisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    // Rewritten by every deferred cull: a material has no deferred sub-shader.
    bool m_ForwardOnlyInDeferred = false;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB = AABB::zero;
    AABB m_LocalAABB = AABB::zero;
    float m_InverseScale;
    // 0 no scale, 1 uniform, 2 non-uniform.
    int m_TransformType;
    ShaderPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    uint32_t m_SortingKey = 0;
};
