/*
 * Holds the behaviour that graphics devices share: the current-device pointers, the list of live
 * vertex buffers, copied material values, draw statistics and skinning on the CPU. A skinning pass
 * runs from BeginSkinning through any number of SkinMesh calls to EndSkinning, and its state is
 * one process-wide object, not a member of the device. SkinMesh maps the output and submits a job;
 * EndSkinning waits for the jobs before it unmaps and frees. The accessors at the end fall back to
 * the null device when no device is set.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/Batching/BatchStates.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

#include <new>

namespace
{
GfxDevice* g_GfxDevice = nullptr;
GfxDevice* g_RealGfxDevice = nullptr;

void LogDeviceError(const char* message) { LogEngineMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0); }

// One CPU skinning pass: the copied records and the job group they run in.
struct SkinJob
{
    SkinMeshInfo info;
    VBO* vbo;
};

struct SkinningPass
{
    dynamic_array<SkinJob> jobs{kMemDynamicArray};
    // Below zero means there is no job group, and SkinMesh then runs its job on the calling
    // thread.
    int group = -1;
};

SkinningPass& GetSkinningPass()
{
    static SkinningPass pass;
    return pass;
}

void* RunSkinJob(void* data)
{
    SkinMeshInfo& info = static_cast<SkinJob*>(data)->info;
    if (info.skin)
        info.skin(info);
    return nullptr;
}
}

GfxDevice::GfxDevice()
{
    // Property names of the built-in values must read as built-ins wherever a device draws them.
    InstallBuiltinShaderParamNames();
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    m_MaterialProperties = dynamic_array<MaterialPropertyEntry>(kMemDynamicArray);
    m_MaterialValues = dynamic_array<float>(kMemDynamicArray);
    // During construction this runs GfxDevice's own OnCreate, even for a derived device.
    OnCreate();
}

void GfxDevice::OnCreate()
{
    m_Stats.ResetDrawStats();
    m_SavedStats.ResetDrawStats();
    m_InsideFrame = false;
    m_IsRecording = false;
    m_UsesHalfTexelOffset = false;
    m_NoViewportFlip = 0;
    // The list head is built by placement new in labelled memory, which is why the destructor
    // calls ~VBOListNode and FreeWithLabel separately.
    void* memory = NewWithLabel(sizeof(VBOListNode), kMemGfxDevice, 0, alignof(VBOListNode), __FILE__, __LINE__);
    m_VBOList = new (memory) VBOListNode();
    TextureIdMap::GetMap();
}

GfxDevice::~GfxDevice()
{
    // Buffers still alive belong to their meshes: they are unlinked, not deleted.
    while (m_VBOList->IsLinked())
        m_VBOList->next->Remove();
    m_VBOList->~VBOListNode();
    FreeWithLabel(m_VBOList, kMemGfxDevice);
    m_VBOList = nullptr;
    ReleaseStaticBatchIndexBuffer();
    // A device that is no longer the current one leaves the pointer to its successor alone.
    if (g_GfxDevice == this)
        g_GfxDevice = nullptr;
}

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The early return is essential: the lines below negate the stored values, so a second call
    // with the same flag would turn the projection back while the flag stayed set. An element 5 of
    // 1.5 becomes -1.5 on enable and 1.5 again on disable.
    if (m_InvertProjectionMatrix == enable)
        return;
    m_InvertProjectionMatrix = enable;
    m_BuiltinParamValues.GetWritableVectorParam(kShaderVecProjectionParams).x = enable ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj);
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

bool GfxDevice::GetInvertProjectionMatrix() { return GetGfxDevice().m_InvertProjectionMatrix; }

void GfxDevice::RecordSetBlendState() { LogDeviceError("GfxDevice does not support recording"); }
void GfxDevice::RecordSetMaterial() { LogDeviceError("GfxDevice does not support recording"); }
void GfxDevice::RecordSetColor() { LogDeviceError("GfxDevice does not support recording"); }
const GfxFogParams& GfxDevice::GetFogParams() const
{
    static const GfxFogParams kFogOff;
    return kFogOff;
}

void GfxDevice::RecordEnableFog() { LogDeviceError("GfxDevice does not support recording"); }

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], int type)
{
    SetWorldMatrix(matrix);
    SetNormalizationBackface(type & kTransformNormalizationMask, (type & kOddNegativeScaleTransform) != 0);
}

void GfxDevice::SetInverseScale(float invScale)
{
    // The scale goes into the fourth component and the other three are zeroed.
    m_BuiltinParamValues.GetWritableScale() = Vector4f(0.0f, 0.0f, 0.0f, invScale);
}

TextureCombiners* GfxDevice::CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments)
{
    if (count < 0)
        return nullptr;
    TextureCombiners* combiners = NewObjectWithLabel<TextureCombiners>(kMemGfxDevice);
    combiners->count = count;
    // Only the pointer is stored, so the caller's array has to outlive the combiners.
    combiners->environments = environments;
    return combiners;
}

void GfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    if (combiners)
        DeleteObjectWithLabel(combiners, kMemGfxDevice);
    // Clearing the caller's pointer makes a repeated call do nothing.
    combiners = nullptr;
}

// Replaces the previous set with copies, so the caller may release both arrays on return. The copy
// is skipped for a count of zero, where the pointer may be null.
void GfxDevice::SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                                      size_t valueCount)
{
    m_MaterialProperties.resize_uninitialized(entryCount);
    if (entryCount)
        std::memcpy(m_MaterialProperties.data(), entries, entryCount * sizeof(MaterialPropertyEntry));
    m_MaterialValues.resize_uninitialized(valueCount);
    if (valueCount)
        std::memcpy(m_MaterialValues.data(), values, valueCount * sizeof(float));
}

void GfxDevice::BeginSkinning(int maxSkinCount)
{
    SkinningPass& pass = GetSkinningPass();
    if (JobScheduler* scheduler = GetJobScheduler())
        pass.group = scheduler->BeginGroup(maxSkinCount);
    // This reservation fixes how many meshes the pass can take, because SkinMesh never lets the
    // list grow past it. A negative count reserves nothing.
    pass.jobs.reserve((size_t)(maxSkinCount > 0 ? maxSkinCount : 0));
}

// Takes over the record's buffer in every outcome: a refused mesh has it freed here, an accepted
// one in EndSkinning. The parameter is const, so the refusals free it through a copy.
bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    SkinningPass& pass = GetSkinningPass();
    VertexStreamData mapped;
    if (vbo && !vbo->MapVertexStream(mapped, 0))
    {
        SkinMeshInfo copy = skin;
        copy.FreeBuffer();
        return false;
    }
    // Jobs already submitted point into the list: it must not move, so a pass takes no more
    // records than BeginSkinning reserved.
    if (pass.jobs.size() == pass.jobs.capacity())
    {
        LogDeviceError("SkinMesh: more meshes than BeginSkinning reserved; the mesh is not skinned");
        if (vbo)
            vbo->UnmapVertexStream(0);
        SkinMeshInfo copy = skin;
        copy.FreeBuffer();
        return false;
    }
    pass.jobs.push_back(SkinJob{skin, vbo});
    SkinJob& job = pass.jobs.back();
    // The output address has to be in place before the job is submitted, since a worker may start
    // on it at once. Without a vertex buffer the record keeps its own output pointer.
    if (vbo)
        job.info.outVertices = mapped.buffer;
    JobScheduler* scheduler = GetJobScheduler();
    // With no scheduler, no group or a refused submission, the mesh is skinned right here, so the
    // caller gets true either way.
    if (!scheduler || pass.group < 0 || !scheduler->SubmitJob(pass.group, &RunSkinJob, &job, nullptr))
        RunSkinJob(&job);
    return true;
}

void GfxDevice::EndSkinning()
{
    SkinningPass& pass = GetSkinningPass();
    // Workers write into the mapped streams and read the records, so nothing may be unmapped,
    // freed or cleared before this wait ends.
    if (JobScheduler* scheduler = GetJobScheduler(); scheduler && pass.group >= 0)
        scheduler->WaitForGroup(pass.group);
    pass.group = -1;
    for (SkinJob& job : pass.jobs)
    {
        if (job.vbo)
            job.vbo->UnmapVertexStream(0);
        job.info.FreeBuffer();
    }
    pass.jobs.clear();
}

void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    m_Stats.AddBatchingStats(batchedTris, batchedVerts, batchedCalls);
}

bool GfxDevice::SupportsRenderTextureSize(int width, int height) const
{
    const int maximum = GetGraphicsCaps().maxRenderTextureSize;
    // Both sides have to fit, and a side exactly at the maximum is accepted.
    return width <= maximum && height <= maximum;
}

TextureID GfxDevice::CreateTextureID() { return CreateNextTextureID(); }

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTex) { TextureIdMap::Update(texture, nativeTex); }

intptr_t GfxDevice::GetNativeTextureID(TextureID texture) { return TextureIdMap::Query(texture); }

void GfxDevice::ResetFrameStats() { m_Stats.ResetDrawStats(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrame(); }
void GfxDevice::EndFrameStats() { m_Stats.EndFrame(); }
// There is a single saved copy, so a second save before the restore overwrites the first.
void GfxDevice::SaveDrawStats() { m_SavedStats.CopyDrawStatsFrom(m_Stats); }
void GfxDevice::RestoreDrawStats() { m_Stats.CopyDrawStatsFrom(m_SavedStats); }

void GfxDevice::InvokeNativePluginEvent(int eventID)
{
    RenderPluginEvents* events = GetRenderPluginEvents();
    if (!events)
        return;
    const int count = events->GetEventCallbackCount();
    for (int i = 0; i < count; ++i)
    {
        // Every callback gets its own begin and end pair, so a device can put its state in order
        // between one plugin and the next.
        BeginPluginEvent();
        events->InvokeEventCallback(i, eventID);
        EndPluginEvent();
    }
}

int GfxDevice::NextDeviceSerial() { return NextGfxSerial(); }

void GfxDevice::LinkVBO(VBO& vbo) { vbo.GetListNode().InsertBefore(*m_VBOList); }

void GfxDevice::UnlinkVBO(VBO& vbo) { vbo.GetListNode().Remove(); }

void GfxDevice::RecreateAllVBOs()
{
    ForEachVBO([](VBO& vbo) { vbo.Recreate(); });
    // The dynamic buffer is recreated by its own call, apart from the walk over the list.
    GetDynamicVBO().Recreate();
}

void GfxDevice::ForgetAllVBOBuffers()
{
    ForEachVBO([](VBO& vbo) { vbo.ResetBuffers(); });
}

GfxDevice& GetGfxDevice() { return g_GfxDevice ? *g_GfxDevice : GetNullGfxDevice(); }
GfxDevice& GetGfxDevice2() { return GetGfxDevice(); }
// Falls back in two steps, to the current device and then to the null device, so callers get a
// usable reference even before any device exists.
GfxDevice& GetRealGfxDevice() { return g_RealGfxDevice ? *g_RealGfxDevice : GetGfxDevice(); }
GfxDevice& GetRealGfxDevice2() { return GetRealGfxDevice(); }
bool IsGfxDeviceCreated() { return g_GfxDevice != nullptr; }
void SetGfxDevice(GfxDevice* device)
{
    // The pointer is set before the rebuild, so code that asks for the current device during it
    // already gets the new one.
    g_GfxDevice = device;
    // The engine's own device objects follow the device made after one that went.
    RebuildGfxDeviceResourcesIfPending();
}
