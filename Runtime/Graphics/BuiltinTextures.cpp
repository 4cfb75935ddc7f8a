/*
 * Builds small textures on the CPU by calling a generator function for each pixel, voxel or cube
 * texel, then hands them to the device. InitBuiltinTextures drives it all: the Build functions
 * create a hidden object, size it, fill it and update it, after which the results are recorded in
 * one shared state and bound to named device properties. The device and its capabilities must
 * exist before that call. The getters read the shared state later; textures are kept there as
 * instance IDs and looked up again on each request, while the per-dimension defaults are kept
 * directly as texture IDs.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
// Engine-made objects are hidden and never saved.
const int kBuiltinHideFlags = 13;
const int kWrapClamp = 1;
const int kFilterPoint = 0;
// Slots 0 to 5 of defaultIDs. Slots 0 and 1 are never filled, so those dimensions answer with a
// default-constructed TextureID.
const int kDefaultTextureDimensions = 6;

// Seed-0 state of the xorshift generator of the rotation table, set at program load.
struct XorShift128
{
    // The four words must not all be zero, or the generator would return zero for ever. The fixed
    // start makes the rotation table the same in each run.
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;

    // Shifts the four words along and mixes the oldest into the newest. On the first call x is 0,
    // so t is 0 and the result is w ^ (w >> 19) = 0x714AC516.
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

struct BuiltinTextureState
{
    bool initialized = false;
    // Instance IDs instead of pointers, so a texture destroyed elsewhere does not leave a dangling
    // pointer here; 0 means it was not made.
    int white = 0, black = 0, attenuation = 0, haloFalloff = 0;
    TextureID defaultIDs[kDefaultTextureDimensions];
    XorShift128 random;
};

// Constructed on first use, so a getter called before InitBuiltinTextures reads the initial values
// rather than unconstructed memory.
BuiltinTextureState& State()
{
    static BuiltinTextureState state;
    return state;
}

// Yields null both when the lookup finds no object and when the object found is of another type.
template <class T>
T* Resolve(int instanceID)
{
    return dynamic_cast<T*>(FindInstanceID(instanceID));
}

void FillColor(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

// 127 / 255 is about 0.498, which the usual 2c - 1 unpacking turns into roughly -0.004, an almost
// flat normal; blue at 255 unpacks to 1. Red and alpha hold the same value, so x may be read from
// either channel.
void BumpPixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 127, 127, 255, 127); }
void WhitePixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 255, 255, 255, 255); }
// Alpha is 0 as well, and so it is in RedPixel: neither colour is opaque.
void BlackPixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 0, 0, 0, 0); }
void RedPixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 255, 0, 0, 0); }
void GreyPixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 127, 127, 127, 127); }
void DefaultPixel(Texture2D*, uint8_t* p, int, int, int, int) { FillColor(p, 128, 128, 128, 128); }
void DefaultVoxel(uint8_t* p, int, int, int, int, int, int) { FillColor(p, 128, 128, 128, 128); }
void DefaultCubeTexel(uint8_t* p, float, float, float) { FillColor(p, 128, 128, 128, 128); }

// The cast fits because the ramp is 256 wide, x running from 0 to 255; a wider texture would start
// again at 0 from x = 256.
void RampPixel(Texture2D*, uint8_t* p, int x, int, int, int)
{
    const uint8_t v = (uint8_t)x;
    FillColor(p, v, v, v, v);
}

// Maps -1..1 onto 0..255 with rounding: -1 gives 0, 0 gives 128 and 1 gives 255. Clamping first
// keeps a slight overshoot from wrapping in the byte cast.
uint8_t UnitToByte(float v)
{
    return (uint8_t)(unsigned)(std::min(std::max(v * 0.5f + 0.5f, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// Stores a random 2 x 2 rotation, row by row, in the four channels. The low 23 bits times 2^-23
// give a fraction from 0 up to but not including 1, and so an angle within one turn. Angle 0 is
// stored as 255, 128, 128, 255. Each call advances the shared generator, so the table depends on
// the order in which pixels are filled.
void RandomRotationPixel(Texture2D*, uint8_t* p, int, int, int, int)
{
    const uint32_t bits = State().random.Next() & 0x7FFFFFu;
    const float angle = 6.2831855f * (float)bits * 1.1920930e-07f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    FillColor(p, UnitToByte(c), UnitToByte(-s), UnitToByte(s), UnitToByte(c));
}

// One minus the squared distance from the centre, cut to 0 outside the unit circle. In the 64 x 64
// disc, (32, 32) gives 255, (48, 32) gives 0.75 * 255 + 0.5, stored as 191, and column 0 gives 0.
// Width and height must be at least 2, since half of each is a divisor.
void HaloFalloffPixel(Texture2D*, uint8_t* p, int x, int y, int width, int height)
{
    const int cx = width >> 1;
    const int cy = height >> 1;
    const float dx = (float)(x - cx) / (float)cx;
    const float dy = (float)(y - cy) / (float)cy;
    *p = (uint8_t)(int)((1.0f - std::min(1.0f, dx * dx + dy * dy)) * 255.0f + 0.5f);
}

// The divisor 1024 is the width InitBuiltinTextures gives the ramp; the two must change together
// here and in AttenuationPixel16. The last texel samples 1023 / 1024, not 1.
void AttenuationPixel8(Texture2D*, uint8_t* p, int x, int, int, int)
{
    *p = (uint8_t)(int)(LightAttenuation((float)x / 1024.0f) * 255.0f + 0.5f);
}

void AttenuationPixel16(Texture2D*, uint16_t* p, int x, int, int, int)
{
    // An attenuation of 0.5 becomes 32768, stored as low byte 0 and high byte 128.
    const int value = (int)(LightAttenuation((float)x / 1024.0f) * 65535.0f + 0.5f);
    // Low byte in the luminance byte, high byte in the alpha byte, whatever the host's byte order.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(p);
    bytes[0] = (uint8_t)(value & 0xFF);
    bytes[1] = (uint8_t)(value >> 8);
}

// Texel j of a 4 x 4 layer lights up once the layer index passes T[j].
const int kDitherOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

// Layers 0 to 7 light z texels, those whose order is below z; the entries of 9 stay dark there.
// From layer 8 the test turns round and lights texels whose order is at least 15 - z, which makes
// z + 1 of them: layer 7 has 7 lit, layer 8 has 9 and layer 15 all 16.
void DitherVoxel(uint8_t* p, int x, int y, int z, int width, int, int)
{
    // Indexes a 16-entry table, so layers have to be 4 x 4.
    const int j = y * width + x;
    if (z < 8)
        *p = kDitherOrder[j] < z ? 255 : 0;
    else
        *p = kDitherOrder[j] < 15 - z ? 0 : 255;
}

// Accepts null so that callers can pass on the result of a failed build unchecked.
void ClampAndApply(Texture* texture)
{
    if (!texture)
        return;
    texture->GetSettings().m_WrapMode = kWrapClamp;
    texture->ApplySettings();
}

// Shared body of the 8- and 16-bit builders. PixelType changes just the pointer type the generator
// sees; the step between pixels comes from the format, which therefore has to be uncompressed.
template <class Generator, class PixelType>
Texture2D* Build2D(int width, int height, TextureFormat format, Generator generator, bool mipmaps)
{
    Texture2D* texture = CreateTexture2D(kMemTexture);
    if (!texture)
        return nullptr;
    texture->SetHideFlags(kBuiltinHideFlags);
    texture->InitTexture(width, height, format, mipmaps ? 1 : 0, 1);
    texture->GetSettings().m_Aniso = 0;
    const int bytesPerPixel = GetBytesFromTextureFormat(format);
    // Fetched after InitTexture, which sets up the storage. Pixels are written tightly packed from
    // row 0, and into level 0 alone even when a mip chain was asked for.
    uint8_t* pixel = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
            generator(texture, reinterpret_cast<PixelType*>(pixel), x, y, width, height);
    if (mipmaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

// The builtin texture property (by name) and its "_TexelSize" vector on the device.
void BindBuiltinProperty(const char* name, Texture* texture)
{
    // A name the device has no builtin texture for is skipped silently.
    int index = -1;
    if (!FindBuiltinTextureParam(name, index))
        return;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    BuiltinTexEnv& env = values.GetWritableTexEnvParam(index);
    // A null texture clears the slot's ID but leaves its dimension and the texel size vector as
    // they were.
    if (!texture)
    {
        env.textureID = TextureID();
        return;
    }
    env.textureID = texture->GetTextureID();
    env.dimension = texture->GetDimension();
    const float width = (float)texture->GetDataWidth();
    const float height = (float)texture->GetDataHeight();
    int vectorIndex = -1;
    // Holds the reciprocal size, then the size: the 256 x 2 ramp gives (1/256, 1/2, 256, 2). A
    // name without such a vector still has its texture bound.
    if (FindBuiltinShaderParamByName((std::string(name) + "_TexelSize").c_str(), vectorIndex))
        values.SetVectorParam(vectorIndex, Vector4f(1.0f / width, 1.0f / height, width, height));
}
} // namespace

Texture2D* BuildBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinPixelGenerator8 generator,
                                 bool mipmaps)
{
    return Build2D<BuiltinPixelGenerator8, uint8_t>(width, height, format, generator, mipmaps);
}

// For generators that write a whole 16-bit pixel, so the format should take two bytes per pixel.
Texture2D* BuildBuiltinTexture2D16(int width, int height, TextureFormat format, BuiltinPixelGenerator16 generator,
                                   bool mipmaps)
{
    return Build2D<BuiltinPixelGenerator16, uint16_t>(width, height, format, generator, mipmaps);
}

Texture3D* BuildBuiltinTexture3D(int width, int height, int depth, TextureFormat format,
                                 BuiltinVoxelGenerator generator)
{
    RegisterTextureClasses();
    auto* texture = static_cast<Texture3D*>(Object::Produce(Texture3D::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (!texture)
        return nullptr;
    texture->ResetToDefaults();
    texture->OnAfterLoad(4);
    texture->SetHideFlags(kBuiltinHideFlags);
    // On failure the object is still returned, with no voxel generated, so a non-null result does
    // not prove the texture was filled.
    if (!texture->InitTexture(width, height, depth, format, false))
        return texture;
    const int bytesPerPixel = GetBytesFromTextureFormat(format);
    uint8_t* pixel = texture->GetImageDataPointer();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
                generator(pixel, x, y, z, width, height, depth);
    texture->UpdateImageData(false);
    return texture;
}

// Visits the faces in storage order and passes each texel's direction, which is not normalised. A
// failed InitTexture returns the cube unfilled, as in BuildBuiltinTexture3D.
Cubemap* BuildBuiltinCubemap(int size, TextureFormat format, BuiltinCubeGenerator generator)
{
    Cubemap* cube = CreateCubemapObject();
    if (!cube)
        return nullptr;
    cube->SetHideFlags(kBuiltinHideFlags);
    if (!cube->InitTexture(size, size, format, 0, 6))
        return cube;
    const int bytesPerPixel = GetBytesFromTextureFormat(format);
    // One pointer runs through all six faces. That works because flags of 0 ask for no mip chain,
    // which would otherwise lie between one face and the next.
    uint8_t* pixel = cube->GetRawImageData();
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, pixel += bytesPerPixel)
            {
                // Runs from -1 to 1 - 2 / size: a size of 4 gives -1, -0.5, 0 and 0.5. At size 1
                // both u and v are -1, so the +X texel gets direction (1, 1, 1).
                const float u = 2.0f * (float)x / (float)size - 1.0f;
                const float v = 2.0f * (float)y / (float)size - 1.0f;
                static const float kSign[6][9] = {
                    // direction = (a0 + a1 u + a2 v, b0 + b1 u + b2 v, c0 + c1 u + c2 v)
                    {1, 0, 0, 0, 0, -1, 0, -1, 0},  // +X (1, -v, -u)
                    {-1, 0, 0, 0, 0, -1, 0, 1, 0},  // -X (-1, -v, u)
                    {0, 1, 0, 1, 0, 0, 0, 0, 1},    // +Y (u, 1, v)
                    {0, 1, 0, -1, 0, 0, 0, 0, -1},  // -Y (u, -1, -v)
                    {0, 1, 0, 0, 0, -1, 1, 0, 0},   // +Z (u, -v, 1)
                    {0, -1, 0, 0, 0, -1, -1, 0, 0}, // -Z (-u, -v, -1)
                };
                const float* k = kSign[face];
                generator(pixel, k[0] + k[1] * u + k[2] * v, k[3] + k[4] * u + k[5] * v, k[6] + k[7] * u + k[8] * v);
            }
    cube->UpdateImageDataDontTouchMipmap();
    ClampAndApply(cube);
    return cube;
}

void InitBuiltinTextures()
{
    BuiltinTextureState& state = State();
    if (state.initialized)
        return;
    // Set before anything is built, so a nested call returns at once; a build that fails is not
    // tried again by later calls.
    state.initialized = true;
    const bool hasVolume = GetGraphicsCaps().has3DTexture;

    Texture2D* bump = BuildBuiltinTexture2D(4, 4, kTexFormatRGBA32, BumpPixel, false);
    Texture2D* white = BuildBuiltinTexture2D(4, 4, kTexFormatRGBA32, WhitePixel, false);
    Texture2D* black = BuildBuiltinTexture2D(4, 4, kTexFormatRGBA32, BlackPixel, false);
    Texture2D* rotation = BuildBuiltinTexture2D(16, 16, kTexFormatRGBA32, RandomRotationPixel, false);
    Texture2D* red = BuildBuiltinTexture2D(4, 4, kTexFormatRGBA32, RedPixel, true);
    Texture2D* grey = BuildBuiltinTexture2D(4, 4, kTexFormatRGBA32, GreyPixel, false);
    Texture2D* ramp = BuildBuiltinTexture2D(256, 2, kTexFormatRGBA32, RampPixel, false);
    ClampAndApply(ramp);
    Texture2D* halo = BuildBuiltinTexture2D(64, 64, kTexFormatAlpha8, HaloFalloffPixel, false);
    ClampAndApply(halo);
    // The 16-bit ramp is preferred for its finer steps; devices without the format get 8 bits in
    // the alpha channel.
    Texture2D* attenuation = GetGraphicsCaps().IsTextureFormatSupported(kTexFormatLumAlpha16)
                                 ? BuildBuiltinTexture2D16(1024, 1, kTexFormatLumAlpha16, AttenuationPixel16, false)
                                 : BuildBuiltinTexture2D(1024, 1, kTexFormatAlpha8, AttenuationPixel8, false);
    ClampAndApply(attenuation);
    Texture2D* default2D = BuildBuiltinTexture2D(16, 16, kTexFormatRGBA32, DefaultPixel, false);
    // Without volume textures slot 3 stays empty, and the dither mask below is bound as null.
    Texture3D* defaultVolume = hasVolume ? BuildBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32, DefaultVoxel) : nullptr;
    Cubemap* defaultCube = BuildBuiltinCubemap(1, kTexFormatRGBA32, DefaultCubeTexel);

    state.white = white ? white->GetInstanceID() : 0;
    state.black = black ? black->GetInstanceID() : 0;
    state.attenuation = attenuation ? attenuation->GetInstanceID() : 0;
    state.haloFalloff = halo ? halo->GetInstanceID() : 0;
    if (default2D)
        state.defaultIDs[2] = default2D->GetTextureID();
    if (defaultVolume)
        state.defaultIDs[3] = defaultVolume->GetTextureID();
    if (defaultCube)
        state.defaultIDs[4] = defaultCube->GetTextureID();

    Texture3D* dither = nullptr;
    if (hasVolume)
    {
        dither = BuildBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8, DitherVoxel);
        if (dither)
        {
            // Point filtering keeps the mask's texels at 0 or 255 instead of blending neighbours
            // or adjacent layers.
            dither->GetSettings().m_FilterMode = kFilterPoint;
            dither->GetSettings().m_Aniso = 0;
            dither->ApplySettings();
        }
    }
    // Has to follow the assignment of slot 2, whose value it copies.
    state.defaultIDs[5] = state.defaultIDs[2];

    BindBuiltinProperty("white", white);
    BindBuiltinProperty("black", black);
    BindBuiltinProperty("red", red);
    BindBuiltinProperty("gray", grey);
    BindBuiltinProperty("grey", grey);
    BindBuiltinProperty("grayscaleRamp", ramp);
    BindBuiltinProperty("greyscaleRamp", ramp);
    BindBuiltinProperty("bump", bump);
    // The lightmap names share the black texture, so a shader sampling one that nobody has set
    // reads zero.
    BindBuiltinProperty("lightmap", black);
    BindBuiltinProperty("corva_Lightmap", black);
    BindBuiltinProperty("corva_LightmapInd", black);
    BindBuiltinProperty("corva_LightmapThird", black);
    BindBuiltinProperty("_DitherMaskLOD", dither);
    BindBuiltinProperty("corva_RandomRotation16", rotation);
}

Texture2D* GetWhiteTexture() { return Resolve<Texture2D>(State().white); }
Texture2D* GetBlackTexture() { return Resolve<Texture2D>(State().black); }
Texture2D* GetAttenuationTexture() { return Resolve<Texture2D>(State().attenuation); }
Texture2D* GetHaloFalloffTexture() { return Resolve<Texture2D>(State().haloFalloff); }

TextureID GetBlackTextureID()
{
    Texture2D* black = GetBlackTexture();
    return black ? black->GetTextureID() : TextureID();
}

TextureID GetDefaultTextureID(int dimension)
{
    // Guards the array index; out-of-range dimensions get an empty ID.
    if (dimension < 0 || dimension >= kDefaultTextureDimensions)
        return TextureID();
    return State().defaultIDs[dimension];
}
