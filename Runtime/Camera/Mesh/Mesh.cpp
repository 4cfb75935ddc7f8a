/*
 * Keeps a mesh's vertex, index and skin data together with what is derived from them: bounds,
 * reduced influence arrays, bone boxes, collision data and the device buffer. Vertex changes go
 * through ResizeVertices, which waits for pending device use before it touches the storage and
 * keeps the skin as long as the vertex array. Derived skin data is built on first request and
 * dropped by ClearSkinCaches, so code that changes the skin has to call it. Changes reach
 * dependants through two intrusive lists, one served by messages and one by direct callbacks, and
 * both are emptied before the mesh goes away.
 */
#include "Runtime/Camera/Mesh/Mesh.h"

#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/IndexFreeList.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Mesh, false)

namespace
{
// The pool of small mesh IDs the render loops key their per-mesh tables by; made by the class's
// start-up callback.
IndexFreeList* s_MeshIDPool = nullptr;
}  // namespace

void Mesh::RegisterClassCallbacks()
{
    // The check lets this be called more than once: a later call finds the callbacks in place and
    // does nothing.
    if (!Object::HasClassCallbacks(ClassID))
        Object::RegisterClassCallbacks(ClassID, &Mesh::RegisterClass, &Mesh::InitializeClass, nullptr,
                                       &Mesh::CleanupClass);
}

void Mesh::InitializeClass()
{
    // A repeated call keeps the existing pool, and with it the record of the IDs already handed
    // out.
    if (!s_MeshIDPool)
        s_MeshIDPool = NewObjectWithLabel<IndexFreeList>(kMemGeometry);
}

void Mesh::CleanupClass()
{
    DeleteObjectWithLabel(s_MeshIDPool, kMemGeometry);
    // Other methods test this pointer, so a mesh destroyed after the class clean-up skips
    // returning its ID.
    s_MeshIDPool = nullptr;
}

Mesh::Mesh(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_IndexBuffer(kMemVertexData), m_SubMeshes(kMemGeometry),
      m_BindPose(kMemGeometry), m_BoneNameHashes(kMemGeometry), m_CachedBonesAABB(kMemGeometry),
      m_Skin(kMemGeometry), m_CachedSkin2(kMemGeometry), m_CachedSkin1(kMemGeometry)
{
    // A new mesh has one submesh from the start, so index 0 exists before any triangles are set.
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    ReleaseMainThreadResources();
    // Users that outlive the mesh must not keep links into its lists.
    m_ObjectUsers.ClearLinksOfAll();
    m_IntermediateUsers.ClearLinksOfAll();
}

void Mesh::ResetToDefaults()
{
    NamedObject::ResetToDefaults();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

bool Mesh::ReleaseMainThreadResources()
{
    // The device may still be using the mesh's memory, so the wait comes before anything is
    // released.
    WaitForPendingUse();
    // Object users hear of the deletion first, while the collision data and the device buffer
    // still exist.
    NotifyObjectUsers(kOnDidModifyMeshDelete);
    // Each renderer forgets the mesh and leaves the list itself or is unlinked here.
    while (ListNode<MeshIntermediateUser>* node = m_IntermediateUsers.first())
    {
        // Unlinking before the callback guarantees that the loop advances, even if the user does
        // nothing to the list in OnAssetDeleted.
        node->RemoveFromList();
        node->GetData()->OnAssetDeleted();
    }
    m_CollisionMesh.Release();
    if (m_VBO)
    {
        GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
        m_ChannelsInVBO = 0;
    }
    if (m_InternalMeshID != 0)
    {
        if (s_MeshIDPool)
            s_MeshIDPool->Free(SInt32(m_InternalMeshID));
        // 0 stands for no ID. Together with the cleared buffer pointer it lets this method run
        // again, as the destructor does, without freeing anything twice.
        m_InternalMeshID = 0;
    }
    return true;
}

void Mesh::OnAfterLoadThreaded()
{
    m_CollisionMesh.PrepareStreams(this, m_MeshUsageFlags);
}

void Mesh::OnAfterLoad(int mode)
{
    NamedObject::OnAfterLoad(mode);
    m_CollisionMesh.FinishLoad(mode);
    UploadMeshData(!m_IsReadable);
    // The ID is taken once and kept over later loads; asking the pool again would lose track of
    // the first one.
    if (m_InternalMeshID == 0 && s_MeshIDPool)
        m_InternalMeshID = UInt32(s_MeshIDPool->Allocate());
}

// ---------------------------------------------------------------------------------------------
// Structure and vertices

const StreamLayout& Mesh::GetStreamsLayout() const
{
    // The stream layout depends on whether there is a skin or a blend shape channel, so a change
    // to either can make the present vertex storage out of date. UpdateVertexLayout brings it in
    // line.
    return (!m_Skin.empty() || !m_Shapes.channels.empty()) ? kStreamLayoutSkinned : kStreamLayoutDefault;
}

const ChannelLayout& Mesh::GetChannelsLayout() const
{
    // The smaller formats need device support; without it the compression setting is ignored and
    // floats are used.
    if (GetGraphicsCaps().hasHalfVertexFormats)
    {
        if (m_StreamCompression == 1)
            return kChannelLayoutHalf;
        if (m_StreamCompression == 2)
            return kChannelLayoutCompact;
    }
    return kChannelLayoutFloat;
}

// Returns the channels that this call added, so that a caller knows which ones still need values:
// going from mask 0b001 to 0b101 returns 0b100. The result is 0 when nothing had to change, and
// also when channels were only removed.
UInt32 Mesh::ResizeVertices(UInt32 count, UInt32 mask, const StreamLayout& streams, const ChannelLayout& channels)
{
    const UInt32 oldMask = m_VertexData.GetChannelMask();
    // Equal count and mask are not enough, because the same channels may have to move to another
    // stream or format. Only when all of it matches are the wait and the rebuild avoided.
    bool unchanged = count == m_VertexData.GetVertexCount() && mask == oldMask;
    // A stream may hold fewer channels than the layout allows but none that the layout puts
    // elsewhere: 0b0011 passes against 0b0111, 0b1001 does not.
    for (int s = 0; unchanged && s < kVertexStreamCount; ++s)
        unchanged = (m_VertexData.GetStream(s).channelMask & ~streams.channelMasks[s]) == 0;
    for (int c = 0; unchanged && c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        // A dimension of 0 marks an absent channel, whose format does not matter.
        unchanged = info.dimension == 0 || (info.format == channels.channels[c].format &&
                                            info.dimension == channels.channels[c].dimension);
    }
    if (unchanged)
        return 0;

    WaitForPendingUse();
    m_VertexData.Resize(count, mask, streams, channels);
    // An existing skin must keep one entry per vertex. Added vertices get zero weights on bone 0,
    // a case that GetSkinInfluences handles separately.
    if (!m_Skin.empty())
    {
        BoneInfluence zero;
        memset(&zero, 0, sizeof(zero));
        m_Skin.resize_initialized(count, zero);
        // The derived influence arrays have one entry per old vertex: readers would run past them.
        ClearSkinCaches();
    }
    return m_VertexData.GetChannelMask() & ~oldMask;
}

UInt32 Mesh::SetVertexCountAndChannels(UInt32 count, UInt32 mask)
{
    return ResizeVertices(count, mask, GetStreamsLayout(), GetChannelsLayout());
}

void Mesh::InitChannelsToDefault(UInt32 first, UInt32 count, UInt32 mask)
{
    const VertexData& data = m_VertexData;
    // Channels the mesh does not have are dropped from the request, so the writes below always
    // find storage.
    mask &= data.GetChannelMask();
    for (UInt32 v = first; v < first + count; ++v)
    {
        if (mask & (1u << kChannelPosition))
            data.MakeStrideIterator<Vector3f>(kChannelPosition)[v] = Vector3f(0, 0, 0);
        if (mask & (1u << kChannelNormal))
            data.MakeStrideIterator<Vector3f>(kChannelNormal)[v] = Vector3f(0, 0, 0);
        if (mask & (1u << kChannelColor))
            data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[v] = ColorRGBA32(255, 255, 255, 255);
        if (mask & (1u << kChannelUV))
            data.MakeStrideIterator<Vector2f>(kChannelUV)[v] = Vector2f(0, 0);
        if (mask & (1u << kChannelTangent))
            data.MakeStrideIterator<Vector4f>(kChannelTangent)[v] = Vector4f(0, 0, 0, 0);
        // The second set starts as a copy of the first. The first is handled above, so when both
        // are requested the copy sees its new zeros and not old contents.
        if (mask & (1u << kChannelUV2))
            data.MakeStrideIterator<Vector2f>(kChannelUV2)[v] =
                data.HasChannel(kChannelUV) ? data.MakeStrideIterator<Vector2f>(kChannelUV)[v] : Vector2f(0, 0);
    }
}

void Mesh::EnsureColorChannel(UInt32 requiredMask)
{
    if (m_VertexData.GetDataPtr() == nullptr || !(requiredMask & (1u << kChannelColor)) ||
        m_VertexData.HasChannel(kChannelColor))
        return;
    // The present channels are part of the new mask, since a channel left out of it would be
    // removed. The new one is then filled with opaque white for all vertices.
    SetVertexCountAndChannels(GetVertexCount(), GetAvailableChannels() | (1u << kChannelColor));
    InitChannelsToDefault(0, GetVertexCount(), 1u << kChannelColor);
}

void Mesh::ExtractVertexArray(Vector3f* out) const
{
    // The output must have room for GetVertexCount() points. Without a position channel it is left
    // untouched, so the caller cannot tell that case from the contents.
    StrideIterator<Vector3f> it = m_VertexData.MakeStrideIterator<Vector3f>(kChannelPosition);
    if (!it.pointer)
        return;
    for (UInt32 v = 0; v < GetVertexCount(); ++v)
        out[v] = it[v];
}

void Mesh::ExtractUVArray(int set, Vector2f* out) const
{
    // Any set other than 0 reads the second texture coordinates.
    StrideIterator<Vector2f> it = m_VertexData.MakeStrideIterator<Vector2f>(set == 0 ? kChannelUV : kChannelUV2);
    if (!it.pointer)
        return;
    for (UInt32 v = 0; v < GetVertexCount(); ++v)
        out[v] = it[v];
}

// ---------------------------------------------------------------------------------------------
// Change tracking and users

void Mesh::WaitForPendingUse()
{
    if (!m_HasPendingFence)
        return;
    GetGfxDevice().WaitOnFence(m_PendingFence);
    // Later calls return at once until SetPendingFence records another fence.
    m_HasPendingFence = false;
}

void Mesh::SetPendingFence(UInt32 fence)
{
    // One fence is remembered at a time; a newer one replaces it.
    m_PendingFence = fence;
    m_HasPendingFence = true;
}

void Mesh::SetChannelsDirty(UInt32 mask, bool indicesChanged)
{
    if (mask)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Collision data and bone boxes depend on positions, so a change to colours alone leaves them
    // valid. The users are notified in either case.
    if ((mask & (1u << kChannelPosition)) || indicesChanged)
    {
        m_CollisionMesh.MarkDirty();
        m_CachedBonesAABB.clear();
    }
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::AddObjectUser(ListNode<Corva::Component>& node)
{
    m_ObjectUsers.push_back(node);
}

void Mesh::AddIntermediateUser(MeshIntermediateUser& user)
{
    m_IntermediateUsers.push_back(user.GetMeshUserNode());
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    // Each user goes back to the list before its call, so a handler may unlink itself or others;
    // users linked during the pass wait for the next one.
    List<Corva::Component> pending;
    pending.splice_back(m_ObjectUsers);
    while (!pending.empty())
    {
        ListNode<Corva::Component>& node = pending.move_front_to_back(m_ObjectUsers);
        MessageData data;
        data.type = ClassID;
        // The message carries the mesh's address as an integer, with the class ID in the type
        // field to tell what it points to.
        data.value = reinterpret_cast<intptr_t>(this);
        node.GetData()->HandleMessage(message, data);
    }
}

void Mesh::NotifyBoundsUsers()
{
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    for (ListNode<MeshIntermediateUser>* node = m_IntermediateUsers.begin(); node != m_IntermediateUsers.end();)
    {
        // The next node is read before the call because the user may unlink its own node in the
        // callback.
        ListNode<MeshIntermediateUser>* next = node->GetNext();
        node->GetData()->OnAssetBoundsChanged();
        node = next;
    }
}

// ---------------------------------------------------------------------------------------------
// Bounds

namespace
{
// (x, y, z, 0) without reading past the point.
inline __m128 LoadPoint(const Vector3f& p)
{
    // Eight bytes bring x and y, four more bring z. The fourth lane is 0, so it cannot set off the
    // NaN test.
    return _mm_movelh_ps(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&p.x))), _mm_load_ss(&p.z));
}

// The box MinMaxAABB::Encapsulate builds over the points in order (at(i) null: no point i), walked
// as four consecutive runs side by side so that the comparisons do not wait on each other.
// _mm_min_ps(a, b) is Min's a < b ? a : b lane by lane (and _mm_max_ps Max's), so without a NaN
// the runs joined in order give the same box, bit for bit: both keep the later of equal values
// (which decides between -0 and +0), in a run and in the join alike. Where a NaN lies changes the
// ordered result, so with one the walk is made again in order.
template <class PointAt>
MinMaxAABB EncapsulateInOrder(UInt32 count, const PointAt& at)
{
    auto walkInOrder = [&] {
        MinMaxAABB box;
        for (UInt32 i = 0; i < count; ++i)
            if (const Vector3f* p = at(i))
                box.Encapsulate(*p);
        return box;
    };
    // Fewer than 16 points are walked one by one. With 18, a quarter is 4, the runs start at 0, 4,
    // 8 and 12, and points 16 and 17 join the last run.
    const UInt32 quarter = count / 4;
    if (quarter < 4)
        return walkInOrder();
    const __m128 empty = _mm_set1_ps(INFINITY);
    __m128 low[4] = {empty, empty, empty, empty};
    __m128 high[4];
    // The runs start at plus infinity for the minimum and minus infinity for the maximum, so the
    // first point replaces both and a run without points changes nothing in the join.
    for (__m128& h : high)
        h = _mm_sub_ps(_mm_setzero_ps(), empty);
    __m128 unordered = _mm_setzero_ps();
    auto add = [&](int run, UInt32 i) {
        if (const Vector3f* p = at(i))
        {
            const __m128 v = LoadPoint(*p);
            // A value compares unordered with itself only if it is NaN. The flags are gathered
            // here and tested once after the walk, which keeps branches on the values out of the
            // loop.
            unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(v, v));
            low[run] = _mm_min_ps(low[run], v);
            high[run] = _mm_max_ps(high[run], v);
        }
    };
    for (UInt32 i = 0; i < quarter; ++i)
    {
        add(0, i);
        add(1, quarter + i);
        add(2, 2 * quarter + i);
        add(3, 3 * quarter + i);
    }
    // What is left over follows the last run's points.
    for (UInt32 i = 4 * quarter; i < count; ++i)
        add(3, i);
    if (_mm_movemask_ps(unordered) != 0)
        return walkInOrder();
    __m128 lowest = low[0], highest = high[0];
    for (int r = 1; r < 4; ++r)
    {
        lowest = _mm_min_ps(lowest, low[r]);
        highest = _mm_max_ps(highest, high[r]);
    }
    // _mm_store_ps needs a 16-byte aligned target.
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lowest);
    _mm_store_ps(h, highest);
    return MinMaxAABB(Vector3f(l[0], l[1], l[2]), Vector3f(h[0], h[1], h[2]));
}
} // namespace

void Mesh::RecalculateBounds()
{
    const StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kChannelPosition);
    // Without positions the count is 0, which also makes the index test below skip every blend
    // shape vertex, and the box becomes zero.
    const UInt32 count = positions.pointer ? GetVertexCount() : 0;
    MinMaxAABB box = EncapsulateInOrder(count, [&](UInt32 v) { return &positions[v]; });
    // Each shape offset counts in full: a vertex at (1, 1, 1) with an offset of (0, 0, 1) extends
    // the box to z = 2. The submesh boxes below use the unshaped positions only.
    for (const BlendShapeVertex& shape : m_Shapes.vertices)
        if (shape.index < count)
            box.Encapsulate(positions[shape.index] + shape.vertex);
    m_LocalAABB = count ? box.ToAABB() : AABB::zero;
    for (UInt32 s = 0; s < GetSubMeshCount(); ++s)
        ComputeSubMeshBounds(s);
    NotifyBoundsUsers();
}

void Mesh::ComputeSubMeshBounds(UInt32 submesh)
{
    SubMesh& sub = m_SubMeshes[submesh];
    const UInt16* indices = GetSubMeshIndexData(submesh);
    const StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kChannelPosition);
    // Indices take 2 bytes each, so 3 of them from byte 12 end at 18. The sum is made in 64 bits
    // because a large count would wrap in 32 and pass the size test.
    const UInt64 end = UInt64(sub.firstByte) + UInt64(sub.indexCount) * 2;
    if (sub.indexCount == 0 || indices == nullptr || end > m_IndexBuffer.size() || positions.pointer == nullptr)
    {
        sub.localAABB = AABB::zero;
        return;
    }
    const UInt32 vertexCount = GetVertexCount();
    const MinMaxAABB box = EncapsulateInOrder(sub.indexCount, [&](UInt32 i) -> const Vector3f* {
        // An index beyond the vertices yields no point, so it is skipped instead of reading
        // outside the vertex data.
        return indices[i] < vertexCount ? &positions[indices[i]] : nullptr;
    });
    sub.localAABB = box.ToAABB();
}

void Mesh::SetBounds(const AABB& bounds)
{
    // Only the box of the whole mesh is replaced; the submesh boxes keep their values.
    m_LocalAABB = bounds;
    NotifyBoundsUsers();
}

// ---------------------------------------------------------------------------------------------
// Skinning

void Mesh::ClearSkinCaches()
{
    // All of these derive from the skin, the bone boxes from the positions as well. An empty array
    // or a -1 makes the next getter compute again.
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    // The search starts at 0, so a mesh without a skin gives 0, the same as one that uses only
    // bone 0. Weights are not looked at: an index counts even where its weight is 0.
    SInt32 largest = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int k = 0; k < 4; ++k)
            largest = influence.boneIndex[k] > largest ? influence.boneIndex[k] : largest;
    m_MaxBoneIndex = largest;
    return m_MaxBoneIndex;
}

const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    // The result points into the mesh's own arrays and holds only until the skin changes or its
    // caches are cleared. Null means no skin or a count other than 1, 2 or 4.
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
        case 4: return m_Skin.data();
        case 2:
            if (m_CachedSkin2.empty())
            {
                m_CachedSkin2.resize_uninitialized(m_Skin.size());
                for (size_t v = 0; v < m_Skin.size(); ++v)
                {
                    const BoneInfluence& in = m_Skin[v];
                    BoneInfluence2& out = m_CachedSkin2[v];
                    // The first two slots are taken as they stand and scaled to a sum of 1:
                    // weights 0.4, 0.3, 0.2, 0.1 become about 0.571 and 0.429.
                    const float sum = in.weight[0] + in.weight[1];
                    // Entries added by a vertex resize are all zero: 0 / 0 would give NaN weights.
                    if (sum == 0.0f)
                    {
                        out.weight[0] = 1.0f;
                        out.weight[1] = 0.0f;
                    }
                    else
                    {
                        const float inverse = 1.0f / sum;
                        out.weight[0] = in.weight[0] * inverse;
                        out.weight[1] = in.weight[1] * inverse;
                    }
                    out.boneIndex[0] = in.boneIndex[0];
                    out.boneIndex[1] = in.boneIndex[1];
                }
            }
            return m_CachedSkin2.data();
        case 1:
            if (m_CachedSkin1.empty())
            {
                m_CachedSkin1.resize_uninitialized(m_Skin.size());
                // With one bone per vertex the weight is implied, so only the first slot's index
                // is kept.
                for (size_t v = 0; v < m_Skin.size(); ++v)
                    m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
            }
            return m_CachedSkin1.data();
        default: return nullptr;
    }
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBoneBounds()
{
    // A size that differs from the bind poses means not computed yet, since clearing leaves 0
    // entries. The boxes start empty, and a bone that moves no vertex keeps its empty box.
    if (m_CachedBonesAABB.size() != m_BindPose.size())
    {
        m_CachedBonesAABB.resize_initialized(m_BindPose.size(), MinMaxAABB());
        ComputeBoneBounds();
    }
    return m_CachedBonesAABB;
}

void Mesh::ComputeBoneBounds()
{
    const StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kChannelPosition);
    if (!positions.pointer || m_Skin.size() != GetVertexCount())
        return;
    const UInt32 count = GetVertexCount();
    dynamic_array<MinMaxAABB> corners(kMemTempAlloc);
    corners.resize_uninitialized(count);
    // Each vertex starts as a box of one point and grows by its blend shape offsets, so the bone
    // boxes also cover shaped positions.
    for (UInt32 v = 0; v < count; ++v)
        corners[v] = MinMaxAABB(positions[v], positions[v]);
    for (const BlendShapeVertex& shape : m_Shapes.vertices)
        if (shape.index < count)
            corners[shape.index].Encapsulate(positions[shape.index] + shape.vertex);
    const SInt32 bones = SInt32(m_BindPose.size());
    for (UInt32 v = 0; v < count; ++v)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const SInt32 bone = influence.boneIndex[k];
            // Written as a negated comparison so that a NaN weight is skipped too. The range test
            // keeps an index without a bind pose from reaching the arrays.
            if (!(influence.weight[k] > 0.0f) || bone < 0 || bone >= bones)
                continue;
            const Matrix4x4f& pose = m_BindPose[size_t(bone)];
            m_CachedBonesAABB[size_t(bone)].Encapsulate(pose.MultiplyPoint3(corners[v].m_Min));
            m_CachedBonesAABB[size_t(bone)].Encapsulate(pose.MultiplyPoint3(corners[v].m_Max));
        }
    }
}

bool Mesh::SetBoneWeights(const BoneInfluence* influences, UInt32 count)
{
    WaitForPendingUse();
    // The caches go before the count is checked. A refused call therefore keeps the old skin, and
    // the caches are rebuilt from it on request.
    ClearSkinCaches();
    if (count != 0 && count != GetVertexCount())
    {
        ErrorString("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                    "Mesh.vertices array.");
        return false;
    }
    if (count != 0)
    {
        m_Skin.assign(influences, influences + count);
        NotifyObjectUsers(kOnDidModifyMesh);
    }
    else
        m_Skin.clear();
    // Gaining or losing the skin can change the stream layout, so the vertex storage is brought in
    // line here.
    UpdateVertexLayout();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* matrices, UInt32 count)
{
    m_BindPose.assign(matrices, matrices + count);
}

void Mesh::UpdateVertexLayout()
{
    // Count and mask stay the same, so ResizeVertices rebuilds only if the stream or channel
    // layout differs.
    SetVertexCountAndChannels(GetVertexCount(), GetAvailableChannels());
}

// ---------------------------------------------------------------------------------------------
// Copies

void Mesh::CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix)
{
    const UInt32 count = source.GetVertexCount();
    const UInt32 mask = source.GetAvailableChannels();
    // The skin is copied before the vertices are sized because the stream layout is chosen by
    // whether there is one.
    destination.m_Skin = source.m_Skin;
    destination.SetVertexCountAndChannels(count, mask);

    Matrix3x3f normalMatrix;
    normalMatrix.FromMatrix4x4(matrix);
    // The inverse transpose keeps normals perpendicular to a surface scaled unevenly: scaling x by
    // 2 turns the direction (1, 1, 0) into (0.5, 1, 0), about (0.447, 0.894, 0) at unit length.
    normalMatrix.InvertTranspose();
    const VertexData& from = source.m_VertexData;
    const VertexData& to = destination.m_VertexData;
    auto direction = [&](const Vector3f& v) {
        const Vector3f d = normalMatrix.MultiplyVector3(v);
        const float length = Magnitude(d);
        // A vector too short to have a usable direction becomes zero instead of being divided by
        // almost nothing.
        return length > 0.00001f ? d / length : Vector3f(0, 0, 0);
    };
    for (UInt32 v = 0; v < count; ++v)
    {
        if (mask & (1u << kChannelPosition))
            to.MakeStrideIterator<Vector3f>(kChannelPosition)[v] =
                matrix.MultiplyPoint3(from.MakeStrideIterator<Vector3f>(kChannelPosition)[v]);
        if (mask & (1u << kChannelNormal))
            to.MakeStrideIterator<Vector3f>(kChannelNormal)[v] =
                direction(from.MakeStrideIterator<Vector3f>(kChannelNormal)[v]);
        if (mask & (1u << kChannelTangent))
        {
            const Vector4f t = from.MakeStrideIterator<Vector4f>(kChannelTangent)[v];
            const Vector3f d = direction(Vector3f(t.x, t.y, t.z));
            // Only x, y and z are a direction; w is carried over unchanged.
            to.MakeStrideIterator<Vector4f>(kChannelTangent)[v] = Vector4f(d.x, d.y, d.z, t.w);
        }
    }
    // Texture coordinates and colours do not depend on the matrix and are copied as they are.
    VertexData::CopyChannels(count, mask & ((1u << kChannelUV) | (1u << kChannelUV2) | (1u << kChannelColor)), from,
                             destination.m_VertexData);
    destination.m_IndexBuffer = source.m_IndexBuffer;
    destination.m_SubMeshes = source.m_SubMeshes;
    destination.m_LocalAABB = source.m_LocalAABB;
    // This notifies the users, so it comes after the vertices, indices and submeshes are in place.
    destination.SetChannelsDirty(mask, true);
    destination.ClearSkinCaches();
}

Mesh* Mesh::InstantiateForOwner(Mesh* shared, Corva::Component* owner)
{
    const SInt32 ownerID = owner ? owner->GetInstanceID() : 0;
    // A mesh that already belongs to this owner is returned as it is, so repeated requests do not
    // pile up copies. No owner counts as ID 0.
    if (shared && shared->m_OwnerInstanceID == ownerID)
        return shared;
    if (!Object::IsWorldPlaying())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          ownerID);
    Mesh* copy = static_cast<Mesh*>(Object::Produce(ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (shared && shared->m_VertexData.GetDataPtr())
    {
        CopySerializedObject(*shared, *copy);
        const std::string name = std::string(shared->GetName()) + " Instance";
        // The name is set after the copy, which brings the shared mesh's own name along: "Cube"
        // becomes "Cube Instance".
        copy->SetName(name.c_str());
        copy->m_OwnerInstanceID = ownerID;
        return copy;
    }
    // A shared mesh without data is another user's asset too: resetting it in place would empty
    // it for all of them, so the owner gets its own empty mesh.
    copy->ResetToDefaults();
    if (owner)
        copy->SetName(owner->GetName());
    copy->m_OwnerInstanceID = ownerID;
    // The empty mesh still goes through the load step, which gives it its mesh ID.
    copy->OnAfterLoad(4);
    return copy;
}

Mesh* CreateRuntimeMesh(int loadMode, int memoryLabel)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, memoryLabel, kCreateAndRegister));
    if (!mesh)
        return nullptr;
    // The defaults are set before the load step, which works on the mesh's final state. A failed
    // creation has already returned null.
    mesh->ResetToDefaults();
    mesh->OnAfterLoad(loadMode);
    return mesh;
}
