#pragma once
// Scene pieces the device-level tests draw with, through GfxDevice only: state descriptions, a mesh of
// quads in a GLES2-style vertex buffer, textures made with GL and registered as a machine registers its
// frame, and the expected-byte arithmetic.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

class GfxDevice;
class VBO;

struct SceneVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    // The second set: the first mirrored left to right.
    float uv2[2];
};

// Opaque: one/zero for colour and alpha, all channels written, no alpha test.
GfxBlendStateDesc OpaqueBlend();
GfxBlendStateDesc Blend(int src, int dst, int op = kBlendOpAdd);
GfxDepthStateDesc Depth(bool write, int func);
GfxRasterStateDesc Raster(int cullMode);
GfxStencilStateDesc NoStencil();

// Identity world, view and projection; viewport over the whole target; opaque blending, no depth test,
// no culling, no stencil, no texture units.
void ResetSceneState(GfxDevice& device, int width, int height);

// Quads of positions in clip space (identity transforms), each with one colour and normal (0, 0, 1),
// texture coordinates (0, 0) to (1, 1) across each quad (the second set mirrored left to right).
// Counter-clockwise as seen from +z.
class QuadMesh
{
public:
    explicit QuadMesh(GfxDevice& device);
    ~QuadMesh();
    QuadMesh(const QuadMesh&) = delete;
    QuadMesh& operator=(const QuadMesh&) = delete;

    void AddQuad(float x0, float y0, float x1, float y1, float z, const uint8_t rgba[4]);
    // Uploads the quads added so far (vertex colours included or not) and draws them all.
    void Draw(bool withColors = true);
    // The same with the caller's shader inputs.
    void Draw(const ShaderChannelBindings& bindings, bool withColors = true);
    // Vertex, normal, colour and texture coordinate 0 bound to their shader inputs.
    static ShaderChannelBindings Bindings();

    std::vector<SceneVertex> vertices;
    std::vector<uint16_t> indices;
    VBO* vbo = nullptr;

private:
    GfxDevice& m_Device;
};

// A width x height RGBA texture with the given bytes (bottom row first), made with GL, registered with
// the device under a new texture ID, nearest filtering and clamping set through the device.
TextureID MakeRGBATexture(GfxDevice& device, int width, int height, const std::vector<uint8_t>& rgba);

// round(value x 255) of a colour in 0..1.
int ToByte(float value);

// A user program drawing vertex colours (read through `swizzle`, ".rgba" or ".bgra") at the device's
// world-view-projection, in the program dialect of the binary's GL ES version.
std::string VertexColorProgramText(const char* swizzle);
