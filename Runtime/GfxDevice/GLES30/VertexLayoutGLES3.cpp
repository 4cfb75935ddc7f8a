/*
 * Turns channel bindings and vertex streams into a per-attribute table and then into GL calls.
 * BuildVertexLayoutGLES3 starts the table afresh, AddTexGenFeedsGLES3 may then overwrite or add
 * entries, and ApplyVertexLayoutGLES3 issues the result, so they have to run in that order. The
 * mask decides which entries count. The apply step compares it with an enabled mask, either the
 * caller's or the shared one, to skip needless enables and disables.
 */
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"

#include <GLES3/gl3.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TexGenFeedsGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
// The shader-input target each GL attribute feeds.
constexpr int kAttributeTargets[kVertexAttributeCountGLES3] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
// Indexed by a channel's format number, so the order matters: 0 is float, 1 half float, 2 unsigned
// byte and 3 signed byte.
constexpr GLenum kFormatTypes[] = {GL_FLOAT, GL_HALF_FLOAT, GL_UNSIGNED_BYTE, GL_BYTE};

// One GL context per process: the attributes it has enabled.
uint32_t g_EnabledAttributes = 0;
} // namespace

void BuildVertexLayoutGLES3(const ShaderChannelBindings& bindings, const VertexChannelInfo* channels,
                            const VertexStreamInfo* streams, const unsigned streamBuffers[kMaxVertexStreams],
                            VertexLayoutGLES3& layout)
{
    layout = VertexLayoutGLES3();
    const uint32_t targets = bindings.GetTargetMap();
    for (int i = 0; i < kVertexAttributeCountGLES3; ++i)
    {
        const int target = kAttributeTargets[i];
        if ((targets & (1u << target)) == 0)
            continue;
        const int channel = bindings.GetSourceForTarget(target);
        if (channel < 0 || channel >= kShaderChannelCount)
            continue;
        const VertexChannelInfo& info = channels[channel];
        // A channel may be bound by the shader and yet be absent from the mesh; its bit then stays
        // out of the mask and the apply step turns the array off.
        if (info.dimension == 0 || info.stream >= kMaxVertexStreams ||
            (streams[info.stream].channelMask & (1u << channel)) == 0)
            continue;
        if (info.format < sizeof(kFormatTypes) / sizeof(kFormatTypes[0]))
            layout.type[i] = kFormatTypes[info.format];
        else
            LogEngineMessage("Vertex channel has invalid type for GLES", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        // Format 2 is read as four bytes whatever the dimension says, so a channel of dimension 1
        // still gives four components.
        layout.components[i] = info.format == 2 ? 4 : info.dimension;
        // Byte formats are scaled to the unit range, so an unsigned 255 arrives as 1.0, except on
        // attribute 0, which gets the raw numbers.
        layout.normalized[i] = i != 0 && (info.format == 2 || info.format == 3);
        layout.offset[i] = info.offset;
        layout.stride[i] = streams[info.stream].stride;
        layout.buffer[i] = streamBuffers[info.stream];
        layout.mask |= 1u << i;
    }
}

namespace
{
// Sets attribute i from the channel; false when the streams do not carry it.
bool FeedAttribute(int i, int channel, const VertexChannelInfo* channels, const VertexStreamInfo* streams,
                   const unsigned streamBuffers[kMaxVertexStreams], VertexLayoutGLES3& layout)
{
    const VertexChannelInfo& info = channels[channel];
    // All tests come before the first write, so a refused feed leaves the attribute as
    // BuildVertexLayoutGLES3 set it.
    if (info.dimension == 0 || info.stream >= kMaxVertexStreams ||
        (streams[info.stream].channelMask & (1u << channel)) == 0 ||
        info.format >= sizeof(kFormatTypes) / sizeof(kFormatTypes[0]))
        return false;
    layout.type[i] = kFormatTypes[info.format];
    layout.components[i] = info.format == 2 ? 4 : info.dimension;
    layout.normalized[i] = false;
    layout.offset[i] = info.offset;
    layout.stride[i] = streams[info.stream].stride;
    layout.buffer[i] = streamBuffers[info.stream];
    layout.mask |= 1u << i;
    return true;
}
} // namespace

void AddTexGenFeedsGLES3(const GfxDevice& device, const ShaderChannelBindings& bindings,
                         const VertexChannelInfo* channels, const VertexStreamInfo* streams,
                         const unsigned streamBuffers[kMaxVertexStreams], VertexLayoutGLES3& layout)
{
    TexGenFeedGLES feeds[2 * kTexGenFeedUnitsGLES];
    const int feedCount = GetTexGenFeedsGLES(device, bindings.GetSourceMap(), feeds);
    // An attribute number of 11 or more has no slot in the layout arrays and is passed over. A
    // feed the streams cannot supply is dropped without a message.
    for (int i = 0; i < feedCount; ++i)
        if (feeds[i].attribute < kVertexAttributeCountGLES3)
            FeedAttribute(feeds[i].attribute, feeds[i].channel, channels, streams, streamBuffers, layout);
}

void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout, uint32_t& enabled)
{
    // Gives the local `bound` a known starting point, whatever buffer earlier code left bound.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    unsigned bound = 0;
    for (int i = 0; i < kVertexAttributeCountGLES3; ++i)
    {
        const uint32_t bit = 1u << i;
        if ((layout.mask & bit) == 0)
        {
            if (enabled & bit)
                GL().DisableVertexAttribArray(i);
            enabled &= ~bit;
            continue;
        }
        if ((enabled & bit) == 0)
            GL().EnableVertexAttribArray(i);
        enabled |= bit;
        // Neighbouring attributes from one interleaved buffer share a single bind. It has to
        // precede the pointer call, which takes its buffer from the current binding.
        if (layout.buffer[i] != bound)
        {
            GL().BindBuffer(GL_ARRAY_BUFFER, layout.buffer[i]);
            bound = layout.buffer[i];
        }
        GL().VertexAttribPointer(i, layout.components[i], layout.type[i], layout.normalized[i] ? GL_TRUE : GL_FALSE,
                                 layout.stride[i], reinterpret_cast<const void*>(layout.offset[i]));
    }
}

void ApplyVertexLayoutGLES3(const VertexLayoutGLES3& layout)
{
    // GL keeps array enables per vertex-array object, so the shared mask is right only while the
    // object it was tracked against is bound.
    ApplyVertexLayoutGLES3(layout, g_EnabledAttributes);
}

// Disables without consulting the mask, so it also works when the mask and GL disagree. The count
// has to cover every array that may be on, because the whole mask is cleared and the apply step
// would take a leftover one for disabled.
void ResetVertexAttributeStateGLES3(int maxAttributes)
{
    for (int i = 0; i < maxAttributes; ++i)
        GL().DisableVertexAttribArray(i);
    g_EnabledAttributes = 0;
}

uint32_t GetEnabledVertexAttributesGLES3()
{
    return g_EnabledAttributes;
}
