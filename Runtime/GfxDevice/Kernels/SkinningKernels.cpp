/*
 * Skins packed vertex records on the CPU: for each vertex it blends the bone matrices named by its
 * influence record into one matrix, then applies that to the position and, where present, to the
 * normal and tangent. The work exists twice, as plain C++ and as SSE2, with the additions in the
 * same order so that results can be compared. Bone count and channels are template arguments, so
 * the loops hold no run-time test on them. Macros turn the templates into plain functions, and the
 * table pairs each vector kernel with its scalar reference.
 */
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/KernelVectorOps.h"

namespace
{
// Source and destination records, in floats.
template <bool Normals, bool Tangents>
constexpr int kRecordFloats = 3 + (Normals ? 3 : 0) + (Tangents ? 4 : 0);

// Maps a bone count to its influence record, so that stepping a typed pointer moves by 4, 16 or 32
// bytes. The general template has no definition, so any other count fails to compile.
template <int Bones>
struct Influence;
template <>
struct Influence<1>
{
    typedef int32_t Record;
};
template <>
struct Influence<2>
{
    typedef BoneInfluence2 Record;
};
template <>
struct Influence<4>
{
    typedef BoneInfluence4 Record;
};

// Overloaded on the record type so that SkinVector can prefetch the next vertex's first bone with
// the same line for each bone count.
inline int FirstIndex(const int32_t& record) { return record; }
inline int FirstIndex(const BoneInfluence2& record) { return record.index[0]; }
inline int FirstIndex(const BoneInfluence4& record) { return record.index[0]; }

// --- Plain C++ ----------------------------------------------------------------------------------
// M = sum of w_k x table[i_k] over all sixteen elements, weights as given.
template <int Bones>
void BlendScalar(const Matrix4x4f* bones, const typename Influence<Bones>::Record& influence, float* m)
{
    // One-bone records carry no weight; the matrix is taken whole, as if the weight were 1.
    if constexpr (Bones == 1)
    {
        for (int e = 0; e < 16; ++e)
            m[e] = bones[influence].m_Data[e];
    }
    else
    {
        for (int e = 0; e < 16; ++e)
        {
            // Weights 0.75 and 0.25 on elements 4 and 8 give 3 + 2 = 5. Nothing divides by the sum
            // of the weights, so weights that do not add up to 1 scale the result, translation
            // included.
            float sum = influence.weight[0] * bones[influence.index[0]].m_Data[e];
            for (int k = 1; k < Bones; ++k)
                sum += influence.weight[k] * bones[influence.index[k]].m_Data[e];
            m[e] = sum;
        }
    }
}

// Applies the upper three rows of m to v; point adds the translation in m[12..14], which
// directions must not receive. out must not overlap v, because out[0] is stored before v[0] is
// read again for the next row.
inline void TransformScalar(const float* m, const float* v, float* out, bool point)
{
    for (int r = 0; r < 3; ++r)
    {
        float s = m[r] * v[0] + m[r + 4] * v[1];
        s += m[r + 8] * v[2];
        out[r] = point ? s + m[r + 12] : s;
    }
}

template <int Bones, bool Normals, bool Tangents>
void SkinScalar(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                void* destination)
{
    // 3, 6 or 10 floats, that is 12, 24 or 40 bytes. This has to agree with SkinVertexRecordSize,
    // from which the dispatcher works out the end of the source; otherwise the loop would step
    // over end without ever equalling it.
    constexpr int kFloats = kRecordFloats<Normals, Tangents>;
    const float* src = static_cast<const float*>(sourceBegin);
    const float* end = static_cast<const float*>(sourceEnd);
    const auto* influence = static_cast<const typename Influence<Bones>::Record*>(influences);
    float* dst = static_cast<float*>(destination);
    for (; src != end; src += kFloats, dst += kFloats, ++influence)
    {
        float m[16];
        BlendScalar<Bones>(bones, *influence, m);
        TransformScalar(m, src, dst, true);
        // Normals go through the same blended matrix as positions and are not brought back to unit
        // length, so any scale in the bones shows in the result.
        if constexpr (Normals)
            TransformScalar(m, src + 3, dst + 3, false);
        if constexpr (Tangents)
        {
            TransformScalar(m, src + 6, dst + 6, false);
            // The fourth tangent float is not a coordinate to transform; it passes through
            // unchanged.
            dst[9] = src[9];
        }
    }
}

// --- SSE2 ---------------------------------------------------------------------------------------
template <int Bones>
inline KernelOps::Columns BlendVector(const Matrix4x4f* bones, const typename Influence<Bones>::Record& influence)
{
    using namespace KernelOps;
    if constexpr (Bones == 1)
        return LoadColumns(bones[influence].m_Data);
    else
    {
        // Sixteen bytes are loaded for two bones as well, which stays inside the record because
        // its two indices follow the two weights.
        __m128 weights = _mm_loadu_ps(influence.weight);  // lanes past Bones are the indices: unused
        // Each shuffle spreads one weight over all four lanes, so that it scales a whole column at
        // a time. The first bone starts the sum and the others are added to it.
        Columns m = Scaled(bones[influence.index[0]].m_Data, _mm_shuffle_ps(weights, weights, _MM_SHUFFLE(0, 0, 0, 0)));
        Accumulate(m, bones[influence.index[1]].m_Data, _mm_shuffle_ps(weights, weights, _MM_SHUFFLE(1, 1, 1, 1)));
        if constexpr (Bones == 4)
        {
            Accumulate(m, bones[influence.index[2]].m_Data, _mm_shuffle_ps(weights, weights, _MM_SHUFFLE(2, 2, 2, 2)));
            Accumulate(m, bones[influence.index[3]].m_Data, _mm_shuffle_ps(weights, weights, _MM_SHUFFLE(3, 3, 3, 3)));
        }
        return m;
    }
}

// Same steps as SkinScalar, with the blended matrix kept in registers. Each channel is loaded
// before it is stored, and no store reaches past its own channel.
template <int Bones, bool Normals, bool Tangents>
void SkinVector(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                void* destination)
{
    using namespace KernelOps;
    constexpr int kFloats = kRecordFloats<Normals, Tangents>;
    const float* src = static_cast<const float*>(sourceBegin);
    const float* end = static_cast<const float*>(sourceEnd);
    const auto* influence = static_cast<const typename Influence<Bones>::Record*>(influences);
    float* dst = static_cast<float*>(destination);
    for (; src != end; src += kFloats, dst += kFloats, ++influence)
    {
        // A prefetch never faults, so running ahead of the last vertex is harmless; the next
        // influence record is read only while there is one.
        __builtin_prefetch(reinterpret_cast<const char*>(src) + 256);
        // Reading influence[1] is a real access, unlike the prefetch, so on the last vertex it
        // would run past the influence array.
        if (src + kFloats != end)
            __builtin_prefetch(bones + FirstIndex(influence[1]));
        Columns m = BlendVector<Bones>(bones, *influence);
        // Only 12 bytes are written: a full four-lane store would spill into the next field or,
        // after the last position-only record, past the end of the destination.
        Store3(dst, TransformPoint(m, src));
        if constexpr (Normals)
            Store3(dst + 3, TransformVector(m, src + 3));
        if constexpr (Tangents)
            Store3WithW(dst + 6, TransformVector(m, src + 6), src + 9);
    }
}
}  // namespace

// Defines a vector and a scalar function with the same SkinKernel signature, so either can stand
// in the table and be called with the same arguments.
#define CORVA_DEFINE_SKIN_KERNEL(name, bones, normals, tangents)                                             \
    void name##NEON(const Matrix4x4f* b, const void* begin, const void* end, const void* inf, void* dst)      \
    {                                                                                                        \
        SkinVector<bones, normals, tangents>(b, begin, end, inf, dst);                                       \
    }                                                                                                        \
    void name##Scalar(const Matrix4x4f* b, const void* begin, const void* end, const void* inf, void* dst)    \
    {                                                                                                        \
        SkinScalar<bones, normals, tangents>(b, begin, end, inf, dst);                                       \
    }
// Bone count and channels here must match both the name and the table entry below, because
// GetSkinKernelEntry finds a kernel by position and does not compare the entry's fields.
CORVA_DEFINE_SKIN_KERNEL(Skin1BonePositions, 1, false, false)
CORVA_DEFINE_SKIN_KERNEL(Skin1BoneNormals, 1, true, false)
CORVA_DEFINE_SKIN_KERNEL(Skin1BoneNormalsTangents, 1, true, true)
CORVA_DEFINE_SKIN_KERNEL(Skin2BonesPositions, 2, false, false)
CORVA_DEFINE_SKIN_KERNEL(Skin2BonesNormals, 2, true, false)
CORVA_DEFINE_SKIN_KERNEL(Skin2BonesNormalsTangents, 2, true, true)
CORVA_DEFINE_SKIN_KERNEL(Skin4BonesPositions, 4, false, false)
CORVA_DEFINE_SKIN_KERNEL(Skin4BonesNormals, 4, true, false)
CORVA_DEFINE_SKIN_KERNEL(Skin4BonesNormalsTangents, 4, true, true)
#undef CORVA_DEFINE_SKIN_KERNEL

#define CORVA_SKIN_ENTRY(name, bones, normals, tangents) {#name "NEON", name##NEON, name##Scalar, bones, normals, tangents}
const SkinKernelEntry kSkinKernels[9] = {
    CORVA_SKIN_ENTRY(Skin1BonePositions, 1, false, false),
    CORVA_SKIN_ENTRY(Skin1BoneNormals, 1, true, false),
    CORVA_SKIN_ENTRY(Skin1BoneNormalsTangents, 1, true, true),
    CORVA_SKIN_ENTRY(Skin2BonesPositions, 2, false, false),
    CORVA_SKIN_ENTRY(Skin2BonesNormals, 2, true, false),
    CORVA_SKIN_ENTRY(Skin2BonesNormalsTangents, 2, true, true),
    CORVA_SKIN_ENTRY(Skin4BonesPositions, 4, false, false),
    CORVA_SKIN_ENTRY(Skin4BonesNormals, 4, true, false),
    CORVA_SKIN_ENTRY(Skin4BonesNormalsTangents, 4, true, true),
};
#undef CORVA_SKIN_ENTRY

// Two bones with normals but no tangents give row 1 and channels 1, so index 1 x 3 + 1 = 4,
// Skin2BonesNormals. Any count other than 1 or 2 lands in the four-bone row, and tangents win over
// normals, so callers must have ruled out other combinations, as SkinVerticesDispatch does.
const SkinKernelEntry& GetSkinKernelEntry(int bonesPerVertex, bool normals, bool tangents)
{
    int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : 2;
    int channels = tangents ? 2 : normals ? 1 : 0;
    return kSkinKernels[row * 3 + channels];
}
