#pragma once
// Draws the mesh its game object's mesh filter names with the renderer's materials. A transform
// with non-uniform scale draws a private copy with the scale baked in, rebuilt only when the scale
// or the mesh changes. RenderBatch draws a run of mesh renderers: static batches from their
// shared buffer, small meshes merged on the CPU, everything else one by one.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"

class Mesh;

class MeshRenderer : public Renderer, public BatchableRenderer
{
    CORVA_OBJECT_CLASS(MeshRenderer, Renderer, 23)

public:
    static constexpr uint8_t kRendererType = 1;

    MeshRenderer(int memoryLabel, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void OnAfterLoad(int mode) override;
    void Deactivate(int operation) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, UInt32 subset) override;
    void Render(int subsetIndex, const ShaderChannelBindings& channels) override;
    uint32_t GetStaticBatchIndex() const override;
    uint32_t GetMeshKey() const override;
    int GetBatchRendererType() const override { return kRendererType; }

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    // The scaled copy or the cached mesh; null without a mesh.
    Mesh* GetMeshForRendering();
    // The copy with the non-uniform scale baked in, while there is one.
    Mesh* GetScaledMesh() const;

    // The message handlers' work.
    void OnTransformChanged(int changeMask);
    void OnMeshBoundsChanged() { SetTransformDirty(); }
    void OnMeshDeleted() { m_CachedMesh = nullptr; }
    void OnMeshChanged();

    // Draws entries[0..count-1], all mesh renderers.
    static void RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels);

    static void RegisterMeshRendererClass();

private:
    struct ScaledMesh;
    void FreeScaledMesh();

    ListNode<Corva::Component> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    ScaledMesh* m_ScaledMesh = nullptr;
    bool m_TransformScaleDirty = true;
    bool m_MeshDirty = false;
};

// Whether a mesh may be merged on the CPU with others for the channels in requiredChannels.
bool CanDynamicBatch(const Mesh& mesh, UInt32 requiredChannels, UInt32 vertexCount);
