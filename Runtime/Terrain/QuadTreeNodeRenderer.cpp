/*
 * Draws one terrain patch by applying the renderer's own material properties and then handing the
 * patch node to its terrain renderer. Instances are allocated from a dedicated pool, created at
 * static initialization or at first use, whichever comes first.
 */
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include "Runtime/Camera/IntermediateRendererPools.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
IntermediateRendererPool* g_Pool = nullptr;

void CreatePool()
{
    if (!g_Pool)
        g_Pool = NewObjectWithLabel<IntermediateRendererPool>(kMemPoolAlloc, "QuadTreeNodeRenderer",
                                                              (int)sizeof(QuadTreeNodeRenderer));
}

void DestroyPool()
{
    DeleteObjectWithLabel(g_Pool, kMemPoolAlloc);
    // Cleared so that a later request makes a new pool instead of using the deleted one.
    g_Pool = nullptr;
}

CORVA_REGISTER_STATIC_INIT(&CreatePool, &DestroyPool, 0);
} // namespace

IntermediateRendererPool& GetQuadTreeNodeRendererPool()
{
    CreatePool();
    return *g_Pool;
}

void* QuadTreeNodeRenderer::operator new(size_t size)
{
    return GetQuadTreeNodeRendererPool().Allocate(size);
}

// The destructor is virtual, so deleting through a base pointer also returns the block to this
// pool.
void QuadTreeNodeRenderer::operator delete(void* block)
{
    GetQuadTreeNodeRendererPool().Deallocate(block);
}

void QuadTreeNodeRenderer::Render(int, const ShaderChannelBindings& channels)
{
    if (!m_TerrainRenderer || !m_Node)
        return;
    // The properties must be set before the patch is drawn, or the draw would not see them.
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            (size_t)block->GetPropertyCount(), block->GetValuesBegin(), (size_t)block->GetValueCount());
    m_TerrainRenderer->RenderPatch(*m_Node, channels);
}
