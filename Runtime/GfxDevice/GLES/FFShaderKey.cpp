/*
 * Condenses the device's fixed-function state into the key that shader text is generated from.
 * BuildFFShaderKey first gives the whole key fixed start values, then fills in lighting, texture
 * units, fog, alpha test and point drawing in turn. Light and unit counts are clamped to the key's
 * arrays, and unsupported colour material or coordinate generation modes are logged and treated as
 * none. Light types and colour material are left out while lighting is off, so such draws can
 * share a key.
 */
#include "Runtime/GfxDevice/GLES/FFShaderKey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kLightDirectional = 1;
constexpr int kPrimitivePoints = 5;
constexpr int kCubeDimension = 4;
constexpr int kMaxTexGenMode = 5;

void LogError(const char* message) { LogEngineMessage(message, 0, "", 0, kLogModeError, 0, 0); }
} // namespace

void BuildFFShaderKey(const FFDeviceState& state, const int* fogModeWord, FFShaderKey& key)
{
    // Combiner words past unitCount and light nibbles past lightCount keep all bits set, so
    // leftovers in the caller's key cannot make equal states differ.
    memset(&key, 0xFF, sizeof(key));
    memset(key.texGen, 0, sizeof(key.texGen));
    key.cubeMask = 0;
    key.ffFlags = 0;
    key.unitMatrixBits = 0;

    key.ffFlags = state.lightingEnabled ? kFFLighting : 0;
    // A light count beyond the key's eight nibbles cannot be described; the generator lights at most four.
    const int lightCount = state.lightingEnabled ? std::clamp(state.activeLightCount, 0, kFFMaxLights) : 0;
    key.lightCount = static_cast<uint8_t>(lightCount);
    if (state.lightingEnabled)
    {
        bool allDirectional = true;
        for (int light = 0; light < lightCount; ++light)
        {
            const uint32_t type = static_cast<uint32_t>(state.lightTypes[light]) & 0xF;
            // Light 1 of type 2 clears the bits of 0xF0 and sets 0x20, which turns 0xFFFFFFF1 into
            // 0xFFFFFF21.
            key.lightTypes = (key.lightTypes & ~(0xFu << (4 * light))) | (type << (4 * light));
            allDirectional = allDirectional && state.lightTypes[light] == kLightDirectional;
        }
        // With lighting on but no active light the loop never runs, and the flag is still set.
        if (allDirectional)
            key.ffFlags |= kFFAllLightsDirectional;
        if (state.separateSpecular)
            key.ffFlags |= kFFSpecular;
        switch (state.colorMaterial)
        {
        case 0: break;
        case 1: key.ffFlags |= kFFColorMaterialEmission; break;
        case 2: key.ffFlags |= kFFColorMaterialAmbientDiffuse; break;
        default: LogError("Unsupported color material mode"); break;
        }
    }
    if (!state.vertexColorPresent)
        key.ffFlags |= kFFNoVertexColor;

    const int units = std::clamp(state.unitsUsed, 0, kFFMaxUnits);
    key.unitCount = static_cast<uint8_t>(units);
    for (int unit = 0; unit < units; ++unit)
    {
        const FFUnitState& from = state.units[unit];
        if (from.dimension == kCubeDimension)
            key.cubeMask |= static_cast<uint8_t>(1u << unit);
        key.combinerRGB[unit] = from.combinerRGB;
        key.combinerAlpha[unit] = from.combinerAlpha;
        int texGen = from.texGen;
        if (texGen < 0 || texGen > kMaxTexGenMode)
        {
            char message[96];
            snprintf(message, sizeof(message), "Unsupported texture coordinate generation mode %d", texGen);
            LogError(message);
            texGen = 0;
        }
        key.texGen[unit] = texGen;
        // Generated coordinates need the matrix even when it is the identity. Unit 1 with both a
        // matrix and projection sets bits 2 and 3, 0x0C.
        if (!from.identityMatrix || texGen > 0)
            key.unitMatrixBits |= 1u << (2 * unit);
        if (from.projected)
            key.unitMatrixBits |= 1u << (2 * unit + 1);
    }

    key.fogMode = (fogModeWord == nullptr || *fogModeWord == -1) ? 0 : static_cast<int8_t>(*fogModeWord & 0xFF);
    const int alpha = state.alphaFunc;
    // Functions 1 to 7 stay in the key, unless the caps report the QCOM alpha test; then the key
    // asks for no test in the shader.
    key.alphaFunc = (GetGraphicsCaps().hasQCOMAlphaTest || alpha == 0 || alpha == 8 || alpha == 255 || alpha < 0 || alpha > 8)
                        ? 0
                        : static_cast<uint8_t>(alpha);
    if (state.primitiveType == kPrimitivePoints)
        key.ffFlags |= kFFPoints;
    else
        key.ffFlags &= static_cast<uint8_t>(~kFFPoints);
}
