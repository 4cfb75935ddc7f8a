/*
 * Translates a light record into four view-space vectors among the device's built-in parameters,
 * and a texture binding into device calls. The view matrix must be stored before a light is set,
 * since it is read at that moment and later changes do not update the light.
 */
#include "Runtime/GfxDevice/VertexLightParams.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"

void SetupVertexLightParams(GfxDevice& device, int light, const GfxVertexLight& data)
{
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Matrix4x4f& view = values.GetMatrixParam(kShaderMatView);
    values.SetVectorParam(kShaderVecLight0Diffuse + light, Vector4f(data.color.r, data.color.g, data.color.b, data.color.a));

    const Vector3f p(data.position.x, data.position.y, data.position.z);
    if (data.type == kLightDirectional)
    {
        const Vector3f v = view.MultiplyVector3(p);
        // The fourth component tells the two cases apart: 0 marks a direction, 1 a position.
        values.SetVectorParam(kShaderVecLight0Position + light, Vector4f(-v.x, -v.y, -v.z, 0.0f));
    }
    else
    {
        const Vector3f v = view.MultiplyPoint3(p);
        values.SetVectorParam(kShaderVecLight0Position + light, Vector4f(v.x, v.y, v.z, 1.0f));
    }

    const float rangeSquared = data.range * data.range;
    if (data.spotAngle > 0.0f)
    {
        const Vector3f d = view.MultiplyVector3(Vector3f(data.spotDirection.x, data.spotDirection.y, data.spotDirection.z));
        values.SetVectorParam(kShaderVecLight0SpotDirection + light, Vector4f(-d.x, -d.y, -d.z, 0.0f));
        // A spotAngle of 60 gives cosHalf = cos 30 = 0.866 and cosQuarter = cos 15 = 0.966, so the
        // second attenuation component is 1 / 0.0999, about 10. An angle so small that both
        // cosines round to the same float takes 1 instead of dividing by zero.
        const float radians = data.spotAngle / 360.0f * 2.0f * 3.14159265358979f;
        const float cosHalf = std::cos(radians * 0.5f);
        const float cosQuarter = std::cos(radians * 0.25f);
        const float difference = cosQuarter - cosHalf;
        values.SetVectorParam(kShaderVecLight0Atten + light,
                              Vector4f(cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f, data.quadAtten, rangeSquared));
    }
    else
    {
        values.SetVectorParam(kShaderVecLight0SpotDirection + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        // -1 is the lowest value a cosine can take, placed where a spot light stores cosHalf.
        values.SetVectorParam(kShaderVecLight0Atten + light, Vector4f(-1.0f, 1.0f, data.quadAtten, rangeSquared));
    }
}

void ApplyTexEnvToDevice(int unit, int samplerUnit, const TexEnvBinding& binding)
{
    GfxDevice& device = GetRealGfxDevice();
    // Flags of 0x112 unpack to dimension 2, coordinate generation 1 and an identity matrix.
    const int dimension = binding.flags & 0xF;
    device.SetTexture(kShaderFragment, unit, samplerUnit, binding.textureID, dimension, binding.mipBias);
    if (unit < 8)
        device.SetTextureTransform(unit, dimension, (binding.flags >> 4) & 0xF, (binding.flags & 0x100) != 0,
                                   binding.matrix.m_Data);
}
