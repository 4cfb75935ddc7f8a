/*
 * Converts a mesh to and from bit-packed vectors, and serializes and checks those vectors.
 * CompressMesh quantizes vertex channels, indices and skin into the vectors, and DecompressMesh
 * rebuilds a float-layout mesh from them. The two share unwritten conventions: z of normals and
 * tangents is kept only as a sign, both UV sets sit in one vector, and skin weights are whole
 * parts of 31 with the fourth left out. Validate tests the counts that follow from these
 * conventions. DecompressMesh does not repeat those tests, so data from a stream has to pass
 * Validate first.
 */
#include "Runtime/Camera/Mesh/CompressedMesh.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
// Bits per stored component for one compression level; tangents use the normal width too.
struct LevelBits
{
    int position;
    int uv;
    int normal;
};
// Indexed by level - 1, so a higher level means fewer bits. At level 2 a position component takes
// 16 bits, and 60,000 vertices need 360,000 bytes instead of 720,000 as floats.
const LevelBits kLevelBits[3] = {{20, 16, 8}, {16, 10, 8}, {10, 8, 6}};

// Describes one vector as a named field in the type tree. The float and integer forms have
// separate descriptions, so isFloat must agree with the form the streams use.
template <class TransferFunction>
void TransferVector(TransferFunction& transfer, PackedBitVector& v, const char* name, bool isFloat)
{
    transfer.BeginField(name, "PackedBitVector", &v, 0);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        isFloat ? v.TransferTypeTreeFloat(transfer) : v.TransferTypeTreeInt(transfer);
    transfer.EndField();
}

// The read and write transfers have no field nodes: the vector's form is all there is.
template <class TransferFunction>
void TransferVectorStream(TransferFunction& transfer, PackedBitVector& v, bool isFloat)
{
    if constexpr (TransferFunction::IsReading())
        isFloat ? v.TransferReadFloat(transfer) : v.TransferReadInt(transfer);
    else
        isFloat ? v.TransferWriteFloat(transfer) : v.TransferWriteInt(transfer);
}

// The one list of serialized vectors, expanded for the type tree, reading, writing and validation.
// Its order is the stream order, so moving, adding or removing an entry changes the data layout.
// The flag selects the float or the integer form of the vector.
#define CORVA_COMPRESSED_MESH_FIELDS(F)                                                                     \
    F(m_Vertices, true) F(m_UV, true) F(m_BindPoses, true) F(m_Normals, true) F(m_Tangents, true)          \
        F(m_Weights, false) F(m_NormalSigns, false) F(m_TangentSigns, false) F(m_BoneIndices, false)       \
            F(m_Triangles, false) F(m_Colors, false)

// Gives a null iterator when the channel is not stored as floats, so callers treat such a channel
// like a missing one instead of reading its bytes as floats.
template <class T>
StrideIterator<T> FloatChannel(const VertexData& data, int channel)
{
    if (data.GetChannel(channel).format != kChannelFormatFloat)
        return StrideIterator<T>{nullptr, 0};
    return data.MakeStrideIterator<T>(channel);
}
}  // namespace

void CompressedMesh::TransferTypeTree(TypeTreeBuilder& transfer)
{
// #field turns the member's name into the field name in the tree, so renaming a member also
// changes the serialized description.
#define F(field, isFloat) TransferVector(transfer, field, #field, isFloat);
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
}

void CompressedMesh::TransferRead(BinaryReadTransfer& transfer)
{
#define F(field, isFloat) TransferVectorStream(transfer, field, isFloat);
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
}

void CompressedMesh::TransferWrite(BinaryWriteTransfer& transfer)
{
#define F(field, isFloat) TransferVectorStream(transfer, field, isFloat);
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
}

// Returns the empty string when the vectors fit together, else a message for the first mismatch.
// Bit sizes and byte counts are tested first, because the skin check further down unpacks two of
// the vectors.
std::string CompressedMesh::Validate() const
{
#define F(field, isFloat)                                                                                        \
    if (field.m_BitSize > 32)                                                                                    \
        return FormatString(#field ".m_BitSize %u is above 32", field.m_BitSize);                                \
    if (field.m_Data.size() < field.GetNeededBytes())                                                            \
        return FormatString(#field " holds %zu bytes, %llu items of %u bits need %llu", field.m_Data.size(),      \
                            (unsigned long long)field.m_NumItems, field.m_BitSize,                               \
                            (unsigned long long)field.GetNeededBytes());
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
    // The packer gives float vectors at least one bit per item, so their data bounds their
    // counts; a zero bit size would let a count claim any number of items for free.
#define F(field, isFloat)                                                                                        \
    if (isFloat && field.m_NumItems != 0 && field.m_BitSize == 0)                                                \
        return FormatString(#field " holds %u items of 0 bits", field.m_NumItems);
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
    if (m_Vertices.m_NumItems % 3 != 0)
        return FormatString("m_Vertices holds %u items, not a multiple of 3", m_Vertices.m_NumItems);
    // The vertex count that the other vectors are measured against. It is 64 bits wide because 4 *
    // v can pass the 32-bit range: the largest item count gives about 1.43 billion vertices, and
    // four times that is about 5.7 billion.
    const UInt64 v = m_Vertices.m_NumItems / 3;
    // Two floats per vertex for one UV set, four for two sets. With 100 vertices only 0, 200 or
    // 400 items pass.
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems != 2 * v && m_UV.m_NumItems != 4 * v)
        return FormatString("m_UV holds %u items for %llu vertices", m_UV.m_NumItems, (unsigned long long)v);
    // Normals need both vectors or neither: x and y per vertex in one, the sign of z in the other.
    if ((m_Normals.m_NumItems != 0 || m_NormalSigns.m_NumItems != 0) &&
        (m_Normals.m_NumItems != 2 * v || m_NormalSigns.m_NumItems != v))
        return FormatString("m_Normals holds %u items and m_NormalSigns %u for %llu vertices", m_Normals.m_NumItems,
                            m_NormalSigns.m_NumItems, (unsigned long long)v);
    // Tangents carry two signs per vertex, one for z and one for w.
    if ((m_Tangents.m_NumItems != 0 || m_TangentSigns.m_NumItems != 0) &&
        (m_Tangents.m_NumItems != 2 * v || m_TangentSigns.m_NumItems != 2 * v))
        return FormatString("m_Tangents holds %u items and m_TangentSigns %u for %llu vertices",
                            m_Tangents.m_NumItems, m_TangentSigns.m_NumItems, (unsigned long long)v);
    if (m_Colors.m_NumItems != 0 && m_Colors.m_NumItems != v)
        return FormatString("m_Colors holds %u items for %llu vertices", m_Colors.m_NumItems, (unsigned long long)v);
    if (m_BindPoses.m_NumItems % 16 != 0)
        return FormatString("m_BindPoses holds %u items, not a multiple of 16", m_BindPoses.m_NumItems);
    // Integer vectors of 0 bits (all values zero) are bounded by the vertices: none holds more
    // than four items per vertex.
#define F(field, isFloat)                                                                                        \
    if (!isFloat && field.m_BitSize == 0 && UInt64(field.m_NumItems) > 4 * v)                                   \
        return FormatString(#field " holds %u items of 0 bits for %llu vertices", field.m_NumItems,               \
                            (unsigned long long)v);
    // This expansion also bounds the memory the unpacking below asks for, since a vector of 0 bits
    // needs no data to back its count.
    CORVA_COMPRESSED_MESH_FIELDS(F)
#undef F
    if (m_Triangles.m_NumItems != 0 && m_Triangles.m_BitSize > 16)
        return FormatString("m_Triangles.m_BitSize %u is above the 16 bits of an index", m_Triangles.m_BitSize);

    // Weights and bone indices are walked as the decoder walks them: every vertex must find its
    // items and nothing may be left over.
    if (m_Weights.m_NumItems == 0 && m_BoneIndices.m_NumItems == 0)
        return std::string();
    if (v == 0)
        return "m_Weights holds items but there are no vertices";
    dynamic_array<UInt32> weights(kMemTempAlloc), bones(kMemTempAlloc);
    weights.resize_uninitialized(m_Weights.m_NumItems);
    bones.resize_uninitialized(m_BoneIndices.m_NumItems);
    UnpackInts(m_Weights, weights.data());
    UnpackInts(m_BoneIndices, bones.data());
    // Separate cursors, because the vectors advance at different rates: a vertex with four bones
    // takes three weights but four bone indices.
    size_t w = 0, b = 0;
    for (UInt64 vertex = 0; vertex < v; ++vertex)
    {
        UInt32 sum = 0;
        for (int slot = 0; slot < 4; ++slot)
        {
            // The fourth weight is never stored, as it is what the first three leave of 31, so
            // this slot consumes a bone index only.
            if (slot == 3)
            {
                if (b >= bones.size())
                    return FormatString("m_BoneIndices runs out at vertex %llu", (unsigned long long)vertex);
                ++b;
                break;
            }
            if (w >= weights.size() || b >= bones.size())
                return FormatString("m_Weights or m_BoneIndices runs out at vertex %llu", (unsigned long long)vertex);
            sum += weights[w++];
            ++b;
            // A sum of 31 is full weight and ends the vertex early. Stored weights 16 and 15 take
            // two slots, and the next weight belongs to the next vertex.
            if (sum >= 31)
                break;
        }
        // Weights 20 and 15 would end at 35, more than a full weight, and are rejected.
        if (sum > 31)
            return FormatString("m_Weights of vertex %llu sum to %u of 31", (unsigned long long)vertex, sum);
    }
    if (w != weights.size() || b != bones.size())
        return FormatString("m_Weights or m_BoneIndices holds items beyond the %llu vertices", (unsigned long long)v);
    // The vector holds unsigned values but the decoder casts them to SInt32, so anything above
    // 0x7FFFFFFF would turn negative.
    for (UInt32 bone : bones)
        if (bone > 0x7FFFFFFFu)
            return FormatString("m_BoneIndices holds the negative bone index %d", SInt32(bone));
    return std::string();
}

// Fills the vectors from the mesh's channels, indices and skin. A vector whose source is missing,
// or not in the expected format, is not written and keeps what it held on entry, so compressed
// should come in empty for such a channel to count as absent.
void CompressMesh(CompressedMesh& compressed, Mesh& mesh, int level)
{
    // Levels outside 1 to 3 are clamped to the nearest row, so 0 packs like 1 and 5 like 3.
    const LevelBits& bits = kLevelBits[(level < 1 ? 1 : level > 3 ? 3 : level) - 1];
    const VertexData& data = mesh.m_VertexData;
    const UInt32 v = data.GetVertexCount();
    const bool hasData = data.GetDataPtr() != nullptr;

    const StrideIterator<Vector3f> positions = FloatChannel<Vector3f>(data, kChannelPosition);
    if (hasData && positions.pointer)
        PackFloats(compressed.m_Vertices, &positions.pointer->x, 3, int(positions.stride), int(v), bits.position,
                   false);

    // The index buffer is held as bytes, and half its size is the number of 16-bit indices.
    PackInts(compressed.m_Triangles, reinterpret_cast<const UInt16*>(mesh.m_IndexBuffer.data()),
             UInt32(mesh.m_IndexBuffer.size() / 2));

    const StrideIterator<Vector2f> uv = FloatChannel<Vector2f>(data, kChannelUV);
    const StrideIterator<Vector2f> uv2 = FloatChannel<Vector2f>(data, kChannelUV2);
    if (hasData && uv.pointer)
    {
        // Both UV sets go into one vector, the whole first set and then the whole second. With 100
        // vertices, entries 0 to 99 are the first set and 100 to 199 the second, 400 floats in
        // all; the decoder tells the two cases apart by this count.
        dynamic_array<Vector2f> gathered(kMemTempAlloc);
        gathered.resize_uninitialized(size_t(v) * (uv2.pointer ? 2 : 1));
        for (UInt32 i = 0; i < v; ++i)
            gathered[i] = uv[i];
        if (uv2.pointer)
            for (UInt32 i = 0; i < v; ++i)
                gathered[v + i] = uv2[i];
        PackFloats(compressed.m_UV, &gathered.data()->x, 2, 8, int(gathered.size()), bits.uv, true);
    }
    else if (data.HasChannel(kChannelUV2))
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");

    const StrideIterator<Vector3f> normals = FloatChannel<Vector3f>(data, kChannelNormal);
    if (hasData && normals.pointer)
    {
        // Only x and y are packed; the decoder finds z from the unit length, so normals are
        // expected to be normalized. (0, 0.6, 0.8) stores 0, 0.6 and sign 1, and comes back with z
        // = sqrt(1 - 0.36) = 0.8, up to the precision lost in packing.
        PackFloats(compressed.m_Normals, &normals.pointer->x, 2, int(normals.stride), int(v), bits.normal, false);
        dynamic_array<UInt32> signs(kMemTempAlloc);
        signs.resize_uninitialized(v);
        for (UInt32 i = 0; i < v; ++i)
            signs[i] = normals[i].z > 0 ? 1u : 0u;
        PackInts(compressed.m_NormalSigns, signs.data(), v);
    }

    const StrideIterator<Vector4f> tangents = FloatChannel<Vector4f>(data, kChannelTangent);
    if (hasData && tangents.pointer)
    {
        PackFloats(compressed.m_Tangents, &tangents.pointer->x, 2, int(tangents.stride), int(v), bits.normal, false);
        dynamic_array<UInt32> signs(kMemTempAlloc);
        // The signs are interleaved, z at even and w at odd positions. Of w nothing but the sign
        // survives, so it decodes as 1 or -1.
        signs.resize_uninitialized(size_t(v) * 2);
        for (UInt32 i = 0; i < v; ++i)
        {
            signs[2 * i] = tangents[i].z > 0 ? 1u : 0u;
            signs[2 * i + 1] = tangents[i].w > 0 ? 1u : 0u;
        }
        PackInts(compressed.m_TangentSigns, signs.data(), v * 2);
    }

    // FloatChannel would refuse this format, so the iterator is taken directly and the color
    // format is tested in the condition below.
    const StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    if (hasData && colors.pointer && data.GetChannel(kChannelColor).format == kChannelFormatColor)
    {
        dynamic_array<UInt32> words(kMemTempAlloc);
        words.resize_uninitialized(v);
        // Each color is copied as four raw bytes into one word. DecompressMesh copies them back
        // the same way, so the two must change together.
        for (UInt32 i = 0; i < v; ++i)
            memcpy(&words[i], &colors[i], 4);
        PackInts(compressed.m_Colors, words.data(), v);
    }

    if (!mesh.m_Skin.empty())
    {
        dynamic_array<UInt32> weights(kMemTempAlloc), bones(kMemTempAlloc);
        for (const BoneInfluence& influence : mesh.m_Skin)
        {
            // The highest slot with a nonzero weight, 0 when there is none. Zero weights before it
            // are still stored to keep the slots in place: (0.5, 0, 0.5, 0) gives last = 2 and
            // three entries.
            int last = 0;
            for (int k = 1; k < 4; ++k)
                if (influence.weight[k] != 0)
                    last = k;
            UInt32 total = 0;
            // Stores at most three weights and stops once they reach 31, the point where the
            // decoder stops reading too. Slot 0 is written even when its weight is 0, so each
            // vertex has at least one entry.
            for (int k = 0; k <= last && k <= 2 && (k == 0 || total < 31); ++k)
            {
                const UInt32 q = FloatToUInt32Saturated(influence.weight[k] * 31.0f);
                weights.push_back(q);
                bones.push_back(UInt32(influence.boneIndex[k]));
                total += q;
            }
            // Makes every short sum decodable. With four bones and parts 16, 8 and 4 the total is
            // 28, so only the fourth bone's index is added and its weight is implied as 3. With
            // two bones and parts 16 and 14 the missing 1 goes to the last weight, making it 15;
            // otherwise the decoder would go on into the next vertex's items.
            if (last == 3 && total <= 30)
                bones.push_back(UInt32(influence.boneIndex[3]));
            else if (last <= 2 && total <= 30)
                weights.back() += 31 - total;
        }
        PackInts(compressed.m_Weights, weights.data(), UInt32(weights.size()));
        PackInts(compressed.m_BoneIndices, bones.data(), UInt32(bones.size()));
    }
}

// Rebuilds the mesh from vectors whose counts follow the rules in Validate. Indices are unpacked
// first, then the vertex buffer is sized from the channels present, and only after that are the
// channels written into it.
void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    mesh.m_IndexBuffer.resize_uninitialized(size_t(compressed.m_Triangles.m_NumItems) * 2);
    UnpackInts(compressed.m_Triangles, reinterpret_cast<UInt16*>(mesh.m_IndexBuffer.data()));

    // The channel mask is derived from which vectors hold items. Two UV sets are recognized by 4 *
    // v floats, and the extra test for v keeps an empty mesh, where 0 == 0, from claiming a second
    // set.
    const UInt32 v = compressed.m_Vertices.m_NumItems / 3;
    UInt32 mask = 0;
    if (v)
        mask |= 1u << kChannelPosition;
    if (compressed.m_Normals.m_NumItems)
        mask |= 1u << kChannelNormal;
    if (compressed.m_Colors.m_NumItems)
        mask |= 1u << kChannelColor;
    if (compressed.m_UV.m_NumItems)
        mask |= 1u << kChannelUV;
    if (compressed.m_UV.m_NumItems == 4 * v && v)
        mask |= 1u << kChannelUV2;
    if (compressed.m_Tangents.m_NumItems)
        mask |= 1u << kChannelTangent;
    // Unpacking writes floats, so the channels are laid out as floats whatever the device
    // prefers; the upload re-lays them if it wants another layout.
    mesh.ResizeVertices(v, mask, mesh.GetStreamsLayout(), kChannelLayoutFloat);
    const VertexData& data = mesh.m_VertexData;
    // Without vertex storage nothing more is unpacked, so bind poses and skin stay as they were
    // although the indices are already replaced.
    if (!data.GetDataPtr())
        return;

    const StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    if (positions.pointer)
        UnpackFloats(compressed.m_Vertices, &positions.pointer->x, 3, int(positions.stride));
    const StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kChannelUV);
    if (uv.pointer)
        UnpackFloats(compressed.m_UV, &uv.pointer->x, 2, int(uv.stride), 0, int(v));
    // The second set starts after the 2 * v floats of the first, mirroring the order in which
    // CompressMesh gathered them.
    const StrideIterator<Vector2f> uv2 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
    if (uv2.pointer)
        UnpackFloats(compressed.m_UV, &uv2.pointer->x, 2, int(uv2.stride), int(2 * v), int(v));

    if (compressed.m_BindPoses.m_NumItems)
    {
        // Each matrix takes 16 consecutive floats.
        mesh.m_BindPose.resize_uninitialized(compressed.m_BindPoses.m_NumItems / 16);
        UnpackFloats(compressed.m_BindPoses, &mesh.m_BindPose.data()->Get(0, 0), 16, int(sizeof(Matrix4x4f)));
    }

    dynamic_array<float> xy(kMemTempAlloc);
    dynamic_array<UInt32> signs(kMemTempAlloc);
    const StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kChannelNormal);
    const StrideIterator<Vector4f> tangents = data.MakeStrideIterator<Vector4f>(kChannelTangent);
    // Pass 0 rebuilds normals and pass 1 tangents. Both recover z the same way and differ in the
    // sign layout and in the extra w.
    for (int pass = 0; pass < 2; ++pass)
    {
        const PackedBitVector& values = pass == 0 ? compressed.m_Normals : compressed.m_Tangents;
        const PackedBitVector& signBits = pass == 0 ? compressed.m_NormalSigns : compressed.m_TangentSigns;
        // The cast only gives both branches one type for the null test; nothing is read through
        // it.
        if ((pass == 0 ? normals.pointer : reinterpret_cast<Vector3f*>(tangents.pointer)) == nullptr)
            continue;
        xy.resize_uninitialized(size_t(v) * 2);
        signs.resize_uninitialized(signBits.m_NumItems);
        UnpackFloats(values, xy.data(), 1, 4);
        UnpackInts(signBits, signs.data());
        // Normals have one sign per vertex and tangents two, so the z sign of vertex i is at i or
        // at 2 * i.
        const UInt32 signStep = pass == 0 ? 1 : 2;
        for (UInt32 i = 0; i < v; ++i)
        {
            float x = xy[2 * i], y = xy[2 * i + 1];
            // Quantization can push x and y slightly past unit length, where the square root would
            // give NaN. For x = 0.8 and y = 0.61, s is -0.0121; the pair is divided by its length
            // of about 1.006 and z becomes 0.
            const float s = 1.0f - x * x - y * y;
            float z;
            if (s >= 0)
                z = std::sqrt(s);
            else
            {
                const float length = std::sqrt(x * x + y * y);
                x /= length;
                y /= length;
                z = 0;
            }
            if (signs[i * signStep] == 0)
                z = -z;
            if (pass == 0)
                normals[i] = Vector3f(x, y, z);
            else
                tangents[i] = Vector4f(x, y, z, signs[i * 2 + 1] == 0 ? -1.0f : 1.0f);
        }
    }

    const StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    if (colors.pointer)
    {
        dynamic_array<UInt32> words(kMemTempAlloc);
        words.resize_uninitialized(v);
        UnpackInts(compressed.m_Colors, words.data());
        for (UInt32 i = 0; i < v; ++i)
            memcpy(&colors[i], &words[i], 4);
    }

    if (compressed.m_Weights.m_NumItems)
    {
        dynamic_array<UInt32> weights(kMemTempAlloc), bones(kMemTempAlloc);
        weights.resize_uninitialized(compressed.m_Weights.m_NumItems);
        bones.resize_uninitialized(compressed.m_BoneIndices.m_NumItems);
        UnpackInts(compressed.m_Weights, weights.data());
        UnpackInts(compressed.m_BoneIndices, bones.data());
        BoneInfluence zero;
        // Slots the packed data does not mention keep weight 0 and bone 0.
        memset(&zero, 0, sizeof(zero));
        mesh.m_Skin.clear();
        mesh.m_Skin.resize_initialized(v, zero);
        size_t w = 0, b = 0;
        for (UInt32 i = 0; i < v; ++i)
        {
            BoneInfluence& out = mesh.m_Skin[i];
            UInt32 sum = 0;
            // Reads the entries of one vertex until they sum to 31 or three are taken, the same
            // walk as in Validate. The cursors carry over between vertices, so a single miscounted
            // entry would shift all later ones.
            for (int slot = 0; slot < 3 && sum < 31 && w < weights.size() && b < bones.size(); ++slot)
            {
                out.weight[slot] = float(weights[w]) / 31.0f;
                sum += weights[w++];
                out.boneIndex[slot] = SInt32(bones[b++]);
                // A sum still short after three weights means a fourth bone follows. Parts 16, 8
                // and 4 leave 3, so slot 3 gets weight 3/31 and the next bone index.
                if (slot == 2 && sum < 31 && b < bones.size())
                {
                    out.weight[3] = float(31 - sum) / 31.0f;
                    out.boneIndex[3] = SInt32(bones[b++]);
                }
            }
        }
    }
}
