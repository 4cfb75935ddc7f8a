// What the shadow-map pass decides before it draws: cascade splits, the map's size and format
// under the capability record the test sets, the memory budget, the caster draw order and which
// cascades a caster can reach.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Shadows/ShadowCascades.h"
#include "Runtime/Camera/Shadows/ShadowCasterDraw.h"
#include "Runtime/Camera/Shadows/ShadowMapSize.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/RenderTextureFormat.h"

using namespace ShadowTesting;

// With four cascades each slice is twice as deep as the one before: weights 1, 2, 4 and 8 sum to
// 15, so the running sums give 1/15, 3/15, 7/15 and 1. Two cascades use weights 1 and 2, hence
// 1/3. A split distance is near + fraction x (far - near), for example 0.3 + 149.7 x 3/15 = 30.24.
TEST(ShadowCascadeSplits, FractionsAndDistancesPerCount)
{
    struct Case
    {
        int count;
        std::vector<float> distances;
        std::vector<float> fractions;
    };
    // Near 0.3, far 150: 0.3 + 149.7 x (1/15, 3/15, 7/15) and 0.3 + 149.7 / 3.
    const Case cases[] = {
        {4, {0.3f, 10.28f, 30.24f, 70.16f, 150.0f}, {0.0f, 1.0f / 15, 3.0f / 15, 7.0f / 15, 1.0f}},
        {2, {0.3f, 50.2f, 150.0f}, {0.0f, 1.0f / 3, 1.0f}},
        {1, {0.3f, 150.0f}, {0.0f, 1.0f}},
        // Any other count has no inner split.
        {3, {0.3f, 150.0f}, {0.0f, 1.0f}},
        {0, {0.3f, 150.0f}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        // -7 marks a slot as unwritten. No split between 0.3 and 150 can equal it, so a slot that
        // still holds it was not touched. Both arrays need five slots because four cascades have
        // five boundaries.
        float distances[5] = {-7, -7, -7, -7, -7};
        float fractions[5] = {-7, -7, -7, -7, -7};
        CalculateCascadeSplits(0.3f, 150.0f, c.count, distances, fractions);
        for (size_t i = 0; i < c.distances.size(); ++i)
        {
            EXPECT_NEAR(distances[i], c.distances[i], 1e-4f) << "count " << c.count << " split " << i;
            EXPECT_NEAR(fractions[i], c.fractions[i], 1e-6f) << "count " << c.count << " split " << i;
        }
        // Nothing is written past count + 1 slots.
        for (size_t i = c.distances.size(); i < 5; ++i)
            EXPECT_EQ(distances[i], -7.0f) << "count " << c.count << " slot " << i;
    }
}

TEST(ShadowCascadeSetup, CountSplitSlotsSpheresAndShift)
{
    struct Case
    {
        int lightType;
        int qualityCascades;
        int renderer;
        bool orthographic;
        int expectedCount;
    };
    const int kDesktop = 0;
    const Case cases[] = {
        {kLightDirectional, 4, kDesktop, false, 4},
        {kLightDirectional, 2, kDesktop, false, 2},
        {kLightDirectional, 1, kDesktop, false, 1},
        // Counts read from a file that are not 1, 2 or 4 count as 1.
        {kLightDirectional, 3, kDesktop, false, 1},
        {kLightDirectional, 100, kDesktop, false, 1},
        {kLightDirectional, -4, kDesktop, false, 1},
        // The OpenGL ES renderer types render one cascade.
        {kLightDirectional, 4, 8, false, 1},
        {kLightDirectional, 4, 11, false, 1},
        {kLightDirectional, 4, 12, false, 1},
        {kLightDirectional, 4, kDesktop, true, 1},
        {kLightSpot, 4, kDesktop, false, 1},
        {kLightPoint, 4, kDesktop, false, 1},
    };
    for (const Case& c : cases)
    {
        // A fresh context for each row, so no count, split or sphere from the previous row can
        // satisfy the checks.
        ShadowRenderContext context;
        context.camera = MakeCamera(Vector3f(0, 0, 0), Quaternionf::identity(), 60, 0.3f, 1000);
        // Only the projection differs from the perspective rows, and that alone brings four
        // requested cascades down to one.
        if (c.orthographic)
            context.camera.projection.SetOrtho(-5, 5, -5, 5, 0.3f, 1000);
        // Set by hand because this test does not call SetupShadowCullData. At 150 it is well short
        // of the camera's far plane at 1000, so the check on the last split below proves that the
        // shadow distance bounds the cascades.
        context.cullData.shadowDistance = 150.0f;
        QualitySetting quality;
        quality.shadowCascades = c.qualityCascades;
        SetupShadowCascades(context, c.lightType, 2, quality, c.renderer);
        // An assertion that ends the test, since the checks after it use the expected count as an
        // index and would only repeat the same failure.
        ASSERT_EQ(context.cascadeCount, c.expectedCount) << "cascades " << c.qualityCascades << " renderer "
                                                         << c.renderer;
        EXPECT_FLOAT_EQ(context.splitDistances[0], 0.3f);
        EXPECT_FLOAT_EQ(context.splitDistances[c.expectedCount], 150.0f);
        EXPECT_FLOAT_EQ(context.splitFractions[c.expectedCount], 1.0f);
        // Slots past the count grow by 1.1 each.
        for (int i = c.expectedCount + 1; i <= 4; ++i)
        {
            // With two cascades, slot 3 is 165 and slot 4 is 181.5, with fractions 1.1 and 1.21.
            // The unused splits therefore keep increasing beyond the shadow distance instead of
            // repeating it or staying at zero. With four cascades the loop does not run.
            EXPECT_FLOAT_EQ(context.splitDistances[i], 150.0f * std::pow(1.1f, (float)(i - c.expectedCount)));
            EXPECT_FLOAT_EQ(context.splitFractions[i], std::pow(1.1f, (float)(i - c.expectedCount)));
        }
        for (int i = 0; i < 4; ++i)
        {
            // Setup leaves all four spheres as placeholders, whatever the count. Minus infinity is
            // below every finite number, so a comparison of the form "distance < w" fails until a
            // real sphere is stored.
            EXPECT_EQ(context.splitSpheres[i].w, -std::numeric_limits<float>::infinity());
            EXPECT_EQ(context.splitSpheres[i].x, 0.0f);
        }
        // The 2 passed to SetupShadowCascades gives a shift of 1, in agreement with the {2, 1} row
        // of the next test.
        EXPECT_EQ(context.resolutionShift, 1);
    }
}

TEST(ShadowCascadeSetup, ResolutionShiftStaysDefinedForAnyStoredResolution)
{
    // The shift behaves as 3 - resolution held within 0..3, and each step of it halves the map's
    // side: shift 3 turns 4096 into 512 in the size table further down.
    struct Case
    {
        int resolution;
        int shift;
    };
    // The last row is the smallest int, written as a subtraction because 2147483648 is not an int
    // literal. Computing 3 - resolution on it directly would overflow, which is undefined for
    // signed integers, so the value has to be limited before the subtraction.
    const Case cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {1024, 0}, {-2, 3}, {-2147483647 - 1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(GetShadowResolutionShift(c.resolution), c.shift) << c.resolution;

    // A light keeps its stored value; the quality level decides at -1 only.
    ShadowSettings settings;
    // Each field gets a value different from its default, so a field that Reset forgot to write
    // would show up below.
    settings.m_Type = 2;
    settings.m_Resolution = 3;
    settings.m_Strength = 0.25f;
    settings.m_Bias = 1.0f;
    settings.m_Softness = 9.0f;
    settings.m_SoftnessFade = 3.0f;
    settings.Reset();
    EXPECT_EQ(settings.m_Type, 0);
    // -1 is the value that hands the choice of resolution to the quality level, so a light that
    // has been reset follows it.
    EXPECT_EQ(settings.m_Resolution, -1);
    EXPECT_EQ(settings.m_Strength, 1.0f);
    EXPECT_EQ(settings.m_Bias, 0.05f);
    EXPECT_EQ(settings.m_Softness, 4.0f);
    EXPECT_EQ(settings.m_SoftnessFade, 1.0f);
}

namespace
{
// GetGraphicsCaps returns a reference to one shared record, and the tests write straight into it.
// The fixture gives every test the same starting device and puts the earlier record back
// afterwards.
class ShadowMapSize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy by value, taken before the first write. Kept as a reference it would change along
        // with the record, and TearDown would restore nothing.
        saved = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        // 512 lies above the 480 threshold, so the larger size limits apply unless a row lowers
        // the value.
        caps.videoMemoryMB = 512;
        caps.maxRenderTextureSize = 8192;
        caps.maxCubeMapSize = 8192;
        caps.hasRenderToCubemap = true;
        caps.hasNativeDepthTexture = true;
        caps.hasNativeShadowMap = false;
    }
    // GoogleTest calls this even when a fatal assertion ended the test body, so a failing row
    // cannot leak its capabilities into later tests.
    void TearDown() override { GetGraphicsCaps() = saved; }
    GraphicsCaps saved;
};
}  // namespace

TEST_F(ShadowMapSize, SizeRulesPerLightType)
{
    // Each row carries the complete input, including the four capability values, so rows do not
    // depend on their order. The strings name the rule a row isolates and are printed when it
    // fails.
    struct Case
    {
        const char* what;
        int type;
        float viewWidth, viewHeight;
        Rectf rect;
        int shift, cascades;
        int videoMB, maxRT, maxCube;
        bool cubeTargets;
        bool expectedOk;
        int width, height;
    };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Width 0.25 and height 0.5 are fractions of the view, and the spot and point sizes follow the
    // larger side in pixels: max(160, 240) = 240. The directional rows get the same rectangle, but
    // their size comes from the view. The lower bounds act after the shift: a 4 x 3 view gives
    // int(15.2) = 15, then 16, then 16 >> 3 = 2, which is raised to 32.
    const Rectf kRect(0.1f, 0.2f, 0.25f, 0.5f);
    // Directional: nextPow2(int(640 x 3.8) = 2432) = 4096. Spot: 2 x max(640 x 0.25, 480 x 0.5)
    // = 480 -> 512. Point: 240 -> 256.
    const Case cases[] = {
        {"directional, V >= 480", kLightDirectional, 640, 480, kRect, 0, 1, 512, 8192, 8192, true, true, 4096, 4096},
        {"directional, render-texture limit", kLightDirectional, 640, 480, kRect, 0, 1, 512, 2048, 8192, true, true,
         2048, 2048},
        {"directional, V just below 480", kLightDirectional, 640, 480, kRect, 0, 1, 479, 8192, 8192, true, true, 2048,
         2048},
        {"directional, V exactly 480", kLightDirectional, 640, 480, kRect, 0, 1, 480, 8192, 8192, true, true, 4096,
         4096},
        {"directional, shift 3", kLightDirectional, 640, 480, kRect, 3, 1, 512, 8192, 8192, true, true, 512, 512},
        {"directional, two cascades halve the height", kLightDirectional, 640, 480, kRect, 1, 2, 512, 8192, 8192,
         true, true, 2048, 1024},
        {"directional, tiny view at least 32", kLightDirectional, 4, 3, kRect, 3, 1, 512, 8192, 8192, true, true, 32,
         32},
        // Saturating conversion: a huge viewport is capped, a NaN one counts as 0.
        {"directional, huge view", kLightDirectional, 1e30f, 10, kRect, 0, 1, 512, 8192, 8192, true, true, 4096,
         4096},
        {"directional, NaN view", kLightDirectional, kNaN, kNaN, kRect, 0, 1, 512, 8192, 8192, true, true, 32, 32},
        {"spot", kLightSpot, 640, 480, kRect, 0, 1, 512, 8192, 8192, true, true, 512, 512},
        {"spot, shift 2", kLightSpot, 640, 480, kRect, 2, 1, 512, 8192, 8192, true, true, 128, 128},
        {"spot, at least 16", kLightSpot, 640, 480, Rectf(0, 0, 0.001f, 0.001f), 3, 1, 512, 8192, 8192, true, true,
         16, 16},
        {"spot, big limit 2048", kLightSpot, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 512, 8192, 8192, true, true, 2048,
         2048},
        {"spot, small limit 1024", kLightSpot, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 256, 8192, 8192, true, true,
         1024, 1024},
        {"spot, render-texture limit", kLightSpot, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 512, 256, 8192, true, true,
         256, 256},
        {"spot, huge rect", kLightSpot, 640, 480, Rectf(0, 0, 1e30f, 1e30f), 0, 1, 512, 8192, 8192, true, true, 2048,
         2048},
        {"point", kLightPoint, 640, 480, kRect, 0, 1, 512, 8192, 8192, true, true, 256, 256},
        {"point, big limit 1024", kLightPoint, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 512, 8192, 8192, true, true, 1024,
         1024},
        {"point, small limit 512", kLightPoint, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 100, 8192, 8192, true, true, 512,
         512},
        {"point, cube limit", kLightPoint, 4000, 4000, Rectf(0, 0, 1, 1), 0, 1, 512, 8192, 128, true, true, 128,
         128},
        {"point, at least 16", kLightPoint, 640, 480, Rectf(0, 0, 0.001f, 0.001f), 0, 1, 512, 8192, 8192, true, true,
         16, 16},
        {"point without cube targets", kLightPoint, 640, 480, kRect, 0, 1, 512, 8192, 8192, false, false, 0, 0},
        {"area light", 3, 640, 480, kRect, 0, 1, 512, 8192, 8192, true, true, 128, 128},
    };
    for (const Case& c : cases)
    {
        // Written in place for each row. SetUp runs once per test, not once per row, so all four
        // varying values have to be assigned again here.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.videoMemoryMB = c.videoMB;
        caps.maxRenderTextureSize = c.maxRT;
        caps.maxCubeMapSize = c.maxCube;
        caps.hasRenderToCubemap = c.cubeTargets;
        ShadowMapRequest request;
        request.lightType = c.type;
        request.viewWidth = c.viewWidth;
        request.viewHeight = c.viewHeight;
        // The request holds only a pointer to the rectangle. It stays valid because the table
        // outlives the call.
        request.lightRect = &c.rect;
        request.resolutionShift = c.shift;
        request.cascadeCount = c.cascades;
        // -1 is not a possible size, so a result the function failed to write cannot match the
        // table.
        int width = -1, height = -1;
        ASSERT_EQ(CalculateShadowMapSize(request, caps, width, height), c.expectedOk) << c.what;
        // The only refused row is the point light without cube targets. Its 0 x 0 in the table is
        // filler and is not compared.
        if (!c.expectedOk)
            continue;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST_F(ShadowMapSize, FormatFollowsTheDevice)
{
    // The format has to be chosen from the capability record that is passed in. The native shadow
    // map flag switches directional and spot lights from a depth texture to a shadow map, while a
    // point light keeps its ARGB32 format either way.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasNativeShadowMap = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightDirectional, caps), kRTFormatDepth);
    EXPECT_EQ(ChooseShadowMapFormat(kLightSpot, caps), kRTFormatDepth);
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps), kRTFormatARGB32);
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightDirectional, caps), kRTFormatShadowMap);
    EXPECT_EQ(ChooseShadowMapFormat(kLightSpot, caps), kRTFormatShadowMap);
    EXPECT_EQ(ChooseShadowMapFormat(kLightPoint, caps), kRTFormatARGB32);
}

// The budget is 30% of the free video memory in kilobytes; the estimate of a depth-texture map is
// 2 bytes per pixel (16-bit depth, no colour where depth textures are native), of a cube map
// 6 x 4 colour bytes plus 2 depth bytes per pixel of a face.
TEST_F(ShadowMapSize, HalvedUntilItFitsTheMemoryBudget)
{
    // Width and height go in as the wanted size and come back as the size that fits. Both are
    // halved together, so the proportions survive apart from integer rounding, such as 9 -> 4.
    struct Case
    {
        const char* what;
        int videoMB;
        // 64 bits wide because memory in use can exceed what a 32-bit int holds in bytes. It is
        // passed in as an argument, so the result does not depend on what the running process has
        // allocated.
        int64_t usedBytes;
        int format;
        bool cube;
        int width, height;
        bool expectedOk;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        // 512 MB: budget 157286 KB; 4096^2 x 2 = 32768 KB fits.
        {"fits at once", 512, 0, kRTFormatDepth, false, 4096, 4096, true, 4096, 4096},
        // 64 MB: budget 19660 KB: 32768 KB does not fit, 8192 KB does.
        {"one halving", 64, 0, kRTFormatDepth, false, 4096, 4096, true, 2048, 2048},
        // 64 MB with 40 MB in use: (65536 - 40960) x 0.3 = 7372 KB: 8192 KB does not fit, 2048 does.
        {"memory in use", 64, 40960LL * 1024, kRTFormatDepth, false, 4096, 4096, true, 1024, 1024},
        // Budget 0: halved down to 8 x 8 (estimated), then once more from 8: below 10, stop at 4.
        {"no memory", 0, 0, kRTFormatDepth, false, 4096, 4096, false, 4, 4},
        // Height 9: the halving from 9 is the last: 18 x 9 -> 9 x 4.
        {"stop after a height of 9", 0, 0, kRTFormatDepth, false, 36, 18, false, 9, 4},
        // Cube 256: 256^2 x (6 x 4 + 2) = 1664 KB; budget of 4 MB: 1228 KB: one halving to 128.
        {"cube map", 4, 0, kRTFormatARGB32, true, 256, 256, true, 128, 128},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.videoMemoryMB = c.videoMB;
        int width = c.width, height = c.height;
        EXPECT_EQ(FitShadowMapToMemoryBudget(width, height, c.format, c.cube, caps, c.usedBytes), c.expectedOk)
            << c.what;
        // Checked for the refused rows too: the function returns false but still leaves the last
        // halved size in width and height, so a caller has to look at the return value before
        // using them.
        EXPECT_EQ(width, c.expectedWidth) << c.what;
        EXPECT_EQ(height, c.expectedHeight) << c.what;
    }
}

// Layout of the 32-bit key, from the top: 16 bits of mesh, 2 bits of transform type, 14 bits of
// depth. Comparing keys as plain integers therefore groups by mesh first, then by transform type,
// and orders by depth only within such a group. Depth is truncated, not rounded: 0.25 x 16383 =
// 4095.75 becomes 4095.
TEST(ShadowCasterDrawOrder, KeyPackingByHand)
{
    struct Case
    {
        uint32_t mesh;
        int transformType;
        float depth;
        uint32_t expected;
    };
    const Case cases[] = {
        // 0.5 x 16383 = 8191.5 -> 8191 = 0x1FFF.
        {0x1234, 0, 0.5f, 0x12340000u | 0x1FFFu},
        {0x1234, 1, 0.5f, 0x12344000u | 0x1FFFu},
        {0x1234, 2, 0.0f, 0x12348000u},
        {0x1234, 3, 1.0f, 0x1234C000u | 0x3FFFu},
        // Only the type's low two bits survive; depth clamps to 0..1.
        {0x1234, 4, 2.0f, 0x12340000u | 0x3FFFu},
        {0x1234, 5, -3.0f, 0x12344000u},
        {0xFFFF, 7, 0.25f, 0xFFFFC000u | 4095u},
        // The mesh value keeps its low 16 bits.
        {0x12345, 0, 0.0f, 0x23450000u},
        {0, 0, std::numeric_limits<float>::quiet_NaN(), 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeShadowCasterSortKey(c.mesh, c.transformType, c.depth), c.expected)
            << std::hex << c.mesh << " type " << c.transformType << " depth " << c.depth;
    // The batch bits are the key without its 14 depth bits. Two casters with the same mesh and
    // transform type get equal batch bits however far apart they are in depth.
    EXPECT_EQ(ShadowCasterBatchBits(0x1234C000u | 0x3FFFu), (0x1234u << 2) | 3u);
}

TEST(ShadowCasterDrawOrder, SortedByShaderWordThenKey)
{
    // The second number is the shader word and outranks the key in front of it: caster 2 has the
    // largest key, 99, but precedes casters 0, 1 and 3 because its word is 1. Within word 2, key
    // 10 puts caster 1 ahead of caster 0.
    std::vector<ShadowCasterDrawItem> items = {
        {50, 2, 0, 0}, {10, 2, 1, 0}, {99, 1, 2, 0}, {5, 3, 3, 0}, {10, 1, 4, 0}, {10, 1, 5, 1},
    };
    SortShadowCasterDrawItems(items.data(), (int)items.size());
    // Casters 4 and 5 tie on both word and key. The expected order puts 4 first, which agrees with
    // their input order and with their last field.
    const std::vector<int> order = {4, 5, 2, 1, 0, 3};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].casterIndex, order[i]) << "position " << i;
}

namespace
{
// Boxes and casters are parallel arrays: caster i belongs to box i. The casters point into the box
// vector, so a scene is filled with Add, linked once, and then neither extended nor copied while
// those pointers are in use.
struct CascadeScene
{
    std::vector<AABB> boxes;
    ShadowCasters casters{kMemTempAlloc};

    void Add(const Vector3f& center, const Vector3f& extent, uint32_t mask = 1)
    {
        // Growing the vector may move the boxes already in it. That is why no pointer is stored
        // here and linking waits until the last Add.
        boxes.push_back(AABB(center, extent));
        ShadowCaster caster;
        caster.cascadeMask = mask;
        casters.push_back(caster);
    }
    // Box pointers once every box is in.
    void Link()
    {
        for (size_t i = 0; i < casters.size(); ++i)
            casters[i].worldAABB = &boxes[i];
    }
};

// The light's rotation with its z axis (the travel direction) along direction.
Matrix4x4f LightRotation(const Vector3f& direction)
{
    // The three axes form an orthonormal basis. The helper vector is tilted by 0.01 because a
    // light straight down is parallel to (0, 1, 0), and their cross product would be zero and
    // could not be normalized. With the tilt it is (0.01, 0, 0), which normalizes to the x axis.
    const Vector3f z = Normalize(direction);
    const Vector3f x = Normalize(Cross(Vector3f(0, 1, 0.01f), z));
    // Needs no Normalize, as z and x are already perpendicular and of unit length.
    const Vector3f y = Cross(z, x);
    Matrix4x4f m;
    m.SetPositionAndOrthoNormalBasis(Vector3f(0, 0, 0), x, y, z);
    return m;
}

ShadowRenderContext CascadeContext(int projection, QualitySetting& quality)
{
    // Projection 0 selects the close fit and 1 the stable fit in the tests below. Both quality
    // fields have to be filled in before SetupShadowCullData receives the settings.
    quality.shadowProjection = projection;
    quality.shadowDistance = 150.0f;
    ShadowRenderContext context;
    context.camera = MakeCamera(Vector3f(0, 0, 0), Quaternionf::identity(), 60, 0.3f, 1000);
    SetupShadowCullData(context.camera, quality, context.camera.position, ShadowReplacementShader{}, nullptr,
                        context.cullData);
    // The context keeps the address of the caller's settings. They are taken by reference for that
    // reason and have to outlive the returned context.
    context.quality = &quality;
    return context;
}
}  // namespace

TEST(ShadowCascadeMasks, CloseFitWithOneCascadeLeavesMasksAlone)
{
    QualitySetting quality;
    ShadowRenderContext context = CascadeContext(0, quality);
    CascadeScene scene;
    // The camera looks along -z, so this caster is in front of it and the next one, at z = 500, is
    // behind it. They start with masks 1 and 0, and both must come back unchanged: on this path
    // the call neither clears a bit nor sets one.
    scene.Add(Vector3f(0, 0, -10), Vector3f(1, 1, 1), 1);
    scene.Add(Vector3f(0, 0, 500), Vector3f(1, 1, 1), 0);
    scene.Link();
    ShadowCascadeInfo cascade;
    // No sphere or split distances are filled in, because the expected result for this path does
    // not depend on them.
    cascade.enabled = true;
    CullShadowCastersPerCascade(scene.casters, &cascade, 1, LightRotation(Vector3f(0, -1, 0)), context);
    EXPECT_EQ(scene.casters[0].cascadeMask, 1u);
    EXPECT_EQ(scene.casters[1].cascadeMask, 0u);
}

// Stable fit: a caster keeps a cascade's bit while its bounding sphere, seen along the light,
// overlaps the cascade's sphere. Light straight down: only x and z count.
TEST(ShadowCascadeMasks, StableFitAgainstTheCascadeSpheres)
{
    QualitySetting quality;
    ShadowRenderContext context = CascadeContext(1, quality);
    ShadowCascadeInfo cascades[2];
    // Cascade 0 is a sphere of radius 5 centred 10 units in front of the camera. In the light's
    // view it becomes a circle in x and z, and the height of a caster drops out.
    cascades[0].enabled = true;
    cascades[0].outerSphereCenter = Vector3f(0, 0, -10);
    cascades[0].outerSphereRadius = 5.0f;
    cascades[0].minViewDistance = 0.3f;
    cascades[0].maxViewDistance = 150.0f;
    // A disabled cascade keeps every bit.
    cascades[1].enabled = false;

    struct Case
    {
        Vector3f center;
        Vector3f extent;
        bool reachesCascade0;
    };
    // The test uses the caster's bounding sphere, not its box. At x = 5 + r - 0.01 = 6.72 the box
    // begins at 5.72, outside the cascade's radius, yet the caster is kept because the two radii
    // sum to 6.73. The offsets of 0.01 place one caster on each side of that limit.
    const float r = std::sqrt(3.0f);  // length of the extent (1, 1, 1)
    const Case cases[] = {
        {Vector3f(0, 100, -10), Vector3f(1, 1, 1), true},  // far up the light's way
        {Vector3f(5.0f + r - 0.01f, 0, -10), Vector3f(1, 1, 1), true},
        {Vector3f(5.0f + r + 0.01f, 0, -10), Vector3f(1, 1, 1), false},
        {Vector3f(0, -30, -10 - 5.0f - r - 0.01f), Vector3f(1, 1, 1), false},
        {Vector3f(3, 50, -14), Vector3f(0.1f, 0.1f, 0.1f), true},  // 5 off, radius 0.17
        {Vector3f(4, 50, -14), Vector3f(0.1f, 0.1f, 0.1f), false},
    };
    for (int cascadeCount : {1, 2})
    {
        CascadeScene scene;
        // Masks start at 0, so each bit found afterwards was set by the call. This differs from
        // the single cascade with close fit, where the masks are left as they were.
        for (const Case& c : cases)
            scene.Add(c.center, c.extent, 0);
        scene.Link();
        // With two cascades the slice planes of cascade 0 also act: its far split is at 150, so a
        // light straight down cuts nothing by them.
        CullShadowCastersPerCascade(scene.casters, cascades, cascadeCount, LightRotation(Vector3f(0, -1, 0)), context);
        for (size_t i = 0; i < scene.casters.size(); ++i)
        {
            // Bit 0 follows the sphere test. Bit 1 belongs to the disabled cascade and is set for
            // all casters, but only when two cascades are passed: a caster that reaches cascade 0
            // ends with 1 or 3, another with 0 or 2.
            const uint32_t expected = (cases[i].reachesCascade0 ? 1u : 0u) | (cascadeCount == 2 ? 2u : 0u);
            EXPECT_EQ(scene.casters[i].cascadeMask, expected) << "caster " << i << " cascades " << cascadeCount;
        }
    }
}

// Four cascades with close fit over random casters, light slanting down and away from the camera
// or towards it: a caster whose shadow ray from a sampled point of a cascade's slice passes
// through it keeps that bit; one lying wholly downstream of a slice (deeper than its far split for
// a light moving away, shallower than its near split for one coming towards the camera) loses it.
TEST(ShadowCascadeMasks, SeveralCascadesAgainstTheirSlices)
{
    QualitySetting quality;
    ShadowRenderContext context = CascadeContext(0, quality);
    float distances[5], fractions[5];
    // The slices come from the same split function as in the first test and share their
    // boundaries, so the far split of one cascade is the near split of the next.
    CalculateCascadeSplits(0.3f, 150.0f, 4, distances, fractions);
    ShadowCascadeInfo cascades[4];
    for (int i = 0; i < 4; ++i)
    {
        cascades[i].enabled = true;
        cascades[i].minViewDistance = distances[i];
        cascades[i].maxViewDistance = distances[i + 1];
    }
    // The value is the z part of the light's travel. As the camera looks along -z, -0.5 moves away
    // from it and 0.5 comes towards it.
    for (float towardsCamera : {-0.5f, 0.5f})
    {
        const Vector3f direction = Normalize(Vector3f(0.2f, -1.0f, towardsCamera));
        // Seeded again for each direction, so both directions see the same casters and a failure
        // can be reproduced.
        std::mt19937 random(4);
        CascadeScene scene;
        // Casters start with the default mask 1, so the bits of cascades 1 to 3 can only come from
        // the call.
        for (int i = 0; i < 300; ++i)
            scene.Add(Vector3f(Uniform(random, -80, 80), Uniform(random, -20, 80), Uniform(random, -170, 10)),
                      Vector3f(Uniform(random, 0.3f, 4), Uniform(random, 0.3f, 4), Uniform(random, 0.3f, 4)));
        scene.Link();
        CullShadowCastersPerCascade(scene.casters, cascades, 4, LightRotation(direction), context);

        const ShadowCullData& data = context.cullData;
        int kept = 0, cut = 0;
        for (int c = 0; c < 4; ++c)
        {
            // A reference answer by brute force: 3000 sample points per slice, each tested against
            // all 300 boxes. It works in one direction only. A hit proves that the caster can
            // shade the slice, while a miss proves nothing, since the samples may have passed it
            // by.
            std::vector<bool> mustKeep(scene.boxes.size(), false);
            for (int s = 0; s < 3000; ++s)
            {
                const float x = Uniform(random, -1, 1), y = Uniform(random, -1, 1);
                // A random point on the near plane, found by unprojecting clip coordinates with z
                // = -1. Scaling the ray from the eye through it by depth / nearDepth gives a point
                // at the wanted view depth that is still inside the frustum: with a near depth of
                // 0.3 and a wanted depth of 30 the factor is 100.
                const Vector3f onNear = data.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(x, y, -1));
                const Vector3f ray = onNear - data.eyePosition;
                const float nearDepth = Dot(ray, data.viewDirection);
                const float depth = Uniform(random, distances[c], distances[c + 1]);
                const Vector3f p = data.eyePosition + ray * (depth / nearDepth);
                for (size_t b = 0; b < scene.boxes.size(); ++b)
                {
                    // Slab test of the ray from p against the light.
                    const Vector3f lo = scene.boxes[b].GetMin(), hi = scene.boxes[b].GetMax();
                    // Starting at 0 restricts the ray to the side of p that faces the light, so a
                    // box behind the receiving point does not count as its caster.
                    double t0 = 0, t1 = 1e9;
                    bool hit = true;
                    for (int a = 0; a < 3 && hit; ++a)
                    {
                        // The division is defined because none of the light's three components is
                        // zero.
                        const double d = -direction[a];
                        double n = (lo[a] - p[a]) / d, f = (hi[a] - p[a]) / d;
                        // A negative ray component meets the upper face of the slab first, so
                        // entry and exit have to be exchanged before the interval is narrowed.
                        if (n > f)
                            std::swap(n, f);
                        t0 = std::max(t0, n);
                        t1 = std::min(t1, f);
                        hit = t0 <= t1;
                    }
                    if (hit)
                        mustKeep[b] = true;
                }
            }
            // Only the two clear cases are checked. A caster that no sample hit and that is not
            // wholly downstream may keep or lose its bit, which leaves the culling free to be
            // conservative.
            for (size_t b = 0; b < scene.boxes.size(); ++b)
            {
                const bool bit = (scene.casters[b].cascadeMask >> c) & 1u;
                if (mustKeep[b])
                {
                    ++kept;
                    EXPECT_TRUE(bit) << "cascade " << c << " caster " << b;
                }
                // The camera sits at the origin and looks along -z, so view depth is -z and the
                // box's largest z is its shallowest point.
                const float shallowest = -scene.boxes[b].GetMax().z;
                const float deepest = -scene.boxes[b].GetMin().z;
                // For the light moving away, a box from z = -12 to z = -14 has a shallowest depth
                // of 12, beyond cascade 0's far split at 10.28, so its shadow only falls deeper
                // and bit 0 must go. The margin of 0.01 exempts boxes that just touch a split. The
                // last cascade is left out for this light, and the first for the opposite one.
                const bool downstream = towardsCamera < 0.0f ? c < 3 && shallowest > distances[c + 1] + 0.01f
                                                             : c > 0 && deepest < distances[c] - 0.01f;
                if (downstream)
                {
                    ++cut;
                    EXPECT_FALSE(bit) << "cascade " << c << " caster " << b << " lies past the slice";
                }
            }
        }
        // Keeps the test from passing without having checked anything: each direction has to
        // produce more than 100 caster and cascade pairs that must stay and more than 50 that must
        // go.
        EXPECT_GT(kept, 100) << towardsCamera;
        EXPECT_GT(cut, 50) << towardsCamera;
    }
}
