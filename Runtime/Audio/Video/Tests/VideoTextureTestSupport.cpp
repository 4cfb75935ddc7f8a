/*
 * Builds and takes down the camera tests' world. The texture classes are registered once per
 * process, by a function-local static, before the first texture is produced. ScopedCapture
 * installs pointers to its own members, so the fakes serve only while it lives, and it clears them
 * in reverse order.
 */
#include "Runtime/Audio/Video/Tests/VideoTextureTestSupport.h"

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

namespace VideoTesting
{
void EnsureClasses()
{
    static const bool done = [] {
        Object::RegisterClassCallbacks(WebCamTexture::ClassID, &WebCamTexture::RegisterClass, nullptr, nullptr, nullptr);
        EnsureTextureClassesRegistered();
        return true;
    }();
    (void)done;
}

WebCamTexture* MakeWebCamTexture()
{
    EnsureClasses();
    auto* texture =
        static_cast<WebCamTexture*>(Object::Produce(WebCamTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    texture->ResetToDefaults();
    return texture;
}

ScopedCapture::ScopedCapture()
{
    SetVideoCaptureLayer(&capture);
    SetPlayerShell(&shell);
}

ScopedCapture::~ScopedCapture()
{
    SetPlayerShell(nullptr);
    SetVideoCaptureLayer(nullptr);
}
} // namespace VideoTesting
