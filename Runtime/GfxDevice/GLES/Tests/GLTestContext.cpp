/*
 * Opens a headless GL context for a test and turns the driver's error messages into test failures.
 * OpenContext depends on its order: the context, the GL table, the extension rows, and then the
 * debug callback found in one of those rows. The callback just collects texts in a list shared by
 * the whole process. SetUp empties that list, and TearDown reports whatever TakeDebugErrors has
 * not removed before it closes the context.
 */
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace
{
std::vector<std::string> g_DebugErrors;

constexpr GLenum kGLDebugOutput = 0x92E0;
constexpr GLenum kGLDebugTypeError = 0x824C;

using DebugCallback = void(GL_APIENTRY*)(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*);
using DebugMessageCallback = void(GL_APIENTRY*)(DebugCallback, const void*);

void GL_APIENTRY RecordDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message,
                                    const void*)
{
    // A negative length means the text is null-terminated and has to be measured.
    if (type == kGLDebugTypeError)
        g_DebugErrors.emplace_back(message, length >= 0 ? static_cast<size_t>(length) : strlen(message));
}
} // namespace

void GLTestContext::SetUp()
{
    g_DebugErrors.clear();
    ready = OpenContext();
}

bool GLTestContext::OpenContext()
{
    context = std::make_unique<HeadlessGLContext>(CORVA_TEST_GLES_API);
    if (!context->Valid())
        return false;
    // Null is the success answer here.
    if (LoadGLFunctions() != nullptr)
        return false;
    LoadGLExtensionEntryPoints();
    GLProc callback = g_ActiveGLExtensionEntryPoints->rows[kGLDebugMessageCallback];
    if (callback == nullptr)
        return false;
    GL().Enable(kGLDebugOutput);
    reinterpret_cast<DebugMessageCallback>(callback)(&RecordDebugMessage, nullptr);
    return true;
}

void GLTestContext::TearDown()
{
    for (const std::string& message : g_DebugErrors)
        ADD_FAILURE() << "GL error message: " << message;
    g_DebugErrors.clear();
    context.reset();
}

std::vector<std::string> GLTestContext::TakeDebugErrors()
{
    std::vector<std::string> errors;
    errors.swap(g_DebugErrors);
    return errors;
}
