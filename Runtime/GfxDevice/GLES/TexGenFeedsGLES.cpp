/*
 * Collects which vertex attributes must carry positions or normals for texture-coordinate
 * generation, asking the device about each unit through a member-function pointer.
 */
#include "Runtime/GfxDevice/GLES/TexGenFeedsGLES.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

int GetTexGenFeedsGLES(const GfxDevice& device, uint32_t sources, TexGenFeedGLES* feeds)
{
    const struct
    {
        int channel;
        bool (GfxDevice::*required)(int) const;
    } kinds[] = {{kShaderChannelVertex, &GfxDevice::IsPositionRequiredForTexGen},
                 {kShaderChannelNormal, &GfxDevice::IsNormalRequiredForTexGen}};
    int count = 0;
    // Array order puts position feeds first. A unit 2 that needs normals yields {5,
    // kShaderChannelNormal}.
    for (const auto& kind : kinds)
    {
        if ((sources & (1u << kind.channel)) == 0)
            continue;
        for (int unit = 0; unit < kTexGenFeedUnitsGLES; ++unit)
            if ((device.*kind.required)(unit))
                feeds[count++] = {3 + unit, kind.channel};
    }
    return count;
}
