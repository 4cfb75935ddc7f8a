// The test calls of the camera topic: what scripts cannot set on a camera through the Part's calls
// (its normalised viewport and a render-texture target of a given size), set natively.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
void SetCameraViewport(MonoObject* camera, float x, float y, float width, float height)
{
    if (Camera* native = ScriptingObjectToObject<Camera>(camera))
        native->SetNormalizedViewportRect(Rectf(x, y, width, height));
}

// A new render texture of this size, created on the device, as the camera's target.
MonoObject* SetCameraTargetTexture(MonoObject* camera, int width, int height)
{
    Camera* native = ScriptingObjectToObject<Camera>(camera);
    if (!native)
        return nullptr;
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    texture->ResetToDefaults();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->OnAfterLoad(4);
    texture->Create();
    native->SetTargetTexture(texture);
    return ScriptingWrapperFor(texture);
}

const InternalCallEntry kNativeCameraCalls[] = {
    {"CorvaTests.Native::SetCameraViewport", (const void*)&SetCameraViewport},
    {"CorvaTests.Native::SetCameraTargetTexture", (const void*)&SetCameraTargetTexture},
};
} // namespace

void AddNativeCameraCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeCameraCalls));
}
