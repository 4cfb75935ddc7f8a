// The texture-sheet module: a frame value 0..1 per particle naming where in the sheet (or in one
// row of it) the particle's tile lies.

#include <cmath>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
float FirstFloat(UInt32 seed, UInt32 offset)
{
    ParticleRandom random(seed, offset);
    return random.GetFloat();
}

// The fraction of cycles passes through the curve's value at the particle's age.
float SheetPosition(const TextureSheetModule& module, const ParticleBuffer& particles, int i)
{
    const float t = (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
    const float v = module.frameOverTime.Evaluate(t, FirstFloat(particles.randomSeed[i], kParticleRandomSheetFrame));
    const float x = module.cycles * v;
    return x - std::floor(x);
}
} // namespace

void TextureSheetModule::GetTiles(const TextureSheetModule& module, int& outTilesX, int& outTilesY)
{
    outTilesX = module.tilesX > 1 ? module.tilesX : 1;
    outTilesY = module.tilesY > 1 ? module.tilesY : 1;
}

void TextureSheetModule::Apply(const TextureSheetModule& module, const ParticleBuffer& particles, float* frames,
                               int first, int end)
{
    if (first >= end)
        return;
    if (module.animationType == kTextureSheetWholeSheet)
    {
        for (int i = first; i < end; ++i)
            frames[i] = SheetPosition(module, particles, i);
        return;
    }
    if (module.animationType != kTextureSheetSingleRow)
        return;
    int tilesX, tilesY;
    GetTiles(module, tilesX, tilesY);
    const float rowHeight = (float)tilesX * (1.0f / (float)(tilesX * tilesY));
    if (module.useRandomRow)
    {
        for (int i = first; i < end; ++i)
        {
            // A draw of exactly 1 would name the row below the sheet: it keeps to the last row.
            int row = (int)std::floor((float)tilesY * FirstFloat(particles.randomSeed[i], kParticleRandomSheetRow));
            row = row < tilesY ? row : tilesY - 1;
            const float start = rowHeight * (float)row;
            frames[i] = start + SheetPosition(module, particles, i) * rowHeight;
        }
        return;
    }
    const int row = (int)std::floor((float)tilesY * (rowHeight * (float)module.rowIndex));
    const float start = rowHeight * (float)row;
    for (int i = first; i < end; ++i)
    {
        const float f = SheetPosition(module, particles, i);
        frames[i] = (1.0f - f) * start + f * (start + rowHeight);
    }
}
