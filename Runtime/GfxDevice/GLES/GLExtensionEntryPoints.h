#pragma once
// The optional GL entry points, resolved by name for each context: a row is null when the context does
// not offer the function, and callers test the row (or the caps flag built from it) before use.

#include <string>

using GLProc = void (*)();

enum GLExtensionEntryRow
{
    kGLPushGroupMarker = 0,
    kGLPopGroupMarker = 1,
    kGLGenQueries = 2,
    kGLDeleteQueries = 3,
    kGLBeginQuery = 4,
    kGLEndQuery = 5,
    kGLGetQueryObjectuiv = 6,
    kGLGetProgramBinary = 7,
    kGLProgramBinary = 8,
    kGLGetActiveUniformBlockiv = 9,
    kGLGetActiveUniformBlockName = 10,
    kGLUniformBlockBinding = 11,
    kGLGetActiveUniformsiv = 12,
    kGLBindBufferBase = 13,
    kGLMapBufferRange = 14,
    kGLUnmapBuffer = 15,
    kGLFlushMappedBufferRange = 16,
    kGLRenderbufferStorageMultisample = 17,
    kGLAlphaFunc = 18,
    kGLDebugMessageControl = 19,
    kGLDebugMessageCallback = 20,
    kGLQueryCounter = 21,
    kGLGetQueryObjectui64v = 22,
    kGLDiscardFramebuffer = 23,
    kGLMapBuffer = 24,
    kGLResolveMultisampleFramebuffer = 25,
    kGLFramebufferTexture2DMultisample = 26,
    kGLDrawBuffers = 27,
    kGLExtensionEntryCount = 28
};

struct GLExtensionEntryPoints
{
    GLProc rows[kGLExtensionEntryCount] = {};
};

// The filled table; null until LoadGLExtensionEntryPoints has run.
extern GLExtensionEntryPoints* g_ActiveGLExtensionEntryPoints;

// Looks a name up in the process's own symbols (opened once), then asks EGL.
GLProc GetGLCoreProcAddress(const char* name);
// An optional entry point, answered only when the current context provides it: a name without a vendor
// suffix needs a context of version 3.0 or above, a suffixed name needs its extension in the context's
// extension text (EGL answers non-null for any name, so its answer alone proves nothing); a core name
// must also be exported by the GL library.
GLProc GetGLProcAddress(const char* name);

// Copies the current context's version and extension text; run once per context creation, before any
// lookup. LoadGLExtensionEntryPoints runs it.
void ReadGLContextDescription();
// The extension text of the context last described.
const std::string& GetGLContextExtensions();
int GetGLContextMajorVersion();
bool IsContextExtensionSupported(const char* name);

void LoadGLDebugEntryPoints(GLExtensionEntryPoints& table);
void LoadGLExtensionEntryPoints();
void DetectMultisampleExtensions(bool& hasApple, bool& hasRenderToTexture, int& maxSamplesQuery);
