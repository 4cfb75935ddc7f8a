// Procedural textures on a real GL ES device: the placeholder, baked data and generated images
// drawn through a procedural material's pass and read back.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// A power of two, so the images of 2, 4 and 8 texels a side cover 16, 8 and 4 whole pixels per
// texel.
constexpr int kSize = 32;

// Nearest sampling of the material's texture, so each texel lands on whole pixels.
const char* kTextureShader = R"(Shader "Test/ProceduralOutput" {
    Properties { _MainTex ("Base", 2D) = "white" { } _Detail ("Detail", 2D) = "white" { } }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off
        SetTexture [_MainTex] { combine texture }
    } }
})";

int PropertyID(const char* text)
{
    ShaderPropertyName name;
    name.Init(text);
    return name.index;
}

// Fixture that draws one textured quad over the whole target and reads pixels back. A test calls
// Prepare first, makes its objects through the Make methods, and then alternates Draw and
// ExpectQuadrants.
class ProceduralTextureDraw : public GfxDeviceGLTest
{
protected:
    ProceduralTextureDraw()
    {
        // Set in the constructor because googletest calls SetUp right after it, so the size is
        // known by then.
        width = kSize;
        height = kSize;
    }
    void TearDown() override
    {
        // Newest first, so a material is destroyed before the shader it was given, and a clone
        // before the texture it was cloned from. The base class's TearDown follows once the
        // objects are gone.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroySingleObject(*it);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }
    void Prepare()
    {
        // Class registration belongs to the process and happens once, while the device set at the
        // end belongs to the test and has to be set each time.
        static const bool registered = [] {
            RegisterMaterialClass();
            RegisterTextureClasses();
            // Left out of the product's registry; entered here so that references resolve.
            ProceduralMaterial::RegisterClass();
            ProceduralTexture::RegisterClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        ShaderTesting::EnsureShaderClassesRegistered();
        SetGfxDevice(device);
    }
    ProceduralMaterial* MakeMaterial()
    {
        // The shader is pushed before the material so that the reversed destruction in TearDown
        // reaches the material first.
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(kTextureShader, true));
        auto* material =
            static_cast<ProceduralMaterial*>(ProceduralMaterial::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*material);
        objects.push_back(material);
        material->SetShader(shader);
        return material;
    }
    ProceduralTexture* MakeTexture()
    {
        auto* texture =
            static_cast<ProceduralTexture*>(ProceduralTexture::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*texture);
        objects.push_back(texture);
        // Filter mode 0 is nearest sampling. With blending between texels, the colours read back
        // would no longer equal the ones put in.
        texture->SetFilterMode(0);
        return texture;
    }
    // A square RGBA image of one colour per quadrant (left-bottom, right-bottom, left-top, right-top).
    static GeneratedImage Quadrants(int size, const UInt8 colours[4][4])
    {
        // The pixels belong to the caller, who frees them with kMemSubstance after the upload.
        GeneratedImage image;
        image.pixels = static_cast<UInt8*>(
            MallocWithLabel((size_t)size * size * 4, 16, kMemSubstance, 0, __FILE__, __LINE__));
        // Each half test gives 0 or 1 and the row counts double. At size 8, texel x = 5, y = 2
        // gives 0 * 2 + 1 = 1, the right-bottom colour. Row 0 is the bottom row.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int c = 0; c < 4; ++c)
                    image.pixels[(y * size + x) * 4 + c] = colours[(y >= size / 2) * 2 + (x >= size / 2)][c];
        image.width = (UInt16)size;
        image.height = (UInt16)size;
        image.mipCount = 1;
        return image;
    }
    void Draw(Corva::Material& material)
    {
        BeginFrame();
        ResetSceneState(*device, kSize, kSize);
        // Black is in none of the colour tables, so a quad that was not drawn fails the
        // comparison.
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // A failed ASSERT leaves only this helper; the calling test goes on to compare the cleared
        // target.
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        // The corners run from -1 to 1 and the texture coordinates from 0 to 1, so the image fills
        // the target once, with its first row at the bottom.
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateTexCoordAll(0, 0, 0);
        device->ImmediateVertex(-1, -1, 0);
        device->ImmediateTexCoordAll(1, 0, 0);
        device->ImmediateVertex(1, -1, 0);
        device->ImmediateTexCoordAll(1, 1, 0);
        device->ImmediateVertex(1, 1, 0);
        device->ImmediateTexCoordAll(0, 1, 0);
        device->ImmediateVertex(-1, 1, 0);
        device->ImmediateEnd();
    }
    // The colour at the middle of each quadrant, in the order of Quadrants.
    void ExpectQuadrants(const UInt8 colours[4][4])
    {
        // With kSize 32 the points are 8 and 24 on each axis, well away from the edges between
        // quadrants, where rounding could pick a neighbour.
        const int at[4][2] = {{kSize / 4, kSize / 4}, {3 * kSize / 4, kSize / 4}, {kSize / 4, 3 * kSize / 4},
                              {3 * kSize / 4, 3 * kSize / 4}};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(Pixel(at[q][0], at[q][1]),
                      (std::vector<int>{colours[q][0], colours[q][1], colours[q][2], colours[q][3]}))
                << "quadrant " << q;
    }

    // Everything TearDown has to destroy. An object made outside the Make methods, such as a
    // clone, must be pushed here by the test.
    std::vector<Object*> objects;
};

const UInt8 kBlue[4][4] = {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
const UInt8 kFirst[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
// Each channel of each quadrant has its own value, so swapped channels or swapped quadrants cannot
// pass unnoticed.
const UInt8 kSecond[4][4] = {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}, {100, 110, 120, 255}};

// Without baked data, loading uploads the placeholder. The data width stays 0, so the first
// generated image, whatever its size, counts as a new size.
TEST_F(ProceduralTextureDraw, PlaceholderSamplesAsOneOpaqueBluePixel)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* texture = MakeTexture();
    texture->OnAfterLoad(0);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    EXPECT_EQ(texture->GetDataWidth(), 0);
    material->SetTexture(PropertyID("_MainTex"), texture);
    Draw(*material);
    ExpectQuadrants(kBlue);
}

TEST_F(ProceduralTextureDraw, BakedDataIsDrawnAndDropped)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* texture = MakeTexture();
    // Four texels of four bytes, one per quadrant, make the 16 bytes copied into the vector. The
    // image can therefore be freed before OnAfterLoad uploads anything.
    GeneratedImage image = Quadrants(2, kFirst);
    texture->SetBakedData(std::vector<UInt8>(image.pixels, image.pixels + 16),
                          ProceduralTextureParameters{2, 2, 1, 4});
    FreeWithLabel(image.pixels, kMemSubstance);
    texture->OnAfterLoad(0);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(texture->GetDataWidth(), 2);
    material->SetTexture(PropertyID("_MainTex"), texture);
    Draw(*material);
    ExpectQuadrants(kFirst);
}

// Uploads four images in a row into one texture that stays bound to the material, counting device
// deletions at each step and drawing to see that the new pixels arrive.
TEST_F(ProceduralTextureDraw, GeneratedImagesReplaceTheDeviceTexturesPixels)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* texture = MakeTexture();
    // Format 1 uploads as RGBA32, which is the layout Quadrants writes. The default could select a
    // format these bytes do not fit.
    texture->SetFormat(1);
    texture->OnAfterLoad(0);
    material->SetTexture(PropertyID("_MainTex"), texture);
    // The same size keeps the device texture; another size (the placeholder's 1 x 1 first)
    // deletes it before the upload.
    const struct
    {
        int size;
        // Pointer to rows of four bytes, the form a 4 x 4 colour table takes when it is passed on.
        const UInt8 (*colours)[4];
        int deletes;
    } images[] = {{8, kFirst, 1}, {8, kSecond, 0}, {4, kFirst, 1}, {4, kSecond, 0}};
    for (const auto& step : images)
    {
        SCOPED_TRACE(step.size);
        GeneratedImage image = Quadrants(step.size, step.colours);
        // Emptied before each upload so that the count covers this step alone and not the draw
        // before it.
        recorder->ClearLog();
        texture->UploadGeneratedImage(image);
        EXPECT_EQ(recorder->Count("glDeleteTextures"), step.deletes);
        FreeWithLabel(image.pixels, kMemSubstance);
        EXPECT_EQ(texture->GetDataWidth(), step.size);
        Draw(*material);
        ExpectQuadrants(step.colours);
    }
}

// A material starts out bound to a shared texture and then gets its own clone. The clone takes
// over the bindings with its first generated image, not when it is made, and only those properties
// that held the texture it was cloned from.
TEST_F(ProceduralTextureDraw, CloneRebindsTheOwnersPropertiesAtItsFirstGeneratedImage)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* shared = MakeTexture();
    shared->SetFormat(3);
    shared->OnAfterLoad(0);
    ProceduralTexture* unrelated = MakeTexture();
    unrelated->OnAfterLoad(0);
    material->SetTexture(PropertyID("_MainTex"), shared);
    material->SetTexture(PropertyID("_Detail"), unrelated);
    Draw(*material);
    ExpectQuadrants(kBlue);

    ProceduralTexture* own = ProceduralTexture::Clone(*shared, material);
    ASSERT_NE(own, nullptr);
    // Clone does not go through MakeTexture, so the test registers the object for destruction and
    // sets nearest filtering itself.
    objects.push_back(own);
    own->SetFilterMode(0);
    GeneratedImage image = Quadrants(8, kSecond);
    own->UploadGeneratedImage(image);
    FreeWithLabel(image.pixels, kMemSubstance);
    // The flag marks a rebinding still to be done. Once it is cleared, later uploads leave the
    // material's properties alone.
    EXPECT_EQ(own->GetTextureFlags() & ProceduralTexture::kFixMaterialProperties, 0u);
    EXPECT_EQ(material->GetTexture(PropertyID("_MainTex")), own);
    EXPECT_EQ(material->GetTexture(PropertyID("_Detail")), unrelated) << "bound to another texture";
    Draw(*material);
    ExpectQuadrants(kSecond);

    // Only the first image rebinds.
    material->SetTexture(PropertyID("_MainTex"), shared);
    GeneratedImage next = Quadrants(8, kFirst);
    own->UploadGeneratedImage(next);
    FreeWithLabel(next.pixels, kMemSubstance);
    EXPECT_EQ(material->GetTexture(PropertyID("_MainTex")), shared);
}
} // namespace
