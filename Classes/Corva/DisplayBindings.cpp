// CorvaEngine.Display: the screen is the native pointer of the display list; it is only looked up
// in the display manager's table, never read (the display functions check it).
#include "Classes/Corva/DisplayBindings.h"

#include <cstddef>
#include <cstdint>

#include "Classes/Corva/DisplayFunctions.h"
#include "Classes/EnginePlatform/PlatformHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// Both extent queries answer the system surface's size: the screen shows it whole.
void Display_GetSystemExtImpl(void* screen, int* width, int* height)
{
    ShellGetDisplayExtents(screen, width, height);
}

void Display_GetRenderingExtImpl(void* screen, int* width, int* height)
{
    ShellGetDisplayExtents(screen, width, height);
}

// The managed RenderBuffer value: a render texture's instance ID, then the buffer handle.
struct ScriptingRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferHandle;
};
static_assert(sizeof(ScriptingRenderBuffer) == 16, "RenderBuffer is 16 bytes");
static_assert(offsetof(ScriptingRenderBuffer, bufferHandle) == 8, "the buffer handle is at 8");

// The buffers reach managed code as the device's surface records' addresses (0 for none), written
// into the handle fields alone: the values' instance IDs are the caller's.
void Display_GetRenderingBuffersImpl(void* screen, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth)
{
    RenderSurfaceHandle colorHandle, depthHandle;
    ShellGetDisplayRenderingBuffers(screen, &colorHandle, &depthHandle);
    if (color)
        color->bufferHandle = colorHandle.object;
    if (depth)
        depth->bufferHandle = depthHandle.object;
}

void Display_SetRenderingResolutionImpl(void* screen, int width, int height)
{
    ShellSetDisplayRenderingResolution(screen, width, height);
}

// There is one display and it is always active: activating it changes nothing.
void Display_ActivateDisplayImpl(void*)
{
    ActivateDisplayNoOp();
}

const InternalCallEntry kDisplayCalls[] = {
    {"CorvaEngine.Display::GetSystemExtImpl", (const void*)&Display_GetSystemExtImpl},
    {"CorvaEngine.Display::GetRenderingExtImpl", (const void*)&Display_GetRenderingExtImpl},
    {"CorvaEngine.Display::GetRenderingBuffersImpl", (const void*)&Display_GetRenderingBuffersImpl},
    {"CorvaEngine.Display::SetRenderingResolutionImpl", (const void*)&Display_SetRenderingResolutionImpl},
    {"CorvaEngine.Display::ActivateDisplayImpl", (const void*)&Display_ActivateDisplayImpl},
};
} // namespace

void AddDisplayBindings()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kDisplayCalls));
}
