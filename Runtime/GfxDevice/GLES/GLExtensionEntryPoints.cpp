/*
 * Fills the table of optional GL function pointers for the current context.
 * LoadGLExtensionEntryPoints first copies the context's extension text and major version into
 * file-level state, then resolves names through GetGLProcAddress, which checks that state before
 * it looks for a pointer. DetectMultisampleExtensions runs after it, because the loader clears the
 * multisample rows that it fills. The core table behind GL() has to be loaded before either, since
 * the context strings are read through it.
 */
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/GLExtensions.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

GLExtensionEntryPoints* g_ActiveGLExtensionEntryPoints = nullptr;

namespace
{
// One table serves every context: a reload overwrites the rows in place, so its address stays the
// same while the pointers in it change.
GLExtensionEntryPoints g_EntryPoints;
std::string g_ContextExtensions;
// Stays 0 until a version text has been parsed, and 0 makes ContextProvides refuse every name
// without a vendor suffix.
int g_ContextMajorVersion = 0;

// Which extension a suffixed name belongs to; a suffixed name not listed here is never resolved.
struct NameExtension
{
    const char* name;
    const char* extension;
    const char* alternative; // a second extension that also provides it, or null
};
constexpr NameExtension kNameExtensions[] = {
    {"glPushGroupMarkerEXT", "GL_EXT_debug_marker", nullptr},
    {"glPopGroupMarkerEXT", "GL_EXT_debug_marker", nullptr},
    {"glGenQueriesEXT", "GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"},
    {"glDeleteQueriesEXT", "GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"},
    {"glBeginQueryEXT", "GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"},
    {"glEndQueryEXT", "GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"},
    {"glGetQueryObjectuivEXT", "GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"},
    {"glQueryCounterEXT", "GL_EXT_disjoint_timer_query", nullptr},
    {"glGetQueryObjectui64vEXT", "GL_EXT_disjoint_timer_query", nullptr},
    {"glGetProgramBinaryOES", "GL_OES_get_program_binary", nullptr},
    {"glProgramBinaryOES", "GL_OES_get_program_binary", nullptr},
    {"glMapBufferRangeEXT", "GL_EXT_map_buffer_range", nullptr},
    {"glFlushMappedBufferRangeEXT", "GL_EXT_map_buffer_range", nullptr},
    {"glUnmapBufferOES", "GL_OES_mapbuffer", nullptr},
    {"glMapBufferOES", "GL_OES_mapbuffer", nullptr},
    {"glDebugMessageControlKHR", "GL_KHR_debug", nullptr},
    {"glDebugMessageCallbackKHR", "GL_KHR_debug", nullptr},
    {"glDiscardFramebufferEXT", "GL_EXT_discard_framebuffer", nullptr},
    {"glDrawBuffersNV", "GL_NV_draw_buffers", nullptr},
    {"glAlphaFuncQCOM", "GL_QCOM_alpha_test", nullptr},
    {"glRenderbufferStorageMultisampleAPPLE", "GL_APPLE_framebuffer_multisample", nullptr},
    {"glResolveMultisampleFramebufferAPPLE", "GL_APPLE_framebuffer_multisample", nullptr},
    {"glRenderbufferStorageMultisampleIMG", "GL_IMG_multisampled_render_to_texture", nullptr},
    {"glFramebufferTexture2DMultisampleIMG", "GL_IMG_multisampled_render_to_texture", nullptr},
    {"glRenderbufferStorageMultisampleEXT", "GL_EXT_multisampled_render_to_texture", nullptr},
    {"glFramebufferTexture2DMultisampleEXT", "GL_EXT_multisampled_render_to_texture", nullptr},
};

constexpr const char* kVendorSuffixes[] = {"KHR", "OES", "EXT", "NV", "APPLE", "IMG", "QCOM"};

// Compares the tail of the name with each suffix. For "glMapBufferOES" (14 characters) and "OES"
// (3) the comparison starts at offset 11. The result decides which of two tests ContextProvides
// applies, so a suffix absent from the list would have its functions treated as core ones.
bool HasVendorSuffix(const char* name)
{
    const size_t length = strlen(name);
    for (const char* suffix : kVendorSuffixes)
    {
        const size_t suffixLength = strlen(suffix);
        // The length test comes first so that the offset cannot fall before the start of the name;
        // a name equal to a bare suffix does not count as suffixed.
        if (length > suffixLength && strcmp(name + length - suffixLength, suffix) == 0)
            return true;
    }
    return false;
}

bool ContextProvides(const char* name)
{
    if (!HasVendorSuffix(name))
        return g_ContextMajorVersion >= 3;
    // The first row with the name decides, so a second row for the same name would not be reached;
    // a further providing extension belongs in the alternative column.
    for (const NameExtension& row : kNameExtensions)
        if (strcmp(row.name, name) == 0)
            return IsContextExtensionSupported(row.extension) ||
                   (row.alternative != nullptr && IsContextExtensionSupported(row.alternative));
    return false;
}

// The base name, then the base name with each suffix: the first the context provides wins.
GLProc ResolveWithSuffixes(const char* base)
{
    // The empty suffix comes first, so a 3.0 context gets the core function even when it also
    // lists the extension. On a 2.0 context with GL_EXT_occlusion_query_boolean, "glGenQueries"
    // passes over the empty, KHR and OES forms and resolves as "glGenQueriesEXT".
    static constexpr const char* kSuffixes[] = {"", "KHR", "OES", "EXT", "NV"};
    for (const char* suffix : kSuffixes)
    {
        const std::string name = std::string(base) + suffix;
        if (GLProc proc = GetGLProcAddress(name.c_str()))
            return proc;
    }
    return nullptr;
}

// The second name is looked up only when the first gives null, so the order of the arguments is
// the order of preference.
GLProc ResolveFirst(const char* first, const char* second)
{
    GLProc proc = GetGLProcAddress(first);
    return proc != nullptr ? proc : GetGLProcAddress(second);
}
} // namespace

namespace
{
GLProc FindExportedSymbol(const char* name)
{
    static void* library = nullptr;
    static std::once_flag once;
    // A null file name opens the running program together with the libraries loaded with it.
    // call_once lets threads that arrive together share one handle, which is kept for the life of
    // the process.
    std::call_once(once, [] { library = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL); });
    return library != nullptr ? reinterpret_cast<GLProc>(dlsym(library, name)) : nullptr;
}
} // namespace

// Makes no check against the context state, which lets LoadGLFunctions use it before
// ReadGLContextDescription has run; that function itself needs the loaded GetString.
GLProc GetGLCoreProcAddress(const char* name)
{
    if (GLProc symbol = FindExportedSymbol(name))
        return symbol;
    return reinterpret_cast<GLProc>(eglGetProcAddress(name));
}

GLProc GetGLProcAddress(const char* name)
{
    // The null test has to stand first, because ContextProvides measures the name with strlen.
    if (name == nullptr || !ContextProvides(name))
        return nullptr;
    // A core name the library does not export is not a function of this GL: EGL's answer for it would
    // be a stub for any name at all.
    if (!HasVendorSuffix(name))
        return FindExportedSymbol(name);
    return GetGLCoreProcAddress(name);
}

void ReadGLContextDescription()
{
    const GLubyte* extensions = GL().GetString(GL_EXTENSIONS);
    // The text belongs to the driver, so it is copied here. A null answer becomes an empty text,
    // since a std::string cannot be assigned from a null pointer.
    g_ContextExtensions = extensions != nullptr ? reinterpret_cast<const char*>(extensions) : "";
    // "OpenGL ES 3.0 Mesa ...": the major version is the first digit after "OpenGL ES ".
    g_ContextMajorVersion = 0;
    const GLubyte* version = GL().GetString(GL_VERSION);
    if (version != nullptr)
    {
        const char* text = reinterpret_cast<const char*>(version);
        static constexpr char kPrefix[] = "OpenGL ES ";
        // sizeof counts the terminator, hence the minus one: the prefix is 10 characters, and
        // "OpenGL ES 3.0 Mesa" is parsed from "3.0 Mesa", giving 3. Without the prefix the number
        // is expected at the start, so "2.1" gives 2 and a text that starts with other words gives
        // 0.
        if (strncmp(text, kPrefix, sizeof(kPrefix) - 1) == 0)
            g_ContextMajorVersion = atoi(text + sizeof(kPrefix) - 1);
        else
            g_ContextMajorVersion = atoi(text);
    }
}

// Returns a reference to the stored text, whose content changes when the next context is
// described; a caller that needs the old text has to copy it.
const std::string& GetGLContextExtensions()
{
    return g_ContextExtensions;
}

int GetGLContextMajorVersion()
{
    return g_ContextMajorVersion;
}

bool IsContextExtensionSupported(const char* name)
{
    return FindExtensionWord(g_ContextExtensions.c_str(), name);
}

// Needs the context description to be read already, because each lookup here depends on it.
// Functions that cannot be resolved leave null in their rows.
void LoadGLDebugEntryPoints(GLExtensionEntryPoints& table)
{
    GLProc* rows = table.rows;
    rows[kGLPushGroupMarker] = GetGLProcAddress("glPushGroupMarkerEXT");
    rows[kGLPopGroupMarker] = GetGLProcAddress("glPopGroupMarkerEXT");
    rows[kGLAlphaFunc] = GetGLProcAddress("glAlphaFuncQCOM");
    rows[kGLQueryCounter] = ResolveFirst("glQueryCounterEXT", "glQueryCounterNV");
    rows[kGLGetQueryObjectui64v] = ResolveFirst("glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV");
    rows[kGLDebugMessageControl] = GetGLProcAddress("glDebugMessageControlKHR");
    rows[kGLDebugMessageCallback] = GetGLProcAddress("glDebugMessageCallbackKHR");
    // The unsuffixed pair is tried only when both KHR lookups failed, so the two rows never mix a
    // KHR function with a core one. The fallback passes through the same version test and
    // therefore gives null on a 2.0 context.
    if (rows[kGLDebugMessageControl] == nullptr && rows[kGLDebugMessageCallback] == nullptr)
    {
        rows[kGLDebugMessageControl] = GetGLProcAddress("glDebugMessageControl");
        rows[kGLDebugMessageCallback] = GetGLProcAddress("glDebugMessageCallback");
    }
}

void LoadGLExtensionEntryPoints()
{
    // Has to come first: the lookups below would otherwise be answered from the previous context's
    // version and extensions, or from the empty initial state.
    ReadGLContextDescription();
    GLExtensionEntryPoints& table = g_EntryPoints;
    GLProc* rows = table.rows;
    LoadGLDebugEntryPoints(table);
    rows[kGLGenQueries] = ResolveWithSuffixes("glGenQueries");
    rows[kGLDeleteQueries] = ResolveWithSuffixes("glDeleteQueries");
    rows[kGLBeginQuery] = ResolveWithSuffixes("glBeginQuery");
    rows[kGLEndQuery] = ResolveWithSuffixes("glEndQuery");
    rows[kGLGetQueryObjectuiv] = ResolveWithSuffixes("glGetQueryObjectuiv");
    rows[kGLGetProgramBinary] = GetGLProcAddress("glGetProgramBinaryOES");
    rows[kGLProgramBinary] = GetGLProcAddress("glProgramBinaryOES");
    rows[kGLMapBufferRange] = ResolveWithSuffixes("glMapBufferRange");
    rows[kGLFlushMappedBufferRange] = ResolveWithSuffixes("glFlushMappedBufferRange");
    rows[kGLUnmapBuffer] = ResolveWithSuffixes("glUnmapBuffer");
    // Relies on the uniform block rows being consecutive in the enum, 9 to 13. A row inserted
    // between them would be cleared as well.
    for (int row = kGLGetActiveUniformBlockiv; row <= kGLBindBufferBase; ++row)
        rows[row] = nullptr;
    g_ActiveGLExtensionEntryPoints = &table;
    rows[kGLDiscardFramebuffer] = GetGLProcAddress("glDiscardFramebufferEXT");
    rows[kGLMapBuffer] = GetGLProcAddress("glMapBufferOES");
    rows[kGLDrawBuffers] = GetGLProcAddress("glDrawBuffersNV");
    // These three rows are cleared because DetectMultisampleExtensions writes them only for
    // extensions the context has. Without this, pointers from an earlier context would survive a
    // reload.
    rows[kGLRenderbufferStorageMultisample] = nullptr;
    rows[kGLResolveMultisampleFramebuffer] = nullptr;
    rows[kGLFramebufferTexture2DMultisample] = nullptr;
}

// The outputs are written only on success, so the caller has to initialise them; whatever they
// held before stays when no extension is usable.
void DetectMultisampleExtensions(bool& hasApple, bool& hasRenderToTexture, int& maxSamplesQuery)
{
    GLProc* rows = g_EntryPoints.rows;
    const bool apple = IsContextExtensionSupported("GL_APPLE_framebuffer_multisample");
    const bool img = IsContextExtensionSupported("GL_IMG_multisampled_render_to_texture");
    const bool ext = IsContextExtensionSupported("GL_EXT_multisampled_render_to_texture");
    if (apple)
    {
        rows[kGLRenderbufferStorageMultisample] = GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE");
        rows[kGLResolveMultisampleFramebuffer] = GetGLProcAddress("glResolveMultisampleFramebufferAPPLE");
        // Storage and resolve are useful only together, so a half-resolved pair is cleared and the
        // capability is not reported.
        if (rows[kGLRenderbufferStorageMultisample] != nullptr && rows[kGLResolveMultisampleFramebuffer] != nullptr)
        {
            hasApple = true;
            // This is the name ReadGLStringsAndLimits later passes to glGetIntegerv to learn the
            // sample limit.
            maxSamplesQuery = 0x8D57;
        }
        else
        {
            rows[kGLRenderbufferStorageMultisample] = nullptr;
            rows[kGLResolveMultisampleFramebuffer] = nullptr;
        }
    }
    if (img || ext)
    {
        // When the context lists both extensions the IMG one is taken, and the same choice selects
        // both functions and the query name, so the three belong to one extension.
        rows[kGLRenderbufferStorageMultisample] = GetGLProcAddress(
            img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        rows[kGLFramebufferTexture2DMultisample] = GetGLProcAddress(
            img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (rows[kGLRenderbufferStorageMultisample] != nullptr && rows[kGLFramebufferTexture2DMultisample] != nullptr)
        {
            hasRenderToTexture = true;
            maxSamplesQuery = img ? 0x9135 : 0x8D57;
        }
        else
        {
            rows[kGLRenderbufferStorageMultisample] = nullptr;
            rows[kGLFramebufferTexture2DMultisample] = nullptr;
        }
    }
}
