// The entry-point table, the shared capability probe and the cached program bind on a real Mesa
// context, with the recorder in front of the GL table where a test needs another driver's answers.

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/UseProgramCached.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GLExtensions.h"

namespace
{
using GLEntryPointsTest = GLTestContext;

// glGetString may answer null, for instance without a current context. The caller then gets an
// empty text, since a std::string cannot be built from a null pointer. The call goes to the
// library itself and not through the layer's GL table, so a recorder's override does not change
// what this returns.
std::string GLText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool Has(const std::string& extensions, const char* name)
{
    return FindExtensionWord(extensions.c_str(), name);
}

// The version the driver reports, read by the test from "OpenGL ES M.m ...".
int ContextMajorVersion()
{
    // Both numbers start at 0, so a text that does not match the pattern reads as major version 0
    // and cannot equal the API under test. "OpenGL ES 3.1 Mesa" gives 3.
    int major = 0, minor = 0;
    sscanf(GLText(GL_VERSION).c_str(), "OpenGL ES %d.%d", &major, &minor);
    return major;
}
} // namespace

// Provokes one error on purpose and takes it out of the fixture's list. A message left there would
// be turned into a failure by TearDown.
TEST_F(GLEntryPointsTest, ContextIsTheCappedVersionAndDebugOutputReportsErrors)
{
    CORVA_GL_TEST_READY();
    EXPECT_EQ(ContextMajorVersion(), CORVA_TEST_GLES_API) << GLText(GL_VERSION);
    glEnable(0x1234);
    const std::vector<std::string> errors = TakeDebugErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GL_INVALID_ENUM"), std::string::npos) << errors[0];
    // Taking the debug message does not reset the context's own error flag; reading the flag does.
    glGetError();
}

// Works out from the version and the extension list which rows must be set, independently of the
// loader, and compares that with the rows SetUp loaded.
TEST_F(GLEntryPointsTest, RowsAreSetExactlyWhenTheContextProvidesThem)
{
    CORVA_GL_TEST_READY();
    const std::string extensions = GLText(GL_EXTENSIONS);
    const bool es3 = ContextMajorVersion() >= 3;
    const GLProc* rows = g_ActiveGLExtensionEntryPoints->rows;
    // The five query rows share one condition: core functions in ES 3.0, or either extension below
    // that. A context that lists just GL_EXT_disjoint_timer_query is still expected to have all
    // five.
    const bool queries = es3 || Has(extensions, "GL_EXT_occlusion_query_boolean") ||
                         Has(extensions, "GL_EXT_disjoint_timer_query");
    struct Expectation
    {
        int row;
        bool set;
    };
    // The uniform-block rows are expected to be null even in an ES 3.0 context, because the loader
    // leaves them alone. The uniform-block test of the ES 3.0 binary fills the ones it needs
    // itself.
    const Expectation expectations[] = {
        {kGLPushGroupMarker, Has(extensions, "GL_EXT_debug_marker")},
        {kGLPopGroupMarker, Has(extensions, "GL_EXT_debug_marker")},
        {kGLGenQueries, queries}, {kGLDeleteQueries, queries}, {kGLBeginQuery, queries}, {kGLEndQuery, queries},
        {kGLGetQueryObjectuiv, queries},
        {kGLGetProgramBinary, Has(extensions, "GL_OES_get_program_binary")},
        {kGLProgramBinary, Has(extensions, "GL_OES_get_program_binary")},
        {kGLGetActiveUniformBlockiv, false}, {kGLGetActiveUniformBlockName, false}, {kGLUniformBlockBinding, false},
        {kGLGetActiveUniformsiv, false}, {kGLBindBufferBase, false},
        {kGLMapBufferRange, es3 || Has(extensions, "GL_EXT_map_buffer_range")},
        {kGLUnmapBuffer, es3 || Has(extensions, "GL_OES_mapbuffer")},
        {kGLFlushMappedBufferRange, es3 || Has(extensions, "GL_EXT_map_buffer_range")},
        {kGLRenderbufferStorageMultisample, false},
        {kGLAlphaFunc, Has(extensions, "GL_QCOM_alpha_test")},
        {kGLDebugMessageControl, Has(extensions, "GL_KHR_debug") || es3},
        {kGLDebugMessageCallback, Has(extensions, "GL_KHR_debug") || es3},
        {kGLQueryCounter, Has(extensions, "GL_EXT_disjoint_timer_query")},
        {kGLGetQueryObjectui64v, Has(extensions, "GL_EXT_disjoint_timer_query")},
        {kGLDiscardFramebuffer, Has(extensions, "GL_EXT_discard_framebuffer")},
        {kGLMapBuffer, Has(extensions, "GL_OES_mapbuffer")},
        {kGLResolveMultisampleFramebuffer, false},
        {kGLFramebufferTexture2DMultisample, false},
        {kGLDrawBuffers, Has(extensions, "GL_NV_draw_buffers")},
    };
    // A row added to the table without an expectation here stops the build instead of going
    // unchecked.
    static_assert(sizeof(expectations) / sizeof(expectations[0]) == kGLExtensionEntryCount);
    for (const Expectation& expectation : expectations)
        EXPECT_EQ(rows[expectation.row] != nullptr, expectation.set) << "row " << expectation.row;

    if (!es3)
    {
        // What this machine's Mesa gives an ES 2.0-capped context.
        EXPECT_EQ(rows[kGLPushGroupMarker], nullptr);
        EXPECT_EQ(rows[kGLPopGroupMarker], nullptr);
        EXPECT_EQ(rows[kGLAlphaFunc], nullptr);
        EXPECT_NE(rows[kGLDiscardFramebuffer], nullptr);
        EXPECT_NE(rows[kGLMapBuffer], nullptr);
        EXPECT_NE(rows[kGLDrawBuffers], nullptr);
        // The library exports the ES 3.0 core name even here; the row must come from the EXT name.
        EXPECT_NE(GetGLCoreProcAddress("glGenQueries"), nullptr);
        // Without a query extension the row is null, which the loop above has already checked, so
        // the pointer is compared just when there is one.
        if (rows[kGLGenQueries] != nullptr)
        {
            EXPECT_EQ(rows[kGLGenQueries], GetGLCoreProcAddress("glGenQueriesEXT"));
        }
    }
    else
    {
        // In ES 3.0 the same row has to hold the core function and not the one with the EXT
        // suffix.
        EXPECT_EQ(rows[kGLGenQueries], GetGLCoreProcAddress("glGenQueries"));
    }
}

// The raw lookup hands out pointers even for names nobody implements, so a non-null answer proves
// nothing. GetGLProcAddress has to filter them, or a caller testing for null would take a missing
// feature for a present one.
TEST_F(GLEntryPointsTest, NamesTheContextLacksResolveToNull)
{
    CORVA_GL_TEST_READY();
    // EGL answers non-null for both; neither is offered here.
    EXPECT_NE(GetGLCoreProcAddress("glBogusNameXYZ"), nullptr);
    EXPECT_EQ(GetGLProcAddress("glBogusNameXYZ"), nullptr);
    EXPECT_EQ(GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE"), nullptr);
    EXPECT_EQ(GetGLProcAddress(nullptr), nullptr);
}

// Runs the shared probe on fresh caps and then puts the same questions to the driver directly, so
// the texts and limits are compared with the machine's own and not with fixed values.
TEST_F(GLEntryPointsTest, StringsLimitsAndConsoleLinesComeFromTheContext)
{
    CORVA_GL_TEST_READY();
    GraphicsCaps caps;
    std::vector<std::string> console;
    std::vector<int> kinds;
    {
        // The capture lives just as long as the probe, so the console lines compared at the end
        // are the probe's alone.
        CoreTesting::LogCapture log;
        InitSharedGLCapsGLES20(caps);
        kinds = log.Kinds();
        console = log.Take();
    }

    const std::string version = GLText(GL_VERSION);
    EXPECT_EQ(caps.rendererString, GLText(GL_RENDERER));
    EXPECT_EQ(caps.vendorString, GLText(GL_VENDOR));
    EXPECT_EQ(caps.versionString, version);
    EXPECT_EQ(caps.fullVersionString, version);
    // "OpenGL ES 2.0 Mesa 22.3.6": everything after the third word.
    size_t at = 0;
    // Each turn moves to the character after the next space: 7, 10, then 14 in the example, where
    // substr(14) is "Mesa 22.3.6".
    for (int word = 0; word < 3; ++word)
        at = version.find(' ', at) + 1;
    EXPECT_EQ(caps.driverVersionString, version.substr(at));
    // A search backwards from position 0 can match nowhere but at the start, which makes this a
    // prefix check.
    EXPECT_EQ(caps.driverVersionString.rfind("Mesa ", 0), 0u) << caps.driverVersionString;

    GLint value = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &value);
    EXPECT_EQ(caps.maxVertexAttributes, value);
    glGetIntegerv(GL_MAX_VARYING_VECTORS, &value);
    EXPECT_EQ(caps.maxVaryingVectors, value);
    glGetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &value);
    EXPECT_EQ(caps.maxVertexTextureUnits, value);

    // Unlike the texts and limits above, these are fixed expectations for the Mesa contexts the
    // tests run on. A driver with other extensions fails here.
    EXPECT_TRUE(caps.hasKHRDebug);
    EXPECT_FALSE(caps.hasDebugMarker);
    EXPECT_FALSE(caps.hasQCOMAlphaTest);
    EXPECT_FALSE(caps.hasMultisample);
    EXPECT_FALSE(caps.hasAppleMultisample);
    EXPECT_FALSE(caps.hasMultisampleRenderToTexture);
    EXPECT_EQ(caps.maxSamplesQuery, 0x8D57);
    EXPECT_FALSE(caps.isPowerVR);
    EXPECT_FALSE(caps.isMali);
    EXPECT_FALSE(caps.isAdreno);
    EXPECT_FALSE(caps.isTegra);
    EXPECT_EQ(caps.halfFloatVertexType, 0x8D61);
    EXPECT_FALSE(caps.useUniformBuffers);
    EXPECT_TRUE(caps.clearPendingOnDiscard);

    // The extension string as the context's words: a count line, then one detail line each.
    std::vector<std::string> expected = {"Renderer: " + GLText(GL_RENDERER) + "\n",
                                         "Vendor:   " + GLText(GL_VENDOR) + "\n", "Version:  " + version + "\n"};
    std::vector<std::string> names;
    const std::string extensions = GLText(GL_EXTENSIONS);
    // The min turns "no further space" into the end of the text, so the last word is kept and the
    // loop then ends. For "A  B" with two spaces, A ends at 1, an empty word at 2 is skipped, and
    // B runs from 3 to 4.
    for (size_t start = 0; start < extensions.size();)
    {
        const size_t end = std::min(extensions.find(' ', start), extensions.size());
        if (end > start)
            names.push_back(extensions.substr(start, end - start));
        start = end + 1;
    }
    // A nearly empty list would make the line by line comparison below prove very little.
    ASSERT_GT(names.size(), 10u);
    expected.push_back("Extensions: " + std::to_string(names.size()) + "\n");
    for (const std::string& name : names)
        expected.push_back("  " + name + "\n");
    EXPECT_EQ(console, expected);
    ASSERT_EQ(kinds.size(), expected.size());
    for (size_t line = 0; line < kinds.size(); ++line)
        EXPECT_EQ(kinds[line], line < 4 ? kConsoleKindPrintf : kConsoleKindDetail) << console[line];
    EXPECT_NE(std::find(console.begin(), console.end(), "  GL_KHR_debug\n"), console.end());
}

// Feeds the probe one renderer text per GPU family and requires that it sets its own flag and none
// of the other three.
TEST_F(GLEntryPointsTest, GpuFamilyFlagsFollowTheRendererText)
{
    CORVA_GL_TEST_READY();
    struct Row
    {
        const char* renderer;
        bool GraphicsCaps::*flag;
    };
    const Row rows[] = {
        {"PowerVR SGX 543", &GraphicsCaps::isPowerVR},
        {"Mali-400 MP", &GraphicsCaps::isMali},
        {"Adreno (TM) 320", &GraphicsCaps::isAdreno},
        {"NVIDIA Tegra 3", &GraphicsCaps::isTegra},
    };
    bool GraphicsCaps::*const flags[] = {&GraphicsCaps::isPowerVR, &GraphicsCaps::isMali, &GraphicsCaps::isAdreno,
                                         &GraphicsCaps::isTegra};
    // Keeps the capability lines of each probe off the console.
    CoreTesting::LogCapture log;
    for (const Row& row : rows)
    {
        // A recorder per row: its destructor puts the loaded table back, so one row's override
        // cannot reach the next, and two recorders are never active together.
        GLCallRecorder recorder;
        recorder.OverrideString(GL_RENDERER, row.renderer);
        GraphicsCaps caps;
        InitSharedGLCapsGLES20(caps);
        // Pointers to members are compared here. For the Mali row the expected values are false,
        // true, false, false, in the order of the flags array.
        for (bool GraphicsCaps::*flag : flags)
            EXPECT_EQ(caps.*flag, flag == row.flag) << row.renderer;
        // The same renderer text also decides this default: true for Tegra and Adreno, false for
        // PowerVR and Mali.
        EXPECT_EQ(caps.fragmentHighpDefault, row.flag == &GraphicsCaps::isTegra || row.flag == &GraphicsCaps::isAdreno)
            << row.renderer;
    }
}

// Makes the loader see two multisample families at once. The storage function has a name in both,
// and the EXT one must win; the resolve function is taken under its APPLE name.
TEST_F(GLEntryPointsTest, BothMultisampleFamiliesTakeRows17And26FromEXTAndRow25FromAPPLE)
{
    CORVA_GL_TEST_READY();
    GLCallRecorder recorder;
    // GLText bypasses the recorder, so the list being extended is the driver's own. The leading
    // space keeps its last word apart from the first added name.
    recorder.OverrideString(GL_EXTENSIONS, GLText(GL_EXTENSIONS) +
                                               " GL_APPLE_framebuffer_multisample GL_EXT_multisampled_render_to_texture");
    // SetUp filled the rows from the unchanged list, so they have to be loaded again for the
    // override to count. The next test's SetUp loads them afresh.
    LoadGLExtensionEntryPoints();
    bool apple = false, renderToTexture = false;
    int query = 0;
    DetectMultisampleExtensions(apple, renderToTexture, query);
    const GLProc* rows = g_ActiveGLExtensionEntryPoints->rows;
    EXPECT_TRUE(apple);
    EXPECT_TRUE(renderToTexture);
    EXPECT_EQ(query, 0x8D57);
    // Just the pointers are compared. None of these functions is called, since the extension names
    // were added by hand and the driver may implement neither.
    EXPECT_EQ(rows[kGLRenderbufferStorageMultisample], GetGLCoreProcAddress("glRenderbufferStorageMultisampleEXT"));
    EXPECT_EQ(rows[kGLFramebufferTexture2DMultisample], GetGLCoreProcAddress("glFramebufferTexture2DMultisampleEXT"));
    EXPECT_EQ(rows[kGLResolveMultisampleFramebuffer], GetGLCoreProcAddress("glResolveMultisampleFramebufferAPPLE"));
}

TEST_F(GLEntryPointsTest, ProgramBinaryCacheOnMesaAndOffForListedRenderers)
{
    CORVA_GL_TEST_READY();
    GraphicsCaps caps;
    {
        CoreTesting::LogCapture log;
        InitSharedGLCapsGLES20(caps);
    }
    GLint formats = 0;
    glGetIntegerv(0x87FE, &formats);
    // The extension alone is not enough: a driver may list it and still report zero binary
    // formats, and then there is nothing to store a program in.
    const bool expected = formats > 0 && Has(GLText(GL_EXTENSIONS), "GL_OES_get_program_binary");
    EXPECT_EQ(caps.useProgramBinaryCache, expected);
    if (expected)
    {
        const char* cacheHome = getenv("XDG_CACHE_HOME");
        // Ends the test when the variable is unset, before find() would be handed a null pointer.
        ASSERT_NE(cacheHome, nullptr);
        EXPECT_EQ(caps.programBinaryCacheFolder.find(cacheHome), 0u) << caps.programBinaryCacheFolder;
        EXPECT_NE(caps.programBinaryCacheFolder.find("/CorvaShaderCache/"), std::string::npos);
        EXPECT_TRUE(IsDirectoryCreated(caps.programBinaryCacheFolder));
    }
    // Calls the cache set-up directly with a listed renderer. The marker in the folder field shows
    // that the refusal comes before the folder is written, and the copy lets both renderers start
    // from the same caps.
    for (const char* renderer : {"Vivante GC1000", "Immersion.16"})
    {
        GraphicsCaps refused = caps;
        refused.rendererString = renderer;
        refused.programBinaryCacheFolder = "untouched";
        EXPECT_FALSE(InitProgramBinaryCache(refused)) << renderer;
        EXPECT_EQ(refused.programBinaryCacheFolder, "untouched");
    }
}

// A trivial linked program (glUseProgram refuses one that is not linked).
GLuint LinkTrivialProgram()
{
    const char* vertex = "attribute vec4 p; void main() { gl_Position = p; }";
    const char* fragment = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is just marked for deletion and goes with its program, so the caller
        // has nothing but the program to delete.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

TEST_F(GLEntryPointsTest, UseProgramCachedBindsOncePerChange)
{
    CORVA_GL_TEST_READY();
    const GLuint first = LinkTrivialProgram();
    const GLuint second = LinkTrivialProgram();
    // Stands for the caller's record of the bound program. Zero matches a context with nothing
    // bound, so the first call has to bind.
    unsigned current = 0;
    {
        GLCallRecorder recorder;
        // Four calls, two changes: 0 to first binds, first to first is skipped, first to second
        // binds, second to second is skipped.
        UseProgramCached(current, first);
        UseProgramCached(current, first);
        UseProgramCached(current, second);
        UseProgramCached(current, second);
        const std::vector<std::string> expected = {"glUseProgram(" + std::to_string(first) + ")",
                                                   "glUseProgram(" + std::to_string(second) + ")"};
        EXPECT_EQ(recorder.Log(), expected);
    }
    // Asks the driver, to show that the recorded calls were also forwarded.
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), second);
    // A program in use would be kept alive after glDeleteProgram until it is unbound, so it is
    // unbound first.
    glUseProgram(0);
    glDeleteProgram(first);
    glDeleteProgram(second);
}
