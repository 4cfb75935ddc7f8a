/*
 * Runs a camera texture: Play finds the device, makes a controller and starts it, and each
 * UpdateFrame brings the controller's newest frame into the texture. A null m_Controller means
 * that no capture is set up; Pause keeps the controller for a later Play, while Stop deletes it
 * and releases the video memory. The frame delegate works on another thread, so UpdateFrame holds
 * the controller's lock throughout.
 */
#include "Runtime/Audio/Video/WebCamTexture.h"

#include "Runtime/Audio/Video/MyAVController.h"
#include "Runtime/Audio/Video/WebCamDevices.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(WebCamTexture, false)

WebCamTexture::WebCamTexture(int memoryLabel, ObjectCreationMode mode) : BaseWebCamTexture(memoryLabel, mode) {}

WebCamTexture::~WebCamTexture()
{
    Stop();
}

// Only the named object's fields.
template <class TransferFunction>
void WebCamTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(WebCamTexture)

int WebCamTexture::FindDevice(const std::string& name)
{
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return (int)i;
        ErrorString("Cannot find webcam device " + name + ".");
        return -1;
    }
    if (!devices.empty())
        return 0;
    ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
                "applications (like Skype).");
    return -1;
}

void WebCamTexture::StartCapture()
{
    const int index = FindDevice(m_DeviceName);
    if (index < 0)
        return;
    // Two allocations: the controller and a cell that holds its pointer, hence the double
    // dereference. Stop frees the controller first, since only the cell leads to it.
    m_Controller = NewObjectWithLabel<MyAVController*>(kMemTexture, NewObjectWithLabel<MyAVController>(kMemTexture));
    m_CaptureStarted = (*m_Controller)->initCapture(index, m_RequestedWidth, m_RequestedHeight,
                                                    FloatToIntSaturated(m_RequestedFPS), m_IsReadable);
    // Frees the controller just made, so that a later Play starts again from the device lookup.
    if (!m_CaptureStarted)
        Stop();
}

bool WebCamTexture::Play()
{
    // A paused capture resumes without a new lookup; a changed device name counts only after Stop.
    if (m_CaptureStarted)
        GetController()->start();
    else
    {
        StartCapture();
        if (m_CaptureStarted)
            GetController()->start();
    }
    // Playing only while capture runs: a device that did not start is not reported as playing.
    m_IsPlaying = m_CaptureStarted;
    return m_IsPlaying;
}

void WebCamTexture::Pause()
{
    if (m_CaptureStarted)
        GetController()->pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_Controller)
    {
        (*m_Controller)->stop();
        DeleteObjectWithLabel(*m_Controller, kMemTexture);
        DeleteObjectWithLabel(m_Controller, kMemTexture);
        m_Controller = nullptr;
        m_CaptureStarted = false;
        ReleaseVideoMemory();
    }
    m_IsPlaying = false;
}

void WebCamTexture::UpdateFrame()
{
    MyAVController* controller = GetController();
    if (!controller)
        return;
    // The frame delegate writes under this lock: nothing is copied while the buffer is sized again
    // or uploaded.
    std::lock_guard<std::mutex> lock(controller->Lock());
    if (!controller->m_IsUpdated)
        return;
    if (controller->needInitTexture())
    {
        if (!InitVideoMemory(int(controller->m_Width), int(controller->m_Height)))
        {
            // Clearing the flag keeps a refused size from being tried, and its error logged, on
            // every update; only another frame brings it back.
            controller->m_IsUpdated = false;
            return;
        }
        // A null buffer means frames take the texture-cache path. The padded width is the buffer's
        // row length, 641 for a padded 640-pixel frame.
        controller->initTexture(m_IsReadable ? m_ImageBuffer : nullptr, m_PaddedWidth);
    }
    controller->updateTexture(GetTextureID());
    UploadFrame();
    // Cleared last and still under the lock, so no frame can slip in between the upload and the
    // reset and be lost.
    controller->m_IsUpdated = false;
}

float WebCamTexture::GetRotationAngle() const
{
    // Before any capture the camera counts as the back one.
    const bool front = GetController() && GetController()->m_isFrontFacing;
    switch (GetPlayerShell().GetScreenOrientation())
    {
    case 1: return 90.0f;
    case 2: return 270.0f;
    case 3: return front ? 180.0f : 0.0f;
    case 4: return front ? 0.0f : 180.0f;
    default: return 0.0f;
    }
}

bool WebCamTexture::IsVerticallyMirrored() const
{
    MyAVController* controller = GetController();
    return controller && controller->cvTextureCacheTexture &&
           GetPlayerShell().TextureCacheTextureIsFlipped(controller->cvTextureCacheTexture);
}

bool WebCamTexture::SetReadable(bool readable)
{
    if (m_IsPlaying)
    {
        ErrorStringObject("Can't change readable state while already playing.", GetInstanceID());
        return false;
    }
    // Only turning readability off depends on the cache; the CPU path needs none.
    if (readable || GetPlayerShell().TextureCacheSupported())
    {
        m_IsReadable = readable;
        return true;
    }
    LogEngineMessage("Can't change readable state because CVOpenGLESTextureCache is not supported.", 0, "", __LINE__,
                     kLogModeWarning, GetInstanceID(), 0);
    return false;
}
