/*
 * Answers the main-thread shader call with an error log, reading neither array and changing no
 * device state.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Core/Logging/EngineLog.h"

void GfxThreadableDevice::SetShadersMainThread(void* const*, void* const*)
{
    LogEngineMessage("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead", 0, __FILE__,
                     __LINE__, kLogModeError, 0, 0);
}
