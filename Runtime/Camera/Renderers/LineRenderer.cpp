/*
 * Draws a line through a list of points as a triangle strip that is rebuilt for the current camera
 * on every draw. Points come from a script call, a reset or a file, and each of these marks the
 * bounds dirty and decides whether the renderer is in the scene, which takes at least two points.
 * The bounds are worked out later from the points and the transform. Drawing brings the points to
 * world space, has BuildLineStrip write view-space vertices into the dynamic vertex buffer, and
 * sets a world matrix that cancels the camera's view.
 */
#include "Runtime/Camera/Renderers/LineRenderer.h"

#include <cstdint>
#include <limits>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

CORVA_IMPLEMENT_OBJECT_CLASS(LineRenderer, false)

namespace
{
// Position, colour and the first uv set.
constexpr uint32_t kLineChannelMask = 13;
// Float-vector nodes carry this mark in type trees.
constexpr UInt32 kVectorMeta = 0x200000;
constexpr UInt32 kLineFieldMeta = 2048;

// Limits what is serialized to the widths and colours. The view matrix and output pointer in the
// same struct are filled in by Render for one draw and never reach a file. The strings are the
// names in files, so their mixed style has to stay.
struct LineParametersField
{
    LineParameters& value;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.startWidth, "startWidth");
        transfer.Transfer(value.endWidth, "endWidth");
        transfer.Transfer(value.startColor, "m_StartColor");
        transfer.Transfer(value.endColor, "m_EndColor");
    }
};
} // namespace

LineRenderer::LineRenderer(int memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererType, memoryLabel, mode), m_Positions(kMemRenderer)
{
    SetVisibleInScene(false);
}

LineRenderer::~LineRenderer() = default;

// Replaces the whole list. With no points or a single one there is no segment to draw, so the
// renderer leaves the visible scene until a later call brings two or more.
void LineRenderer::SetPositions(const Vector3f* points, size_t count)
{
    m_Positions.assign(points, points + count);
    SetBoundsDirty();
    SetVisibleInScene(m_Positions.size() >= 2);
}

void LineRenderer::ResetWithContext()
{
    Renderer::ResetWithContext();
    m_UseWorldSpace = true;
    // The default line runs one unit along z, which is enough points to be visible at once.
    const Vector3f points[2] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    m_Positions.assign(points, points + 2);
    m_Parameters.startColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    SetBoundsDirty();
    SetVisibleInScene(true);
}

void LineRenderer::OnAfterLoad(int mode)
{
    Renderer::OnAfterLoad(mode);
    // The loaded list can have any length and replaces what the bounds were computed from, so both
    // bounds and visibility are decided again.
    SetBoundsDirty();
    SetVisibleInScene(m_Positions.size() >= 2);
    if ((mode & 1) == 0)
        MarkSceneNodeDirty();
}

void LineRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    if (IsBoundsDirty())
        MarkSceneNodeDirty();
}

// Handles two independent dirty states: the matrix follows the transform, the boxes follow the
// points. Without a transform the matrix is identity and both boxes are the same.
void LineRenderer::RefreshTransformInfo()
{
    Transform* transform = GetTransform();
    if (IsTransformDirty())
    {
        m_InverseScale = 1.0f;
        if (transform)
            m_WorldMatrix = transform->ComputeLocalToWorldMatrix(m_TransformType);
        else
        {
            m_WorldMatrix.SetIdentity();
            m_TransformType = 0;
        }
    }
    if (!IsBoundsDirty())
        return;
    // Starting from opposite infinities lets the first point set both corners. The points (0,0,0)
    // and (0,0,1) give a centre of (0,0,0.5) and an extent of (0,0,0.5).
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    for (const Vector3f& p : m_Positions)
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    // Only the points: the width is in view space and does not widen the box.
    const AABB box((low + high) * 0.5f, (high - low) * 0.5f);
    // The box is exact in the space the points are given in; the other one is derived from it
    // through the transform.
    if (m_UseWorldSpace)
    {
        m_WorldAABB = box;
        if (transform)
            TransformAABB(box, transform->GetWorldToLocalMatrix(), m_LocalAABB);
        else
            m_LocalAABB = box;
    }
    else
    {
        m_LocalAABB = box;
        if (transform)
            TransformAABB(box, transform->GetLocalToWorldMatrix(), m_WorldAABB);
        else
            m_WorldAABB = box;
    }
}

void LineRenderer::Render(int, const ShaderChannelBindings& channels)
{
    const size_t count = m_Positions.size();
    RenderManager* manager = GetRenderManagerPtr();
    RenderManagerCamera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (count < 2 || camera == nullptr)
        return;
    // Counts come from files: the sizes are worked out in 64 bits, and a strip the buffer's 32-bit
    // vertex count cannot name is not drawn.
    const uint64_t vertexCount = 2 * (uint64_t)count;
    if (vertexCount > std::numeric_limits<uint32_t>::max())
        return;
    // Twelve bytes a point, plus 15 so that the division below rounds up to whole 16-byte blocks:
    // 5 points take 60 bytes, and 75 / 16 gives 4 blocks. Short lines stay on the stack, longer
    // ones are allocated.
    const uint64_t bytes = 12 * (uint64_t)count + 15;
    alignas(16) unsigned char stackPoints[kStackPointBlocks * 16];
    void* heapPoints = nullptr;
    Vector3f* points = reinterpret_cast<Vector3f*>(stackPoints);
    if (bytes / 16 > kStackPointBlocks)
    {
        // Matters only where size_t has 32 bits; there the cast below would cut the size short.
        if (bytes > std::numeric_limits<size_t>::max())
            return;
        heapPoints = MallocWithLabel((size_t)bytes, 16, kMemRenderer, 0, __FILE__, __LINE__);
        if (heapPoints == nullptr)
            return;
        points = static_cast<Vector3f*>(heapPoints);
    }
    // The strip is built with a world-to-camera matrix, so local points have to be turned into
    // world points first.
    if (m_UseWorldSpace)
        std::copy(m_Positions.begin(), m_Positions.end(), points);
    else
    {
        Transform* transform = GetTransform();
        for (size_t i = 0; i < count; ++i)
            points[i] = transform ? transform->TransformPoint(m_Positions[i]) : m_Positions[i];
    }

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // If no chunk is available, nothing is drawn, but control still reaches the release of the
    // heap points below.
    if (vbo.GetChunk(kLineChannelMask, (uint32_t)vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
    {
        m_Parameters.outVertices = static_cast<LineStripVertex*>(vertices);
        camera->GetWorldToCameraMatrix(m_Parameters.viewMatrix);
        BuildLineStrip(m_Parameters, points, count);
        // The chunk's memory belongs to the vertex buffer, so the member must not keep a pointer
        // to it after the release.
        m_Parameters.outVertices = nullptr;
        vbo.ReleaseChunk((uint32_t)vertexCount, 0);
        // The vertices are in view space.
        Matrix4x4f cameraToWorld;
        // With the inverse of the view as world matrix, the view applied while drawing cancels out
        // and the vertices stay where they were built. A matrix without an inverse falls back to
        // identity.
        if (!InvertMatrix4x4Full(m_Parameters.viewMatrix.m_Data, cameraToWorld.m_Data))
            cameraToWorld.SetIdentity();
        GfxDevice& device = GetGfxDevice();
        device.SetWorldMatrix(cameraToWorld.m_Data);
        if (const ShaderPropertyBlock* block = GetCustomProperties())
            device.SetMaterialProperties(reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
                                         (size_t)block->GetPropertyCount(), block->GetValuesBegin(),
                                         (size_t)block->GetValueCount());
        vbo.DrawChunk(channels);
    }
    if (heapPoints != nullptr)
        FreeWithLabel(heapPoints, kMemRenderer);
}

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kLineFieldMeta);
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        // The element node of the positions carries the float-vector mark.
        TypeTree* root = transfer.GetCurrentNode();
        // The last child is the positions node only because this comes straight after its
        // transfer; a field transferred in between would get the mark instead.
        if (root != nullptr && !root->m_Children.empty())
            if (TypeTree* data = const_cast<TypeTree*>(FindTypeTreeChildByPath(*root->m_Children.back(), "Array.data")))
                data->m_MetaFlag |= kVectorMeta;
    }
    // Holds a reference, so reading a file writes straight into m_Parameters.
    LineParametersField parameters{m_Parameters};
    transfer.Transfer(parameters, "m_Parameters", kLineFieldMeta);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

namespace
{
// Older files name the world-space flag "m_WorldSpace" (a set: the built-in table holds it too).
void InitLineRendererClass()
{
    RegisterFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}
} // namespace

void LineRenderer::RegisterLineRendererClass()
{
    // Makes repeated calls harmless. The base renderer classes are registered ahead of this one.
    if (Object::HasClassCallbacks(ClassID))
        return;
    RegisterRendererClasses();
    Object::RegisterClassCallbacks(ClassID, &LineRenderer::RegisterClass, &InitLineRendererClass, nullptr, nullptr);
}
