#pragma once
// The ES 2.0 draw of vertex data (from a GL buffer or client memory) with 16-bit indices, and the
// attribute set-up that points each shader input at its channel.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;
class ShaderChannelBindings;

// What a draw tells the ES 2.0 device before it asks for BeforeDrawCall.
class GLES2DrawHost
{
public:
    virtual ~GLES2DrawHost() = default;
    virtual void SetCurrentPrimitiveType(GfxPrimitiveType type) = 0;
    virtual void SetVertexColorPresent(bool present) = 0;
};

struct GLES2VertexSource
{
    const VertexChannelInfo* channels;
    const VertexStreamInfo* streams;
    // The CPU copy's base when no GL vertex buffer is used.
    const uint8_t* clientData;
    unsigned vertexBuffer;
};

void DrawGLES2Buffers(GfxDevice& device, GLES2DrawHost& host, const ShaderChannelBindings& bindings,
                      const GLES2VertexSource& source, unsigned indexBuffer, const void* indices, int indexCount,
                      GfxPrimitiveType type, int vertexCount);

// Pointers (or buffer offsets), strides, component counts and GL types per channel; channels in
// `missingChannels` (bit per channel) are not fed even when the bindings read them.
void SetupVertexAttributesGLES2(GfxDevice& device, const ShaderChannelBindings& bindings,
                                const void* const pointers[kShaderChannelCount], const int strides[kShaderChannelCount],
                                const int components[kShaderChannelCount], const unsigned types[kShaderChannelCount],
                                uint32_t missingChannels);

// The shader-input targets whose attributes are enabled (bit per target).
uint32_t GetEnabledVertexTargetsGLES2();
// After every attribute array was disabled: nothing is enabled any more.
void ForgetEnabledVertexAttributesGLES2();
// GL_TRIANGLES and the like for a primitive type (quads draw as triangles).
unsigned GLPrimitiveModeGLES2(GfxPrimitiveType type);
