#pragma once
// The fixed-function state a draw without a GLSL program asks for, as one fixed-size key: what the
// generator turns into GLSL and the device's program caches compare.

#include <cstdint>

constexpr int kFFMaxUnits = 8;
constexpr int kFFMaxLights = 8;

enum FFShaderFlags : uint8_t
{
    kFFLighting = 0x01,
    kFFSpecular = 0x02,
    kFFAllLightsDirectional = 0x04,
    kFFPoints = 0x08,
    kFFNoVertexColor = 0x10,
    kFFColorMaterialAmbientDiffuse = 0x20,
    kFFColorMaterialEmission = 0x40,
};

struct FFShaderKey
{
    uint32_t combinerRGB[kFFMaxUnits];
    uint32_t combinerAlpha[kFFMaxUnits];
    int32_t texGen[kFFMaxUnits];
    // 4 bits per light: 0 spot, 1 directional, 2 point.
    uint32_t lightTypes;
    // Unit j: bit 2j needs its texture matrix, bit 2j + 1 projected coordinates.
    uint32_t unitMatrixBits;
    uint8_t cubeMask;
    uint8_t unitCount;
    uint8_t lightCount;
    int8_t fogMode;
    uint8_t alphaFunc;
    uint8_t ffFlags;

    int LightType(int light) const { return static_cast<int>((lightTypes >> (4 * light)) & 0xF); }
    bool IsCube(int unit) const { return (cubeMask >> unit) & 1; }
    bool NeedsMatrix(int unit) const { return (unitMatrixBits >> (2 * unit)) & 1; }
    bool IsProjected(int unit) const { return (unitMatrixBits >> (2 * unit + 1)) & 1; }
};

// The device's fixed-function state the key is built from; both GL ES devices fill one.
struct FFUnitState
{
    uint32_t combinerRGB = 0;
    uint32_t combinerAlpha = 0;
    int dimension = 2; // 4: cube map
    int texGen = 0;    // 0-5
    bool identityMatrix = true;
    bool projected = false;
};

struct FFDeviceState
{
    bool lightingEnabled = false;
    int activeLightCount = 0;
    int lightTypes[kFFMaxLights] = {};
    bool separateSpecular = false;
    int colorMaterial = 0; // 0 none, 1 emission, 2 ambient and diffuse
    bool vertexColorPresent = true;
    int unitsUsed = 0;
    FFUnitState units[kFFMaxUnits];
    int primitiveType = 0; // 5: points
    int alphaFunc = 0;     // CompareFunction; 0, 8 (always) and 255: no test
};

void BuildFFShaderKey(const FFDeviceState& state, const int* fogModeWord, FFShaderKey& key);
