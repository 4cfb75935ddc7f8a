#pragma once
// Fixed-function lights: the light record handed to SetLight and the built-in vectors it fills.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

enum GfxVertexLightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

struct GfxVertexLight
{
    // For a directional light: the direction towards the light.
    Vector4f position;
    Vector4f spotDirection;
    ColorRGBAf color;
    float range;
    float quadAtten;
    // Degrees; 0 or less: not a spot light.
    float spotAngle;
    int type;
};

// Fills corva_LightColor, corva_LightPosition, corva_SpotDirection and corva_LightAtten of the
// light in view space, from the stored view matrix.
void SetupVertexLightParams(GfxDevice& device, int light, const GfxVertexLight& data);

// The texture binding a texture environment hands the device.
struct TexEnvBinding
{
    TextureID textureID;
    int32_t textureUnit = 0;
    float mipBias = 0.0f;
    // Bits 0-3 dimension, bits 4-7 texture-coordinate generation, bit 8 identity matrix.
    uint16_t flags = 0;
    Matrix4x4f matrix;
};

// Binds the texture to the unit, and for units 0-7 its texture transform.
void ApplyTexEnvToDevice(int unit, int samplerUnit, const TexEnvBinding& binding);
