// The per-draw copies of a system's particles with the render-time modules applied, in their
// order: colour over lifetime, colour by speed, size over lifetime, size by speed, texture sheet.

#include <cstring>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/RenderArrays.h"

// Both outputs are written before the module is asked, so a caller gets a valid 1 by 1 sheet while
// the texture sheet is off.
void ParticleSystem::GetSheetTiles(const ParticleSystem& system, int& outTilesX, int& outTilesY)
{
    outTilesX = outTilesY = 1;
    if (system.textureSheet.enabled)
        TextureSheetModule::GetTiles(system.textureSheet, outTilesX, outTilesY);
}

// The arrays are indexed like the buffer, not from zero at first, so colors and sizes must already
// hold end entries. Only frames can be allocated here.
void ParticleSystem::ComputeRenderArrays(const ParticleSystem& system, const ParticleBuffer& buffer,
                                         RenderArrays& arrays, int first, int end)
{
    if (first >= end)
        return;
    // The modules below are handed these copies, so the simulated colour and size in the buffer
    // stay as they were and can serve another draw.
    for (int i = first; i < end; ++i)
    {
        arrays.colors[i] = buffer.color[(size_t)i];
        arrays.sizes[i] = buffer.size[(size_t)i];
    }
    if (system.colorOverLifetime.enabled)
        ColorOverLifetimeModule::Apply(system.colorOverLifetime, buffer, arrays.colors, first, end);
    if (system.colorBySpeed.enabled)
        ColorBySpeedModule::Apply(system.colorBySpeed, buffer, arrays.colors, first, end);
    if (system.sizeOverLifetime.enabled)
        SizeOverLifetimeModule::Apply(system.sizeOverLifetime, buffer, arrays.sizes, first, end);
    if (system.sizeBySpeed.enabled)
        SizeBySpeedModule::Apply(system.sizeBySpeed, buffer, arrays.sizes, first, end);
    if (!system.textureSheet.enabled)
    {
        // An existing frame array may hold old values, so the range is set to 0; a missing one
        // stays null.
        if (arrays.frames)
            memset(arrays.frames + first, 0, sizeof(float) * (size_t)(end - first));
        return;
    }
    if (!arrays.frames)
    {
        // With a capacity of 500 and a range ending at 100, room is made for 500 frames, so a
        // later range of the same arrays fits too.
        const int capacity = arrays.capacity > end ? arrays.capacity : end;
        arrays.frames = (float*)MallocWithLabel(sizeof(float) * (size_t)capacity, 16, kParticleFrameLabel, 0,
                                                __FILE__, __LINE__);
        arrays.ownsFrames = true;
        // The whole array is cleared, since this call computes frames for the given range only.
        memset(arrays.frames, 0, sizeof(float) * (size_t)capacity);
    }
    TextureSheetModule::Apply(system.textureSheet, buffer, arrays.frames, first, end);
}
