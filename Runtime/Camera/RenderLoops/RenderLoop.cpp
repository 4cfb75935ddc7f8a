#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Memory/LabelledNew.h"

RenderLoop::RenderLoop(Camera& owner)
    : camera(&owner), objectLists{RenderObjectDataContainer(kMemDynamicArray), RenderObjectDataContainer(kMemDynamicArray)}
{
}

RenderLoop::~RenderLoop() = default;

RenderLoop* RenderLoop::Create(Camera& camera)
{
    return NewObjectWithLabel<RenderLoop>(kMemRenderer, camera);
}

void RenderLoop::Destroy(RenderLoop* loop)
{
    DeleteObjectWithLabel(loop, kMemRenderer);
}

void RenderLoop::Dispatch(RenderLoop&, int, CullResults&, bool)
{
}

void RenderLoop::PrepareForCamera(RenderLoop&, bool, bool)
{
}

void RenderLoop::FinishImageFilters(RenderLoop&, RenderTexture*, bool)
{
}

void RenderLoop::AddTemporary(RenderLoop&, RenderTexture*)
{
}

void RenderLoop::ReleaseTemporaries(RenderLoop&)
{
}

void InvokeRenderables(RenderLoop&, int)
{
}

void SetupObjectScaleAndFade(GfxDevice&, float, float)
{
}
