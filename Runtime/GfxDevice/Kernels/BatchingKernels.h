#pragma once
// Vertex transforms of dynamic batching. For each vertex, advancing every source by the stride:
// position' = world x (position, 1); for the normal families the normal follows the position and
// normal' = world's 3x3 x normal (not renormalised); then extra bytes (colour, UVs) copied
// unchanged from the extra-channel source; then, for the tangent family, tangent' = 3x3 x
// tangent.xyz with w copied. Destination records are packed: exactly count records are written.

class Matrix4x4f;

typedef void (*BatchKernel)(const void* positionBegin, const void* positionEnd, const void* extras,
                            const Matrix4x4f* world, void* destination, int stride);
typedef void (*BatchTangentKernel)(const void* positionBegin, const void* positionEnd, const void* extras,
                                   const Matrix4x4f* world, void* destination, int stride, const void* tangents);

#define CORVA_DECLARE_BATCH_KERNEL(name)                                                                     \
    void name##NEON(const void* positionBegin, const void* positionEnd, const void* extras,                  \
                    const Matrix4x4f* world, void* destination, int stride);                                  \
    void name##Scalar(const void* positionBegin, const void* positionEnd, const void* extras,                \
                      const Matrix4x4f* world, void* destination, int stride);
#define CORVA_DECLARE_BATCH_TANGENT_KERNEL(name)                                                             \
    void name##NEON(const void* positionBegin, const void* positionEnd, const void* extras,                  \
                    const Matrix4x4f* world, void* destination, int stride, const void* tangents);            \
    void name##Scalar(const void* positionBegin, const void* positionEnd, const void* extras,                \
                      const Matrix4x4f* world, void* destination, int stride, const void* tangents);
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP0)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP4)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP8)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP12)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP16)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchP20)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN0)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN4)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN8)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN12)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN16)
CORVA_DECLARE_BATCH_KERNEL(TransformBatchPN20)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT0)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT4)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT8)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT12)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT16)
CORVA_DECLARE_BATCH_TANGENT_KERNEL(TransformBatchPNT20)
#undef CORVA_DECLARE_BATCH_KERNEL
#undef CORVA_DECLARE_BATCH_TANGENT_KERNEL

// The eighteen kernels as a table: family (0 positions, 1 with normals, 2 with normals and
// tangents) x 6 + extra bytes / 4. Only the member of its family's kind is set.
struct BatchKernelEntry
{
    const char* name;
    BatchKernel kernel;
    BatchKernel reference;
    BatchTangentKernel tangentKernel;
    BatchTangentKernel tangentReference;
    int family;
    int extraBytes;
};
extern const BatchKernelEntry kBatchKernels[18];
const BatchKernelEntry& GetBatchKernelEntry(int family, int extraBytes);
// Bytes written per vertex by a member of the family.
inline int BatchOutputRecordSize(int family, int extraBytes)
{
    return 12 + (family >= 1 ? 12 : 0) + extraBytes + (family == 2 ? 16 : 0);
}
