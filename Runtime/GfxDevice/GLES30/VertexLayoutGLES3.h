#pragma once
// The attribute set-up of an ES 3.0 draw: which GL attributes read which buffer at which offset, built
// from the channel bindings and the streams, applied with enables diffed against the last draw.

#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;
class ShaderChannelBindings;

constexpr int kVertexAttributeCountGLES3 = 11;

struct VertexLayoutGLES3
{
    uint32_t mask = 0;
    unsigned buffer[kVertexAttributeCountGLES3] = {};
    int components[kVertexAttributeCountGLES3] = {};
    unsigned type[kVertexAttributeCountGLES3] = {};
    bool normalized[kVertexAttributeCountGLES3] = {};
    int stride[kVertexAttributeCountGLES3] = {};
    uintptr_t offset[kVertexAttributeCountGLES3] = {};
};

// `streamBuffers` are the GL names of each stream's current buffer.
void BuildVertexLayoutGLES3(const ShaderChannelBindings& bindings, const VertexChannelInfo* channels,
                            const VertexStreamInfo* streams, const unsigned streamBuffers[kMaxVertexStreams],
                            VertexLayoutGLES3& layout);
// Texture-coordinate generation reads positions or normals through the unit's own attribute (3 + unit):
// the units the device's texture generation needs are fed from the position or normal channel.
void AddTexGenFeedsGLES3(const GfxDevice& device, const ShaderChannelBindings& bindings,
                         const VertexChannelInfo* channels, const VertexStreamInfo* streams,
                         const unsigned streamBuffers[kMaxVertexStreams], VertexLayoutGLES3& layout);
void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout);
// Into a vertex-array object, whose enables start from `enabled` (0 for a new one).
void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout, uint32_t& enabled);
// Disables attributes 0 .. maxAttributes - 1 and forgets the enabled mask.
void ResetVertexAttributeStateGLES3(int maxAttributes);
uint32_t GetEnabledVertexAttributesGLES3();
