#pragma once
// The triangle geometry asset: vertex channels, one 16-bit index buffer shared by submeshes,
// bounds and the skinning inputs. Renderers draw it through a VBO the mesh fills lazily;
// components that use it link into its user list and hear when it changes or goes away.

#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Camera/Mesh/MeshUsers.h"
#include "Runtime/Camera/Mesh/VertexData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MeshCollisionData.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Graphics/DrawUtilServices.h"

class VBO;
struct VertexBufferData;
class CompressedMesh;
struct CombineInstance;
struct ColorRGBA32;
struct ColorRGBAf;
struct Vector2f;
struct Vector4f;
struct MessageIdentifier;
namespace Corva
{
class Component;
}

enum MeshTopology
{
    kTopologyTriangles = 0,
    kTopologyTriangleStrip = 1,
    kTopologyQuads = 2,
    kTopologyLines = 3,
    kTopologyLineStrip = 4,
    kTopologyPoints = 5,
};

enum
{
    kIndices16Bit = 0x1,
    kIndicesMarkCollisionDirty = 0x4,
    kIndicesNoCopy = 0x8,
    kIndicesWholeMeshBounds = 0x10,
};

// The draw record (first byte, index count, topology, first vertex, vertex count) and the
// submesh's bounds.
struct SubMesh : DrawSubMesh
{
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};

struct BoneInfluence
{
    float weight[4];
    SInt32 boneIndex[4];
};
// The managed BoneWeight array is copied into this record as it is.
static_assert(sizeof(BoneInfluence) == 32, "BoneInfluence is 32 bytes");

struct BoneInfluence2
{
    float weight[2];
    SInt32 boneIndex[2];
};

// Triangle and index lists handed out; values fit 16 bits, scripts see them as int.
typedef dynamic_array<UInt32> MeshIndexList;

class Mesh : public NamedObject, public DrawableMesh
{
    CORVA_OBJECT_CLASS(Mesh, NamedObject, 43)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Mesh(int memoryLabel, ObjectCreationMode mode);
    ~Mesh() override;

    // Registers the class with its start-up (the mesh ID pool) and shut-down callbacks.
    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    bool ReleaseMainThreadResources() override;
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    void CheckConsistency() override {}
    void ResetToDefaults() override;
    bool QueryClassFlag() const override { return true; }

    // Structure and vertices.
    UInt32 ResizeVertices(UInt32 count, UInt32 mask, const StreamLayout& streams, const ChannelLayout& channels);
    UInt32 SetVertexCountAndChannels(UInt32 count, UInt32 mask);
    void InitChannelsToDefault(UInt32 firstVertex, UInt32 count, UInt32 mask);
    void EnsureColorChannel(UInt32 requiredMask);
    UInt32 GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    UInt32 GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    const StreamLayout& GetStreamsLayout() const;
    const ChannelLayout& GetChannelsLayout() const;
    void ExtractVertexArray(Vector3f* out) const;
    void ExtractUVArray(int set, Vector2f* out) const;
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }

    // Indices and submeshes.
    UInt32 GetSubMeshCount() const override { return UInt32(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(UInt32 index) const override { return m_SubMeshes[index]; }
    // The submesh at min(index, count - 1); the start of the empty array when there is none (only
    // its address may be used then).
    const SubMesh* GetSubMeshClamped(UInt32 index) const;
    UInt32 GetTotalIndexCount() const { return UInt32(m_IndexBuffer.size() / 2); }
    const UInt16* GetSubMeshIndexData(UInt32 submesh) const;
    const dynamic_array<UInt8>& GetIndexBuffer() const { return m_IndexBuffer; }
    void SetSubMeshCount(UInt32 count);
    void SetIndexData(UInt32 submesh, UInt32 count, const void* indices, int topology, int flags);
    bool SetIndicesWithChecks(const void* indices, UInt32 count, UInt32 submesh, int topology, int flags);
    // For a caller that builds a submesh's indices for its own vertices in place: room for count
    // indices (what the submesh held before is kept up to count, the rest zero; null for none),
    // and then the vertex range they use. No index is read back for checks.
    UInt16* ResizeSubMeshIndices(UInt32 submesh, UInt32 count, int topology);
    void SetSubMeshVertexRange(UInt32 submesh, UInt32 firstVertex, UInt32 vertexCount);
    void GetTriangles(MeshIndexList& out) const;
    void AppendTriangles(MeshIndexList& out, UInt32 submesh) const;
    void GetIndicesForSubMesh(MeshIndexList& out, UInt32 submesh) const;
    bool GetTriangle(UInt32 triangle, UInt32* outIndices) const;
    UInt32 GetPrimitiveCount() const;
    void Clear(bool keepVertexLayout);

    // Bounds.
    void RecalculateBounds();
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }

    // Change tracking and users.
    void WaitForPendingUse();
    void SetPendingFence(UInt32 fence);
    void SetChannelsDirty(UInt32 mask, bool indicesChanged);
    void AddObjectUser(ListNode<Corva::Component>& node);
    void AddIntermediateUser(MeshIntermediateUser& user);
    bool GetVerticesDirty() const { return m_VerticesDirty; }
    bool GetIndicesDirty() const { return m_IndicesDirty; }

    // Upload.
    VBO* GetOrCreateVBO(UInt32 requiredChannels = 0) override;
    void UploadMeshData(bool markNoLongerReadable);
    void MarkDynamic() { m_IsDynamic = true; }
    bool CopyToVBO(UInt32 channelMask, VBO& vbo);
    UInt32 GetChannelsInVBO() const { return m_ChannelsInVBO; }
    VBO* GetSharedVBO() const { return m_VBO; }
    // The vertex layout and data as the device's buffer operations take them.
    void GetVertexBufferData(VertexBufferData& out) const;

    // Skinning.
    int GetMaxBoneIndex();
    const void* GetSkinInfluences(int bonesPerVertex);
    const dynamic_array<MinMaxAABB>& GetCachedBoneBounds();
    bool SetBoneWeights(const BoneInfluence* influences, UInt32 count);
    void SetBindposes(const Matrix4x4f* matrices, UInt32 count);
    void UpdateVertexLayout();
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    const dynamic_array<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    dynamic_array<UInt32>& GetBoneNameHashes() { return m_BoneNameHashes; }
    UInt32 GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(UInt32 hash) { m_RootBoneNameHash = hash; }

    // Copies.
    static void CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix);
    static Mesh* InstantiateForOwner(Mesh* shared, Corva::Component* owner);
    // False, with the target unchanged, when a mesh is not readable, a source is the target or
    // the combined vertex count does not fit 16-bit indices.
    static bool CombineMeshes(const CombineInstance* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                              bool useTransforms);
    void* GetCollisionTriangleMesh() { return m_CollisionMesh.GetTriangleMesh(this); }
    void* GetCollisionConvexMesh() { return m_CollisionMesh.GetConvexMesh(this); }

    // Script-facing operations.
    bool GetCanAccessFromScript() const { return m_IsReadable; }
    void SetVertices(const Vector3f* positions, UInt32 count);
    void SetNormals(const Vector3f* normals, UInt32 count);
    void SetTangents(const Vector4f* tangents, UInt32 count);
    void SetUVChannel(int set, const Vector2f* uvs, UInt32 count);
    void SetColors32(const ColorRGBA32* colors, UInt32 count);
    void SetColors(const ColorRGBAf* colors, UInt32 count);
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    bool SetIndicesFromScript(const SInt32* indices, UInt32 count, UInt32 submesh, int topology);
    void GetIndicesChecked(MeshIndexList& out, UInt32 submesh) const;
    void RecalculateNormals();
    // The script members that are sequences of the operations above: "triangles" set, and the
    // strip setter and getter (an empty strip when the submesh is no single strip).
    bool SetTrianglesFromScript(const SInt32* indices, UInt32 count);
    bool SetTriangleStrip(const SInt32* strip, UInt32 count, UInt32 submesh);
    void GetTriangleStrip(MeshIndexList& out, UInt32 submesh) const;

    // Flags and state.
    UInt8 GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(UInt8 level) { m_MeshCompression = level; }
    UInt8 GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(UInt8 value) { m_StreamCompression = value; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    UInt32 GetInternalMeshID() const { return m_InternalMeshID; }
    SInt32 GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(SInt32 flags) { m_MeshUsageFlags = flags; }
    SInt32 GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetInternalVBOFlag(bool flag) { m_InternalVBOFlag = flag; }
    MeshCollisionData& GetCollisionMesh() { return m_CollisionMesh; }

private:
    friend void CompressMesh(class CompressedMesh&, Mesh&, int);
    friend void DecompressMesh(const class CompressedMesh&, Mesh&);
    friend class MeshTransferAccess;
    friend void CombineMeshVertices(const CombineInstance*, size_t, const std::string&, Mesh&, bool);

    void NotifyObjectUsers(const MessageIdentifier& message);
    void NotifyBoundsUsers();
    void UpdateVertexBuffer(UInt32 requiredChannels);
    void ClearSkinCaches();
    void ComputeBoneBounds();
    void ComputeSubMeshBounds(UInt32 submesh);
    // The common steps of the channel setters: false when nothing is to be copied (refused,
    // ignored or the channel removed).
    bool PrepareChannelFromScript(int channel, const void* values, UInt32 count, const char* name);

    VertexData m_VertexData;
    UInt8 m_MeshCompression = 0;
    UInt8 m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    UInt32 m_InternalMeshID = 0;
    SInt32 m_MeshUsageFlags = 0;
    dynamic_array<UInt8> m_IndexBuffer;
    dynamic_array<SubMesh> m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<UInt32> m_BoneNameHashes;
    UInt32 m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedSkin2;
    dynamic_array<SInt32> m_CachedSkin1;
    SInt32 m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    MeshCollisionData m_CollisionMesh;
    List<Corva::Component> m_ObjectUsers;
    List<MeshIntermediateUser> m_IntermediateUsers;
    UInt32 m_PendingFence = 0;
    bool m_HasPendingFence = false;
    SInt32 m_OwnerInstanceID = 0;
    VBO* m_VBO = nullptr;
    UInt32 m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    bool m_InternalVBOFlag = false;
};

// A new, empty mesh made at run time: registered with an instance ID, reset to its defaults and
// its after-load step run in loadMode.
Mesh* CreateRuntimeMesh(int loadMode, int memoryLabel);
