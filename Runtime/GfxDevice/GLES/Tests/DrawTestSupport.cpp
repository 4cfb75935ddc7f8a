/*
 * Supplies the GL side of draw tests: a linked program, a small cleared target, vertex data and
 * pixel reads. The device makes its `program` current before a draw and counts the calls, so a
 * test has to store the linked program there first. The target stays bound after it is opened, and
 * both the draws and Pixel work on whatever framebuffer is bound.
 */
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"

#include <GLES2/gl2.h>

#include <utility>

#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace DrawTest
{
// An immediate draw counts in both counters: one immediate and one other draw leave beforeDraws at
// 2 and immediateDraws at 1.
void DrawTestDevice::BeforeDrawCall(bool immediate)
{
    glUseProgram(program);
    ++beforeDraws;
    immediateDraws += immediate ? 1 : 0;
}

VertexBufferData PositionColorLayout(std::vector<Vertex>& vertices)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    // Three floats of position take 12 bytes, so the colour starts there and the stride comes to
    // 16.
    data.channels[kShaderChannelColor] = {0, 12, 2, 4};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    // Points into the caller's vector, which has to outlive the layout and must not grow while it
    // is in use.
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.vertexCount = static_cast<int>(vertices.size());
    return data;
}

void QuadGrid(int n, const uint8_t rgba[4], std::vector<Vertex>& vertices, std::vector<uint16_t>& quads)
{
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // Clip space is 2 wide: with n = 2, column 0 runs from -1 to 0 and column 1 from 0 to
            // 1.
            const float x0 = -1 + 2.0f * i / n, x1 = -1 + 2.0f * (i + 1) / n;
            const float y0 = -1 + 2.0f * j / n, y1 = -1 + 2.0f * (j + 1) / n;
            // Counted from the vertices already present, so several grids can share one pair of
            // vectors, as long as the indices fit in 16 bits.
            const uint16_t base = static_cast<uint16_t>(vertices.size());
            for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
                vertices.push_back({x, y, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}});
            for (int k = 0; k < 4; ++k)
                quads.push_back(static_cast<uint16_t>(base + k));
        }
}

std::vector<int> Pixel(int x, int y)
{
    // Zeroed, so a read that fails gives transparent black instead of stray bytes.
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void OpenDrawTestTarget(unsigned& framebuffer, unsigned& renderbuffer)
{
    constexpr GLenum kRGBA8 = 0x8058; // GL_RGBA8, GL_RGBA8_OES on ES 2.0
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, kRGBA8, kDrawTestTargetSize, kDrawTestTargetSize);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glViewport(0, 0, kDrawTestTargetSize, kDrawTestTargetSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned LinkDrawTestProgram(const char* vertexShader, const char* fragmentShader)
{
    const GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vertexShader}, std::pair{GL_FRAGMENT_SHADER, fragmentShader}})
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // GL only marks an attached shader for deletion; it lives on until the program lets go of
        // it.
        glDeleteShader(shader);
    }
    // Attribute bindings take effect at the next link, so they have to come before it.
    glBindAttribLocation(program, 0, "p");
    glBindAttribLocation(program, 1, "c");
    glLinkProgram(program);
    return program;
}
} // namespace DrawTest
