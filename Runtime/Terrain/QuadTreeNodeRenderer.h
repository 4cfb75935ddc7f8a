#pragma once
// The one-frame renderer of one drawn terrain patch and material: when the render loop draws it,
// it gives the patch a buffer if it has none, refills what the patch marked and draws the patch's
// range. Its blocks come from the "QuadTreeNodeRenderer" pool, never from the mesh renderers' one.

#include <cstddef>

#include "Runtime/Camera/MeshIntermediateRenderer.h"

class TerrainRenderer;
struct TerrainPatchNode;
class IntermediateRendererPool;

class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    QuadTreeNodeRenderer() = default;
    ~QuadTreeNodeRenderer() override = default;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    void Render(int subsetIndex, const ShaderChannelBindings& channels) override;

    void SetPatch(TerrainRenderer* renderer, TerrainPatchNode* node)
    {
        m_TerrainRenderer = renderer;
        m_Node = node;
    }
    TerrainRenderer* GetTerrainRenderer() const { return m_TerrainRenderer; }
    TerrainPatchNode* GetNode() const { return m_Node; }

private:
    TerrainRenderer* m_TerrainRenderer = nullptr;
    TerrainPatchNode* m_Node = nullptr;
};

IntermediateRendererPool& GetQuadTreeNodeRendererPool();
