/*
 * Samples a texture with a throwaway program so that each output pixel lands on one texel centre,
 * then returns the pixels. The public functions build the program and set the one uniform special
 * to their case; DrawAndRead sets the shared uniforms, draws, reads and deletes the program.
 * Uniform values belong to the program, so those set beforehand survive until the draw. GL state
 * is not restored: the texture stays bound on unit 0 with the filters and wrap modes set here.
 */
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"

#include <GLES3/gl3.h>

#include <string>

namespace
{
// Without a version line this is GLSL ES 1.00, which both ES 2.0 and ES 3.0 contexts compile. A
// program cannot mix the two language versions, so each vertex shader has its matching fragment
// shaders.
const char* const kVertex100 = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
const char* const kVertex300 = "#version 300 es\nin vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";

// gl_FragCoord lies at pixel centres: pixel 0 of 8 gives 0.5 / 8 = 0.0625, the centre of texel 0.
const char* const kFragment2D = "precision highp float; uniform sampler2D t; uniform vec2 size;\n"
                                "void main() { gl_FragColor = texture2D(t, gl_FragCoord.xy / size); }";
const char* const kFragment2DLod = "#version 300 es\nprecision highp float; uniform highp sampler2D t; uniform vec2 size;\n"
                                   "uniform float lod; out vec4 c;\n"
                                   "void main() { c = textureLod(t, gl_FragCoord.xy / size, lod); }";
// The cube face's own (s, t) at the texel centre, turned into the direction that selects it.
const char* const kFragmentCube = "precision highp float; uniform samplerCube t; uniform vec2 size; uniform int face;\n"
                                  "void main() {\n"
                                  "  vec2 c = gl_FragCoord.xy / size * 2.0 - 1.0; vec3 d;\n"
                                  "  if (face == 0) d = vec3(1.0, -c.y, -c.x);\n"
                                  "  else if (face == 1) d = vec3(-1.0, -c.y, c.x);\n"
                                  "  else if (face == 2) d = vec3(c.x, 1.0, c.y);\n"
                                  "  else if (face == 3) d = vec3(c.x, -1.0, -c.y);\n"
                                  "  else if (face == 4) d = vec3(c.x, -c.y, 1.0);\n"
                                  "  else d = vec3(-c.x, -c.y, -1.0);\n"
                                  "  gl_FragColor = textureCube(t, d); }";
// GLSL ES 3.00 has no default precision for sampler3D, so it must be written out.
const char* const kFragment3D = "#version 300 es\nprecision highp float; uniform highp sampler3D t; uniform vec2 size;\n"
                                "uniform float z; out vec4 c;\n"
                                "void main() { c = texture(t, vec3(gl_FragCoord.xy / size, z)); }";

GLuint Compile(GLenum kind, const char* text)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint Program(const char* vertex, const char* fragment)
{
    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so this comes before the link; 0 is the index
    // the quad is fed through.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Draws a full-target quad with `program` (its sampler on unit 0) into a fresh RGBA8 texture target.
std::vector<uint8_t> DrawAndRead(GLuint program, GLenum target, unsigned texture, int width, int height,
                                 GLint minFilter = GL_NEAREST)
{
    GLuint colour = 0;
    glGenTextures(1, &colour);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);

    // Bound after the target's storage is set up: for a 2D texture this replaces the target on
    // unit 0, which would otherwise be sampled while being drawn into.
    glBindTexture(target, texture);
    // Plain GL_NEAREST ignores the mip chain, so a texture holding just level 0 is still complete.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // ES 2.0 samples textures whose sides are not powers of two, such as 5 x 3, only with clamped
    // edges and no mipmap filter.
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "t"), 0);
    glUniform2f(glGetUniformLocation(program, "size"), static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);
    // Each of these states could change or drop pixels if a test had left it on.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    static const float kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    // Rows must be tightly packed: at an alignment of 8, a 5-pixel row of 20 bytes would take 24
    // and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
    glUseProgram(0);
    // The program is used up here, so callers must pass a fresh one every time and not touch it
    // afterwards.
    glDeleteProgram(program);
    return pixels;
}
} // namespace

std::vector<uint8_t> DrawTexture2D(unsigned texture, int width, int height, int lod)
{
    // Level 0 takes the GLSL ES 1.00 path and therefore works on ES 2.0 as well.
    if (lod == 0)
        return DrawAndRead(Program(kVertex100, kFragment2D), GL_TEXTURE_2D, texture, width, height);
    GLuint program = Program(kVertex300, kFragment2DLod);
    // glUniform writes to the program in use, so it has to be made current first.
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "lod"), static_cast<float>(lod));
    // Without a mipmap filter, textureLod would read the base level whatever lod says. The size is
    // that of the chosen level: level 1 of a 16 x 16 texture is drawn at 8 x 8.
    return DrawAndRead(program, GL_TEXTURE_2D, texture, width, height, GL_NEAREST_MIPMAP_NEAREST);
}

std::vector<uint8_t> DrawCubeFace(unsigned texture, int face, int size)
{
    // The shader fixes the face's axis at 1 or -1 while the other two stay inside that range
    // (-0.75 for pixel 0 of 4), so the lookup cannot slip onto a neighbouring face.
    GLuint program = Program(kVertex100, kFragmentCube);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "face"), face);
    return DrawAndRead(program, GL_TEXTURE_CUBE_MAP, texture, size, size);
}

std::vector<uint8_t> DrawTexture3DSlice(unsigned texture, int width, int height, int depth, int z)
{
    GLuint program = Program(kVertex300, kFragment3D);
    glUseProgram(program);
    // Aims at the middle of the slice: z 1 of 4 gives 1.5 / 4 = 0.375. Nearest filtering then
    // takes that slice alone, and the unset R wrap mode does not matter inside 0..1.
    glUniform1f(glGetUniformLocation(program, "z"), (static_cast<float>(z) + 0.5f) / static_cast<float>(depth));
    std::vector<uint8_t> pixels = DrawAndRead(program, GL_TEXTURE_3D, texture, width, height);
    return pixels;
}
