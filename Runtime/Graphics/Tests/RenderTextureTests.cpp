// Render textures against a device that records the surfaces it is asked for: the description rules,
// creation and its failures, memory, the target switch and the operations on the current target.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Graphics/Tests/RenderSurfaceRecordingDevice.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace
{
// Given to SetActiveColorSpaceSource as a callback to put a test in linear space. Without a source
// the tests expect gamma space.
int LinearSpace() { return kLinearColorSpace; }

// Fixture that runs render textures against the recording device. GoogleTest builds a new fixture
// object for each test, so surface lists and capabilities start out the same, and a test may
// change them freely.
class RenderTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static local makes registration happen once per process, although SetUp runs before
        // each test.
        static const bool registered = [] {
            RegisterRenderTextureClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
    }
    // Objects are destroyed here, while the device member still exists to take back their
    // surfaces. The colour space source is process-wide and is cleared so that later tests start
    // in gamma space.
    void TearDown() override
    {
        // Told to the device directly, so that destroying a texture a test left active is not a
        // release of the current target.
        GetGfxDevice().SetActiveRenderTexture(nullptr);
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        SetActiveColorSpaceSource(nullptr);
    }
    // Made as the engine makes its own: defaults, then the load step.
    RenderTexture* Make(int width, int height, int colorFormat = 0, int depthFormat = 2, int dimension = 2)
    {
        // The object is registered, so it needs an explicit destroy, and the list below is what
        // TearDown works through.
        auto* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        objects.push_back(texture);
        texture->ResetToDefaults();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(colorFormat);
        texture->SetDepthFormat(depthFormat);
        texture->SetDimension(dimension);
        // The load step comes after the setters because it applies the consistency rules to
        // whatever they stored. A value set after Make therefore escapes those rules until Create
        // or another load step.
        texture->OnAfterLoad(4);
        return texture;
    }
    // Gives the record behind a handle, or null when the handle is empty or names the back buffer.
    // Records die with their surface, so a pointer from here must not be used after Release.
    const RenderSurfaceRecordingDevice::Surface* SurfaceOf(RenderSurfaceHandle handle)
    {
        return device->Find(handle.object);
    }

    // Its constructor installs the device and the capabilities before SetUp runs, and its
    // destructor undoes that after TearDown.
    ScopedRenderSurfaceDevice device;
    std::vector<Object*> objects;
};

TEST_F(RenderTextureTest, NewTextureDescription)
{
    RenderTexture* texture = Make(256, 256);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(texture->GetVolumeDepth(), 1);
    EXPECT_EQ(texture->GetDimension(), 2);
    EXPECT_FALSE(texture->GetMipMap());
    // Mip generation is on by default even though mipmaps are off. That is why a plain colour
    // surface later carries the flag 0x80.
    EXPECT_TRUE(texture->GetGenerateMips());
    EXPECT_TRUE(texture->GetInvertProjection());
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_TRUE(texture->GetDepthTextureID().IsValid());
    // The depth has a texture of its own, apart from the colour texture, and both IDs exist before
    // any surface does.
    EXPECT_NE(texture->GetDepthTextureID().m_ID, texture->GetTextureID().m_ID);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 256);
}

TEST_F(RenderTextureTest, SettersAreRefusedWhileCreated)
{
    RenderTexture* texture = Make(64, 32);
    ASSERT_TRUE(texture->Create());
    // Capturing starts after creation, so the counts cover the refused setters alone.
    CoreTesting::LogCapture log;
    texture->SetWidth(128);
    texture->SetHeight(128);
    texture->SetDepthFormat(0);
    texture->SetColorFormat(4);
    texture->SetDimension(4);
    texture->SetAntiAliasing(4);
    texture->SetMipMap(true);
    texture->SetSRGBReadWrite(true);
    // Eight setters were called but there are seven messages, since width and height share the
    // first one. This is why its count below is 2.
    const char* messages[] = {
        "Resizing of render texture that is loaded not supported!",
        "Setting depth of render texture that is loaded not supported!",
        "Changing format of render texture that is loaded not supported!",
        "Setting dimension of already created render texture is not supported!",
        "Setting anti-aliasing of already created render texture is not supported!",
        "Setting mipmap mode of render texture that is loaded not supported!",
        "Changing srgb mode of render texture that is loaded not supported!",
    };
    for (const char* message : messages)
        EXPECT_GE(log.Count(message), 1) << message;
    EXPECT_EQ(log.Count("Resizing of render texture"), 2);
    // Refusal means more than a message: the stored values must be the ones from before the calls.
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetDepthFormat(), 2);
    EXPECT_EQ(texture->GetColorFormat(), 0);
    EXPECT_EQ(texture->GetDimension(), 2);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_FALSE(texture->GetMipMap());

    // Unchanged values are no change: nothing to refuse.
    log.Clear();
    texture->SetDimension(2);
    texture->SetAntiAliasing(1);
    texture->SetMipMap(false);
    EXPECT_TRUE(log.Lines().empty());

    // An invalid sample count is reported as such, created or not.
    texture->SetAntiAliasing(3);
    // The value is checked before the created state. 3 is reported as invalid, and nothing is said
    // about the texture being created.
    EXPECT_EQ(log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
    EXPECT_EQ(log.Count("already created"), 0);
    // After a release the setters work again, so the invalid counts below are refused for their
    // value alone.
    texture->Release();
    log.Clear();
    // Five refused values give five messages. The sample count must still be 1 afterwards, not the
    // nearest valid number.
    for (int invalid : {0, 3, 5, 16, -2})
        texture->SetAntiAliasing(invalid);
    EXPECT_EQ(log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 5);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    texture->SetAntiAliasing(8);
    EXPECT_EQ(texture->GetAntiAliasing(), 8);
}

TEST_F(RenderTextureTest, FormatSevenBecomesTheDeviceDefaultAndSRGBNeedsLinearSpace)
{
    RenderTexture* texture = Make(16, 16);
    // The default is replaced inside the setter, so the getter gives a concrete format and not the
    // placeholder.
    texture->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(texture->GetColorFormat(), GetGfxDevice().GetDefaultRTFormat());
    // In gamma space the request is dropped rather than kept for later, so it has to be repeated
    // once the space is linear.
    texture->SetSRGBReadWrite(true);
    EXPECT_FALSE(texture->GetSRGBReadWrite()) << "gamma space";
    SetActiveColorSpaceSource(&LinearSpace);
    texture->SetSRGBReadWrite(true);
    EXPECT_TRUE(texture->GetSRGBReadWrite());
    texture->SetColorFormat(GetGfxDevice().GetDefaultHDRRTFormat());
    texture->SetSRGBReadWrite(true);
    EXPECT_FALSE(texture->GetSRGBReadWrite()) << "the default HDR format is never sRGB";
    // Depth formats drop anisotropy; mipmaps only where the device has mipmapped targets.
    texture->SetColorFormat(kRTFormatDepth);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
    // The capability is read when the setter runs, so turning it off is enough to have the next
    // request refused.
    device.Caps().hasRenderTextureMips = false;
    texture->SetMipMap(true);
    EXPECT_FALSE(texture->GetMipMap());
}

TEST_F(RenderTextureTest, ConsistencyRulesOnLoad)
{
    // Dimension 4 is a cube. The height of 64 is replaced by the width of 128, because faces are
    // square.
    RenderTexture* cube = Make(128, 64, 0, 2, 4);
    EXPECT_EQ(cube->GetHeight(), 128) << "a cube takes its width as height";

    RenderTexture* odd = Make(100, 64);
    EXPECT_EQ(odd->GetSettings().m_WrapMode, 1);

    RenderTexture* bad = Make(-5, 0);
    // These setters run after the first load step and leave values it has not seen, so the load
    // step is run again below.
    bad->SetAntiAliasing(8);
    bad->SetDepthFormat(9);
    bad->SetMipMap(true);
    bad->SetColorFormat(kRTFormatShadowMap);
    bad->OnAfterLoad(4);
    // The first load step already had -5 and 0 to repair. The smallest side it leaves is 1.
    EXPECT_EQ(bad->GetWidth(), 1);
    EXPECT_EQ(bad->GetHeight(), 1);
    EXPECT_EQ(bad->GetDepthFormat(), 2) << "an unknown depth format never reaches the device";
    // Mipmaps were asked for while the format was still a colour format, and the later change to a
    // shadow map makes the load step drop them.
    EXPECT_FALSE(bad->GetMipMap()) << "depth formats have no mipmaps";
    EXPECT_EQ(bad->GetSettings().m_WrapMode, 1);

    device.Caps().hasHalfFloatLinearFilter = false;
    // Without linear filtering of half floats these formats fall back to filter mode 0, which is
    // point sampling.
    for (int format : {1, 2, 3, 13, 15})
    {
        RenderTexture* half = Make(16, 16, format);
        EXPECT_EQ(half->GetSettings().m_FilterMode, 0) << format;
    }
    // A full-float format is not covered by that capability and keeps filter mode 1.
    RenderTexture* plain = Make(16, 16, kRTFormatARGBFloat);
    EXPECT_EQ(plain->GetSettings().m_FilterMode, 1);
}

TEST_F(RenderTextureTest, CreateChecksAndTheirMessages)
{
    // One description that Create must refuse, with the message expected for it.
    struct Case
    {
        int width, height, format, dimension;
        const char* message;
    };
    const Case cases[] = {
        {0, 16, 0, 2, "RenderTexture.Create failed: width & height must be larger than 0"},
        {100, 100, 0, 4, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {64, 64, 1, 4, "RenderTexture.Create failed: cubemap not supported."},
        {16, 16, 0, 3, "RenderTexture.Create failed: volume texture not supported."},
    };
    for (const Case& c : cases)
    {
        // Made at a valid 16 x 16 first, with format and dimension already in place, so the load
        // step finds no size to repair.
        RenderTexture* texture = Make(16, 16, c.format, 2, c.dimension);
        // Set after the load step, as a script would, so the consistency rules do not repair them.
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        CoreTesting::LogCapture log;
        // The messages differ by case, so this also pins down which check answers: a 64 x 64 cube
        // passes the size rule and fails on its format.
        EXPECT_FALSE(texture->Create()) << c.message;
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
        EXPECT_FALSE(texture->IsCreated());
    }
    // The checks come before any request to the device, so a refused description leaves nothing to
    // clean up.
    EXPECT_EQ(device->LiveSurfaceCount(), 0) << "no surface was asked for";

    RenderTexture* texture = Make(16, 16, 5);
    // Support is withdrawn after Make, which shows that Create looks at the capabilities itself.
    device.Caps().supportsRenderTextureFormat[5] = 0;
    CoreTesting::LogCapture log;
    EXPECT_FALSE(texture->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: format unsupported."), 1);

    // Capabilities stay off from here on and add up, so each following texture must avoid the
    // earlier limits. This one uses format 0, which is still supported.
    device.Caps().npotRenderTextureSupport = 0;
    RenderTexture* npot = Make(100, 64);
    EXPECT_FALSE(npot->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: non-power-of-two sizes not supported."), 1);

    device.Caps().hasRenderToCubemap = false;
    // 64 is a power of two, so the size limit switched off above does not answer first.
    RenderTexture* cube = Make(64, 64, 0, 2, 4);
    EXPECT_FALSE(cube->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: cubemap not supported."), 1);

    device.Caps().hasRenderToTexture = false;
    // A plain texture that would otherwise succeed, so the refusal comes from the missing
    // render-texture support.
    RenderTexture* disabled = Make(64, 64);
    EXPECT_FALSE(disabled->Create());
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
}

TEST_F(RenderTextureTest, SizesTheDeviceRefusesAreHalvedOrRefused)
{
    device.Caps().maxRenderTextureSize = 1024;
    // Two halvings bring 4096 x 2048 to 1024 x 512. The texture's own width and height change with
    // it, and the device is asked for the reduced size.
    RenderTexture* large = Make(4096, 2048);
    ASSERT_TRUE(large->Create());
    EXPECT_EQ(large->GetWidth(), 1024);
    EXPECT_EQ(large->GetHeight(), 512);
    EXPECT_EQ(SurfaceOf(large->GetColorSurface())->base.width, 1024);
    EXPECT_EQ(SurfaceOf(large->GetDepthSurface())->base.height, 512);

    // One side already small: halving stops at 4 for it.
    RenderTexture* thin = Make(8192, 8);
    ASSERT_TRUE(thin->Create());
    EXPECT_EQ(thin->GetWidth(), 1024);
    EXPECT_EQ(thin->GetHeight(), 4);

    CoreTesting::LogCapture log;
    // 3000 and 2000 are not powers of two, and the test expects a refusal instead of a halved
    // size.
    RenderTexture* odd = Make(3000, 2000);
    EXPECT_FALSE(odd->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: requested size is too large."), 1);
    // A size as large as a file can hold is refused or reduced before the device sees it.
    RenderTexture* huge = Make(1 << 30, 1 << 30);
    ASSERT_TRUE(huge->Create());
    EXPECT_EQ(huge->GetWidth(), 1024);
    // One more than a power of two, so it is refused like the 3000 x 2000 texture.
    RenderTexture* hugeOdd = Make((1 << 30) + 1, 16);
    EXPECT_FALSE(hugeOdd->Create());

    device.Caps().maxRenderTextureSize = 2;
    // Halving stops at 4, which is still above a maximum of 2, so no size can satisfy both.
    RenderTexture* tiny = Make(8, 8);
    EXPECT_FALSE(tiny->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: maxRenderTextureSize is too small"), 1);

    // The list holds the surfaces still alive, which are those of the textures created above. None
    // may exceed the maximum in force when it was made.
    for (const RenderSurfaceRecordingDevice::Surface* surface : device->created)
    {
        EXPECT_LE(surface->base.width, 1024);
        EXPECT_LE(surface->base.height, 1024);
    }
}

TEST_F(RenderTextureTest, SurfacesTexturesAndFlagsOfEachKind)
{
    // Plain colour with a sampled depth: the depth surface is the depth texture.
    RenderTexture* plain = Make(64, 64);
    ASSERT_TRUE(plain->Create());
    const auto* color = SurfaceOf(plain->GetColorSurface());
    const auto* depth = SurfaceOf(plain->GetDepthSurface());
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    // The colour surface draws straight into the texture that is sampled, so a single-sample
    // texture needs no resolve surface.
    EXPECT_EQ(color->textureID, plain->GetTextureID().m_ID);
    EXPECT_EQ(color->flags, 0x80u) << "generate mips only";
    EXPECT_EQ(depth->textureID, plain->GetDepthTextureID().m_ID);
    EXPECT_TRUE(plain->IsDepthTexture());
    EXPECT_FALSE(plain->GetResolveSurface().IsValid());

    // A depth format on a device with depth textures: the depth surface is the texture itself.
    RenderTexture* depthOnly = Make(64, 64, kRTFormatDepth);
    ASSERT_TRUE(depthOnly->Create());
    // A colour surface is still made, but with texture 0. The texture's own ID goes to the depth
    // surface, so sampling it gives depth.
    EXPECT_EQ(SurfaceOf(depthOnly->GetColorSurface())->textureID, 0);
    EXPECT_EQ(SurfaceOf(depthOnly->GetColorSurface())->flags, 0x80u | 0x40u);
    EXPECT_EQ(SurfaceOf(depthOnly->GetDepthSurface())->textureID, depthOnly->GetTextureID().m_ID);
    EXPECT_FALSE(depthOnly->IsDepthTexture());

    RenderTexture* shadow = Make(64, 64, kRTFormatShadowMap);
    // Set before Create, because the flags are handed to the device when the surface is made.
    shadow->SetDepthOption(true);
    ASSERT_TRUE(shadow->Create());
    EXPECT_EQ(SurfaceOf(shadow->GetDepthSurface())->flags, 8u | 0x20u);

    // Mipmapped power-of-two: flag 2; sRGB: flag 4.
    SetActiveColorSpaceSource(&LinearSpace);
    RenderTexture* mipped = Make(64, 64);
    mipped->SetMipMap(true);
    mipped->SetSRGBReadWrite(true);
    // Turning generation off takes 0x80 out of the expected flags and leaves 2 for mipmaps and 4
    // for sRGB.
    mipped->SetGenerateMips(false);
    ASSERT_TRUE(mipped->Create());
    EXPECT_EQ(SurfaceOf(mipped->GetColorSurface())->flags, 2u | 4u);
    EXPECT_EQ(mipped->GetStoredColorSpace(), 1);

    // Without packed depth-stencil the depth is a plain buffer.
    device.Caps().hasPackedDepthStencil = false;
    RenderTexture* unpacked = Make(64, 64);
    ASSERT_TRUE(unpacked->Create());
    // Texture 0 means the depth can be tested against but not sampled.
    EXPECT_EQ(SurfaceOf(unpacked->GetDepthSurface())->textureID, 0);
    EXPECT_FALSE(unpacked->IsDepthTexture());
}

TEST_F(RenderTextureTest, MultisampledTextureResolvesIntoItsTextureBeforeAnotherTargetBecomesActive)
{
    RenderTexture* msaa = Make(64, 64);
    // Set after Make but before activation, which is when the surfaces are made.
    msaa->SetAntiAliasing(2);
    RenderTexture* other = Make(32, 32);
    ASSERT_TRUE(RenderTexture::SetActive(msaa));
    const auto* color = SurfaceOf(msaa->GetColorSurface());
    const auto* resolve = SurfaceOf(msaa->GetResolveSurface());
    ASSERT_NE(resolve, nullptr);
    // The two-sample colour surface has no texture, and the single-sample resolve surface holds
    // the one that is sampled. Until a resolve has run, sampling would not show what was drawn.
    EXPECT_EQ(color->textureID, 0);
    EXPECT_EQ(color->samples, 2);
    EXPECT_EQ(resolve->textureID, msaa->GetTextureID().m_ID);
    EXPECT_EQ(resolve->samples, 1);
    EXPECT_EQ(SurfaceOf(msaa->GetDepthSurface())->samples, 2);
    EXPECT_EQ(SurfaceOf(msaa->GetDepthSurface())->textureID, 0) << "a multisampled depth is never sampled";
    // Becoming active does not resolve anything. That happens on leaving.
    EXPECT_TRUE(device->resolves.empty());

    ASSERT_TRUE(RenderTexture::SetActive(other));
    ASSERT_EQ(device->resolves.size(), 1u);
    // The direction matters: from the multisampled surface into the one with the texture.
    EXPECT_EQ(device->resolves[0].first, msaa->GetColorSurface().object);
    EXPECT_EQ(device->resolves[0].second, msaa->GetResolveSurface().object);
    // Resolving happens before the switch is sent.
    EXPECT_EQ(device->targets.back().color, other->GetColorSurface().object);

    // Staying on the same target resolves only when asked to (flags bit 1).
    RenderTexture::SetActive(msaa);
    // Emptied after the switch back, so the next checks see the calls on an unchanged target
    // alone.
    device->resolves.clear();
    // False means that the target did not change, not that the call failed.
    EXPECT_FALSE(RenderTexture::SetActive(msaa));
    EXPECT_TRUE(device->resolves.empty());
    // The last argument is the flag word. 2 asks for a resolve without leaving the target, and the
    // device then receives 8.
    RenderTexture::SetActive(msaa, 0, -1, 2);
    EXPECT_EQ(device->resolves.size(), 1u);
    EXPECT_EQ(device->targets.back().flags, 8u);

    // Rendering straight into multisampled textures: one surface with the texture.
    device.Caps().hasMultisampleRenderToTexture = true;
    RenderTexture* direct = Make(64, 64);
    direct->SetAntiAliasing(4);
    ASSERT_TRUE(direct->Create());
    EXPECT_EQ(SurfaceOf(direct->GetColorSurface())->textureID, direct->GetTextureID().m_ID);
    EXPECT_FALSE(direct->GetResolveSurface().IsValid());
}

TEST_F(RenderTextureTest, FailedSurfaceCreationLeavesNoSurfaceAndFallsBackToTheBackBuffer)
{
    RenderTexture* texture = Make(64, 64);
    // With depth creation refused, whatever colour surface was made has to be destroyed again,
    // hence the live count of 0.
    device->failDepth = true;
    CoreTesting::LogCapture log;
    EXPECT_FALSE(texture->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed"), 1);
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
    // The memory total must not move for a texture that never came into being.
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes(), 0);

    // A multisampled texture whose resolve target cannot be made could never be sampled: refused too.
    device->failDepth = false;
    RenderTexture* msaa = Make(64, 64);
    msaa->SetAntiAliasing(4);
    // The four-sample colour surface is still granted and the one-sample resolve surface is not,
    // so creation fails between the two.
    device->failSingleSampleColor = true;
    EXPECT_FALSE(msaa->Create());
    // The capture is still the one from above, so the second failure brings the count to 2.
    EXPECT_EQ(log.Count("RenderTexture.Create failed"), 2);
    EXPECT_FALSE(msaa->IsCreated());
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes(), 0);
    device->failSingleSampleColor = false;

    // A width of 0 cannot be created; the target is then the back buffer.
    RenderTexture* empty = Make(16, 16);
    // Set after the load step, which would have raised it to 1.
    empty->SetWidth(0);
    RenderTexture::SetActive(empty);
    // The switch still takes place, but to the back buffer, so later drawing has a valid target.
    EXPECT_EQ(device->targets.back().color, &device->backColor);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // Null is the answer both for a texture that cannot be created and for no texture at all, so a
    // caller has one case to handle.
    EXPECT_EQ(RenderTexture::EnsureCreated(empty), nullptr);
    EXPECT_EQ(RenderTexture::EnsureCreated(nullptr), nullptr);
}

// The arguments are width, height, volume depth, colour format, depth format, dimension and
// mipmaps. Native depth textures and shadow maps start switched off, so that depth formats count
// colour as well.
TEST_F(RenderTextureTest, MemoryEstimates)
{
    device.Caps().hasNativeDepthTexture = false;
    device.Caps().hasNativeShadowMap = false;
    // 256 x 256 x 4 + 256 x 256 x 4.
    EXPECT_EQ(EstimateRenderTextureMemory(256, 256, 1, 0, 2, 2, false), 524288);
    // 6 x 262,144 + 262,144.
    EXPECT_EQ(EstimateRenderTextureMemory(256, 256, 1, 0, 2, 4, false), 1835008);
    // 262,144 + 262,144 / 3 + 256 x 256 x 2.
    EXPECT_EQ(EstimateRenderTextureMemory(256, 256, 1, 0, 1, 2, true), 262144 + 87381 + 131072);
    // A volume of 4 slices of half floats, no depth.
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 4, 2, 0, 3, false), 16 * 16 * 8 * 4);
    // Depth formats hold no colour where the depth is the texture.
    EXPECT_EQ(EstimateRenderTextureMemory(64, 64, 1, 1, 2, 2, false), 64 * 64 * 4 + 64 * 64 * 4);
    device.Caps().hasNativeDepthTexture = true;
    // The same call now gives half, as the depth buffer is itself the texture.
    EXPECT_EQ(EstimateRenderTextureMemory(64, 64, 1, 1, 2, 2, false), 64 * 64 * 4);
    // Format 3 follows the shadow map capability, which is still off, so its 4 bytes a pixel count
    // as colour.
    EXPECT_EQ(EstimateRenderTextureMemory(64, 64, 1, 3, 0, 2, false), 64 * 64 * 4);
    device.Caps().hasNativeShadowMap = true;
    // With native shadow maps the colour part disappears, and depth format 0 adds nothing, which
    // leaves 0.
    EXPECT_EQ(EstimateRenderTextureMemory(64, 64, 1, 3, 0, 2, false), 0);
    // Mipmaps count only where the device has mipmapped targets.
    device.Caps().hasRenderTextureMips = false;
    // Mipmaps are requested, but the result is the bare 256 x 256 x 4.
    EXPECT_EQ(EstimateRenderTextureMemory(256, 256, 1, 0, 0, 2, true), 262144);
    // Sizes no int holds are clamped, never wrapped round.
    EXPECT_EQ(EstimateRenderTextureMemory(1 << 20, 1 << 20, 1, 11, 2, 4, false), 2147483647);

    // Bytes per pixel for formats 0 to 20, indexed by format. Numbers just outside on either side
    // must give 0 and not read past a table.
    const int bytesTable[21] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    for (int format = 0; format < 21; ++format)
        EXPECT_EQ(GetRenderTextureFormatBytes(format), bytesTable[format]) << format;
    EXPECT_EQ(GetRenderTextureFormatBytes(21), 0);
    EXPECT_EQ(GetRenderTextureFormatBytes(-1), 0);
}

TEST_F(RenderTextureTest, DeviceMemoryTotalFollowsCreateAndRelease)
{
    const int64_t before = GetGfxDevice().GetFrameStats().GetRenderTextureBytes();
    RenderTexture* a = Make(256, 256);
    RenderTexture* b = Make(128, 128);
    // Four samples make this 128 x 128 x 8 x 4 = 524,288 bytes, the same as the 256 x 256 texture.
    // The separate resolve surface is not part of the figure.
    b->SetAntiAliasing(4);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    EXPECT_EQ(a->GetRegisteredMemory(), 524288);
    EXPECT_EQ(b->GetRegisteredMemory(), (128 * 128 * 4 + 128 * 128 * 4) * 4);
    EXPECT_EQ(b->GetResourceMemorySize(), b->GetRegisteredMemory());
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes() - before, 524288 + 524288);
    // Creating again first releases: the total does not grow.
    ASSERT_TRUE(a->Create());
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes() - before, 524288 + 524288);
    a->Release();
    EXPECT_EQ(a->GetRegisteredMemory(), 0);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes() - before, 524288);
    // A second release must subtract nothing, or the total would fall below what b still holds.
    a->Release();
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes() - before, 524288);
    // Destroying a texture that is still created has to release its surfaces and its share of the
    // total.
    DestroySingleObject(b);
    // Taken out of the list so that TearDown does not destroy it a second time.
    objects.erase(std::find(objects.begin(), objects.end(), b));
    EXPECT_EQ(GetGfxDevice().GetFrameStats().GetRenderTextureBytes(), before);
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureWarnsAndClearsIt)
{
    RenderTexture* texture = Make(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    // Capturing starts after activation, so the one expected message comes from Release.
    CoreTesting::LogCapture log;
    texture->Release();
    EXPECT_EQ(log.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    // The texture goes on existing after the release, but it must not stay the active one without
    // surfaces.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTextureTest, ReleaseAllSwitchesToTheBackBufferAndReleasesEveryTexture)
{
    // The count is process-wide, so the test looks at the change from here.
    const int loadedBefore = RenderTexture::CountLoadedRenderTextures();
    RenderTexture* a = Make(64, 64);
    RenderTexture* b = Make(32, 32);
    RenderTexture* c = Make(16, 16);
    // Textures count from the moment they are made, before any of them has a surface.
    EXPECT_EQ(RenderTexture::CountLoadedRenderTextures() - loadedBefore, 3);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    // Activation creates c, so ReleaseAll meets two inactive textures and the active one.
    ASSERT_TRUE(RenderTexture::SetActive(c));
    CoreTesting::LogCapture log;
    RenderTexture::ReleaseAll();
    EXPECT_EQ(log.Count("Releasing render texture that is set to be RenderTexture.active!"), 0)
        << "the back buffer is made active first";
    EXPECT_EQ(device->targets.back().color, &device->backColor);
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    // Released does not mean unloaded: the textures stay in the list and can be created again.
    EXPECT_FALSE(c->IsCreated());
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
    DestroySingleObject(b);
    // TearDown would otherwise destroy b again through a dangling pointer.
    objects.erase(std::find(objects.begin(), objects.end(), b));
    EXPECT_EQ(RenderTexture::CountLoadedRenderTextures() - loadedBefore, 2) << "a destroyed texture leaves the list";
}

TEST_F(RenderTextureTest, TargetSwitchSetsViewportProjectionAndFlags)
{
    // A size unlike any texture here, so that a viewport taken from the window can be recognised.
    SetRenderManagerWindowRect(Rectf(0, 0, 320, 200));
    RenderTexture* texture = Make(64, 32);
    texture->SetMipMap(true);
    // Level 1 of a 64 x 32 texture is 32 x 16, and the viewport follows the level and not the full
    // size.
    ASSERT_TRUE(RenderTexture::SetActive(texture, 1, -1, 0));
    int viewport[4];
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 32, 16}));
    EXPECT_TRUE(GfxDevice::GetInvertProjectionMatrix());
    EXPECT_EQ(device->targets.back().mipLevel, 1);
    EXPECT_EQ(RenderTexture::GetActive(), texture);

    // The mip level stays within the surface's chain: 64 has levels 0..6.
    RenderTexture::SetActive(texture, 9, -1, 0);
    EXPECT_EQ(device->targets.back().mipLevel, 6);

    // Bit 0 keeps the viewport; bits 2 and 3 become the device's flags 0 and 1.
    GetGfxDevice().SetViewport(1, 2, 3, 4);
    // The flags add up to 13. Bit 0 stays with the render texture code, while 4 becomes 1 and 8
    // becomes 2, so the device sees 3.
    RenderTexture::SetActive(nullptr, 0, -1, 1 | 4 | 8);
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(device->targets.back().flags, 3u);
    // The back buffer does not invert the projection, and the value left by the texture must not
    // linger.
    EXPECT_FALSE(GfxDevice::GetInvertProjectionMatrix());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // The back buffer gets the window's viewport; a texture without mipmaps always level 0.
    RenderTexture* flat = Make(16, 16);
    // Inversion is a setting of the texture, so a texture target can also leave the projection
    // alone.
    flat->SetInvertProjection(false);
    RenderTexture::SetActive(flat, 3, -1, 0);
    EXPECT_EQ(device->targets.back().mipLevel, 0);
    EXPECT_FALSE(GfxDevice::GetInvertProjectionMatrix());
    RenderTexture::SetActive(nullptr);
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 320, 200}));
    EXPECT_TRUE(RenderTexture::SetActive(nullptr)) << "the back buffer always counts as a change";

    // Without render-texture support everything goes to the back buffer.
    device.Caps().hasRenderToTexture = false;
    // The handle is copied while flat still has its surfaces. They are valid, so the change to the
    // back buffer below is due to the missing capability alone.
    RenderSurfaceHandle color = flat->GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &color, flat->GetDepthSurface(), flat, 0, -1, 0);
    EXPECT_EQ(device->targets.back().color, &device->backColor);
    EXPECT_EQ(device->targets.back().depth, &device->backDepth);
    // The texture passed in must not be reported as active when the back buffer took its place.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(RenderTextureTest, GrabPixelsClipsToTheTextureAndCounts)
{
    RenderTexture* texture = Make(16, 16);
    const int before = GetGfxDevice().GetGrabCount();
    // The rectangle starts at (-3, -2). Cutting off the negative part moves it to (0, 0) and
    // leaves 10 - 3 = 7 columns and 20 - 2 = 18 rows, and the rows are then limited to the
    // texture's 16.
    EXPECT_EQ(RenderTexture::GrabPixels(texture, -3, -2, 10, 20), before + 1);
    EXPECT_TRUE(texture->IsCreated()) << "created for the grab";
    ASSERT_EQ(device->grabs.size(), 1u);
    // This reference points into the vector, and the next grab may reallocate it, so it is read
    // only before that call.
    const RenderSurfaceRecordingDevice::Grab& grab = device->grabs[0];
    EXPECT_EQ(grab.color, texture->GetColorSurface().object);
    EXPECT_EQ(grab.x, 0);
    EXPECT_EQ(grab.y, 0);
    EXPECT_EQ(grab.width, 7) << "10 - 3";
    EXPECT_EQ(grab.height, 16) << "20 - 2 = 18, limited to 16";
    // A rectangle that lies wholly inside the texture is passed on unchanged.
    RenderTexture::GrabPixels(texture, 4, 5, 6, 7);
    EXPECT_EQ(device->grabs[1].x, 4);
    EXPECT_EQ(device->grabs[1].height, 7);

    // A multisampled texture grabs into its resolve surface.
    RenderTexture* msaa = Make(16, 16);
    msaa->SetAntiAliasing(2);
    RenderTexture::GrabPixels(msaa, 0, 0, 8, 8);
    // The copy has to land where the texture is sampled, and the multisampled colour surface has
    // no texture.
    EXPECT_EQ(device->grabs.back().color, msaa->GetResolveSurface().object);
    // With no texture the answer is 0 and not the current count.
    EXPECT_EQ(RenderTexture::GrabPixels(nullptr, 0, 0, 8, 8), 0);
}

TEST_F(RenderTextureTest, DiscardAndSRGBWriteState)
{
    RenderTexture* texture = Make(16, 16);
    texture->SetAntiAliasing(2);
    RenderTexture::DiscardContents(texture, true, true);
    EXPECT_TRUE(device->discarded.empty()) << "nothing to discard before creation";
    ASSERT_TRUE(texture->Create());
    // The two flags choose colour and depth. Colour covers both the multisampled surface and its
    // resolve surface, in this order.
    RenderTexture::DiscardContents(texture, true, false);
    EXPECT_EQ(device->discarded,
              (std::vector<RenderSurfaceBase*>{texture->GetColorSurface().object, texture->GetResolveSurface().object}));
    // Emptied between the calls so that each comparison sees the surfaces of one call.
    device->discarded.clear();
    RenderTexture::DiscardContents(texture, false, true);
    EXPECT_EQ(device->discarded, (std::vector<RenderSurfaceBase*>{texture->GetDepthSurface().object}));
    device->discarded.clear();
    // A null texture means the back buffer, whose two surfaces are discarded.
    RenderTexture::DiscardContents(nullptr, true, true);
    EXPECT_EQ(device->discarded, (std::vector<RenderSurfaceBase*>{&device->backColor, &device->backDepth}));

    // sRGB writes only in linear space, and into a texture only when it reads and writes sRGB.
    RenderTexture::SetSRGBWriteState(nullptr);
    EXPECT_FALSE(GetGfxDevice().GetSRGBWrite()) << "gamma space";
    SetActiveColorSpaceSource(&LinearSpace);
    RenderTexture::SetSRGBWriteState(nullptr);
    EXPECT_TRUE(GetGfxDevice().GetSRGBWrite());
    // This texture did not ask for sRGB, so writing is turned off again although the space is
    // linear.
    RenderTexture::SetSRGBWriteState(texture);
    EXPECT_FALSE(GetGfxDevice().GetSRGBWrite());
    RenderTexture* sRGB = Make(16, 16);
    // Linear space is already in force here. In gamma space this request would be dropped.
    sRGB->SetSRGBReadWrite(true);
    RenderTexture::SetSRGBWriteState(sRGB);
    EXPECT_TRUE(GetGfxDevice().GetSRGBWrite());

    // The discard hint marks both surfaces of a new creation.
    RenderTexture* hinted = Make(16, 16);
    // Set before Create, where the hint is applied. The list compared below holds only these two
    // surfaces, so the texture created earlier without the hint made no such call.
    hinted->SetDiscardHint(true);
    ASSERT_TRUE(hinted->Create());
    EXPECT_EQ(device->surfaceFlagCalls,
              (std::vector<RenderSurfaceBase*>{hinted->GetColorSurface().object, hinted->GetDepthSurface().object}));
}

TEST_F(RenderTextureTest, VerticalTexelSizeCorrection)
{
    RenderTexture* texture = Make(16, 32);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32);
    // The flag chooses the sign: false makes the vertical size negative and true makes it
    // positive. The size itself stays 1/32.
    EXPECT_FALSE(RenderTexture::CorrectVerticalTexelSize(texture, false));
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), -1.0f / 32);
    // True comes back only here, where the size was already negative and stays so. The next call
    // finds it negative as well but turns it positive, and answers false.
    EXPECT_TRUE(RenderTexture::CorrectVerticalTexelSize(texture, false)) << "was negative, stays negative";
    EXPECT_FALSE(RenderTexture::CorrectVerticalTexelSize(texture, true));
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32);
}

TEST_F(RenderTextureTest, GlobalPropertyBindsWithIdentityPlacement)
{
    // The shader system comes first, as the global property sheet used below belongs to it.
    Lumacrest::InitShaderSystem();
    RenderTexture* texture = Make(16, 16);
    ShaderPropertyName name;
    name.Init("_GrabTexture");
    Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties();
    ASSERT_NE(sheet, nullptr);
    sheet->SetTexture(name.index, texture);
    Lumacrest::TexEnv* environment = sheet->FindTexEnv(name.index);
    ASSERT_NE(environment, nullptr);
    // Default name, scale and offset are all moved away from their neutral values, so the checks
    // below can fail if the binding leaves one of them in place.
    environment->SetDefaultTextureName(7);
    environment->SetScale(2, 3);
    environment->SetOffset(0.5f, 0.25f);
    ASSERT_FALSE(environment->IsIdentity());

    RenderTexture::SetGlobalProperty(texture, name.index);
    // Looked up again instead of reusing the earlier pointer, so the test does not depend on the
    // entry staying where it was.
    environment = sheet->FindTexEnv(name.index);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetTextureID().m_ID, texture->GetTextureID().m_ID);
    EXPECT_EQ(environment->GetDefaultTextureName(), -1);
    EXPECT_TRUE(environment->IsIdentity());
    const float* placement = environment->GetScaleOffset();
    // Scale comes first and offset second: 1, 1 and then 0, 0.
    EXPECT_EQ((std::vector<float>(placement, placement + 4)), (std::vector<float>{1, 1, 0, 0}));
    const float* matrix = environment->GetMatrix();
    // In a 4 x 4 matrix the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    // The sheet is global and outlives the test, so it must not keep a texture that TearDown is
    // about to destroy.
    sheet->SetTexture(name.index, nullptr);
}

using Bytes = SerializeTesting::FixtureBytes;

TEST_F(RenderTextureTest, SerializedLayoutReadWriteAndTypeTree)
{
    // Name "rt" (length, bytes, aligned), the six description fields, three bools, alignment, settings.
    Bytes fixture;
    // The length 2 takes four bytes, then come two letters and two zero bytes that bring the next
    // field back to a multiple of four.
    fixture.u32(2).u8('r').u8('t').u8(0).u8(0);
    // In order: width 512, height 128, 4 samples, depth format 1 and colour format 2. The values
    // differ from those given to Make, so a field that was not read shows up.
    fixture.u32(512).u32(128).u32(4).u32(1).u32(2);
    // Mipmaps on, generation off, sRGB on, and one byte of padding after the three flags.
    fixture.u8(1).u8(0).u8(1).u8(0);
    // Filter mode 2, anisotropy 3, mip bias 0.5 and wrap mode 0.
    fixture.u32(2).u32(3).f32(0.5f).u32(0);

    RenderTexture* texture = Make(16, 16);
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(fixture.out.data(), fixture.out.data() + fixture.out.size());
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, fixture.out.size());
        texture->SerializeRead(transfer);
        ASSERT_FALSE(transfer.HasFailed());
        // The reader must end exactly at the last byte. Stopping short or running over would mean
        // that a field has the wrong size or is missing.
        EXPECT_EQ(transfer.GetStream().End(), fixture.out.size());
    }
    EXPECT_STREQ(texture->GetName(), "rt");
    EXPECT_EQ(texture->GetWidth(), 512);
    EXPECT_EQ(texture->GetHeight(), 128);
    EXPECT_EQ(texture->GetAntiAliasing(), 4);
    EXPECT_EQ(texture->GetDepthFormat(), 1);
    EXPECT_EQ(texture->GetColorFormat(), 2);
    EXPECT_TRUE(texture->GetMipMap());
    EXPECT_FALSE(texture->GetGenerateMips());
    // The load step has not run, so the stored flag is seen as read, although the setter would
    // refuse it in gamma space.
    EXPECT_TRUE(texture->GetSRGBReadWrite());
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 3);
    EXPECT_EQ(texture->GetSettings().m_MipBias, 0.5f);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0);

    dynamic_array<UInt8> written;
    MemoryCacheWriter writer(written);
    BinaryWriteTransfer out(0);
    out.GetStream().Init(writer);
    texture->SerializeWrite(out);
    // The stream is finished before the buffer is compared.
    ASSERT_TRUE(out.GetStream().Finish());
    // Writing must give back the same bytes, padding included, which ties the write order to the
    // read order.
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), fixture.out);

    TypeTree tree;
    BuildTypeTreeForObject(*texture, tree, 0);
    EXPECT_EQ(tree.m_Type, "RenderTexture");
    const char* names[] = {"m_Name",      "m_Width",  "m_Height",         "m_AntiAliasing", "m_DepthFormat",
                           "m_ColorFormat", "m_MipMap", "m_GenerateMips", "m_SRGB",         "m_TextureSettings"};
    const char* types[] = {"string", "int", "int", "int", "int", "int", "bool", "bool", "bool", "GLTextureSettings"};
    // An assertion and not an expectation, because the loop below indexes the children by this
    // count.
    ASSERT_EQ(tree.m_Children.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[i]->m_Type, types[i]);
        // The name field is left out of the flag check. For the others any bit except 0x4000 must
        // be clear.
        if (i > 0)
        {
            EXPECT_EQ(tree.m_Children[i]->m_MetaFlag & ~0x4000u, 0u) << names[i];
        }
    }
}

// Feeds raw stored values past the setters, so the load step and Create are the only guards
// between the stream and the device.
TEST_F(RenderTextureTest, StoredDescriptionFromAFilePassesTheRulesBeforeAnySurface)
{
    Bytes fixture;
    // An empty name is just its length of 0, with no letters and no padding.
    fixture.u32(0);
    // Width -7, height 0, 1000 samples, depth format 77, colour format 99.
    fixture.u32(0xFFFFFFF9u).u32(0).u32(1000).u32(77).u32(99);
    fixture.u8(0).u8(1).u8(0).u8(0);
    fixture.u32(1).u32(1).f32(0).u32(0);
    RenderTexture* texture = Make(16, 16);
    dynamic_array<UInt8> buffer;
    buffer.assign(fixture.out.data(), fixture.out.data() + fixture.out.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, fixture.out.size());
    texture->SerializeRead(transfer);
    // The load step repairs what has a sensible limit: both sides become 1, 1000 samples become 8,
    // and depth format 77 becomes 2.
    texture->OnAfterLoad(0);
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_EQ(texture->GetHeight(), 1);
    EXPECT_EQ(texture->GetAntiAliasing(), 8);
    EXPECT_EQ(texture->GetDepthFormat(), 2);
    CoreTesting::LogCapture log;
    // Colour format 99 is not repaired on load, so it is Create that refuses it, before the device
    // is asked for a surface.
    EXPECT_FALSE(texture->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: format unsupported."), 1);
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
    // One pixel of 4 depth bytes at 8 samples makes 32 bytes.
    EXPECT_EQ(texture->GetResourceMemorySize(), 1 * 1 * 4 * 8) << "no colour bytes for a format nobody knows";
}
} // namespace
