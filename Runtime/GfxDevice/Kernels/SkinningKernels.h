#pragma once
// CPU skinning kernels. Records are tightly packed: position (12 bytes), position + normal (24),
// position + normal + tangent (40, tangent 4 floats); the destination uses the source's layout.
// Arguments: bone matrix table (16-byte aligned column-major matrices), source begin, source end
// (begin + count x record size, count at least 1), influences, destination. Indices are not
// checked here: SkinVerticesDispatch checks them once per change of data.

#include <cstdint>

class Matrix4x4f;

struct BoneInfluence2
{
    float weight[2];
    int32_t index[2];
};
static_assert(sizeof(BoneInfluence2) == 16, "two-bone influences are 16 bytes");

struct alignas(16) BoneInfluence4
{
    float weight[4];
    int32_t index[4];
};
static_assert(sizeof(BoneInfluence4) == 32, "four-bone influences are 32 bytes");

typedef void (*SkinKernel)(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const void* influences, void* destination);

#define CORVA_DECLARE_SKIN_KERNEL(name)                                                                      \
    void name##NEON(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,                 \
                    const void* influences, void* destination);                                              \
    void name##Scalar(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,               \
                      const void* influences, void* destination);
CORVA_DECLARE_SKIN_KERNEL(Skin1BonePositions)
CORVA_DECLARE_SKIN_KERNEL(Skin1BoneNormals)
CORVA_DECLARE_SKIN_KERNEL(Skin1BoneNormalsTangents)
CORVA_DECLARE_SKIN_KERNEL(Skin2BonesPositions)
CORVA_DECLARE_SKIN_KERNEL(Skin2BonesNormals)
CORVA_DECLARE_SKIN_KERNEL(Skin2BonesNormalsTangents)
CORVA_DECLARE_SKIN_KERNEL(Skin4BonesPositions)
CORVA_DECLARE_SKIN_KERNEL(Skin4BonesNormals)
CORVA_DECLARE_SKIN_KERNEL(Skin4BonesNormalsTangents)
#undef CORVA_DECLARE_SKIN_KERNEL

// The nine kernels as a table, row = 3 x (bones 1/2/4 as 0/1/2) + channels (0 positions,
// 1 normals, 2 normals and tangents).
struct SkinKernelEntry
{
    const char* name;
    SkinKernel kernel;
    SkinKernel reference;
    int bonesPerVertex;
    bool normals;
    bool tangents;
};
extern const SkinKernelEntry kSkinKernels[9];
const SkinKernelEntry& GetSkinKernelEntry(int bonesPerVertex, bool normals, bool tangents);

// Bytes per source and destination record, and per influence record.
inline int SkinVertexRecordSize(bool normals, bool tangents) { return 12 + (normals ? 12 : 0) + (tangents ? 16 : 0); }
inline int SkinInfluenceRecordSize(int bonesPerVertex) { return bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32; }
