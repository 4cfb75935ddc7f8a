/*
 * Switches the calling thread's EGL context in the constructor and back in the destructor. Nested
 * guards must end in reverse order, on the thread that made them.
 */
#include "Classes/ContextSwitchGuard.h"

#include <EGL/egl.h>

namespace
{
EGLDisplay DisplayFor(EGLDisplay current)
{
    // The shell's contexts all live on the default display.
    return current != EGL_NO_DISPLAY ? current : eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
} // namespace

ContextSwitchGuard::ContextSwitchGuard(void* context) : m_Previous(eglGetCurrentContext()), m_Given(context)
{
    // Makes a null context equal to the previous one, so neither end switches.
    if (!m_Given)
        m_Given = m_Previous;
    if (m_Given == m_Previous)
        return;
    m_PreviousDisplay = eglGetCurrentDisplay();
    m_PreviousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_PreviousRead = eglGetCurrentSurface(EGL_READ);
    eglMakeCurrent(DisplayFor(m_PreviousDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE, m_Given);
}

ContextSwitchGuard::~ContextSwitchGuard()
{
    if (m_Previous == m_Given)
        return;
    // Nothing was current, so no saved display or surfaces exist to restore.
    if (m_Previous == EGL_NO_CONTEXT)
        eglMakeCurrent(DisplayFor(eglGetCurrentDisplay()), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    else
        eglMakeCurrent(m_PreviousDisplay, m_PreviousDraw, m_PreviousRead, m_Previous);
}
