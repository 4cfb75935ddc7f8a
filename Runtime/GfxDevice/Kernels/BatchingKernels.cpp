/*
 * Holds the vertex transform loops of dynamic batching, in a vector and a plain scalar form, and
 * the table that finds them. Both forms are templates on the family and the extra byte count, so
 * the choice of channels is settled at compile time and the loop carries no tests for it. Macros
 * wrap each combination in a pair of named functions with the signatures the table expects.
 * Callers go through GetBatchKernelEntry, then call the kernel or tangentKernel member according
 * to the family; the scalar twin sits beside it as the reference.
 */
#include "Runtime/GfxDevice/Kernels/BatchingKernels.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/KernelVectorOps.h"

namespace
{
// Only v[0] to v[2] are read; the w of the caller's four-float buffer plays no part. The result is
// gathered in r first, so out may overlap v, and the memcpy puts no alignment demand on out.
inline void TransformScalar(const float* m, const float* v, float* out, bool point)
{
    float r[3];
    for (int i = 0; i < 3; ++i)
    {
        float s = m[i] * v[0] + m[i + 4] * v[1];
        s += m[i + 8] * v[2];
        r[i] = point ? s + m[i + 12] : s;
    }
    std::memcpy(out, r, sizeof(r));
}

// Family 0: positions; 1: positions and the normal that follows them; 2: also a tangent.
template <int Family, int Extra>
void BatchScalar(const void* positionBegin, const void* positionEnd, const void* extras, const Matrix4x4f* world,
                 void* destination, int stride, const void* tangents)
{
    const char* pos = static_cast<const char*>(positionBegin);
    const char* end = static_cast<const char*>(positionEnd);
    const char* extra = static_cast<const char*>(extras);
    const char* tangent = static_cast<const char*>(tangents);
    char* dst = static_cast<char*>(destination);
    const float* m = world->m_Data;
    // The loop ends only on equality, so end must be begin plus a whole number of strides. With
    // stride 32 and 3 vertices, end is begin + 96. The extras pointer moves even when Extra is 0,
    // so it still needs to be a pointer that can be stepped that far.
    for (; pos != end; pos += stride, extra += stride)
    {
        float v[4];
        std::memcpy(v, pos, 12);
        TransformScalar(m, v, reinterpret_cast<float*>(dst), true);
        dst += 12;
        if constexpr (Family >= 1)
        {
            // The normal has no pointer of its own: it is taken from the 12 bytes after the
            // position. The same buffer v is reused, as the position is already written.
            std::memcpy(v, pos + 12, 12);
            TransformScalar(m, v, reinterpret_cast<float*>(dst), false);
            dst += 12;
        }
        if constexpr (Extra > 0)
        {
            std::memcpy(dst, extra, Extra);
            dst += Extra;
        }
        if constexpr (Family == 2)
        {
            // All 16 bytes are loaded so that v[3] holds the tangent's w, which goes out unchanged
            // after the three transformed floats.
            std::memcpy(v, tangent, 16);
            TransformScalar(m, v, reinterpret_cast<float*>(dst), false);
            std::memcpy(dst + 12, &v[3], 4);
            dst += 16;
            tangent += stride;
        }
    }
}

// Writes the same record layout as BatchScalar, so the two must change together. Family and Extra
// pick the steps through if constexpr, and the copy of the extra bytes has a constant size, which
// lets it become a few plain moves.
template <int Family, int Extra>
void BatchVector(const void* positionBegin, const void* positionEnd, const void* extras, const Matrix4x4f* world,
                 void* destination, int stride, const void* tangents)
{
    using namespace KernelOps;
    // The matrix is loaded once, ahead of the loop, and is not read again for each vertex; a
    // destination overlapping the matrix would therefore not affect later vertices.
    const Columns m = LoadColumns(world->m_Data);
    const char* pos = static_cast<const char*>(positionBegin);
    const char* end = static_cast<const char*>(positionEnd);
    const char* extra = static_cast<const char*>(extras);
    const char* tangent = static_cast<const char*>(tangents);
    char* dst = static_cast<char*>(destination);
    for (; pos != end; pos += stride, extra += stride)
    {
        // A hint to fetch source data 256 bytes ahead, which is 8 vertices at a stride of 32. Near
        // the end of the range the address lies past the source; a prefetch does not fault there.
        __builtin_prefetch(pos + 256);
        const float* p = reinterpret_cast<const float*>(pos);
        Store3(reinterpret_cast<float*>(dst), TransformPoint(m, p));
        dst += 12;
        if constexpr (Family >= 1)
        {
            // p counts floats, so p + 3 is the byte offset 12 where the normal starts.
            Store3(reinterpret_cast<float*>(dst), TransformVector(m, p + 3));
            dst += 12;
        }
        if constexpr (Extra > 0)
        {
            std::memcpy(dst, extra, Extra);
            dst += Extra;
        }
        if constexpr (Family == 2)
        {
            const float* t = reinterpret_cast<const float*>(tangent);
            // The w is passed separately because TransformVector's result fills only the first
            // three floats of the 16-byte output.
            Store3WithW(reinterpret_cast<float*>(dst), TransformVector(m, t), t + 3);
            dst += 16;
            tangent += stride;  // null outside the tangent family: never advanced there
        }
    }
}
}  // namespace

// Defines the vector and scalar functions of one kernel without tangents. The null tangent pointer
// is never read, since the templates touch it only in family 2.
#define CORVA_DEFINE_BATCH_KERNEL(name, family, extra)                                                       \
    void name##NEON(const void* begin, const void* end, const void* extras, const Matrix4x4f* world, void* dst, \
                    int stride)                                                                              \
    {                                                                                                        \
        BatchVector<family, extra>(begin, end, extras, world, dst, stride, nullptr);                         \
    }                                                                                                        \
    void name##Scalar(const void* begin, const void* end, const void* extras, const Matrix4x4f* world,        \
                      void* dst, int stride)                                                                 \
    {                                                                                                        \
        BatchScalar<family, extra>(begin, end, extras, world, dst, stride, nullptr);                         \
    }
// The family is fixed at 2 here, and the extra parameter tangents gives these functions a
// different pointer type from the others; that is why the table keeps them in separate members.
#define CORVA_DEFINE_BATCH_TANGENT_KERNEL(name, extra)                                                       \
    void name##NEON(const void* begin, const void* end, const void* extras, const Matrix4x4f* world, void* dst, \
                    int stride, const void* tangents)                                                        \
    {                                                                                                        \
        BatchVector<2, extra>(begin, end, extras, world, dst, stride, tangents);                             \
    }                                                                                                        \
    void name##Scalar(const void* begin, const void* end, const void* extras, const Matrix4x4f* world,        \
                      void* dst, int stride, const void* tangents)                                           \
    {                                                                                                        \
        BatchScalar<2, extra>(begin, end, extras, world, dst, stride, tangents);                             \
    }
// The number in a name is its extra byte count. The steps of 4 up to 20 cover each mix of colour
// (4) and two UV sets (8 each): 12 is a colour with one UV set, 16 both UV sets without a colour.
// A new size needs a definition here, a declaration in the header and a table entry.
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP0, 0, 0)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP4, 0, 4)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP8, 0, 8)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP12, 0, 12)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP16, 0, 16)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchP20, 0, 20)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN0, 1, 0)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN4, 1, 4)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN8, 1, 8)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN12, 1, 12)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN16, 1, 16)
CORVA_DEFINE_BATCH_KERNEL(TransformBatchPN20, 1, 20)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT0, 0)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT4, 4)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT8, 8)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT12, 12)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT16, 16)
CORVA_DEFINE_BATCH_TANGENT_KERNEL(TransformBatchPNT20, 20)
#undef CORVA_DEFINE_BATCH_KERNEL
#undef CORVA_DEFINE_BATCH_TANGENT_KERNEL

#define CORVA_BATCH_ENTRY(name, family, extra) {#name "NEON", name##NEON, name##Scalar, nullptr, nullptr, family, extra}
#define CORVA_BATCH_TANGENT_ENTRY(name, extra) {#name "NEON", nullptr, nullptr, name##NEON, name##Scalar, 2, extra}
const BatchKernelEntry kBatchKernels[18] = {
    CORVA_BATCH_ENTRY(TransformBatchP0, 0, 0),      CORVA_BATCH_ENTRY(TransformBatchP4, 0, 4),
    CORVA_BATCH_ENTRY(TransformBatchP8, 0, 8),      CORVA_BATCH_ENTRY(TransformBatchP12, 0, 12),
    CORVA_BATCH_ENTRY(TransformBatchP16, 0, 16),    CORVA_BATCH_ENTRY(TransformBatchP20, 0, 20),
    CORVA_BATCH_ENTRY(TransformBatchPN0, 1, 0),     CORVA_BATCH_ENTRY(TransformBatchPN4, 1, 4),
    CORVA_BATCH_ENTRY(TransformBatchPN8, 1, 8),     CORVA_BATCH_ENTRY(TransformBatchPN12, 1, 12),
    CORVA_BATCH_ENTRY(TransformBatchPN16, 1, 16),   CORVA_BATCH_ENTRY(TransformBatchPN20, 1, 20),
    CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT0, 0),   CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT4, 4),
    CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT8, 8),   CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT12, 12),
    CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT16, 16), CORVA_BATCH_TANGENT_ENTRY(TransformBatchPNT20, 20),
};
#undef CORVA_BATCH_ENTRY
#undef CORVA_BATCH_TANGENT_ENTRY

// Relies on the table being sorted by family, then by extra bytes: family 2 with 12 extra bytes
// gives 2 * 6 + 12 / 4 = 15, TransformBatchPNT12. The family must be 0 to 2 and the extra bytes a
// multiple of 4 from 0 to 20; 24 would land on the first entry of the next family.
const BatchKernelEntry& GetBatchKernelEntry(int family, int extraBytes) { return kBatchKernels[family * 6 + extraBytes / 4]; }
