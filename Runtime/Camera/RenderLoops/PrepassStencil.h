#pragma once
// The lighting classes the deferred base pass marks in the stencil buffer for the light pass to
// test: bit 7 every drawn pixel, bit 6 dynamic objects (neither lightmapped nor probe-lit), bit 5
// objects entirely beyond the shadow distance, bits 0-3 the first four layers that some light's
// culling mask leaves out.

#include <cstdint>

struct GfxStencilStateDesc;
class LightManager;

enum
{
    kPrepassStencilDrawn = 0x80,
    kPrepassStencilDynamic = 0x40,
    kPrepassStencilBeyondShadows = 0x20,
    kPrepassStencilLightMark = 0x10,
    kPrepassStencilLayerSlots = 4
};

struct LightLayerStencilTable
{
    // The layers at least one light's culling mask excludes.
    uint32_t layerMask = 0;
    // Per layer its stencil bit number, -1 for none.
    int8_t stencilBits[32];
    // How many layers the mask holds (slots or not).
    int count = 0;

    // The stencil bits of every layer the mask does not hold: what a light with that mask must
    // skip.
    uint32_t ExcludedBits(uint32_t cullingMask) const;
};

// Walking the layers from 0, the first four in the mask get bits 3, 2, 1, 0.
void BuildLightLayerStencilTable(LightLayerStencilTable& table, uint32_t layerMask);
// The complement of the AND of every non-zero culling mask of the registered lights.
uint32_t ExcludedLightLayers(LightManager* lights);

// The value the base pass writes for an object.
uint32_t PrepassStencilValue(bool lightmapped, bool probeLit, bool beyondShadowDistance, int layer,
                             const LightLayerStencilTable& table);

// Enabled, read 255, write 0xEF, compare always, replace on pass, keep on fail and depth fail.
GfxStencilStateDesc PrepassBaseStencilDesc();
