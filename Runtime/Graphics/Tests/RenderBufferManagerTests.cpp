// The temporary render-texture pool against the recording device: names, reuse within a frame, the
// exact-match rules, screen-sized requests through the current camera, aging and clean-up.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Graphics/Tests/RenderSurfaceRecordingDevice.h"

namespace
{
// The viewport service is a bare function pointer without a context argument, so the rectangle has
// to be a global. A test sets it before it asks for a screen-sized texture.
Rectf g_CameraRect;
bool CameraViewport(Rectf& out)
{
    out = g_CameraRect;
    return true;
}
int LinearSpace() { return kLinearColorSpace; }

class RenderBufferPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classes need registering once per process, while SetUp runs for each test; the
        // static's initializer takes care of that.
        static const bool registered = [] {
            RegisterRenderTextureClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
    }
    // Cleanup also destroys the textures that a test never gave back. The services and the colour
    // space source are global and outlive the fixture, so they are reset here or the next test
    // would inherit a camera or linear space.
    void TearDown() override
    {
        pool.Cleanup();
        SetDrawUtilServices(DrawUtilServices{nullptr, nullptr, nullptr});
        SetActiveColorSpaceSource(nullptr);
    }
    // The depth format comes last here but third in GetTempBuffer, so that tests can leave it out.
    // Mode 1 asks for linear textures.
    RenderTexture* Get(int w, int h, int colorFormat = 0, uint32_t flags = 0, int mode = 1, int samples = 1,
                       int depthFormat = 2)
    {
        return pool.GetTempBuffer(w, h, depthFormat, colorFormat, flags, mode, samples);
    }
    // Looks the object up by its ID, because a pointer to a destroyed texture could not be tested.
    // Tests must fetch the ID while the texture still exists.
    static bool Alive(int instanceID) { return (RenderTexture*)PPtr<RenderTexture>(instanceID) != nullptr; }

    // Members are destroyed in reverse order: the pool goes first, while the device its surfaces
    // came from is still there.
    ScopedRenderSurfaceDevice device;
    RenderBufferManager pool;
};

TEST_F(RenderBufferPool, RequestsWithoutReleaseGiveNewNamedTextures)
{
    RenderTexture* first = Get(64, 64);
    // The first texture is still taken, so an equal request must not share it.
    RenderTexture* second = Get(64, 64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(pool.GetCreatedCount(), 2);
    EXPECT_EQ(pool.GetTakenCount(), 2);
    EXPECT_FALSE(first->IsCreated()) << "surfaces come with the first activation";
    EXPECT_EQ(first->GetHideFlags(), kHideFlagsDontUnload);
    EXPECT_EQ(first->GetWidth(), 64);
    EXPECT_EQ(first->GetDepthFormat(), 2);
    EXPECT_EQ(first->GetDimension(), 2);
}

TEST_F(RenderBufferPool, AReleasedTextureComesBackOnlyForTheSameDescription)
{
    RenderTexture* texture = Get(64, 32);
    const int id = texture->GetInstanceID();
    pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(pool.GetFreeCount(), 1);
    EXPECT_EQ(Get(64, 32), texture) << "the same frame, the same description";
    EXPECT_EQ(pool.GetFreeCount(), 0);
    // Given back again, the texture is a free candidate for each request below, and each must turn
    // it down because of one differing property.
    pool.ReleaseTempBuffer(texture);

    struct Case
    {
        const char* what;
        int w, h, format, depthFormat, samples, mode;
        uint32_t flags;
    };
    const Case differing[] = {
        {"anti-aliasing", 64, 32, 0, 2, 2, 1, 0},
        {"width", 32, 32, 0, 2, 1, 1, 0},
        {"height", 64, 64, 0, 2, 1, 1, 0},
        {"colour format", 64, 32, 4, 2, 1, 1, 0},
        {"depth format", 64, 32, 0, 0, 1, 1, 0},
        {"depth option", 64, 32, 0, 2, 1, 1, RenderBufferManager::kDepthOption},
    };
    // Counts along with the pool. The textures released in the loop stay free too, so a rising
    // count shows that a request matched none of the earlier ones either.
    int created = pool.GetCreatedCount();
    for (const Case& c : differing)
    {
        RenderTexture* other = pool.GetTempBuffer(c.w, c.h, c.depthFormat, c.format, c.flags, c.mode, c.samples);
        ASSERT_NE(other, nullptr) << c.what;
        EXPECT_NE(other, texture) << c.what;
        EXPECT_EQ(pool.GetCreatedCount(), ++created) << c.what << ": a new texture";
        pool.ReleaseTempBuffer(other);
    }
    // The cube of the same size is another dimension.
    RenderTexture* cube = pool.GetTempBuffer(64, 64, 2, 0, RenderBufferManager::kCubeMap, 1, 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), 4);

    // sRGB: mode 2 asks for it where the colour space is linear; mode 0 follows the colour space.
    SetActiveColorSpaceSource(&LinearSpace);
    // The free textures of this size are linear, so a request for sRGB has to create one.
    RenderTexture* sRGB = Get(64, 32, 0, 0, 2);
    EXPECT_NE(sRGB, texture);
    EXPECT_TRUE(sRGB->GetSRGBReadWrite());
    pool.ReleaseTempBuffer(sRGB);
    EXPECT_EQ(Get(64, 32, 0, 0, 0), sRGB) << "mode 0 in linear space is sRGB";
    // A texture made with the depth option, otherwise equal, is free at this moment as well.
    // Getting the original back shows that the flag takes part in the match.
    EXPECT_EQ(Get(64, 32, 0, 0, 1), texture) << "mode 1 is linear";
    EXPECT_TRUE(Alive(id));
}

TEST_F(RenderBufferPool, DefaultFormatsAreReplacedBeforeMatching)
{
    RenderTexture* plain = Get(16, 16, GetGfxDevice().GetDefaultRTFormat());
    pool.ReleaseTempBuffer(plain);
    // The placeholder must be turned into the device's real format before the search. Compared as
    // it stands, it would not match the stored format and a second texture would be made.
    EXPECT_EQ(Get(16, 16, kRTFormatDefault), plain);
    RenderTexture* hdr = Get(16, 16, kRTFormatDefaultHDR);
    EXPECT_EQ(hdr->GetColorFormat(), GetGfxDevice().GetDefaultHDRRTFormat());
    SetActiveColorSpaceSource(&LinearSpace);
    RenderTexture* hdrSRGB = Get(16, 16, kRTFormatDefaultHDR, 0, 2);
    EXPECT_FALSE(hdrSRGB->GetSRGBReadWrite()) << "the default HDR format is never sRGB";
}

TEST_F(RenderBufferPool, RequestsThatCannotBeMetAreNull)
{
    // Cubes need equal sides, and 100 is square but no power of two. A cube also cannot take its
    // size from the screen, so 0 is refused.
    EXPECT_EQ(pool.GetTempBuffer(100, 100, 2, 0, RenderBufferManager::kCubeMap, 1, 1), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(64, 32, 2, 0, RenderBufferManager::kCubeMap, 1, 1), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(0, 64, 2, 0, RenderBufferManager::kCubeMap, 1, 1), nullptr);
    for (int samples : {0, 3, 6, 16, -1})
        EXPECT_EQ(Get(16, 16, 0, 0, 1, samples), nullptr) << samples;
    // Screen-sized without a current camera.
    EXPECT_EQ(Get(0, 0), nullptr);
    EXPECT_EQ(Get(-2, 64), nullptr);
    // The refusals come before anything is created, so the count, and with it the numbering of
    // names, is untouched.
    EXPECT_EQ(pool.GetCreatedCount(), 0);
}

TEST_F(RenderBufferPool, ScreenSizedRequestsFollowTheCurrentCamerasPixelViewport)
{
    DrawUtilServices services{nullptr, nullptr, &CameraViewport};
    SetDrawUtilServices(services);
    g_CameraRect = Rectf(0, 0, 1024, 768);
    // Zero means the full viewport side and -n means its n-th part: 1024 / 2 = 512 wide and 768
    // high.
    RenderTexture* half = Get(-2, 0);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 512);
    EXPECT_EQ(half->GetHeight(), 768);
    // Each side is resolved on its own: 100 is taken literally, while -3 gives 768 / 3 = 256.
    RenderTexture* third = Get(100, -3);
    EXPECT_EQ(third->GetWidth(), 100);
    EXPECT_EQ(third->GetHeight(), 256);
    // The viewport is rounded to pixels first: corners 10.6 and 10.6 + 300.3 = 310.9 give 11 and 311.
    g_CameraRect = Rectf(10.6f, 0, 300.3f, 200);
    RenderTexture* rounded = Get(0, 0);
    EXPECT_EQ(rounded->GetWidth(), 300);
    EXPECT_EQ(rounded->GetHeight(), 200);
}

TEST_F(RenderBufferPool, ReleasedTexturesAgeOutAfterFifteenCollections)
{
    RenderTexture* texture = Get(32, 32);
    const int id = texture->GetInstanceID();
    pool.ReleaseTempBuffer(texture);
    // Each collection ages the free textures by one, and a texture goes once its age exceeds the
    // limit: at limit 15 it survives 15 calls.
    for (int frame = 1; frame <= 15; ++frame)
    {
        pool.GarbageCollect(15);
        ASSERT_TRUE(Alive(id)) << "collection " << frame;
    }
    pool.GarbageCollect(15);
    EXPECT_FALSE(Alive(id)) << "the 16th collection destroys it";
    EXPECT_EQ(pool.GetFreeCount(), 0);

    // Taken textures are never collected; a collection with age 0 takes every free one, also those
    // given back since the last collection.
    RenderTexture* taken = Get(32, 32);
    RenderTexture* a = Get(16, 16);
    RenderTexture* b = Get(8, 8);
    const int takenID = taken->GetInstanceID(), aID = a->GetInstanceID(), bID = b->GetInstanceID();
    pool.ReleaseTempBuffer(a);
    pool.GarbageCollect(15);
    pool.ReleaseTempBuffer(b);
    // The limit belongs to the call and not to the texture. After 31 collections in all, `a` is
    // well past 15 but far below 1000, so it stays.
    for (int i = 0; i < 30; ++i)
        pool.GarbageCollect(1000);
    EXPECT_TRUE(Alive(aID));
    pool.GarbageCollect(0);
    EXPECT_FALSE(Alive(aID));
    EXPECT_FALSE(Alive(bID));
    EXPECT_TRUE(Alive(takenID));
    EXPECT_EQ(pool.GetFreeCount(), 0);
    EXPECT_EQ(pool.GetTakenCount(), 1);

    // A free texture destroyed behind the pool's back is skipped and its entry dropped.
    RenderTexture* gone = Get(4, 4);
    pool.ReleaseTempBuffer(gone);
    DestroySingleObject(gone);
    // Only a non-null result is expected, since the new texture may get the address of the
    // destroyed one.
    EXPECT_NE(Get(4, 4), nullptr);
    pool.GarbageCollect(0);
    // The new texture is taken, so any entry left here would be that of the destroyed one.
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

TEST_F(RenderBufferPool, ReleasingWhatThePoolDidNotHandOutIsAnError)
{
    RenderTexture* texture = Get(16, 16);
    pool.ReleaseTempBuffer(texture);
    CoreTesting::LogCapture log;
    // The texture is already free. A second entry for it would let the pool hand the same texture
    // to two callers at once.
    pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    EXPECT_EQ(pool.GetFreeCount(), 1) << "nothing changed";
    pool.ReleaseTempBuffer(nullptr);
    // Releasing null is ignored without a message, so the error above is still the only line.
    EXPECT_EQ(log.Lines().size(), 1u);

    // A texture from another pool is refused even though its description equals that of a texture
    // this pool made. What counts is whether this pool handed it out.
    RenderBufferManager other;
    RenderTexture* foreign = other.GetTempBuffer(16, 16, 2, 0, 0, 1, 1);
    pool.ReleaseTempBuffer(foreign);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
    EXPECT_EQ(pool.GetFreeCount(), 1);
}

TEST_F(RenderBufferPool, ReuseResetsSamplingAndAppliesTheDiscardHint)
{
    RenderTexture* texture = Get(16, 16);
    // Activation creates the surfaces, without which the discard below would have nothing to act
    // on. The texture is then deactivated before it is released.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    RenderTexture::SetActive(nullptr);
    // These three values differ from those expected after reuse (1, 1 and 0), so a reset that did
    // not happen is noticed.
    texture->SetFilterMode(2);
    texture->SetWrapMode(0);
    texture->GetSettings().m_Aniso = 5;
    pool.ReleaseTempBuffer(texture);
    // Empties the device's record, so that what it holds afterwards comes from the next request
    // alone.
    device->discarded.clear();
    ASSERT_EQ(pool.GetTempBuffer(16, 16, 2, 0, RenderBufferManager::kDiscardHint, 1, 1), texture);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
    EXPECT_TRUE(texture->GetDiscardHint());
    EXPECT_EQ(device->discarded, (std::vector<RenderSurfaceBase*>{texture->GetColorSurface().object,
                                                                  texture->GetDepthSurface().object}));
    pool.ReleaseTempBuffer(texture);
    device->discarded.clear();
    // The hint belongs to a single request: the same texture asked for without it loses the hint
    // and nothing is discarded.
    ASSERT_EQ(Get(16, 16), texture);
    EXPECT_FALSE(texture->GetDiscardHint());
    EXPECT_TRUE(device->discarded.empty());
}

TEST_F(RenderBufferPool, CleanupDestroysTakenAndFreeTextures)
{
    // Taken before the first request. The shared pool for entries may be created during the test,
    // which is why one more is allowed below.
    const size_t poolsBefore = GetRegisteredMemoryPoolCount();
    RenderTexture* taken = Get(16, 16);
    RenderTexture* free = Get(8, 8);
    // Creates real surfaces, so that the live surface count has something to fall from when
    // Cleanup runs.
    ASSERT_TRUE(free->Create());
    const int takenID = taken->GetInstanceID(), freeID = free->GetInstanceID();
    pool.ReleaseTempBuffer(free);
    // Handing textures back and forth takes its entries from the one shared pool.
    for (int i = 0; i < 1000; ++i)
        pool.ReleaseTempBuffer(Get(8, 8));
    EXPECT_LE(GetRegisteredMemoryPoolCount(), poolsBefore + 1);
    pool.Cleanup();
    EXPECT_FALSE(Alive(takenID));
    EXPECT_FALSE(Alive(freeID));
    EXPECT_EQ(pool.GetFreeCount(), 0);
    EXPECT_EQ(pool.GetTakenCount(), 0);
    EXPECT_EQ(device->LiveSurfaceCount(), 0);
    // Cleanup does not reset the count. It also shows that the 1000 round trips reused one
    // texture: just the two requests at the top created any.
    EXPECT_EQ(pool.GetCreatedCount(), 2);
}

TEST(RenderBufferManagerInstance, MadeAndDeletedOnce)
{
    EXPECT_EQ(GetRenderBufferManagerPtr(), nullptr);
    CreateRenderBufferManager();
    RenderBufferManager* made = GetRenderBufferManagerPtr();
    ASSERT_NE(made, nullptr);
    // A second call must keep the existing manager; replacing it would leave `made` and the
    // textures it handed out without their pool.
    CreateRenderBufferManager();
    EXPECT_EQ(GetRenderBufferManagerPtr(), made);
    DeleteRenderBufferManager();
    EXPECT_EQ(GetRenderBufferManagerPtr(), nullptr);
    // Deleting when there is no manager must do nothing, so shutdown code may call it twice.
    DeleteRenderBufferManager();
}
} // namespace
