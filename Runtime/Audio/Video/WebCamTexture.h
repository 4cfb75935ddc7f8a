#pragma once
// The camera texture: frames of one capture device through MyAVController, into the buffer of a
// readable texture (or the texture cache otherwise). Play starts capture on first use; the
// controller's first frame sizes the texture.

#include "Runtime/Audio/Video/BaseWebCamTexture.h"

class MyAVController;

class WebCamTexture final : public BaseWebCamTexture
{
    CORVA_SERIALIZED_OBJECT_CLASS(WebCamTexture, Texture, 158)

    void UpdateFrame() override;
    // True when capture runs; a capture that could not start leaves the texture not playing.
    bool Play() override;
    void Pause() override;
    void Stop() override;
    float GetRotationAngle() const override;
    bool IsVerticallyMirrored() const override;
    TextureFormat GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool SetReadable(bool readable) override;
    bool IsCapturing() const { return m_CaptureStarted; }

    // The index of the device of that name (the first device for an empty name), or −1 with the
    // error.
    static int FindDevice(const std::string& name);
    void StartCapture();

    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    MyAVController* GetController() const { return m_Controller ? *m_Controller : nullptr; }

private:
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_CaptureStarted = false;
    // The heap cell holding the controller.
    MyAVController** m_Controller = nullptr;
};
