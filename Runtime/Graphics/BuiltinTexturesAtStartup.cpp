/*
 * Hands InitBuiltinTextures to graphics start-up as a plain function pointer, without calling it.
 */
#include "Runtime/Graphics/BuiltinTexturesAtStartup.h"

#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/Graphics/BuiltinTextures.h"

void InstallBuiltinTexturesAtGfxStartup()
{
    SetGfxDeviceCreatedHook(&InitBuiltinTextures);
}
