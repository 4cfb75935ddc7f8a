// Textures on the real GL ES device of the binary, read back by drawing: the emulation texture a
// script creates, written by the machine's own kind of glTexSubImage2D and drawn 1:1 through the
// device; volume textures slice by slice on ES 3.0 and refused on ES 2.0; cube faces along their
// directions.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
using Bytes = std::vector<uint8_t>;

const float kBlack[4] = {0, 0, 0, 1};
const uint8_t kWhite[4] = {255, 255, 255, 255};
// Combiner word: texture (source 1) modulated (1) with the previous stage (0), enabled.
constexpr uint32_t kTextureTimesPrevious = 1u << 16 | 1u << 8 | 0u | 1u << 24;

// What a machine's render entry does with the name it was given: bind it on the active unit and
// replace level 0 with its frame, tightly packed rows, GL_RGB or GL_RGBA bytes. The binding before
// is restored here only so that the device's record of its units stays true for the draw after.
GLenum MachineWritesFrame(GLuint texture, int width, int height, GLenum format, const Bytes& frame)
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint previousBinding = 0, previousAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, frame.data());
    const GLenum error = glGetError();
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
    return error;
}

class TextureDrawGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        EnsureTextureClassesRegistered();
    }

    // The texture over the whole back buffer at the texture's own filtering, white vertex colour.
    void DrawFullScreen(TextureID texture)
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        ShaderTexEnvDesc environment{};
        environment.binding.textureID = texture;
        environment.binding.flags = 2 | 0x100;
        environment.binding.matrix.SetIdentity();
        environment.combinerRGB = environment.combinerAlpha = kTextureTimesPrevious;
        TextureCombiners* combiners = device->CreateTextureCombiners(1, &environment);
        ASSERT_NE(combiners, nullptr);
        device->SetTextureCombiners(combiners, nullptr);
        QuadMesh quad(*device);
        quad.AddQuad(-1, -1, 1, 1, 0, kWhite);
        quad.Draw();
        device->DeleteTextureCombiners(combiners);
    }
};

TEST_F(TextureDrawGLTest, TheScriptsEmulationTextureShowsTheMachinesFrameByteForByte)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(256, 224);
    ASSERT_NE(backBuffer, nullptr);
    struct Case
    {
        TextureFormat format;
        GLenum glFormat;
        int bytes;
    };
    const Case cases[] = {{kTexFormatRGB24, GL_RGB, 3}, {kTexFormatRGBA32, GL_RGBA, 4}};
    for (const Case& c : cases)
    {
        // As the front-end makes it: no mipmaps, no native texture of its own.
        Texture2D* texture = CreateTexture2DForScript(256, 224, c.format, false, false, 0);
        ASSERT_NE(texture, nullptr);
        texture->SetFilterMode(0);
        const GLuint name = static_cast<GLuint>(texture->GetNativeTextureID());
        ASSERT_NE(name, 0u) << "format " << c.format;
        EXPECT_EQ(glIsTexture(name), GL_TRUE);

        // Texel (x, y), row 0 first: red x, green y, blue and alpha mixed from both.
        Bytes frame;
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 256; ++x)
            {
                frame.insert(frame.end(), {uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 3)});
                if (c.bytes == 4)
                    frame.push_back(uint8_t(255 - ((x + y) & 127)));
            }
        ASSERT_EQ(MachineWritesFrame(name, 256, 224, c.glFormat, frame), static_cast<GLenum>(GL_NO_ERROR))
            << "the device texture takes the machine's format and type, format " << c.format;

        DrawFullScreen(texture->GetTextureID());
        const Bytes pixels = ReadBackBuffer();
        ASSERT_EQ(pixels.size(), size_t(256 * 224 * 4));
        for (int i = 0; i < 256 * 224; ++i)
        {
            const uint8_t* texel = &frame[size_t(i) * c.bytes];
            const Bytes expected = {texel[0], texel[1], texel[2], c.bytes == 4 ? texel[3] : uint8_t(255)};
            ASSERT_EQ(Bytes(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4), expected)
                << "pixel (" << i % 256 << ", " << i / 256 << "), format " << c.format;
        }
        device->EndFrame();
        DestroySingleObject(texture);
    }
}

TEST_F(TextureDrawGLTest, CubeMapFacesDrawTheirOwnColoursAlongTheirDirections)
{
    CORVA_DEVICE_TEST_READY();
    Cubemap* cube = CreateCubemapObject();
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatRGBA32, 0, 6));
    // Face f, texel t: (40 f + t, 200 - 30 f, 60 t, 255).
    const int faceBytes = cube->GetImageDataSize();
    ASSERT_EQ(faceBytes, 2 * 2 * 4);
    Bytes faces;
    for (int face = 0; face < 6; ++face)
        for (int t = 0; t < 4; ++t)
            faces.insert(faces.end(), {uint8_t(40 * face + t), uint8_t(200 - 30 * face), uint8_t(60 * t), 255});
    std::copy(faces.begin(), faces.end(), cube->GetRawImageData());
    cube->UploadTexture(true);
    const GLuint name = static_cast<GLuint>(cube->GetNativeTextureID());
    ASSERT_NE(name, 0u);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(DrawCubeFace(name, face, 2), Bytes(faces.begin() + face * faceBytes, faces.begin() + (face + 1) * faceBytes))
            << "face " << face;
    DestroySingleObject(cube);
}

// A readable RGBA32 texture whose every level holds its own pattern: texel (x, y) of level L is
// (40 L + x, 3 y, 17 L, 255 - x - y), all bytes taken modulo 256.
Texture2D* PatternTexture(int width, int height, bool mipmaps)
{
    Texture2D* texture = MakeTexture2D();
    if (!texture || !texture->InitTexture(width, height, kTexFormatRGBA32, mipmaps ? 1 : 0, 1))
        return nullptr;
    for (int level = 0; level < texture->CountDataMipmaps(); ++level)
    {
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
        uint8_t* data = texture->GetRawImageData() + texture->GetLevelOffset(0, level);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint8_t* texel = data + 4 * (y * w + x);
                texel[0] = uint8_t(40 * level + x);
                texel[1] = uint8_t(3 * y);
                texel[2] = uint8_t(17 * level);
                texel[3] = uint8_t(255 - x - y);
            }
    }
    return texture;
}

Bytes Level(const Texture2D& texture, int level)
{
    const int w = std::max(texture.GetDataWidth() >> level, 1), h = std::max(texture.GetDataHeight() >> level, 1);
    const uint8_t* data = texture.GetRawImageData() + texture.GetLevelOffset(0, level);
    return Bytes(data, data + 4 * w * h);
}

GLuint GLNameOf(TextureID texture)
{
    return static_cast<GLuint>(TextureIdMap::Query(texture));
}

TEST_F(TextureDrawGLTest, UploadsUnderTheMasterLimitArriveFromTheFirstKeptLevel)
{
    CORVA_DEVICE_TEST_READY();
    struct Case
    {
        int width, height;
        bool mipmaps;
        int limit, arrivingLevel;
    };
    // With mipmaps the limit's levels are skipped; without, the texture arrives whole.
    const Case cases[] = {{256, 256, true, 1, 1}, {256, 256, true, 2, 2}, {64, 32, false, 1, 0}, {64, 32, true, 0, 0}};
    for (const Case& c : cases)
    {
        Texture2D* texture = PatternTexture(c.width, c.height, c.mipmaps);
        ASSERT_NE(texture, nullptr);
        const Bytes expected = Level(*texture, c.arrivingLevel);
        Texture::SetMasterTextureLimit(c.limit, false);
        texture->UploadTexture(true);
        Texture::SetMasterTextureLimit(0, false);
        const int w = c.width >> c.arrivingLevel, h = c.height >> c.arrivingLevel;
        EXPECT_EQ(DrawTexture2D(GLNameOf(texture->GetTextureID()), w, h), expected)
            << c.width << "x" << c.height << " limit " << c.limit;
        DestroySingleObject(texture);
    }
}

TEST_F(TextureDrawGLTest, AnUnreadableTextureGivesItsDataUpAndKeepsItsPixelsOnTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Texture2D* texture = PatternTexture(16, 8, false);
    ASSERT_NE(texture, nullptr);
    const Bytes expected = Level(*texture, 0);
    texture->SetIsReadable(false);
    texture->UploadTexture(false);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(DrawTexture2D(GLNameOf(texture->GetTextureID()), 16, 8), expected);
    DestroySingleObject(texture);
}

TEST_F(TextureDrawGLTest, RestrictedNonPowerOfTwoSupportPadsTheUnscaledCopy)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().npotSupport = 1;
    // Without mipmaps the size is kept and the wrap mode becomes clamp.
    Texture2D* plain = PatternTexture(100, 60, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetGLWidth(), 100);
    EXPECT_EQ(plain->GetGLHeight(), 60);
    EXPECT_EQ(plain->GetSettings().m_WrapMode, 1);
    const Bytes level = Level(*plain, 0);
    plain->UploadTexture(true);
    EXPECT_EQ(DrawTexture2D(GLNameOf(plain->GetTextureID()), 100, 60), level);
    EXPECT_EQ(plain->GetUnscaledTextureID(), plain->GetTextureID());
    DestroySingleObject(plain);

    // With mipmaps the device size is 128 x 64: a scaled main texture and, padded with the last row
    // and column repeated, the unscaled copy.
    Texture2D* mipped = PatternTexture(100, 60, true);
    ASSERT_NE(mipped, nullptr);
    EXPECT_EQ(mipped->GetGLWidth(), 128);
    EXPECT_EQ(mipped->GetGLHeight(), 64);
    const Bytes top = Level(*mipped, 0);
    mipped->UploadTexture(true);
    EXPECT_TRUE(mipped->IsUnscaledUploaded());
    ASSERT_NE(mipped->GetUnscaledTextureID(), mipped->GetTextureID());
    Bytes padded;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const int sx = std::min(x, 99), sy = std::min(y, 59);
            padded.insert(padded.end(), top.begin() + 4 * (sy * 100 + sx), top.begin() + 4 * (sy * 100 + sx) + 4);
        }
    EXPECT_EQ(DrawTexture2D(GLNameOf(mipped->GetUnscaledTextureID()), 128, 64), padded);
    EXPECT_NE(GLNameOf(mipped->GetTextureID()), 0u);
    DestroySingleObject(mipped);
}

Texture3D* NewVolume(int width, int height, int depth, Bytes& data)
{
    auto* volume = static_cast<Texture3D*>(Object::Produce(Texture3D::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (!volume)
        return nullptr;
    volume->ResetToDefaults();
    if (!volume->InitTexture(width, height, depth, kTexFormatRGBA32, false))
    {
        DestroySingleObject(volume);
        return nullptr;
    }
    // Texel (x, y, z): (50 x, 50 y, 60 z + 5, 255).
    data.clear();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.insert(data.end(), {uint8_t(50 * x), uint8_t(50 * y), uint8_t(60 * z + 5), 255});
    std::copy(data.begin(), data.end(), volume->GetImageDataPointer());
    return volume;
}

#if CORVA_TEST_GLES_API == 3
TEST_F(TextureDrawGLTest, AVolumeTextureSamplesBackSliceBySlice)
{
    CORVA_DEVICE_TEST_READY();
    ASSERT_TRUE(GetGraphicsCaps().has3DTexture) << "the ES 3.0 device announces volume textures";
    Bytes data;
    Texture3D* volume = NewVolume(4, 2, 4, data);
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->UploadTexture(true));
    EXPECT_TRUE(volume->IsUploaded());
    const GLuint name = static_cast<GLuint>(volume->GetNativeTextureID());
    ASSERT_NE(name, 0u);
    const size_t slice = 4 * 2 * 4;
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(DrawTexture3DSlice(name, 4, 2, 4, z), Bytes(data.begin() + z * slice, data.begin() + (z + 1) * slice))
            << "slice " << z;
    DestroySingleObject(volume);
}
#else
TEST_F(TextureDrawGLTest, AVolumeTextureStaysNotUploadedOnES2)
{
    CORVA_DEVICE_TEST_READY();
    EXPECT_FALSE(GetGraphicsCaps().has3DTexture);
    Bytes data;
    Texture3D* volume = NewVolume(4, 2, 4, data);
    ASSERT_NE(volume, nullptr);
    EXPECT_FALSE(volume->UploadTexture(true));
    EXPECT_FALSE(volume->IsUploaded());
    EXPECT_EQ(volume->GetNativeTextureID(), 0) << "no GL texture was made";
    // Sampler settings of the refused texture go to the device too: still no GL texture.
    volume->SetFilterMode(1);
    volume->SetWrapMode(1);
    EXPECT_EQ(volume->GetNativeTextureID(), 0) << "no GL texture was made by the sampler settings";
    EXPECT_EQ(Bytes(volume->GetImageDataPointer(), volume->GetImageDataPointer() + data.size()), data)
        << "the data stays as it was";
    DestroySingleObject(volume);
}
#endif
} // namespace
