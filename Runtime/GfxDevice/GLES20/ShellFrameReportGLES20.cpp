/*
 * Holds one process-wide reporter and its context, set together; a presented frame calls it, or
 * nothing when it is null.
 */
#include "Runtime/GfxDevice/GLES20/ShellFrameReportGLES20.h"

namespace
{
ShellFrameReporter g_Reporter = nullptr;
void* g_ReporterContext = nullptr;
} // namespace

void SetShellFrameReporter(ShellFrameReporter reporter, void* context)
{
    g_Reporter = reporter;
    g_ReporterContext = context;
}

void PresentFrameToShell()
{
    if (g_Reporter != nullptr)
        g_Reporter(g_ReporterContext);
}
