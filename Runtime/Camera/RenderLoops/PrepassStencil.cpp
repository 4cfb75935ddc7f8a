/*
 * Packs what the light pass must know about a pixel into one stencil byte. ExcludedLightLayers
 * finds the layers some light leaves out, BuildLightLayerStencilTable gives up to four of them a
 * bit, PrepassStencilValue writes those bits per object, and ExcludedBits turns a light's mask
 * into the same bits.
 */
#include "Runtime/Camera/RenderLoops/PrepassStencil.h"

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

void BuildLightLayerStencilTable(LightLayerStencilTable& table, uint32_t layerMask)
{
    table.layerMask = layerMask;
    table.count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        table.stencilBits[layer] = -1;
        if ((layerMask & (1u << layer)) == 0)
            continue;
        if (table.count < kPrepassStencilLayerSlots)
            table.stencilBits[layer] = (int8_t)(kPrepassStencilLayerSlots - 1 - table.count);
        // Counts past the four slots too; later layers keep -1. Mask 0x105 gives layers 0, 2 and 8
        // bits 3, 2 and 1.
        ++table.count;
    }
}

uint32_t LightLayerStencilTable::ExcludedBits(uint32_t cullingMask) const
{
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (stencilBits[layer] >= 0 && (cullingMask & (1u << layer)) == 0)
            bits |= 1u << stencilBits[layer];
    return bits;
}

uint32_t ExcludedLightLayers(LightManager* lights)
{
    uint32_t all = ~0u;
    if (lights != nullptr)
    {
        List<Light>& list = lights->GetAllLights();
        // A zero mask is passed over, since ANDing it in would report all 32 layers as excluded.
        for (List<Light>::Node* node = list.begin(); node != list.end(); node = node->GetNext())
            if (const uint32_t mask = node->GetData()->GetCullingMask())
                all &= mask;
    }
    return ~all;
}

uint32_t PrepassStencilValue(bool lightmapped, bool probeLit, bool beyondShadowDistance, int layer,
                             const LightLayerStencilTable& table)
{
    uint32_t value = lightmapped || probeLit ? kPrepassStencilDrawn : kPrepassStencilDrawn | kPrepassStencilDynamic;
    if (beyondShadowDistance)
        value |= kPrepassStencilBeyondShadows;
    // A dynamic object beyond the shadows on a layer with bit 3 gets 0x80 | 0x40 | 0x20 | 0x08 =
    // 0xE8.
    if (layer >= 0 && layer < 32 && table.stencilBits[layer] >= 0)
        value |= 1u << table.stencilBits[layer];
    return value;
}

GfxStencilStateDesc PrepassBaseStencilDesc()
{
    GfxStencilStateDesc desc = {};
    desc.enabled = 1;
    desc.readMask = 255;
    // Leaves bit 4, kPrepassStencilLightMark, untouched by the base pass.
    desc.writeMask = 0xEF;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilOpReplace;
    desc.stencilFailOpFront = desc.stencilFailOpBack = kStencilOpKeep;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = kStencilOpKeep;
    return desc;
}
