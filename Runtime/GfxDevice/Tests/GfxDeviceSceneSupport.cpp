/*
 * Supplies the state, geometry, textures and shader text from which device tests compose a scene.
 * A test usually calls ResetSceneState first and then overrides single states with descriptions
 * from Blend, Depth, Raster or NoStencil. QuadMesh gathers vertices and indices on the CPU and
 * uploads both on every Draw, so a test may edit its vectors between AddQuad and Draw. ToByte
 * gives the byte that a colour value should leave in the back buffer.
 */
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/VBO.h"

GfxBlendStateDesc OpaqueBlend() { return Blend(kBlendOne, kBlendZero); }

// Colour and alpha share the factors and the operation; a caller that wants them separate changes
// the alpha fields of the returned description.
GfxBlendStateDesc Blend(int src, int dst, int op)
{
    GfxBlendStateDesc desc{};
    desc.srcBlend = desc.srcBlendAlpha = src;
    desc.dstBlend = desc.dstBlendAlpha = dst;
    desc.blendOp = desc.blendOpAlpha = op;
    desc.writeMask = 15;
    desc.alphaTest = kFuncDisabled;
    return desc;
}

GfxDepthStateDesc Depth(bool write, int func)
{
    GfxDepthStateDesc desc{};
    desc.depthWrite = write ? 1 : 0;
    desc.depthFunc = func;
    return desc;
}

GfxRasterStateDesc Raster(int cullMode)
{
    GfxRasterStateDesc desc{};
    desc.cullMode = cullMode;
    return desc;
}

GfxStencilStateDesc NoStencil()
{
    // The enabled field stays 0 from the value initialisation. The full masks and the always
    // function are there for tests that start from this description and change just a few fields.
    GfxStencilStateDesc desc{};
    desc.readMask = desc.writeMask = 0xFF;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    return desc;
}

void ResetSceneState(GfxDevice& device, int width, int height)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    // The view is set before the world because setting the view puts the world back to identity; a
    // world matrix set earlier would be lost.
    device.SetViewMatrix(identity.m_Data);
    device.SetWorldMatrix(identity.m_Data);
    device.SetViewport(0, 0, width, height);
    device.DisableScissor();
    device.SetBlendState(device.CreateBlendState(OpaqueBlend()), 0.0f);
    device.SetDepthState(device.CreateDepthState(Depth(false, kFuncDisabled)));
    device.SetRasterState(device.CreateRasterState(Raster(kCullOff)));
    device.SetStencilState(device.CreateStencilState(NoStencil()), 0);
    // A fixed-function pass always sets its texture units, none here (a unit left by an earlier bind
    // would otherwise count as used).
    TextureCombiners* none = device.CreateTextureCombiners(0, nullptr);
    device.SetTextureCombiners(none, nullptr);
    device.DeleteTextureCombiners(none);
}

QuadMesh::QuadMesh(GfxDevice& device) : m_Device(device) { vbo = device.CreateVBO(); }

QuadMesh::~QuadMesh() { m_Device.DeleteVBO(vbo); }

void QuadMesh::AddQuad(float x0, float y0, float x1, float y1, float z, const uint8_t rgba[4])
{
    // Index of the quad's first vertex: a second quad has base 4 and gets indices 4, 5, 6, 4, 6,
    // 7. Indices have 16 bits, so one mesh can address 65,536 vertices, or 16,384 quads.
    const uint16_t base = static_cast<uint16_t>(vertices.size());
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (const auto& corner : corners)
    {
        SceneVertex vertex{};
        vertex.position[0] = corner[0];
        vertex.position[1] = corner[1];
        vertex.position[2] = z;
        vertex.normal[2] = 1.0f;
        std::memcpy(vertex.color, rgba, 4);
        vertex.uv[0] = corner[2];
        vertex.uv[1] = corner[3];
        vertex.uv2[0] = 1.0f - corner[2];
        vertex.uv2[1] = corner[3];
        vertices.push_back(vertex);
    }
    // Two triangles share the diagonal from corner 0 to corner 2 and keep the winding of the
    // corner list.
    for (int k : {0, 1, 2, 0, 2, 3})
        indices.push_back(static_cast<uint16_t>(base + k));
}

ShaderChannelBindings QuadMesh::Bindings()
{
    // Draw uploads the second texture coordinate set too, but it is not bound here; a test that
    // needs it adds its own binding.
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    bindings.Bind(kShaderChannelNormal, 3);
    bindings.Bind(kShaderChannelTexCoord0, 5);
    return bindings;
}

void QuadMesh::Draw(bool withColors) { Draw(Bindings(), withColors); }

void QuadMesh::Draw(const ShaderChannelBindings& bindings, bool withColors)
{
    // The offsets 0, 12, 24, 28 and 36 follow the SceneVertex layout: 12 bytes of position, 12 of
    // normal, 4 of colour and 8 for each coordinate set, 44 in all. A change to that struct must
    // be repeated here.
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    data.channels[kShaderChannelNormal] = {0, 12, 0, 3};
    // Without colours the channel is missing from both the table and the mask; the bytes stay in
    // the vertex, so the stride and the later offsets do not change.
    if (withColors)
        data.channels[kShaderChannelColor] = {0, 24, 2, 4};
    data.channels[kShaderChannelTexCoord0] = {0, 28, 0, 2};
    data.channels[kShaderChannelTexCoord1] = {0, 36, 0, 2};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (withColors ? 1u << kShaderChannelColor : 0u) | (1u << kShaderChannelTexCoord0) |
                                  (1u << kShaderChannelTexCoord1);
    data.streams[0].stride = sizeof(SceneVertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.vertexCount = static_cast<int>(vertices.size());
    vbo->UpdateVertexData(data);
    IndexBufferData index;
    index.indices = indices.data();
    index.count = static_cast<int>(indices.size());
    vbo->UpdateIndexData(index);
    vbo->DrawVBO(bindings, 0, static_cast<uint32_t>(indices.size()), kPrimitiveTriangles, 0,
                 static_cast<uint32_t>(vertices.size()));
}

TextureID MakeRGBATexture(GfxDevice& device, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The device's unit shadows must keep matching GL: the active unit's binding is restored.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads width x height x 4 bytes from the vector, which must hold at least that many.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    const TextureID id = device.CreateTextureID();
    device.RegisterNativeTexture(id, name);
    device.SetTextureParams(id, 2, 0, 1, 1, false, 0);
    return id;
}

// Clamping comes first, so results outside 0..1, such as a blend difference of -1, end at 0 or 255
// as they do in the buffer. Halves round up: 0.5 gives 127.5 and then 128.
int ToByte(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

std::string VertexColorProgramText(const char* swizzle)
{
#if defined(CORVA_TEST_GLES_API) && CORVA_TEST_GLES_API == 3
    const std::string header = "!!GLES3#version 300 es\n", in = "in", out = "out", fragmentOut = "out lowp vec4 _glesFragColor;\n",
                      color = "_glesFragColor";
#else
    const std::string header = "!!GLES\n", in = "attribute", out = "varying", fragmentOut, color = "gl_FragColor";
#endif
    // GLES3 names the same variable "out" in the vertex stage and "in" in the fragment stage,
    // while the older dialect says "varying" in both.
    const std::string fragmentIn = out == "out" ? "in" : "varying";
    return header + "#ifdef VERTEX\n" + in + " highp vec4 _glesVertex;\n" + in + " lowp vec4 _glesColor;\n" +
           "uniform highp mat4 glstate_matrix_mvp;\n" + out + " lowp vec4 v_color;\nvoid main()\n{\n" +
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n    v_color = _glesColor" + swizzle + ";\n}\n" +
           "#endif\n#ifdef FRAGMENT\n" + fragmentOut + fragmentIn + " lowp vec4 v_color;\nvoid main()\n{\n" +
           "    " + color + " = v_color;\n}\n#endif\n";
}
