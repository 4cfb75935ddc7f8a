/*
 * Carries simulated cloth vertices from the InteractiveCloth to the graphics device and draws
 * them. OnAfterLoad has to run first, since it creates the vertex buffer without which Upload and
 * Render return at once. A non-zero kit vertex count on the cloth is the signal for new simulation
 * data: Render then has UpdateFromCloth take it, which clears the count and recomputes the bounds,
 * and Upload packs the vertices. The cloth is looked up anew for each operation, so a missing one
 * is handled on the spot. Visibility callbacks suspend and resume the cloth in matching pairs.
 */
#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ClothRenderer, false)

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

ClothRenderer::ClothRenderer(int memoryLabel, ObjectCreationMode mode) : Renderer(kRendererType, memoryLabel, mode) {}

ClothRenderer::~ClothRenderer()
{
    // The buffer was created by the device and goes back through it; it is null if OnAfterLoad
    // never ran or creation failed.
    if (m_VBO)
        GetGfxDevice().DeleteVBO(m_VBO);
}

void ClothRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Loading can happen more than once on the same object, so an existing buffer is kept.
    if (!m_VBO)
    {
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
    }
    // Forgetting the uploaded channels makes the next Render with a non-empty request upload
    // again, even without new simulation data.
    m_UploadedChannels = 0;
}

Corva::InteractiveCloth* ClothRenderer::FindCloth()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? static_cast<Corva::InteractiveCloth*>(
                            gameObject->GetComponentDerivedFrom(Corva::InteractiveCloth::ClassID))
                      : nullptr;
}

// Grows a box over the simulated positions, starting from the first vertex so that no artificial
// starting value can widen it. No cloth, no vertices or no positions gives the zero box.
void ClothRenderer::UpdateBounds()
{
    Corva::InteractiveCloth* cloth = FindCloth();
    if (cloth && cloth->GetSimulatedVertexCount() > 0 && cloth->GetCurrentPositions())
    {
        const Vector3f* p = cloth->GetCurrentPositions();
        Vector3f low = p[0], high = p[0];
        for (UInt32 i = 1; i < cloth->GetSimulatedVertexCount(); ++i)
        {
            low = Vector3f(std::min(low.x, p[i].x), std::min(low.y, p[i].y), std::min(low.z, p[i].z));
            high = Vector3f(std::max(high.x, p[i].x), std::max(high.y, p[i].y), std::max(high.z, p[i].z));
        }
        // AABB takes a centre and half sizes: low (-1, 0, 2) and high (3, 2, 4) give centre (1, 1,
        // 3) and extent (2, 1, 1).
        m_Bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    else
        m_Bounds = AABB::zero;
    MarkSceneNodeDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateFromCloth()
{
    Corva::InteractiveCloth* cloth = FindCloth();
    if (!cloth)
        return;
    cloth->UpdateMeshData();
    // The new simulation data has been taken.
    cloth->SetKitVertexCount(0);
    UpdateBounds();
}

void ClothRenderer::RefreshTransformInfo()
{
    m_WorldMatrix.SetIdentity();
    m_TransformType = kTransformNoScale;
    m_InverseScale = 1.0f;
    // This has to come before m_Bounds is copied below, or the world and local boxes would be
    // those of the previous cloth state.
    if (m_ClothBoundsDirty)
        UpdateFromCloth();
    m_WorldAABB = m_Bounds;
    Transform* transform = GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
    if (transform)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        // Here the conversion runs from world to local, because the cloth bounds start out in
        // world space. Only position and rotation go in, not scale.
        TransformAABBToLocal(m_Bounds, position, rotation, m_LocalAABB);
    }
    else
        m_LocalAABB = m_Bounds;
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

// m_Paused records that this renderer has added a suspend. Repeated calls therefore add just one,
// and nothing is recorded when there is no cloth to suspend.
void ClothRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (!m_PauseWhenNotVisible)
        return;
    Corva::InteractiveCloth* cloth = FindCloth();
    if (!m_Paused && cloth)
    {
        m_Paused = true;
        cloth->AddSuspend(true);
    }
}

void ClothRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Tests m_Paused and not the option, so a cloth suspended earlier is still released if
    // m_PauseWhenNotVisible was switched off in the meantime.
    if (!m_Paused)
        return;
    m_Paused = false;
    if (Corva::InteractiveCloth* cloth = FindCloth())
        cloth->AddSuspend(false);
}

// Packs the channels that are both requested and available into one interleaved stream, then sends
// the vertices and the indices.
void ClothRenderer::Upload(UInt32 requested)
{
    Corva::InteractiveCloth* cloth = FindCloth();
    if (!cloth || !m_VBO)
        return;
    const UInt32 n = cloth->GetRenderVertexCount();
    dynamic_array<ColorRGBA32>& colors = cloth->GetColors();
    // This changes the cloth's own array, as colors is a reference. Entries added are opaque
    // white, which is why colour can be offered unconditionally below.
    if (colors.size() != n)
        colors.resize_initialized(n, ColorRGBA32{255, 255, 255, 255});
    UInt32 available = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelColor);
    // Optional channels count only with exactly one entry per vertex, because the copy loop
    // indexes them up to n - 1.
    if (cloth->GetUV0().size() == n)
        available |= 1u << kChannelUV;
    if (cloth->GetUV1().size() == n)
        available |= 1u << kChannelUV2;
    if (cloth->GetTangents().size() == n)
        available |= 1u << kChannelTangent;
    // If position, normal and tangent are requested and the cloth has no tangents, tangent lands
    // in m_MissingChannels and the other two are uploaded.
    m_MissingChannels = requested & ~available;
    const UInt32 upload = requested & available;

    VertexBufferData data;
    UInt32 stride = 0;
    // Offsets are handed out in ascending channel number. With default sizes of 12, 12 and 8
    // bytes, position, normal and UV would start at 0, 12 and 24, for a stride of 32.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(upload & (1u << c)))
            continue;
        data.channels[c].stream = 0;
        data.channels[c].offset = uint8_t(stride);
        data.channels[c].format = uint8_t(GetDefaultChannelFormat(c));
        data.channels[c].dimension = uint8_t(GetDefaultChannelDimension(c));
        stride += UInt32(GetDefaultChannelByteSize(c));
    }
    data.streams[0].channelMask = upload;
    data.streams[0].offset = 0;
    data.streams[0].stride = uint8_t(stride);
    data.vertexCount = int(n);
    std::vector<UInt8> vertices(size_t(stride) * n);
    const Vector3f* positions = cloth->GetCurrentPositions();
    const Vector3f* normals = cloth->GetCurrentNormals();
    for (UInt32 v = 0; v < n; ++v)
    {
        UInt8* out = vertices.data() + size_t(v) * stride;
        auto put = [&out](const void* value, size_t size) {
            std::memcpy(out, value, size);
            out += size;
        };
        // The order and byte sizes of these copies must agree with the offsets assigned above,
        // since put simply advances through the vertex. A new channel needs changes in both
        // places.
        if (upload & (1u << kChannelPosition))
            put(&positions[v], 12);
        if (upload & (1u << kChannelNormal))
            put(&normals[v], 12);
        if (upload & (1u << kChannelColor))
            put(&colors[v], 4);
        if (upload & (1u << kChannelUV))
            put(&cloth->GetUV0()[v], 8);
        if (upload & (1u << kChannelUV2))
            put(&cloth->GetUV1()[v], 8);
        if (upload & (1u << kChannelTangent))
            put(&cloth->GetTangents()[v], 16);
    }
    data.buffer = vertices.empty() ? nullptr : vertices.data();
    m_VBO->UpdateVertexData(data);
    // Replaces the former set instead of adding to it, because the buffer now holds just these
    // channels.
    m_UploadedChannels = upload;
    IndexBufferData indices;
    indices.indices = cloth->GetCurrentIndices();
    indices.count = int(cloth->GetRenderIndexCount());
    m_VBO->UpdateIndexData(indices);
}

void ClothRenderer::Render(int, const ShaderChannelBindings& channels)
{
    Corva::InteractiveCloth* cloth = FindCloth();
    if (!cloth || !m_VBO)
        return;
    if (cloth->GetSimulatedVertexCount() == 0 && cloth->GetKitVertexCount() == 0)
        return;
    const UInt32 requested = channels.GetSourceMap();
    // Read before UpdateFromCloth, which resets this count to zero.
    const bool newData = cloth->GetKitVertexCount() != 0;
    if ((requested & ~m_UploadedChannels) != 0 || newData || m_VBO->IsVertexBufferLost())
    {
        // The cloth's mesh data must be refreshed before Upload reads its counts and arrays. A
        // lost buffer or an additional channel alone needs only the upload.
        if (newData)
            UpdateFromCloth();
        Upload(requested);
    }
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            size_t(block->GetPropertyCount()), block->GetValuesBegin(), size_t(block->GetValueCount()));
    m_VBO->DrawVBO(channels, 0, cloth->GetRenderIndexCount(), kPrimitiveTriangles, 0, cloth->GetRenderVertexCount());
}
