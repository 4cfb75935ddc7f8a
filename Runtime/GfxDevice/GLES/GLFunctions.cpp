/*
 * Holds the loaded core table and a separate pointer to the active one, so GL() can be redirected
 * without touching the loaded pointers.
 */
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

namespace
{
GLFunctions g_LoadedGL;
const GLFunctions* g_ActiveGL = &g_LoadedGL;
} // namespace

const char* LoadGLFunctions()
{
    // Keeps the first unresolved name only; loading carries on after it, so the remaining rows are
    // still filled.
    const char* missing = nullptr;
#define CORVA_GL_FUNCTION(member, result, parameters)                                                    \
    g_LoadedGL.member = reinterpret_cast<decltype(g_LoadedGL.member)>(GetGLCoreProcAddress("gl" #member)); \
    if (g_LoadedGL.member == nullptr && missing == nullptr)                                              \
        missing = "gl" #member;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION
    return missing;
}

const GLFunctions& GL()
{
    return *g_ActiveGL;
}

const GLFunctions* SetActiveGLFunctions(const GLFunctions* table)
{
    // Handing the previous table back lets a caller restore it afterwards.
    const GLFunctions* previous = g_ActiveGL;
    g_ActiveGL = table != nullptr ? table : &g_LoadedGL;
    return previous;
}

const GLFunctions& LoadedGLFunctions()
{
    return g_LoadedGL;
}
