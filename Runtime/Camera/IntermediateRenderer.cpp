/*
 * Gives a one-frame renderer its whole drawing state in a single Initialize call, world bounds and
 * scale class included, and takes it off its mesh's user list on destruction.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
constexpr float kScaleTolerance = 0.00001f;
}

IntermediateRenderer::IntermediateRenderer(uint8_t rendererType) : BaseRenderer(rendererType) {}

IntermediateRenderer::~IntermediateRenderer()
{
    GetMeshUserNode().RemoveFromList();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds,
                                      PPtr<Corva::Material> material, int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    // Layer 40 or -1 is stored as 0, so the mask built from it is 1, not empty.
    m_Layer = (layer < 0 || layer >= 32) ? 0 : layer;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_WorldMatrix = matrix;
    float uniformScale = 1.0f;
    m_TransformType = ClassifyMatrixScale(matrix, uniformScale, kScaleTolerance);
    m_InverseScale = 1.0f / uniformScale;
    m_LocalAABB = localBounds;
    // Reads the two members set above; RefreshTransformInfo does nothing, so the bounds must be
    // final here.
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    m_VisibleInScene = true;
    m_TransformDirty = false;
    m_BoundsDirty = false;
}
