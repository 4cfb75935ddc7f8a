#pragma once
// Texture-coordinate generation from positions or normals reads the channel through the unit's own
// attribute, 3 + unit; both GL ES devices feed those attributes for the same units.

#include <cstdint>

class GfxDevice;

constexpr int kTexGenFeedUnitsGLES = 8;

struct TexGenFeedGLES
{
    int attribute;
    int channel;
};

// The feeds the device's generating units need of the channels in `sources` (bit per channel): the
// position feeds first, then the normal feeds, units in order. `feeds` has room for
// 2 * kTexGenFeedUnitsGLES; answers how many were written.
int GetTexGenFeedsGLES(const GfxDevice& device, uint32_t sources, TexGenFeedGLES* feeds);
