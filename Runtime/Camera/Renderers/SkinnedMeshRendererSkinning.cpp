// Preparing and running the skinning of skinned renderers: the per-frame pass over the visible
// ones, the draw-time skin of one, the renderer's vertex buffer and the cloth hand-off.

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Blend shape weights at or below this count as inactive when the active range is measured;
// ApplyBlendShapes skips entries by the same value.
constexpr float kMinimumBlendWeight = 0.0001f;
// Position, normal and tangent: what skinning writes.
constexpr UInt32 kSkinnedStreamChannels = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelTangent);

// Gives the deformation the function shape stored in info.skin, so the device can start it from
// the record alone.
void RunDeformation(SkinMeshInfo& info)
{
    DeformSkinnedMesh(info);
}

// Matrices and weights share one block, so one free releases both. All three pointers are cleared,
// which makes a second call harmless and leaves no pointer into freed memory.
void FreeScratch(SkinMeshInfo& info)
{
    if (info.scratch)
        FreeWithLabel(info.scratch, kMemSkinning);
    info.scratch = nullptr;
    info.boneMatrices = nullptr;
    info.blendWeights = nullptr;
}

// Without player settings the answer is false, which keeps the renderer on the CPU path.
bool GPUSkinningEnabled()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->gpuSkinning;
}

// The animation module's matrix job for one renderer, run on a worker.
struct AnimatorJobCall
{
    IAnimation::SkinMatricesJobFunction function;
    SkinnedMeshAnimatorJob* job;
};
// Unpacks the call for the scheduler's void* signature. The same function runs inline when a job
// cannot be submitted, so both routes do identical work.
void* RunAnimatorJob(void* data)
{
    AnimatorJobCall& call = *static_cast<AnimatorJobCall*>(data);
    call.function(call.job);
    return nullptr;
}
} // namespace

// Makes m_SkinVBO exist in the mode the chosen path needs and fills it from the mesh when it is
// new or stale. False means there is nothing to deform or no buffer could be created, and
// PrepareSkin then gives up on the renderer.
bool SkinnedMeshRenderer::UpdateSkinBuffer(bool skinned, bool hasBlendShapes, bool onGPU, int flags)
{
    if (!skinned && !hasBlendShapes)
        return false;
    if (flags & kSkinNoVertexBuffer)
        return true;
    GfxDevice& device = GetGfxDevice();
    // CPU deformation maps stream 0 every preparation: it wants the dynamic mode; GPU skinning
    // writes the buffer itself and keeps the default mode.
    const bool wantDynamic = !onGPU;
    // A buffer in the wrong mode is replaced rather than switched, for example when a blend shape
    // becomes active and moves a renderer from the GPU to the CPU.
    if (m_SkinVBO && (m_SkinVBO->GetVertexStreamMode(0) == kStreamModeDynamic) != wantDynamic)
    {
        // The GPU skinning info must not keep pointing at the buffer deleted below. A null
        // destination also makes PrepareSkinWithGPU run its full setup the next time.
        if (m_GPUSkinning && m_GPUSkinning->GetDestVBO() == m_SkinVBO)
            m_GPUSkinning->SetDestVBO(nullptr);
        device.DeleteVBO(m_SkinVBO);
        m_SkinVBO = nullptr;
    }
    bool created = false;
    if (!m_SkinVBO)
    {
        m_SkinVBO = device.CreateVBO();
        if (!m_SkinVBO)
            return false;
        if (wantDynamic)
        {
            m_SkinVBO->SetVertexStreamMode(0, kStreamModeDynamic);
            m_SkinVBO->SetIndicesDynamic(false);
        }
        created = true;
    }
    // The whole mesh is copied, not just the skinned channels, so channels that skinning does not
    // write hold valid data too.
    if (created || m_MeshDirty || (!onGPU && m_SkinVBO->IsVertexBufferLost()))
    {
        // On the GPU path m_MeshDirty stays set here, because PrepareSkinWithGPU still has to see
        // it to refresh the skinning source data; it clears the flag afterwards.
        m_CachedMesh->CopyToVBO(m_SkinChannels, *m_SkinVBO);
        if (!onGPU)
            m_MeshDirty = false;
    }
    return true;
}

// Fills the record with all that deformation needs: counts, scratch, bone matrices, blend weights
// and the stream layout. On success the scratch belongs to the record and is released through
// freeBuffer; on failure none is left allocated. When job->pose comes back set, the matrices are
// not computed yet and the caller must fill info.boneMatrices before skinning.
bool SkinnedMeshRenderer::PrepareSkin(UInt32 channelMask, int flags, SkinMeshInfo& info, SkinnedMeshAnimatorJob* job)
{
    m_SkinNeeded = false;
    Mesh* mesh = m_CachedMesh;
    if (!mesh || mesh->GetSubMeshCount() == 0)
        return false;

    // Weights and channels can differ in number, so only indices valid in both are looked at. The
    // count becomes the last active index plus one: weights 0, 0.5, 0, 0.3, 0 give 4, and the
    // inactive entries inside that range are skipped later by ApplyBlendShapes.
    const size_t weightCount = std::min<size_t>(m_BlendShapeWeights.size(), m_BlendShapeChannelCount);
    int blendShapeCount = 0;
    for (size_t i = 0; i < weightCount; ++i)
        if (m_BlendShapeWeights[i] > kMinimumBlendWeight)
            blendShapeCount = int(i) + 1;

    const int boneCount = int(mesh->GetBindposes().size());
    const bool hasSkin = !mesh->GetSkin().empty();
    // A mesh with blend shape channels but no skin keeps its own buffer even while all weights are
    // zero. A skinned mesh counts as having blend shapes only while one is active, which lets it
    // return to GPU skinning once the weights drop to zero.
    bool skinned = false, hasBlendShapes = m_BlendShapeChannelCount != 0;
    if (boneCount >= 1)
    {
        // One influence index past the bind poses rejects the mesh before a matrix is looked up
        // with it.
        if (mesh->GetMaxBoneIndex() >= boneCount)
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        if (hasSkin)
        {
            skinned = true;
            hasBlendShapes = blendShapeCount > 0;
        }
    }
    // Influences cover every vertex the kernels read, or the renderer is not skinned.
    if (skinned && mesh->GetSkin().size() < mesh->GetVertexCount())
        return false;

    // The GPU path handles bones only: cloth needs the vertices in CPU memory, and active blend
    // shapes are added by the CPU deformation.
    const bool onGPU = !m_Cloth && m_GPUSkinning && GPUSkinningEnabled() && (flags & kSkinAllowGPU) && skinned &&
                       !hasBlendShapes;
    mesh->EnsureColorChannel(channelMask);
    m_SkinChannels = mesh->GetAvailableChannels();
    if (!UpdateSkinBuffer(skinned, hasBlendShapes, onGPU, flags))
        return false;

    const int activeWeights = hasBlendShapes ? blendShapeCount : 0;
    info.boneCount = boneCount;
    info.blendShapeCount = activeWeights;
    info.vertexCount = int(mesh->GetVertexCount());
    info.onGPU = onGPU;
    // One block holds the matrices first and the weights right behind them. With 20 bones and 3
    // weights that is 1280 + 12 = 1292 bytes, and the weights start at byte 1280.
    const size_t scratchBytes = size_t(boneCount) * sizeof(Matrix4x4f) + size_t(activeWeights) * sizeof(float);
    if (scratchBytes)
    {
        info.scratch = MallocWithLabel(scratchBytes, 64, kMemSkinning, 0, __FILE__, __LINE__);
        info.boneMatrices = static_cast<Matrix4x4f*>(info.scratch);
        info.blendWeights = reinterpret_cast<float*>(static_cast<UInt8*>(info.scratch) + size_t(boneCount) * 64);
    }
    info.freeBuffer = &FreeScratch;
    info.skin = &RunDeformation;

    if (skinned)
    {
        info.bonesPerVertex = GetEffectiveBonesPerVertex();
        info.influences = mesh->GetSkinInfluences(info.bonesPerVertex);
        Transform* root = GetActualRootBone();
        Matrix4x4f rootMatrix;
        rootMatrix.SetIdentity();
        // Translation only: vertices become relative to the root's position but keep world
        // orientation. Otherwise the root's rotation is removed as well, and with no root the
        // identity leaves them in world space.
        if (root && (flags & kSkinRootTranslationOnly))
            rootMatrix.SetTranslate(-root->GetPosition());
        else if (root)
            rootMatrix = root->GetWorldToLocalMatrixNoScale();
        bool matrices = info.influences != nullptr;
        // With no bone transforms listed, the bones are addressed by index in the animator's
        // skeleton. If a pose is available, only the inputs are recorded here and the matrix work
        // can go to a worker; SkinImmediate passes no job and so gets its matrices at once.
        if (matrices && job && m_Bones.empty() && boneCount > 0)
        {
            if (m_AnimatorBoneIndices.empty())
                CreateAnimatorBinding();
            IAnimation* animation = GetIAnimation();
            if (m_AnimatorBoneIndices.empty() || !m_Animator || !animation)
                matrices = false;
            else if (const void* pose = animation->GetGlobalSkeletonPose(*m_Animator))
            {
                job->pose = pose;
                job->boneIndices = m_AnimatorBoneIndices.data();
                job->rootMatrix = rootMatrix;
                job->boneCount = boneCount;
                job->bindPoses = mesh->GetBindposes().data();
                // This points into the scratch block, not into the record, so it stays valid when
                // the record itself is moved.
                job->outMatrices = info.boneMatrices;
            }
            else
                matrices = ComputeSkinMatrices(rootMatrix, info.boneMatrices);
        }
        else if (matrices)
            matrices = ComputeSkinMatrices(rootMatrix, info.boneMatrices);
        if (!matrices)
        {
            FreeScratch(info);
            return false;
        }
    }
    else
        info.influences = nullptr;

    if (hasBlendShapes)
    {
        // Deformation may run on a worker, so it reads this copy instead of the renderer's live
        // weights. The count never exceeds the size of m_BlendShapeWeights, since it was measured
        // within it.
        if (activeWeights)
            std::memcpy(info.blendWeights, m_BlendShapeWeights.data(), size_t(activeWeights) * sizeof(float));
        info.blendShapes = &mesh->GetBlendShapeData();
    }

    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    info.inVertices = data.GetDataPtr() + stream.offset;
    // Input and output share one stride, which the plain copies in DeformSkinnedMesh rely on.
    info.inStride = info.outStride = stream.stride;
    if (stream.channelMask & ~kSkinnedStreamChannels)
        ErrorStringObject(FormatString("Skinned mesh stream should contain only positions, normals and tangents. "
                                       "channelMask was %x",
                                       stream.channelMask)
                              .c_str(),
                          GetInstanceID());
    if (onGPU)
        return true;
    const ChannelInfo& normal = data.GetChannel(kChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kChannelTangent);
    // Only stream 0 is deformed, so a normal or tangent kept in another stream is treated as
    // absent.
    info.skinNormals = normal.dimension != 0 && normal.stream == 0;
    info.normalOffset = normal.offset;
    info.skinTangents = tangent.dimension != 0 && tangent.stream == 0;
    info.tangentOffset = tangent.offset;
    // The CPU buffer belongs to the renderer and outlives the record, so cloth and
    // UploadClothVertices can read it later. Without the flag outVertices is not set here, and
    // SkinPrepared hands the device m_SkinVBO as the target.
    if (flags & kSkinToCPUBuffer)
    {
        m_CPUOutput.resize_uninitialized(size_t(info.outStride) * size_t(info.vertexCount));
        info.outVertices = m_CPUOutput.data();
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinWithGPU(UInt32 channelMask, int flags, SkinMeshInfo& info,
                                             SkinnedMeshAnimatorJob* job)
{
    if (!PrepareSkin(channelMask, flags, info, job))
        return false;
    if (!info.onGPU)
        return true;
    // Source vertices and influences are uploaded only when there is no destination yet or the
    // mesh changed; on other frames only the bone poses go to the device.
    if (!m_GPUSkinning->GetDestVBO() || m_MeshDirty)
    {
        const VertexData& data = m_CachedMesh->GetVertexData();
        const StreamInfo& stream = data.GetStream(0);
        m_GPUSkinning->SetVertexCount(info.vertexCount);
        m_GPUSkinning->SetChannelMap(stream.channelMask & kSkinnedStreamChannels);
        m_GPUSkinning->SetStride(stream.stride);
        m_GPUSkinning->SetDestVBO(m_SkinVBO);
        m_GPUSkinning->SetBonesPerVertex(info.bonesPerVertex);
        GetGfxDevice().UpdateSkinSourceData(m_GPUSkinning, info.inVertices, info.influences, m_MeshDirty);
    }
    info.gpuInfo = m_GPUSkinning;
    m_MeshDirty = false;
    return true;
}

// Issues one prepared record; it must be called between BeginSkinning and EndSkinning.
void SkinnedMeshRenderer::SkinPrepared(SkinMeshInfo& info, bool lastGPURecord, UInt32 fence, int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (info.onGPU)
    {
        // The poses must reach the device before FreeBuffer releases the matrices they are read
        // from. The dispatch itself takes no matrices.
        device.UpdateSkinBonePoses(info.gpuInfo, info.boneCount, info.boneMatrices);
        info.FreeBuffer();
        device.SkinOnGPU(info.gpuInfo, lastGPURecord);
        return;
    }
    // The CPU deformation reads the mesh's vertex data, so the mesh is tagged with the fence that
    // covers this work. The scratch is not freed here because the deformation still needs it.
    if (m_CachedMesh)
        m_CachedMesh->SetPendingFence(fence);
    device.SkinMesh(info, (flags & kSkinToCPUBuffer) ? nullptr : m_SkinVBO);
}

// The flags are 0, so this takes the CPU path into m_SkinVBO whatever the GPU setting is. The
// skinning bracket is closed even when preparation fails.
bool SkinnedMeshRenderer::SkinImmediate(UInt32 channelMask)
{
    GfxDevice& device = GetGfxDevice();
    const UInt32 fence = device.AcquireFence();
    device.BeginSkinning(1);
    SkinMeshInfo info;
    const bool prepared = PrepareSkinWithGPU(channelMask, 0, info, nullptr);
    if (prepared)
        SkinPrepared(info, false, fence, 0);
    device.EndSkinning();
    return prepared;
}

// Works in stages: prepare each renderer of this pass, finish the bone matrices, then skin
// everything in one bracket. Pass 0 takes cloth renderers while the world is playing and writes
// CPU buffers; pass 1 takes the others and may use the GPU.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass, dynamic_array<SkinnedMeshRenderer*>* outList)
{
    const bool playing = Object::IsWorldPlaying();
    const int flags = pass == 1 ? kSkinAllowGPU : (playing ? kSkinToCPUBuffer | kSkinRootTranslationOnly : kSkinToCPUBuffer);
    List<SkinnedMeshRenderer>& list = GetVisibleList();
    size_t n = 0;
    for (ListNode<SkinnedMeshRenderer>* node = list.begin(); node != list.end(); node = node->GetNext())
        ++n;
    if (n == 0)
        return;

    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinMeshInfo> records(kMemTempAlloc);
    dynamic_array<SkinnedMeshAnimatorJob> jobs(kMemTempAlloc);
    renderers.reserve(n);
    records.reserve(n);
    jobs.reserve(n);
    int lastGPURecord = -1;
    for (ListNode<SkinnedMeshRenderer>* node = list.begin(); node != list.end(); node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetData();
        const bool cloth = renderer.m_Cloth && playing;
        if (cloth != (pass == 0))
            continue;
        // records, jobs and renderers are parallel arrays: entry i of each describes the same
        // renderer. A failed preparation therefore pops both entries pushed here, and the renderer
        // is appended only on success.
        records.push_back(SkinMeshInfo());
        jobs.push_back(SkinnedMeshAnimatorJob());
        if (!renderer.PrepareSkinWithGPU(renderer.m_SkinChannels, flags, records.back(), &jobs.back()))
        {
            records.pop_back();
            jobs.pop_back();
            continue;
        }
        // Overwritten by each later GPU record, so CPU, GPU, GPU, CPU ends with 2. SkinPrepared
        // passes this on to mark the final dispatch.
        if (records.back().onGPU)
            lastGPURecord = int(records.size()) - 1;
        renderers.push_back(&renderer);
    }

    // Matrices left to the animation module's jobs.
    dynamic_array<AnimatorJobCall> calls(kMemTempAlloc);
    IAnimation* animation = GetIAnimation();
    IAnimation::SkinMatricesJobFunction function = animation ? animation->GetSkinMatricesJobFunction() : nullptr;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        // No pose means PrepareSkin already computed the matrices or the renderer needs none.
        if (!jobs[i].pose)
            continue;
        if (function)
            calls.push_back(AnimatorJobCall{function, &jobs[i]});
        else if (!renderers[i]->ComputeSkinMatrices(jobs[i].rootMatrix, records[i].boneMatrices))
            // Without the module's job the matrices come from the bones now; none: identity.
            for (int b = 0; b < records[i].boneCount; ++b)
                records[i].boneMatrices[b].SetIdentity();
    }
    if (!calls.empty())
    {
        JobScheduler* scheduler = GetJobScheduler();
        const int group = scheduler ? scheduler->BeginGroup(int(calls.size())) : -1;
        // The jobs get pointers into calls, which must not grow from here on. Without a scheduler,
        // or when a submit fails, the call runs on this thread.
        for (AnimatorJobCall& call : calls)
            if (group < 0 || !scheduler->SubmitJob(group, &RunAnimatorJob, &call, nullptr))
                RunAnimatorJob(&call);
        // The skinning below reads the matrices these jobs write, and the jobs use arrays local to
        // this function, so they have to finish first.
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }

    if (!records.empty())
    {
        GfxDevice& device = GetGfxDevice();
        const UInt32 fence = device.AcquireFence();
        device.BeginSkinning(int(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            renderers[i]->SkinPrepared(records[i], int(i) == lastGPURecord, fence, flags);
        device.EndSkinning();
        // Cloth reads the deformed vertices, so the hand-off comes after the bracket is closed.
        if (pass == 0)
            for (size_t i = 0; i < records.size(); ++i)
                renderers[i]->PassVerticesToCloth(records[i]);
    }
    if (outList)
        outList->assign(renderers.begin(), renderers.end());
}

void SkinnedMeshRenderer::PassVerticesToCloth(const SkinMeshInfo& info)
{
    IPhysics* physics = GetIPhysics();
    if (!physics || !m_Cloth || !info.outVertices)
        return;
    UInt8* vertices = static_cast<UInt8*>(info.outVertices);
    // All three streams are pointers into the same interleaved buffer and share its stride; a
    // channel that is not skinned is passed as null.
    physics->SetSkinnedClothVertices(*m_Cloth, vertices, info.skinNormals ? vertices + info.normalOffset : nullptr,
                                     info.skinTangents ? vertices + info.tangentOffset : nullptr, info.outStride);
}

// Copies the CPU vertices of each listed renderer into its vertex buffer. Renderers without CPU
// output or without a buffer are passed over, and so is one whose stream cannot be mapped.
void SkinnedMeshRenderer::UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_CPUOutput.empty() || !renderer->m_SkinVBO)
            continue;
        VertexStreamData mapped;
        if (!renderer->m_SkinVBO->MapVertexStream(mapped, 0))
            continue;
        // The copy is limited to the smaller side: 100 mapped vertices of stride 40 take at most
        // 4000 bytes, even if the CPU buffer is larger.
        const size_t capacity = size_t(mapped.stride) * size_t(mapped.vertexCount);
        std::memcpy(mapped.buffer, renderer->m_CPUOutput.data(), std::min(capacity, renderer->m_CPUOutput.size()));
        renderer->m_SkinVBO->UnmapVertexStream(0);
    }
}
