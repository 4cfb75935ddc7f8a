/*
 * Looks up the ES 3.0 entry points by name and hands them out through one active table.
 * LoadCoreEntryPointsGLES30 has to run with the new context current before GL3() is used for
 * drawing, and again for each later context. Callers go through GL3(), so swapping the active
 * pointer redirects them all at once.
 */
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

namespace
{
GLES30Functions g_Loaded;
const GLES30Functions* g_Active = &g_Loaded;

template <typename F>
bool Resolve(F& row, const char* name)
{
    row = reinterpret_cast<F>(GetGLCoreProcAddress(name));
    return row != nullptr;
}
} // namespace

namespace
{
// The rows of the shared optional table that every ES 3.0 context has in its core.
void FillCoreRowsOfSharedTable()
{
    if (g_ActiveGLExtensionEntryPoints == nullptr)
        return;
    GLProc* rows = g_ActiveGLExtensionEntryPoints->rows;
    const struct
    {
        int row;
        const char* name;
    } core[] = {
        {kGLGenQueries, "glGenQueries"},
        {kGLDeleteQueries, "glDeleteQueries"},
        {kGLBeginQuery, "glBeginQuery"},
        {kGLEndQuery, "glEndQuery"},
        {kGLGetQueryObjectuiv, "glGetQueryObjectuiv"},
        {kGLGetProgramBinary, "glGetProgramBinary"},
        {kGLProgramBinary, "glProgramBinary"},
        {kGLGetActiveUniformBlockiv, "glGetActiveUniformBlockiv"},
        {kGLGetActiveUniformBlockName, "glGetActiveUniformBlockName"},
        {kGLUniformBlockBinding, "glUniformBlockBinding"},
        {kGLGetActiveUniformsiv, "glGetActiveUniformsiv"},
        {kGLBindBufferBase, "glBindBufferBase"},
        {kGLMapBufferRange, "glMapBufferRange"},
        {kGLFlushMappedBufferRange, "glFlushMappedBufferRange"},
        {kGLUnmapBuffer, "glUnmapBuffer"},
        {kGLRenderbufferStorageMultisample, "glRenderbufferStorageMultisample"},
    };
    // A name that cannot be resolved leaves null in its row and does not change the result of
    // LoadCoreEntryPointsGLES30, which reports on its own table.
    for (const auto& entry : core)
        rows[entry.row] = GetGLCoreProcAddress(entry.name);
}
} // namespace

const char* LoadCoreEntryPointsGLES30()
{
    FillCoreRowsOfSharedTable();
    // Wiping the table first keeps pointers of an earlier context from surviving a failed load. If
    // glReadBuffer is missing, for example, the three rows before it are filled, and it and the
    // rows after it are null.
    g_Loaded = GLES30Functions();
    g_Active = &g_Loaded;
    if (!Resolve(g_Loaded.BlitFramebuffer, "glBlitFramebuffer"))
        return "glBlitFramebuffer";
    if (!Resolve(g_Loaded.InvalidateFramebuffer, "glInvalidateFramebuffer"))
        return "glInvalidateFramebuffer";
    if (!Resolve(g_Loaded.DrawBuffers, "glDrawBuffers"))
        return "glDrawBuffers";
    if (!Resolve(g_Loaded.ReadBuffer, "glReadBuffer"))
        return "glReadBuffer";
    if (!Resolve(g_Loaded.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample"))
        return "glRenderbufferStorageMultisample";
    if (!Resolve(g_Loaded.GenVertexArrays, "glGenVertexArrays"))
        return "glGenVertexArrays";
    if (!Resolve(g_Loaded.DeleteVertexArrays, "glDeleteVertexArrays"))
        return "glDeleteVertexArrays";
    if (!Resolve(g_Loaded.BindVertexArray, "glBindVertexArray"))
        return "glBindVertexArray";
    return nullptr;
}

const GLES30Functions& GL3()
{
    return *g_Active;
}

const GLES30Functions* SetActiveGLES30Functions(const GLES30Functions* table)
{
    const GLES30Functions* previous = g_Active;
    // g_Active is thus never null, and GL3() can dereference it without a test. The table is not
    // copied, so it has to outlive its time as the active one.
    g_Active = table != nullptr ? table : &g_Loaded;
    return previous;
}

const GLES30Functions& LoadedGLES30Functions()
{
    return g_Loaded;
}
