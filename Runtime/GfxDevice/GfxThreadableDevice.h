#pragma once
// The base of the devices that bind programs through SetShaderProgram on their own thread.

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxThreadableDevice : public GfxDevice
{
public:
    // Logs that the threadable devices bind programs through SetShaderProgram; does nothing.
    void SetShadersMainThread(void* const* programs, void* const* propertySheets) override;

    virtual bool IsThreadableHookA() const { return true; }
    virtual bool IsThreadableHookB() const { return false; }
};
