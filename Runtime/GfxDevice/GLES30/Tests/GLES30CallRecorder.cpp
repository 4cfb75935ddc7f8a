/*
 * Logs selected ES 3.0 calls for tests and still carries them out. The constructor fills a
 * function table with the wrappers and makes it the active one; each wrapper writes a line through
 * Record and then calls the loaded function. The wrappers are plain functions without an object,
 * so they reach the log through GLCallRecorder::Active(). The destructor puts the earlier table
 * back, so nested recorders must end in reverse order.
 */
#include "Runtime/GfxDevice/GLES30/Tests/GLES30CallRecorder.h"

#include <sstream>
#include <string>

#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"

namespace
{
void Record(const std::string& line)
{
    // Without an active recorder the line is dropped, but the wrapper still forwards the call.
    if (GLCallRecorder* recorder = GLCallRecorder::Active())
        recorder->Record(line);
}

// Writes values in decimal: 36064 and 36096 become "[36064, 36096]". A count of 0 gives "[]" and
// the pointer is not read.
std::string List(GLsizei count, const GLenum* values)
{
    std::ostringstream out;
    out << '[';
    for (GLsizei i = 0; i < count; ++i)
        out << (i ? ", " : "") << values[i];
    out << ']';
    return out.str();
}

void GL_APIENTRY Blit(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask,
                      GLenum filter)
{
    std::ostringstream out;
    out << "glBlitFramebuffer(" << a << ", " << b << ", " << c << ", " << d << ", " << e << ", " << f << ", " << g
        << ", " << h << ", " << mask << ", " << filter << ')';
    Record(out.str());
    LoadedGLES30Functions().BlitFramebuffer(a, b, c, d, e, f, g, h, mask, filter);
}

void GL_APIENTRY Invalidate(GLenum target, GLsizei count, const GLenum* attachments)
{
    Record("glInvalidateFramebuffer(" + std::to_string(target) + ", " + List(count, attachments) + ")");
    LoadedGLES30Functions().InvalidateFramebuffer(target, count, attachments);
}

void GL_APIENTRY DrawBuffers(GLsizei count, const GLenum* buffers)
{
    Record("glDrawBuffers(" + List(count, buffers) + ")");
    LoadedGLES30Functions().DrawBuffers(count, buffers);
}

void GL_APIENTRY ReadBuffer(GLenum buffer)
{
    Record("glReadBuffer(" + std::to_string(buffer) + ")");
    LoadedGLES30Functions().ReadBuffer(buffer);
}

void GL_APIENTRY StorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    Record("glRenderbufferStorageMultisample(" + std::to_string(target) + ", " + std::to_string(samples) + ", " +
           std::to_string(format) + ", " + std::to_string(width) + ", " + std::to_string(height) + ")");
    LoadedGLES30Functions().RenderbufferStorageMultisample(target, samples, format, width, height);
}
void GL_APIENTRY GenVertexArrays(GLsizei count, GLuint* names)
{
    // Only the count is logged, as the names don't exist until the forwarded call returns.
    Record("glGenVertexArrays(" + std::to_string(count) + ")");
    LoadedGLES30Functions().GenVertexArrays(count, names);
}

void GL_APIENTRY DeleteVertexArrays(GLsizei count, const GLuint* names)
{
    Record("glDeleteVertexArrays(" + std::to_string(count) + ")");
    LoadedGLES30Functions().DeleteVertexArrays(count, names);
}

void GL_APIENTRY BindVertexArray(GLuint name)
{
    // The name is part of the line, so a test can tell binding an array from binding 0.
    Record("glBindVertexArray(" + std::to_string(name) + ")");
    LoadedGLES30Functions().BindVertexArray(name);
}
} // namespace

GLES30CallRecorder::GLES30CallRecorder()
{
    table.BlitFramebuffer = &Blit;
    table.InvalidateFramebuffer = &Invalidate;
    table.DrawBuffers = &DrawBuffers;
    table.ReadBuffer = &ReadBuffer;
    table.RenderbufferStorageMultisample = &StorageMultisample;
    table.GenVertexArrays = &GenVertexArrays;
    table.DeleteVertexArrays = &DeleteVertexArrays;
    table.BindVertexArray = &BindVertexArray;
    // The table is a member, so the active pointer is valid only while this object lives.
    previous = SetActiveGLES30Functions(&table);
}

GLES30CallRecorder::~GLES30CallRecorder()
{
    // Null is passed in place of the loaded table; any other earlier table is put back as it was.
    SetActiveGLES30Functions(previous == &LoadedGLES30Functions() ? nullptr : previous);
}
