/*
 * Maps texture IDs to GL texture names for the render-target tests and draws flat-coloured
 * reference shapes with raw GL. Lookup, creation, binding and deletion share one map, where the
 * name 0 stands for no GL texture. Both shapes take one path: their corners in NDC go to a helper
 * that links a program, fills a vertex buffer, draws, and deletes the two again. The GL calls need
 * a current ES 3.0 context.
 */
#include "Runtime/GfxDevice/GLES30/Tests/RenderTargetsTestHost.h"

#include <GLES3/gl3.h>

#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"

namespace
{
GLuint FlatProgram()
{
    static const char* vertex = "#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    static const char* fragment =
        "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\nvoid main() { o = c; }\n";
    return DrawTest::LinkDrawTestProgram(vertex, fragment);
}

// Unbinds and deletes what it created, and leaves the depth test off whatever its state was before
// the call.
void DrawFlat(const float* positions, int vertexCount, const float color[4], bool depthTest)
{
    GLuint program = FlatProgram();
    glUseProgram(program);
    glUniform4fv(glGetUniformLocation(program, "c"), 1, color);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, vertexCount * 3 * sizeof(float), positions, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (depthTest)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glDisable(GL_DEPTH_TEST);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glUseProgram(0);
    glDeleteProgram(program);
}
} // namespace

unsigned RenderTargetsTestHost::GetGLTextureName(TextureID texture)
{
    // find() keeps a lookup from adding an entry for an unknown ID, as operator[] would.
    auto found = names.find(texture.m_ID);
    return found != names.end() ? found->second : 0;
}

unsigned RenderTargetsTestHost::EnsureTextureName(TextureID texture)
{
    unsigned name = GetGLTextureName(texture);
    if (name == 0)
    {
        glGenTextures(1, &name);
        names[texture.m_ID] = name;
    }
    return name;
}

void RenderTargetsTestHost::BindTextureOnUnit0(TextureID texture, int dimension)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, GetGLTextureName(texture));
}

void RenderTargetsTestHost::DeleteTexture(TextureID texture)
{
    unsigned name = GetGLTextureName(texture);
    if (name != 0)
        glDeleteTextures(1, &name);
    names.erase(texture.m_ID);
    // Counts the call even when the ID had no GL name to delete.
    ++deletedTextures;
}

int RenderTargetsTestHost::MaxSamples() const
{
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

void DrawFlatQuad(float x0, float y0, float x1, float y1, float z, const float color[4], bool depthTest)
{
    // Two triangles that share the diagonal from (x0, y0) to (x1, y1).
    const float positions[] = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y0, z, x1, y1, z, x0, y1, z};
    DrawFlat(positions, 6, color, depthTest);
}

void DrawFlatTriangle(const float color[4])
{
    const float positions[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    DrawFlat(positions, 3, color, false);
}
