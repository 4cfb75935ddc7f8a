// The real steps of start-up: the shell's main-display context, the two GL ES devices and the device
// global.
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"

namespace
{
// The wrapper has exactly the signature the step's function pointer needs, whatever pointer type
// the creating function itself returns.
GfxDevice* MakeGLES20() { return CreateGfxDeviceGLES20(); }
GfxDevice* MakeGLES30() { return CreateGfxDeviceGLES30(); }

GfxDeviceStartupSteps MakeDefaults()
{
    GfxDeviceStartupSteps steps;
    steps.createMainDisplayContext = &CreateMainDisplayContext;
    steps.createGLES20 = &MakeGLES20;
    steps.createGLES30 = &MakeGLES30;
    steps.setGfxDevice = &SetGfxDevice;
    return steps;
}
} // namespace

const GfxDeviceStartupSteps& DefaultGfxDeviceStartupSteps()
{
    // Built on the first call. The language runs this initialisation once even when threads race
    // for it, and later calls return the same table.
    static const GfxDeviceStartupSteps steps = MakeDefaults();
    return steps;
}

GfxDevice* CreateGLESGfxDevice()
{
    return CreateGLESGfxDevice(DefaultGfxDeviceStartupSteps());
}

bool InitializeGfxDevice()
{
    return InitializeGfxDevice(DefaultGfxDeviceStartupSteps());
}
