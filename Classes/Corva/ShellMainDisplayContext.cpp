/*
 * Works out the rendering size from the main screen's size and requests it before the context is
 * made. A context that cannot be made leaves info untouched.
 */
#include "Classes/Corva/ShellMainDisplayContext.h"

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/SystemInformation.h"
#include "Platform/Graphics/GLESContext.h"

bool ShellMainDisplayContext::CreateMainDisplayContext(MainDisplayContextInfo& info)
{
    int width = 0, height = 0;
    GetTargetRenderingResolution(int(m_MainDisplay.screenSize[0]), int(m_MainDisplay.screenSize[1]), width, height);
    EngineRequestResolution(unsigned(width), unsigned(height));
    if (!m_MainDisplay.CreateContext(nullptr))
        return false;
    GLESContext* context = m_MainDisplay.Surface().context;
    // Filled in before MakeCurrent, so info is set even if that fails.
    info.width = width;
    info.height = height;
    info.api = context->API();
    return context->MakeCurrent();
}
