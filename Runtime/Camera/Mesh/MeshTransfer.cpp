// The serialized form of Mesh, version 8. Mesh bytes come from asset files: everything the read
// takes as stored is checked against the rest before the mesh keeps it, and a refused mesh is
// left empty.

#include <cstring>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Core/Math/AABBSerialize.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Core/Math/QuaternionfSerialize.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Camera/Mesh/CompressedMesh.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"

// Generates the traits for a type whose fields are transferred one after another. The body is
// taken as variadic arguments because braces do not shield commas from the preprocessor: the name
// table in the Matrix4x4f entry would otherwise be split into many macro arguments.
#define CORVA_PLAIN_SERIALIZE_TRAITS(Type, name, minimumSize, ...)                   \
    template <>                                                                       \
    struct SerializeTraits<Type>                                                      \
    {                                                                                 \
        static const char* GetTypeString() { return name; }                           \
        static constexpr bool kIsBasicType = false;                                   \
        static constexpr bool kMightContainPPtr = false;                              \
        static constexpr size_t kMinimumSerializedSize = minimumSize;                 \
        template <class TransferFunction>                                             \
        static void Transfer(Type& data, TransferFunction& transfer)                  \
        {                                                                             \
            __VA_ARGS__                                                               \
        }                                                                             \
    };

// The order of the calls is the order of the bytes, so moving a line changes the format. The size
// is the least an element can take: five 4-byte fields and a 24-byte box make 44 here. Types
// holding arrays or strings count them as empty, so BlendShapeData's four arrays come to 16, a
// 4-byte length for each.
CORVA_PLAIN_SERIALIZE_TRAITS(SubMesh, "SubMesh", 44, {
    transfer.Transfer(data.firstByte, "firstByte");
    transfer.Transfer(data.indexCount, "indexCount");
    transfer.Transfer(data.topology, "topology");
    transfer.Transfer(data.firstVertex, "firstVertex");
    transfer.Transfer(data.vertexCount, "vertexCount");
    transfer.Transfer(data.localAABB, "localAABB");
})

CORVA_PLAIN_SERIALIZE_TRAITS(BoneInfluence, "BoneInfluence", 32, {
    transfer.Transfer(data.weight[0], "weight[0]");
    transfer.Transfer(data.weight[1], "weight[1]");
    transfer.Transfer(data.weight[2], "weight[2]");
    transfer.Transfer(data.weight[3], "weight[3]");
    transfer.Transfer(data.boneIndex[0], "boneIndex[0]");
    transfer.Transfer(data.boneIndex[1], "boneIndex[1]");
    transfer.Transfer(data.boneIndex[2], "boneIndex[2]");
    transfer.Transfer(data.boneIndex[3], "boneIndex[3]");
})

CORVA_PLAIN_SERIALIZE_TRAITS(BlendShapeVertex, "BlendShapeVertex", 40, {
    transfer.Transfer(data.vertex, "vertex");
    transfer.Transfer(data.normal, "normal");
    transfer.Transfer(data.tangent, "tangent");
    transfer.Transfer(data.index, "index");
})

CORVA_PLAIN_SERIALIZE_TRAITS(MeshBlendShape, "MeshBlendShape", 12, {
    transfer.Transfer(data.firstVertex, "firstVertex");
    transfer.Transfer(data.vertexCount, "vertexCount");
    transfer.Transfer(data.hasNormals, "hasNormals");
    transfer.Transfer(data.hasTangents, "hasTangents");
    transfer.Align();
})

CORVA_PLAIN_SERIALIZE_TRAITS(MeshBlendShapeChannel, "MeshBlendShapeChannel", 16, {
    transfer.Transfer(data.name, "name");
    transfer.Transfer(data.nameHash, "nameHash");
    transfer.Transfer(data.frameIndex, "frameIndex");
    transfer.Transfer(data.frameCount, "frameCount");
})

CORVA_PLAIN_SERIALIZE_TRAITS(BlendShapeData, "BlendShapeData", 16, {
    transfer.Transfer(data.vertices, "vertices");
    transfer.Transfer(data.shapes, "shapes");
    transfer.Transfer(data.channels, "channels");
    transfer.Transfer(data.fullWeights, "fullWeights");
})

// Row by row: "e01" is row 0, column 1 of the column-major matrix.
CORVA_PLAIN_SERIALIZE_TRAITS(Matrix4x4f, "Matrix4x4f", 64, {
    static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                           "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
})

template <>
struct SerializeTraits<VertexData>
{
    static const char* GetTypeString() { return "VertexData"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 20;
    template <class TransferFunction>
    static void Transfer(VertexData& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Three overloads take the place of the usual template because building the type tree, reading and
// writing each go through a different method of CompressedMesh. Another kind of transfer finds no
// overload and fails to compile, unless its call is discarded first, as Mesh::Transfer does for
// remapping.
template <>
struct SerializeTraits<CompressedMesh>
{
    static const char* GetTypeString() { return "CompressedMesh"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 0;
    static void Transfer(CompressedMesh& data, TypeTreeBuilder& transfer) { data.TransferTypeTree(transfer); }
    static void Transfer(CompressedMesh& data, BinaryReadTransfer& transfer) { data.TransferRead(transfer); }
    static void Transfer(CompressedMesh& data, BinaryWriteTransfer& transfer) { data.TransferWrite(transfer); }
};

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Mesh)

// Checks of what a read took as stored; the first failure names its field.
class MeshTransferAccess
{
public:
    // Returns an empty string for a mesh that passes. The order counts: the index buffer's size is
    // found even before its bytes are read as 16-bit values, and the submesh ranges are then
    // measured against that buffer.
    static std::string Validate(const Mesh& mesh)
    {
        const UInt32 vertices = mesh.GetVertexCount();
        if (mesh.m_IndexBuffer.size() % 2 != 0)
            return FormatString("m_IndexBuffer holds %zu bytes, an odd count", mesh.m_IndexBuffer.size());
        const UInt16* indices = reinterpret_cast<const UInt16*>(mesh.m_IndexBuffer.data());
        const size_t indexCount = mesh.m_IndexBuffer.size() / 2;
        // A branch-free pass first (the compiler vectorises it); the offender is looked for only
        // on failure.
        bool anyOutside = indexCount != 0 && vertices == 0;
        if (vertices != 0)
        {
            // The largest index allowed, capped to what 16 bits can hold. With 100000 vertices the
            // cap gives 65535 and no index can fail; a bare cast of 99999 would give 34463 and
            // refuse good indices. Zero vertices are handled apart, since vertices - 1 would wrap
            // around.
            const UInt16 last = UInt16(vertices - 1 > 0xFFFF ? 0xFFFF : vertices - 1);
            UInt16 outside = 0;
            for (size_t i = 0; i < indexCount; ++i)
                outside |= UInt16(indices[i] > last);
            anyOutside = outside != 0;
        }
        if (anyOutside)
            for (size_t i = 0; i < indexCount; ++i)
                if (indices[i] >= vertices)
                    return FormatString("m_IndexBuffer[%zu] is %u, not below the %u vertices", i, indices[i],
                                        vertices);
        for (size_t s = 0; s < mesh.m_SubMeshes.size(); ++s)
        {
            const SubMesh& sub = mesh.m_SubMeshes[s];
            // Summed in 64 bits, because in 32 bits an indexCount of 2147483648 would double to 0
            // and pass as an empty range.
            if (UInt64(sub.firstByte) + UInt64(sub.indexCount) * 2 > mesh.m_IndexBuffer.size())
                return FormatString("m_SubMeshes[%zu] covers bytes %u to %llu of a %zu-byte index buffer", s,
                                    sub.firstByte, (unsigned long long)(UInt64(sub.firstByte) + UInt64(sub.indexCount) * 2),
                                    mesh.m_IndexBuffer.size());
            if (sub.firstByte % 2 != 0)
                return FormatString("m_SubMeshes[%zu].firstByte %u is odd: indices are 2 bytes", s, sub.firstByte);
            if (sub.topology < kTopologyTriangles || sub.topology > kTopologyPoints)
                return FormatString("m_SubMeshes[%zu].topology %d is not 0 to 5", s, sub.topology);
        }
        // Skinning is optional, but when present it has exactly one entry per vertex.
        if (!mesh.m_Skin.empty() && mesh.m_Skin.size() != vertices)
            return FormatString("m_Skin holds %zu entries for %u vertices", mesh.m_Skin.size(), vertices);
        for (size_t v = 0; v < mesh.m_Skin.size(); ++v)
            for (int k = 0; k < 4; ++k)
                if (mesh.m_Skin[v].boneIndex[k] < 0)
                    return FormatString("m_Skin[%zu].boneIndex[%d] is negative (%d)", v, k,
                                        mesh.m_Skin[v].boneIndex[k]);
        const BlendShapeData& shapes = mesh.m_Shapes;
        for (size_t i = 0; i < shapes.vertices.size(); ++i)
            if (shapes.vertices[i].index >= vertices)
                return FormatString("m_Shapes.vertices[%zu].index %u is not below the %u vertices", i,
                                    shapes.vertices[i].index, vertices);
        // Widening the first operand makes the whole sum 64-bit, so a large firstVertex cannot
        // wrap back into range.
        for (size_t i = 0; i < shapes.shapes.size(); ++i)
            if (UInt64(shapes.shapes[i].firstVertex) + shapes.shapes[i].vertexCount > shapes.vertices.size())
                return FormatString("m_Shapes.shapes[%zu] reaches past the %zu shape vertices", i,
                                    shapes.vertices.size());
        for (size_t i = 0; i < shapes.channels.size(); ++i)
        {
            const MeshBlendShapeChannel& channel = shapes.channels[i];
            // One frame range indexes both shapes and fullWeights, so its end has to fit the two
            // arrays. The sum is 64-bit because 2147483647 + 1 overflows an int. The signs are
            // tested separately: frameIndex -1 with frameCount 1 ends at 0, which would pass the
            // end tests alone.
            const SInt64 end = SInt64(channel.frameIndex) + channel.frameCount;
            if (channel.frameIndex < 0 || channel.frameCount < 0 || end > SInt64(shapes.shapes.size()) ||
                end > SInt64(shapes.fullWeights.size()))
                return FormatString("m_Shapes.channels[%zu] frames %d + %d reach past %zu shapes or %zu full weights",
                                    i, channel.frameIndex, channel.frameCount, shapes.shapes.size(),
                                    shapes.fullWeights.size());
        }
        return std::string();
    }

    // Drops the geometry, skin, shapes and bounds together, so that no part is left referring to
    // another that was refused. One default submesh remains, the same state that Mesh::Clear
    // leaves.
    static void Empty(Mesh& mesh)
    {
        VertexData empty;
        mesh.m_VertexData.Swap(empty);
        mesh.m_IndexBuffer.clear();
        mesh.m_SubMeshes.clear();
        mesh.m_SubMeshes.push_back(SubMesh());
        mesh.m_Shapes.Clear();
        mesh.m_BindPose.clear();
        mesh.m_BoneNameHashes.clear();
        mesh.m_Skin.clear();
        mesh.ClearSkinCaches();
        mesh.m_LocalAABB = AABB::zero;
    }
};

// One body serves the type tree, reading and writing, so the three agree on field order. A read
// goes through the plain fields, then either the raw streams or the packed form, then the bounds
// and usage flags, and is validated last. A failure along the way marks the stream, and the
// closing test empties the mesh.
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The else branch is needed: it makes the compiler discard the rest for a remapping transfer,
    // which a bare return would not do.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;  // a mesh holds no object references
    else
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(8);
        transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
        transfer.Transfer(m_Shapes, "m_Shapes", 1);
        transfer.Transfer(m_BindPose, "m_BindPose", 1);
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", 1);
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", 1);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression", 1);
        transfer.Transfer(m_StreamCompression, "m_StreamCompression", 1);
        transfer.Transfer(m_IsReadable, "m_IsReadable", 1);
        transfer.Transfer(m_KeepVertices, "m_KeepVertices", 1);
        transfer.Transfer(m_KeepIndices, "m_KeepIndices", 1);
        transfer.Align();

        // Uses m_MeshCompression as transferred a few lines above, so on a read it already holds
        // the stored value and picks the same branch as the writer did. In-memory copies carry the
        // raw streams whatever the setting.
        const bool compressed = m_MeshCompression != 0 && !(transfer.GetFlags() & kTransferInMemoryCopy);
        if (!compressed)
        {
            transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
            // Index bytes need not end on an aligned position: a single triangle takes 6 bytes.
            transfer.Align();
            transfer.Transfer(m_Skin, "m_Skin", 1);
            transfer.Transfer(m_VertexData, "m_VertexData", 1);
        }
        else
        {
            // The compressed form stands in for these three; they travel empty.
            dynamic_array<UInt8> indices(kMemTempAlloc);
            // The same names and order as in the branch above keep the layout identical for both
            // forms. On a read, whatever is stored in these fields goes to locals and is dropped,
            // so the mesh's own streams are filled by DecompressMesh alone.
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            VertexData vertices;
            transfer.Transfer(indices, "m_IndexBuffer", 1);
            transfer.Align();
            transfer.Transfer(skin, "m_Skin", 1);
            transfer.Transfer(vertices, "m_VertexData", 1);
        }
        transfer.Align();

        // Transferred in both cases to keep the layout fixed; without compression it goes out as
        // constructed.
        CompressedMesh packed;
        if constexpr (TransferFunction::IsWriting())
            if (compressed)
                CompressMesh(packed, *this, m_MeshCompression);
        transfer.Transfer(packed, "m_CompressedMesh", 1);
        if constexpr (TransferFunction::IsReading())
        {
            // A read that already failed may have left packed incomplete, so it is not looked at.
            // Otherwise its own Validate has to pass before DecompressMesh unpacks it into this
            // mesh.
            if (compressed && !transfer.HasFailed())
            {
                const std::string problem = packed.Validate();
                if (problem.empty())
                    DecompressMesh(packed, *this);
                else
                {
                    ErrorString(FormatString("Refusing the compressed mesh of '%s': %s",
                                             transfer.GetStream().GetCacher()->GetPathName().c_str(),
                                             problem.c_str()));
                    // Marking the stream is what carries the refusal on: the checks at the end are
                    // skipped and the mesh is emptied there.
                    transfer.GetStream().MarkFailed();
                }
            }
        }

        // Read after decompression, so the stored bounds are the ones the mesh ends up with.
        transfer.Transfer(m_LocalAABB, "m_LocalAABB", 1);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);

        if constexpr (TransferFunction::IsReading())
        {
            if (!transfer.HasFailed())
            {
                // Placed after both branches, so raw streams and decompressed ones pass the same
                // checks, and run before the mesh is used by anything outside this call.
                const std::string problem = MeshTransferAccess::Validate(*this);
                if (!problem.empty())
                {
                    ErrorString(FormatString("Refusing the mesh '%s' of '%s': %s", GetName(),
                                             transfer.GetStream().GetCacher()->GetPathName().c_str(),
                                             problem.c_str()));
                    transfer.GetStream().MarkFailed();
                }
            }
            // Asked again rather than joined to the test above, because Validate may have marked
            // the stream in between. It covers a read that broke off, a refused packed form and a
            // refused mesh alike.
            if (transfer.HasFailed())
                MeshTransferAccess::Empty(*this);
        }
    }
}
