// The ES 3.0 device's GPU skinning operations.
#include "Runtime/GfxDevice/GLES30/GfxDeviceSkinningGLES30.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinProgramsGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Returns null when the capability is missing. The other skinning calls accept that null and do
// nothing, so callers may pass the result on unchecked.
GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetGraphicsCaps().hasTransformFeedbackSkinning)
        return nullptr;
    return NewObjectWithLabel<TransformFeedbackSkinningInfo>(kMemGfxDevice, *this);
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    // The cast restores the concrete type that CreateGPUSkinningInfo allocated, so info must come
    // from that method. The caller's pointer is not cleared and must not be used again.
    if (info != nullptr)
        DeleteObjectWithLabel(static_cast<TransformFeedbackSkinningInfo*>(info), kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool flush)
{
    if (info != nullptr)
        info->SkinMesh(flush);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                           bool newData)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, influences, newData);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* bones)
{
    if (info != nullptr)
        info->UpdateSourceBones(boneCount, bones);
}

// The device destructor calls this before its own state and the buffer pool are torn down. The GL
// context must still be current, since programs are deleted.
void DeleteTransformFeedbackSkinning()
{
    DeleteTFSkinPrograms();
    ReleaseTFStagingArrays();
}
