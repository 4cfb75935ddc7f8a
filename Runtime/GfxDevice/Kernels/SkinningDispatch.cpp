/*
 * Checks a skinning job, warms the cache and runs the vector kernel that fits its bones per vertex
 * and channels. The cheap checks come first; the scan of the influences comes last, and its
 * outcome is stored in the job, so dispatching changes the job and an unchanged one skips the
 * scan. A bad index is logged when the scan finds it; later dispatches of the same job fail from
 * the stored outcome without a second message.
 */
#include "Runtime/GfxDevice/Kernels/SkinningDispatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"

namespace
{
void LogSkinError(const char* message) { LogEngineMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0); }

// Finds the first influence naming a bone at or beyond boneCount (negative ones included).
bool FindBadBoneIndex(const SkinVerticesJob& job, int& badIndex, int& badVertex)
{
    const int32_t* words = static_cast<const int32_t*>(job.influences);
    // Per record the weights come first, then the indices.
    const int recordWords = SkinInfluenceRecordSize(job.bonesPerVertex) / 4;
    // A one-bone record is the index alone. With 2 bones a record has 4 words, so vertex 3 starts
    // at word 12 and its indices are words 14 and 15.
    const int firstIndexWord = job.bonesPerVertex == 1 ? 0 : job.bonesPerVertex;
    const uint32_t limit = static_cast<uint32_t>(job.boneCount < 0 ? 0 : job.boneCount);
    for (int v = 0; v < job.vertexCount; ++v)
        for (int k = 0; k < job.bonesPerVertex; ++k)
        {
            int32_t index = words[static_cast<ptrdiff_t>(v) * recordWords + firstIndexWord + k];
            // The unsigned compare covers both ends: -1 becomes 4294967295, which is beyond the
            // limit. A bone count of zero or less gives limit 0, which refuses every index.
            if (static_cast<uint32_t>(index) >= limit)
            {
                badIndex = index;
                badVertex = v;
                return true;
            }
        }
    return false;
}

bool InfluencesValid(SkinVerticesJob& job)
{
    // The key holds the pointer and the counts, not the contents, so data rewritten in place goes
    // unnoticed unless InfluencesChanged was called.
    if (job.checkedInfluences == job.influences && job.checkedVertexCount == job.vertexCount &&
        job.checkedBonesPerVertex == job.bonesPerVertex && job.checkedBoneCount == job.boneCount)
        return job.checkedValid;
    job.checkedInfluences = job.influences;
    job.checkedVertexCount = job.vertexCount;
    job.checkedBonesPerVertex = job.bonesPerVertex;
    job.checkedBoneCount = job.boneCount;
    int badIndex = 0, badVertex = 0;
    job.checkedValid = !FindBadBoneIndex(job, badIndex, badVertex);
    if (!job.checkedValid)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Skinning refused: vertex %d uses bone index %d, but the mesh has %d bones", badVertex,
                      badIndex, job.boneCount);
        LogSkinError(message);
    }
    return job.checkedValid;
}

// Touches memory in 32-byte steps so the kernel's first reads find it in the cache.
void TouchAhead(const void* data, size_t bytes)
{
    const char* p = static_cast<const char*>(data);
    for (size_t offset = 0; offset < bytes; offset += 32)
        __builtin_prefetch(p + offset);
}
}  // namespace

bool SkinVerticesDispatch(SkinVerticesJob& job)
{
    if (job.tangents && !job.normals)
    {
        LogSkinError("Skinning refused: tangents are skinned only together with normals");
        return false;
    }
    if (job.bonesPerVertex != 1 && job.bonesPerVertex != 2 && job.bonesPerVertex != 4)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Skinning refused: %d bones per vertex (1, 2 or 4 are skinned)",
                      job.bonesPerVertex);
        LogSkinError(message);
        return false;
    }
    // An empty job succeeds without its influences being read, and vertexCount - 1 below cannot go
    // negative.
    if (job.vertexCount <= 0)
        return true;
    if (!InfluencesValid(job))
        return false;

    const size_t stride = static_cast<size_t>(SkinVertexRecordSize(job.normals, job.tangents));
    // At least one index has passed the check by now, so boneCount is above zero and the
    // conversion cannot wrap.
    const size_t boneBytes = static_cast<size_t>(job.boneCount) * 64;
    TouchAhead(job.bones, boneBytes < 4096 ? boneBytes : 4096);
    const size_t sourceBytes = stride * static_cast<size_t>(job.vertexCount - 1);
    TouchAhead(job.source, sourceBytes < 512 ? sourceBytes : 512);

    const char* begin = static_cast<const char*>(job.source);
    // The kernels stop when their source pointer equals end, so end has to lie a whole number of
    // records after begin.
    const char* end = begin + stride * static_cast<size_t>(job.vertexCount);
    GetSkinKernelEntry(job.bonesPerVertex, job.normals, job.tangents)
        .kernel(job.bones, begin, end, job.influences, job.destination);
    return true;
}
