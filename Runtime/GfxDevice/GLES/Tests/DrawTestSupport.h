#pragma once
// What the GL tests of both devices' vertex buffers and immediate mode draw with: a device that binds
// the test's program before each draw and keeps what it was told, position-and-colour vertices, quad
// grids over clip space, an 8 x 8 colour target and its pixels.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

// In a namespace of their own: other GL tests of the devices have a Pixel or a Vertex of their own.
namespace DrawTest
{
constexpr int kDrawTestTargetSize = 8;

class DrawTestDevice : public RecordingGfxDevice, public GLES2DrawHost
{
public:
    void SetCurrentPrimitiveType(GfxPrimitiveType type) override { primitive = type; }
    void SetVertexColorPresent(bool present) override { colorPresent = present; }
    void BeforeDrawCall(bool immediate) override;

    unsigned program = 0;
    GfxPrimitiveType primitive = kPrimitivePoints;
    bool colorPresent = false;
    int beforeDraws = 0;
    int immediateDraws = 0;
};

struct Vertex
{
    float x, y, z;
    uint8_t rgba[4];
};

// One stream: the position at offset 0, the colour as four bytes at offset 12.
VertexBufferData PositionColorLayout(std::vector<Vertex>& vertices);
// n x n quads covering clip space in one colour, each corner-ordered (0,0) (1,0) (1,1) (0,1).
void QuadGrid(int n, const uint8_t rgba[4], std::vector<Vertex>& vertices, std::vector<uint16_t>& quads);
// The RGBA bytes of pixel (x, y) of the bound framebuffer.
std::vector<int> Pixel(int x, int y);

// A framebuffer with an RGBA8 renderbuffer of kDrawTestTargetSize square, bound, in the viewport and
// cleared to transparent black.
void OpenDrawTestTarget(unsigned& framebuffer, unsigned& renderbuffer);
// The program of the two shader texts, its position input "p" at attribute 0 and colour "c" at 1.
unsigned LinkDrawTestProgram(const char* vertexShader, const char* fragmentShader);
} // namespace DrawTest
