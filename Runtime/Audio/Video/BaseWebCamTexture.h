#pragma once
// The camera textures' common part between the video texture and the platform's camera: the name
// of the device it captures from.

#include <string>

#include "Runtime/Audio/Video/BaseVideoTexture.h"

class BaseWebCamTexture : public BaseVideoTexture
{
public:
    BaseWebCamTexture(int memoryLabel, ObjectCreationMode mode) : BaseVideoTexture(memoryLabel, mode) {}

    const std::string& GetDevice() const { return m_DeviceName; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }

protected:
    std::string m_DeviceName;
};
