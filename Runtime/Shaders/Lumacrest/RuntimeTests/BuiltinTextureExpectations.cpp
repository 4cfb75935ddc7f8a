/*
 * Recomputes the contents of the builtin textures from their formulas and checks them against the
 * raw bytes the textures hold. Names are turned into device bindings first; a binding's texture ID
 * is then looked up among the registered textures to reach an object whose pixels can be read. The
 * single entry point goes through flat colours, ramp, rotations, halo, attenuation, per-dimension
 * defaults and dither mask, and ends by initialising again to show that nothing new is made. Its
 * two flags say which optional textures and formats the current device is expected to provide.
 */
#include "Runtime/Shaders/Lumacrest/RuntimeTests/BuiltinTextureExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
// EXPECT_ is used because gtest's ASSERT_ macros can't be used in a function that returns a value.
const BuiltinTexEnv& BuiltinEnv(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinTextureParam(name, index)) << name;
    return GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(index);
}

// A binding holds just a texture ID, so the object is found by scanning the registered textures
// for that ID. The result is null when none matches; callers catch that through their dynamic_cast
// and null check.
Texture* BoundTexture(const char* name)
{
    const TextureID id = BuiltinEnv(name).textureID;
    std::vector<Object*> textures;
    FindAllDerivedObjects(Texture::ClassID, &textures, 0);
    for (Object* object : textures)
        if (static_cast<Texture*>(object)->GetTextureID() == id)
            return static_cast<Texture*>(object);
    return nullptr;
}

// The attenuation curve written out from its definition (not the engine's function).
float Attenuation(float x)
{
    // Past the end of the range the curve is exactly zero. Up to there it is 1 / (1 + 25x), so x =
    // 0.5 gives 1 / 13.5, about 0.074.
    if (x > 1.0f)
        return 0.0f;
    float v = 1.0f / (1.0f + 25.0f * x);
    // From 0.64 on, a linear factor falling from 1 to 0 pulls the curve down to zero at x = 1;
    // without it the curve would still be 1 / 26 there.
    if (x >= 0.64000005f)
        v *= 1.0f - (x - 0.64000005f) / 0.35999995f;
    return v;
}

// The companion vector is laid out as (1/width, 1/height, width, height), so a 256 x 2 texture
// must give (1/256, 0.5, 256, 2).
void ExpectTexelSize(const char* name, float width, float height)
{
    int index = -1;
    ASSERT_TRUE(FindBuiltinShaderParamByName((std::string(name) + "_TexelSize").c_str(), index)) << name;
    const Vector4f& v = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    EXPECT_FLOAT_EQ(v.x, 1.0f / width) << name;
    EXPECT_FLOAT_EQ(v.y, 1.0f / height) << name;
    EXPECT_FLOAT_EQ(v.z, width) << name;
    EXPECT_FLOAT_EQ(v.w, height) << name;
}

// Expects four bytes a pixel. A null texture fails the cast check and is reported by name. A
// failed ASSERT_ leaves just this helper, so the caller goes on to its next colour.
void ExpectAllPixels(Texture* texture, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const char* name)
{
    auto* t = dynamic_cast<Texture2D*>(texture);
    ASSERT_NE(t, nullptr) << name;
    const uint8_t* p = t->GetRawImageData();
    for (int i = 0; i < count; ++i, p += 4)
        ASSERT_TRUE(p[0] == r && p[1] == g && p[2] == b && p[3] == a) << name << " pixel " << i;
}
} // namespace

// Needs a current device with the builtin textures already made. A failed ASSERT_ written directly
// in this body ends the whole check, which keeps later lines from reading pixels through a null
// pointer or in the wrong format.
void CheckBuiltinTextures(bool expectVolume, bool expectLumAlpha16)
{
    // Plain colours and their bindings.
    ExpectAllPixels(BoundTexture("white"), 16, 255, 255, 255, 255, "white");
    ExpectAllPixels(BoundTexture("black"), 16, 0, 0, 0, 0, "black");
    ExpectAllPixels(BoundTexture("red"), 16, 255, 0, 0, 0, "red");
    // Half of 255 is 127.5, and the expected byte is 127; a value rounded up to 128 would fail
    // here.
    ExpectAllPixels(BoundTexture("grey"), 16, 127, 127, 127, 127, "grey");
    ExpectAllPixels(BoundTexture("bump"), 16, 127, 127, 255, 127, "bump");
    // Both spellings must lead to one texture, not to two equal ones.
    EXPECT_EQ(BuiltinEnv("gray").textureID, BuiltinEnv("grey").textureID);
    EXPECT_EQ(BuiltinEnv("lightmap").textureID, GetBlackTextureID());
    EXPECT_EQ(BuiltinEnv("corva_LightmapThird").textureID, GetBlackTextureID());
    EXPECT_EQ(GetWhiteTexture()->GetTextureID(), BuiltinEnv("white").textureID);
    ExpectTexelSize("white", 4, 4);
    ExpectTexelSize("grayscaleRamp", 256, 2);
    ExpectTexelSize("corva_RandomRotation16", 16, 16);
    EXPECT_EQ(GetWhiteTexture()->GetHideFlags(), 13);

    // Ramp: column x holds (x, x, x, x) in both rows, clamped.
    auto* ramp = dynamic_cast<Texture2D*>(BoundTexture("grayscaleRamp"));
    ASSERT_NE(ramp, nullptr);
    // The loop below reads the fourth byte of each texel: for x = 3, y = 1 that is offset (256 +
    // 3) * 4 + 3 = 1039, which must hold 3.
    EXPECT_EQ(ramp->GetSettings().m_WrapMode, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(ramp->GetRawImageData()[(y * 256 + x) * 4 + 3], x) << x;

    // Random rotations from the seed-0 xorshift state, in row order.
    auto* rotation = dynamic_cast<Texture2D*>(BoundTexture("corva_RandomRotation16"));
    ASSERT_NE(rotation, nullptr);
    // Each state word is the previous one times 1812433253 plus 1, wrapping at 32 bits. Starting
    // from 0 this gives 1, then the two constants, which the next checks confirm.
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    EXPECT_EQ(z, 1812433253u * y + 1u);
    EXPECT_EQ(w, 1812433253u * z + 1u);
    // Maps -1..1 to a rounded byte: -1 becomes 0, 0 becomes 127.5 + 0.5 = 128, and 1 becomes 255.
    auto byte = [](float v) { return (int)(unsigned)(std::min(std::max(v * 0.5f + 0.5f, 0.0f), 1.0f) * 255.0f + 0.5f); };
    for (int i = 0; i < 256; ++i)
    {
        // Mixed from the old x before the words shift down by one; taking it after the shift would
        // give a different sequence.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // The low 23 bits times 2^-23 give a fraction from 0 to just under 1, which is scaled to a
        // full turn in radians.
        const float angle = 6.2831855f * (float)(w & 0x7FFFFF) * 1.1920930e-07f;
        const uint8_t* p = rotation->GetRawImageData() + i * 4;
        // The four channels hold a 2 x 2 rotation matrix by rows: cos, -sin, sin, cos. An angle of
        // 0 would be stored as 255, 128, 128, 255.
        ASSERT_EQ(p[0], byte(std::cos(angle))) << "pixel " << i;
        ASSERT_EQ(p[1], byte(-std::sin(angle))) << "pixel " << i;
        ASSERT_EQ(p[2], byte(std::sin(angle))) << "pixel " << i;
        ASSERT_EQ(p[3], byte(std::cos(angle))) << "pixel " << i;
    }

    // Halo falloff.
    Texture2D* halo = GetHaloFalloffTexture();
    ASSERT_NE(halo, nullptr);
    // With one byte a texel, the offsets below are simply row * 64 + column.
    EXPECT_EQ(halo->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 32], 255);
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 0], 0);
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px)
        {
            // The centre is texel 32, so the falloff is not symmetric: column 0 is at distance 1
            // and holds 0, while column 63 of the middle row is at 31/32 and holds 16.
            const float dx = (px - 32) / 32.0f, dy = (py - 32) / 32.0f;
            // The min keeps corners, whose squared distance reaches 2, at 0 instead of going
            // negative.
            const int expected = (int)((1.0f - std::min(1.0f, dx * dx + dy * dy)) * 255.0f + 0.5f);
            ASSERT_EQ(halo->GetRawImageData()[py * 64 + px], expected) << px << ", " << py;
        }

    // Attenuation ramp in the device's format.
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetSettings().m_WrapMode, 1);
    const uint8_t* a = attenuation->GetRawImageData();
    if (expectLumAlpha16)
    {
        // An ASSERT_, because the reads below rely on two bytes a texel, low byte first.
        ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatLumAlpha16);
        EXPECT_EQ(a[0] | a[1] << 8, 65535);
        // Column / 1024 stays below 1, so the cut-off at the end of the curve is never reached
        // here.
        for (int col = 0; col < 1024; ++col)
            ASSERT_EQ(a[col * 2] | a[col * 2 + 1] << 8, (int)(Attenuation(col / 1024.0f) * 65535.0f + 0.5f)) << col;
    }
    else
    {
        ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
        EXPECT_EQ(a[0], 255);
        EXPECT_EQ(a[512], 19) << "(int)(255 / 13.5 + 0.5)";
        for (int col = 0; col < 1024; ++col)
            ASSERT_EQ(a[col], (int)(Attenuation(col / 1024.0f) * 255.0f + 0.5f)) << col;
    }

    // Defaults per dimension, dither mask.
    EXPECT_TRUE(GetDefaultTextureID(2).IsValid());
    // Dimension 5 has no texture of its own and shares the one for dimension 2.
    EXPECT_EQ(GetDefaultTextureID(5), GetDefaultTextureID(2));
    EXPECT_TRUE(GetDefaultTextureID(4).IsValid());
    EXPECT_FALSE(GetDefaultTextureID(0).IsValid());
    EXPECT_FALSE(GetDefaultTextureID(1).IsValid());
    if (!expectVolume)
    {
        EXPECT_FALSE(GetDefaultTextureID(3).IsValid());
        EXPECT_FALSE(BuiltinEnv("_DitherMaskLOD").textureID.IsValid());
    }
    else
    {
        EXPECT_TRUE(GetDefaultTextureID(3).IsValid());
        auto* dither = dynamic_cast<Texture3D*>(BoundTexture("_DitherMaskLOD"));
        ASSERT_NE(dither, nullptr);
        EXPECT_EQ(dither->GetSettings().m_FilterMode, 0);
        // Ranks 0 to 7 each occur once and mark the order in which texels light up; the other
        // eight texels hold 9, which is above every threshold of the first eight layers.
        const int order[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
        for (int layer = 0; layer < 16; ++layer)
        {
            int lit = 0;
            for (int j = 0; j < 16; ++j)
            {
                const uint8_t v = dither->GetImageDataPointer()[layer * 16 + j];
                // Layer 3 lights ranks 0, 1 and 2. From layer 8 the test turns round: layer 8
                // lights ranks of 7 and up, one 7 and eight 9s, and layer 15 lights all sixteen.
                const bool on = layer < 8 ? order[j] < layer : !(order[j] < 15 - layer);
                ASSERT_EQ(v, on ? 255 : 0) << "layer " << layer << " texel " << j;
                lit += v == 255;
            }
            // The lit count runs 0 to 7 and then 9 to 16, so no layer has exactly eight lit
            // texels.
            EXPECT_EQ(lit, layer < 8 ? layer : layer + 1) << "layer " << layer;
        }
    }

    // A second call makes nothing.
    const TextureID before = GetDefaultTextureID(2);
    std::vector<Object*> textures;
    FindAllDerivedObjects(Texture::ClassID, &textures, 0);
    InitBuiltinTextures();
    std::vector<Object*> after;
    FindAllDerivedObjects(Texture::ClassID, &after, 0);
    EXPECT_EQ(after.size(), textures.size());
    EXPECT_EQ(GetDefaultTextureID(2), before);
}
