/*
 * Checks a renderer's starting values, its lazily refreshed world bounds, its lightmap index rules
 * and the hash of its property overrides. A small concrete subclass stands in for a real renderer
 * and counts how often the base class asks it for transform data. Moving it or marking its bounds
 * dirty only sets a flag; the work happens at the next request for world bounds, which leaves both
 * flags clear. Each test builds its own renderers, so no renderer state passes from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

namespace
{
// A renderer whose transform is a plain translation: the interface itself is abstract.
class TestRenderer : public BaseRenderer
{
public:
    TestRenderer() : BaseRenderer(1) {}

    void Render(int, const ShaderChannelBindings&) override {}
    // Rebuilds matrix and boxes from translation and counts the call. It leaves the dirty flags
    // alone; clearing them falls to the base class. The three extents differ so that swapped axes
    // would show.
    void RefreshTransformInfo() override
    {
        ++refreshCount;
        m_WorldMatrix.SetIdentity();
        m_WorldMatrix.Get(0, 3) = translation.x;
        m_WorldMatrix.Get(1, 3) = translation.y;
        m_WorldMatrix.Get(2, 3) = translation.z;
        m_TransformType = 0;
        m_InverseScale = 1.0f;
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
        // Needs the matrix and the local box set above. Under a pure translation the centre moves
        // and the extent stays: a move to (10, 20, 30) gives that centre and still 3 for the z
        // extent.
        TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Corva::Material> GetMaterial(int) const override { return PPtr<Corva::Material>(); }

    // Writing translation alone would leave the cached bounds in use; the dirty call is what makes
    // the next GetWorldAABB refresh.
    void MoveTo(const Vector3f& position)
    {
        translation = position;
        SetTransformDirty();
    }

    Vector3f translation{0, 0, 0};
    int refreshCount = 0;
};

TEST(BaseRendererTests, FreshRendererHasTheDocumentedInitialState)
{
    TestRenderer renderer;
    EXPECT_EQ(renderer.GetRendererType(), 1);
    // 255 is the stored form of "no lightmap", and the int getter reports the same state as -1.
    EXPECT_EQ(renderer.GetLightmapIndex(), 255);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
    const Vector4f& tiling = renderer.GetLightmapTilingOffset();
    EXPECT_EQ(tiling.x, 1.0f);
    EXPECT_EQ(tiling.y, 1.0f);
    EXPECT_EQ(tiling.z, 0.0f);
    EXPECT_EQ(tiling.w, 0.0f);
    EXPECT_TRUE(renderer.GetCastShadows());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    // Both flags start set, so the very first request for bounds computes them instead of
    // returning unset boxes.
    EXPECT_TRUE(renderer.IsTransformDirty());
    EXPECT_TRUE(renderer.IsBoundsDirty());
    EXPECT_EQ(renderer.GetSortingKey(), 0u);
    EXPECT_EQ(renderer.GetSortingOffset(), 0.0f);
    EXPECT_EQ(renderer.GetSubsetIndex(3), 3);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0u);
    EXPECT_EQ(renderer.GetMeshKey(), 0u);
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsVisibleInScene());
}

TEST(BaseRendererTests, WorldBoundsRefreshOncePerChange)
{
    TestRenderer renderer;
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.refreshCount, 1);
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_FALSE(renderer.IsBoundsDirty());
    // Nothing changed since the last request, so the cached box serves and the count stays at 1.
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.refreshCount, 1);

    renderer.MoveTo(Vector3f(10, 20, 30));
    renderer.GetWorldAABB(bounds);
    renderer.GetWorldAABB(bounds);
    // One move followed by two requests costs one refresh: the count goes from 1 to 2, not 3.
    EXPECT_EQ(renderer.refreshCount, 2);
    EXPECT_EQ(bounds.m_Center.x, 10.0f);
    EXPECT_EQ(bounds.m_Center.y, 20.0f);
    EXPECT_EQ(bounds.m_Center.z, 30.0f);
    EXPECT_EQ(bounds.m_Extent.z, 3.0f);

    // A bounds change alone refreshes too, and clears both flags.
    renderer.SetBoundsDirty();
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.refreshCount, 3);
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_FALSE(renderer.IsBoundsDirty());
}

TEST(BaseRendererTests, LightmapIndexRules)
{
    struct Case
    {
        int value;
        int stored;
        bool logs;
        bool lightmapped;
        bool hasIndex;
    };
    // 0 to 253 are real lightmaps. 254 is kept as an index but does not count as lightmapped. 255
    // and -1 both mean none and are silent. Anything else is logged and stored as 255 rather than
    // cut to a byte, which would turn 256 into 0 and -2 into 254.
    const Case cases[] = {
        {0, 0, false, true, true},         {253, 253, false, true, true},   {254, 254, false, false, true},
        {255, 255, false, false, false},   {-1, 255, false, false, false},  {256, 255, true, false, false},
        {-2, 255, true, false, false},     {1000, 255, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        TestRenderer renderer;
        // Starting from 7 shows that a rejected value really overwrites the old index with 255. It
        // comes before the log capture so that only the call under test is recorded.
        renderer.SetLightmapIndex(7);
        CoreTesting::LogCapture log;
        renderer.SetLightmapIndex(c.value);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored);
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.stored == 255 ? -1 : c.stored);
        EXPECT_EQ(renderer.IsLightmapped(), c.lightmapped);
        EXPECT_EQ(renderer.HasLightmapIndex(), c.hasIndex);
        const std::vector<std::string> lines = log.Lines();
        if (c.logs)
        {
            // Must be an ASSERT: the next line reads lines[0].
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("Lightmap index must be less than 256"), std::string::npos) << lines[0];
        }
        else
        {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(BaseRendererTests, CustomPropertiesHashCoversTheValueBufferOnly)
{
    TestRenderer renderer;
    // With no block the hash is plain 0, which differs from the hash of a block that exists but is
    // empty.
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);

    // The published MurmurHash2A with seed 0x9747b28c, worked out outside the engine:
    // zero bytes hash to 0xe37c4f59 and the floats (1, 0.5, 0.25, 2, 3) to 0x2ae2117b.
    ShaderPropertyBlock empty;
    renderer.SetCustomProperties(&empty);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0xe37c4f59u);

    ShaderPropertyBlock block;
    block.AddFloat(5, 1.0f);
    const float vector[4] = {0.5f, 0.25f, 2.0f, 3.0f};
    // Added after the float, the vector follows it in the value buffer: 1, 0.5, 0.25, 2, 3. The
    // order of the Add calls therefore matters to the expected hash.
    block.AddVector(6, vector);
    renderer.SetCustomProperties(&block);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0x2ae2117bu);
    EXPECT_EQ(renderer.GetCachedCustomPropertiesHash(), 0x2ae2117bu);

    // Names and types are not hashed: the same values under other IDs hash the same.
    ShaderPropertyBlock renamed;
    renamed.AddFloat(50, 1.0f);
    renamed.AddVector(60, vector);
    renderer.SetCustomProperties(&renamed);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0x2ae2117bu);

    // Removing the block has to reset the cached hash too, or the old value would outlive the
    // overrides it describes.
    renderer.SetCustomProperties(nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(renderer.GetCachedCustomPropertiesHash(), 0u);
}
} // namespace
