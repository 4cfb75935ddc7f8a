#pragma once
// A one-frame renderer that draws one submesh of a mesh. Its memory comes from the
// "MeshIntermediateRenderer" pool; deleting it gives the block back. A derived renderer brings its
// own operator new and delete, so that its blocks never reach this pool.

#include <cstddef>

#include "Runtime/Camera/IntermediateRenderer.h"

class Mesh;
class IntermediateRendererList;

class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    static constexpr uint8_t kRendererType = 9;

    MeshIntermediateRenderer();
    ~MeshIntermediateRenderer() override;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Corva::Material> material,
                    int layer, bool castShadows, bool receiveShadows, int subMeshIndex);

    void Render(int subsetIndex, const ShaderChannelBindings& channels) override;
    void OnAssetDeleted() override { m_Mesh = nullptr; }

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }

private:
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

// A new one-frame renderer of the mesh (null allowed: it draws nothing), queued on cameraRenderers
// when given (one camera's list), else on the culling scene's list for every camera.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Corva::Material> material, int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRendererList* cameraRenderers);
