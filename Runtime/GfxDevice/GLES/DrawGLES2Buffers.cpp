/*
 * Draws indexed geometry on ES 2.0. DrawGLES2Buffers turns the stream and channel layout into
 * per-channel pointers, strides and types, and SetupVertexAttributesGLES2 points the attributes at
 * them before the draw call is issued. Which arrays are enabled is remembered between draws in one
 * file-wide mask, so just the differences reach GL. That mask has to match the GL state: code that
 * disables the arrays elsewhere must call ForgetEnabledVertexAttributesGLES2.
 */
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"

#include <GLES2/gl2.h>

#include "Platform/System/AbsoluteTime.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TexGenFeedsGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
uint32_t g_EnabledTargets = 0;

// The shader-input target each channel feeds by default.
constexpr int kChannelTarget[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

// Targets 1 to 3 map to attributes 0 to 2 and targets 5 to 12 to attributes 3 to 10. Target 4 and
// the rest have no attribute and give -1, which callers skip.
int AttributeForTarget(int target)
{
    if (target >= 1 && target <= 3)
        return target - 1;
    if (target >= 5 && target <= 12)
        return target - 2;
    return -1;
}
} // namespace

uint32_t GetEnabledVertexTargetsGLES2() { return g_EnabledTargets; }
void ForgetEnabledVertexAttributesGLES2() { g_EnabledTargets = 0; }

// The table is indexed by the enum's value, so its order must follow GfxPrimitiveType. Values
// outside the range draw as triangles.
unsigned GLPrimitiveModeGLES2(GfxPrimitiveType type)
{
    static constexpr unsigned kModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                          GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
    return type >= 0 && type <= kPrimitivePoints ? kModes[type] : GL_TRIANGLES;
}

void SetupVertexAttributesGLES2(GfxDevice& device, const ShaderChannelBindings& bindings,
                                const void* const pointers[kShaderChannelCount], const int strides[kShaderChannelCount],
                                const int components[kShaderChannelCount], const unsigned types[kShaderChannelCount],
                                uint32_t missingChannels)
{
    // Starts from the targets the bindings feed and drops the default target of each missing
    // channel, so that no attribute is pointed at data the source lacks.
    uint32_t mask = bindings.GetTargetMap();
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if ((missingChannels & (1u << channel)) != 0)
            mask &= ~(1u << kChannelTarget[channel]);

    const auto point = [&](int attribute, int channel, bool normalized) {
        GL().VertexAttribPointer(attribute, components[channel], types[channel], normalized ? GL_TRUE : GL_FALSE,
                                 strides[channel], pointers[channel]);
    };
    uint32_t enabled = 0;
    for (int target = 0; target < 32; ++target)
    {
        if ((mask & (1u << target)) == 0)
            continue;
        const int attribute = AttributeForTarget(target);
        const int channel = bindings.GetSourceForTarget(target);
        if (attribute < 0 || channel >= kShaderChannelCount)
            continue;
        if ((g_EnabledTargets & (1u << target)) == 0)
            GL().EnableVertexAttribArray(attribute);
        enabled |= 1u << target;
        // Attribute 1 is normalized whatever its type, so an unsigned byte of 255 reads as 1.0.
        // Attribute 0 is not, and the others are just for signed bytes. GL ignores the flag for
        // float data.
        const bool normalized = attribute == 1 || (attribute != 0 && types[channel] == GL_BYTE);
        point(attribute, channel, normalized);
    }

    // Texture-coordinate generation reads positions or normals through the unit's own attribute.
    TexGenFeedGLES feeds[2 * kTexGenFeedUnitsGLES];
    // Missing channels are masked out here too, so generation is not fed from absent data. These
    // feeds come after the loop above and therefore replace a pointer it set on the same
    // attribute.
    const int feedCount = GetTexGenFeedsGLES(device, bindings.GetSourceMap() & ~missingChannels, feeds);
    for (int i = 0; i < feedCount; ++i)
    {
        // Attribute 3 + unit is shader-input target 5 + unit.
        const uint32_t bit = 1u << (feeds[i].attribute + 2);
        // Enabled once at most: the array may be on from an earlier draw or from the loop above.
        if ((g_EnabledTargets & bit) == 0 && (enabled & bit) == 0)
            GL().EnableVertexAttribArray(feeds[i].attribute);
        enabled |= bit;
        point(feeds[i].attribute, feeds[i].channel, false);
    }

    // Arrays on from an earlier draw but unused now are turned off, or GL could still read through
    // their old pointers. With 0x26 enabled before and 0x22 now, the stale bit is 0x04: target 2,
    // attribute 1.
    const uint32_t stale = g_EnabledTargets & ~enabled;
    for (int target = 0; target < 32; ++target)
        if ((stale & (1u << target)) != 0 && AttributeForTarget(target) >= 0)
            GL().DisableVertexAttribArray(AttributeForTarget(target));
    g_EnabledTargets = enabled;
}

void DrawGLES2Buffers(GfxDevice& device, GLES2DrawHost& host, const ShaderChannelBindings& bindings,
                      const GLES2VertexSource& source, unsigned indexBuffer, const void* indices, int indexCount,
                      GfxPrimitiveType type, int vertexCount)
{
    uint32_t available = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        available |= source.streams[s].channelMask;
    // Channels the bindings read but no stream supplies.
    const uint32_t missing = bindings.GetSourceMap() & ~available;

    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Must precede the attribute set-up, because glVertexAttribPointer captures the array buffer
    // bound at that moment.
    GL().BindBuffer(GL_ARRAY_BUFFER, source.vertexBuffer);
    const void* pointers[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    int components[kShaderChannelCount] = {};
    unsigned types[kShaderChannelCount] = {};
    const unsigned halfFloat = static_cast<unsigned>(GetGraphicsCaps().halfFloatVertexType);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const VertexChannelInfo& info = source.channels[channel];
        if (info.dimension == 0)
            continue;
        const VertexStreamInfo& stream = source.streams[info.stream];
        const uintptr_t offset = stream.offset + info.offset;
        // With a vertex buffer bound GL takes the pointer as a byte offset into it; with buffer 0
        // it is a real address in the CPU copy.
        pointers[channel] = source.vertexBuffer != 0 ? reinterpret_cast<const void*>(offset)
                                                     : static_cast<const void*>(source.clientData + offset);
        strides[channel] = stream.stride;
        // Format 2 packs four bytes, so it feeds 4 components whatever its dimension says.
        components[channel] = info.format == 2 ? 4 : info.dimension;
        switch (info.format)
        {
        case 0: types[channel] = GL_FLOAT; break;
        case 1: types[channel] = halfFloat; break;
        case 2: types[channel] = GL_UNSIGNED_BYTE; break;
        case 3: types[channel] = GL_BYTE; break;
        default:
            LogEngineMessage("Vertex channel has invalid type for GLES", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
            break;
        }
    }
    SetupVertexAttributesGLES2(device, bindings, pointers, strides, components, types, missing);
    // The host learns the primitive type and whether vertex colour is really supplied before
    // BeforeDrawCall, so the device's state set-up can depend on both.
    host.SetCurrentPrimitiveType(type);
    host.SetVertexColorPresent(bindings.GetSourceForTarget(2) == kShaderChannelColor &&
                               (missing & (1u << kShaderChannelColor)) == 0);
    device.BeforeDrawCall(false);
    // The clock starts after the state set-up, so the statistics get the time spent in the
    // glDrawElements call alone. Quads are counted as triangles, matching the mode they are drawn
    // with.
    const uint64_t start = GetAbsoluteTimeTicks();
    GL().DrawElements(GLPrimitiveModeGLES2(type), indexCount, GL_UNSIGNED_SHORT, indices);
    device.GetFrameStats().AddDrawCall(indexCount, vertexCount, type == kPrimitiveQuads ? kPrimitiveTriangles : type,
                                       GetAbsoluteTimeTicks() - start);
}
