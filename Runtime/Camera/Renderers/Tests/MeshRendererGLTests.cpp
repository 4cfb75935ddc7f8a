// Mesh renderers drawn through the real GL ES device, pixels read back: a renderer showing its
// filter's mesh, and the batch routine's runs checked through the device's frame statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

using namespace MeshRendererTesting;

namespace
{
// Clear colour in floats. Its alpha of 1 reads back as 255, which is what kBlackPixel expects
// where no quad was drawn.
const float kBlack[4] = {0, 0, 0, 1};
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);
const std::vector<int> kRedPixel = {255, 0, 0, 255};
const std::vector<int> kGreenPixel = {0, 255, 0, 255};
const std::vector<int> kBlackPixel = {0, 0, 0, 255};

ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

// Keeps the game objects made through MakeRenderer alive until TearDown, so the plain renderer
// pointers in batch entries hold for the whole test body.
class MeshRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        EnsureEngineInitialized();
    }
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    // Call before each draw that is to be measured. The draw statistics are reset last, after the
    // state reset and the clear, so the figures a test reads start at zero and cover just its own
    // draws. The clear keeps an earlier case's pixels out of the next one.
    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
    }

    // The filter goes on before the renderer: the renderer gets its mesh from the filter already
    // there when it is added, and nothing here hands it the mesh directly.
    MeshRenderer& MakeRenderer(Mesh& mesh, const char* name = "renderer")
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
        objects.push_back(&gameObject);
        AddFilter(gameObject, &mesh);
        return AddRenderer(gameObject);
    }

    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(MeshRendererGLTest, ARendererAddedAfterItsFilterDrawsTheFiltersMesh)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = NewMesh("halves");
    AppendQuad(mesh, -1, -1, 0, 1, kRed);
    AppendQuad(mesh, 0, -1, 1, 1, kGreen);
    MeshRenderer& renderer = MakeRenderer(mesh);
    struct Case
    {
        int subset;
        std::vector<int> left, right;
    };
    // Subset 7 lies past the two submeshes and is clamped to the last one, so it must look like
    // subset 1: black on the left, green on the right.
    const Case cases[] = {{0, kRedPixel, kBlackPixel}, {1, kBlackPixel, kGreenPixel}, {7, kBlackPixel, kGreenPixel}};
    for (const Case& c : cases)
    {
        StartScene();
        renderer.Render(c.subset, PositionAndColor());
        for (int y : {1, height / 2, height - 2})
        {
            EXPECT_EQ(Pixel(2, y), c.left) << "subset " << c.subset << ", row " << y;
            EXPECT_EQ(Pixel(width - 3, y), c.right) << "subset " << c.subset << ", row " << y;
        }
    }
}

namespace
{
// A batch counts as one draw call too.
struct BatchFigures
{
    // batches counts merged runs, batchedCalls the entries merged into them and batchedVertices
    // the vertices of those entries. Two runs of two quads each give calls 2, batches 2,
    // batchedCalls 4 and batchedVertices 16.
    int calls, batches, batchedCalls, batchedVertices;
};

std::string Describe(const GfxDeviceStats::DrawStats& s)
{
    return "calls " + std::to_string(s.calls) + ", batches " + std::to_string(s.batches) + ", batched calls " +
           std::to_string(s.batchedCalls) + ", batched vertices " + std::to_string(s.batchedVertices);
}

// The identity matrix leaves mesh coordinates as they are; a test that places its meshes
// overwrites worldMatrix afterwards. The entry keeps a plain pointer, so the renderer must outlive
// it.
BatchEntry EntryOf(MeshRenderer& renderer, int subset, int transformType)
{
    BatchEntry entry;
    entry.worldMatrix.SetIdentity();
    entry.renderer = &renderer;
    entry.subsetIndex = subset;
    entry.transformType = transformType;
    return entry;
}

// Quad k of four side by side across the target, full height.
void AppendColumn(Mesh& mesh, int k, const ColorRGBA32& color)
{
    // Column 0 covers x from -1 to -0.5 and column 3 from 0.5 to 1. On a target 32 pixels wide
    // each is 8 pixels, so the tests sample column k at pixel k * 8 + 4, its middle.
    const float x0 = -1.0f + 0.5f * float(k);
    AppendQuad(mesh, x0, -1, x0 + 0.5f, 1, color);
}

// Makes submesh `submesh` (a quad, six indices) `total` indices long with degenerate triangles that
// repeat its first vertex: they draw nothing but count toward the batch limits.
void PadSubmesh(Mesh& mesh, UInt32 submesh, UInt32 total)
{
    MeshIndexList indices;
    mesh.GetIndicesForSubMesh(indices, submesh);
    std::vector<SInt32> padded(indices.begin(), indices.end());
    // This pads only while total is at least the six indices already there. To keep whole
    // triangles, total must also be a multiple of three: 16,386 makes 5,462 triangles, the quad's
    // 2 and 5,460 degenerate ones.
    padded.resize(total, SInt32(indices[0]));
    ASSERT_TRUE(mesh.SetIndicesFromScript(padded.data(), total, submesh, kTopologyTriangles));
}

const ColorRGBA32 kColumnColors[4] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                      ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 0, 255)};
} // namespace

TEST_F(MeshRendererGLTest, RunsEndWhereTheBatchRulesSayAndEveryMeshIsDrawn)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(32, 16);
    Mesh* meshes[4];
    MeshRenderer* renderers[4];
    for (int k = 0; k < 4; ++k)
    {
        meshes[k] = &NewMesh(("column " + std::to_string(k)).c_str());
        AppendColumn(*meshes[k], k, kColumnColors[k]);
        renderers[k] = &MakeRenderer(*meshes[k]);
    }
    Mesh& compressed = NewMesh("compressed");
    AppendColumn(compressed, 1, kColumnColors[1]);
    compressed.SetStreamCompression(1);
    MeshRenderer& compressedRenderer = MakeRenderer(compressed);

    struct Case
    {
        const char* what;
        std::vector<BatchEntry> entries;
        BatchFigures expected;
    };
    // Figures are in the order calls, batches, batchedCalls, batchedVertices. A run that ends up
    // with one member is drawn as a plain call: two entries of different transform types give two
    // runs of one, hence {2, 0, 0, 0}, while the types 0, 0, 1, 1 give two runs of two, hence {2,
    // 2, 4, 16}. The compressed mesh is tried in both positions because it must neither join a run
    // nor start one.
    const Case cases[] = {
        {"two alike", {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 0, 0)}, {1, 1, 2, 8}},
        {"four alike", {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 0, 0), EntryOf(*renderers[2], 0, 0),
          EntryOf(*renderers[3], 0, 0)}, {1, 1, 4, 16}},
        {"second of another transform type", {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 0, 1)},
         {2, 0, 0, 0}},
        {"type change after two", {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 0, 0),
          EntryOf(*renderers[2], 0, 1), EntryOf(*renderers[3], 0, 1)}, {2, 2, 4, 16}},
        {"stream-compressed second", {EntryOf(*renderers[0], 0, 0), EntryOf(compressedRenderer, 0, 0)}, {2, 0, 0, 0}},
        {"stream-compressed first", {EntryOf(compressedRenderer, 0, 0), EntryOf(*renderers[0], 0, 0)}, {2, 0, 0, 0}},
        {"a run of one", {EntryOf(*renderers[2], 0, 0)}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        StartScene();
        MeshRenderer::RenderBatch(c.entries.data(), int(c.entries.size()), PositionAndColor());
        const GfxDeviceStats::DrawStats& stats = device->GetFrameStats().GetDrawStats();
        EXPECT_EQ(stats.calls, c.expected.calls) << c.what << ": " << Describe(stats);
        EXPECT_EQ(stats.batches, c.expected.batches) << c.what << ": " << Describe(stats);
        EXPECT_EQ(stats.batchedCalls, c.expected.batchedCalls) << c.what << ": " << Describe(stats);
        EXPECT_EQ(stats.batchedVertices, c.expected.batchedVertices) << c.what << ": " << Describe(stats);
        for (const BatchEntry& entry : c.entries)
        {
            Mesh* mesh = static_cast<MeshRenderer*>(entry.renderer)->GetCachedMesh();
            // Maps the entry back to its column. Meshes other than compressed come from the meshes
            // array, so find stops at an index from 0 to 3 and the colour lookup stays in range.
            const int column = mesh == &compressed ? 1 : int(std::find(meshes, meshes + 4, mesh) - meshes);
            const ColorRGBA32& color = kColumnColors[column];
            EXPECT_EQ(Pixel(column * 8 + 4, 8), (std::vector<int>{color.r, color.g, color.b, 255}))
                << c.what << ", column " << column;
        }
    }
}

TEST_F(MeshRendererGLTest, StaticRunsStopBeforeTheyPassTheIndexLimit)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(32, 16);
    // One combined mesh, a submesh per renderer; each submesh 16,386 indices long: two fit the
    // limit of 49,152 (32,772), three do not (49,158).
    Mesh& combined = NewMesh("combined");
    for (int k = 0; k < 4; ++k)
        AppendColumn(combined, k, kColumnColors[k]);
    for (UInt32 k = 0; k < 4; ++k)
        PadSubmesh(combined, k, 16386);
    MeshRenderer* renderers[4];
    std::vector<BatchEntry> entries;
    for (int k = 0; k < 4; ++k)
    {
        renderers[k] = &MakeRenderer(combined);
        renderers[k]->SetMaterialCount(1);
        // Giving a slot a subset index makes the renderer statically batched, and its static batch
        // index is then the instance ID of the shared mesh. All four have the same one, so what
        // splits their runs here is the index limit.
        renderers[k]->SetSubsetIndex(0, UInt32(k));
        ASSERT_EQ(renderers[k]->GetStaticBatchIndex(), uint32_t(combined.GetInstanceID()));
        entries.push_back(EntryOf(*renderers[k], k, 0));
    }
    struct Case
    {
        const char* what;
        int count;
        BatchFigures expected;
    };
    // With three entries the third would bring the run to 49,158 indices, so it is drawn alone: 2
    // calls, 1 batch. With four, the third starts a new run that the fourth still fits: 2 batches
    // of 2.
    const Case cases[] = {{"two", 2, {1, 1, 2, 8}}, {"three", 3, {2, 1, 2, 8}}, {"four", 4, {2, 2, 4, 16}}};
    for (const Case& c : cases)
    {
        StartScene();
        MeshRenderer::RenderBatch(entries.data(), c.count, PositionAndColor());
        const GfxDeviceStats::DrawStats& stats = device->GetFrameStats().GetDrawStats();
        EXPECT_EQ(stats.calls, c.expected.calls) << c.what << ": " << Describe(stats);
        EXPECT_EQ(stats.batches, c.expected.batches) << c.what << ": " << Describe(stats);
        EXPECT_EQ(stats.batchedCalls, c.expected.batchedCalls) << c.what << ": " << Describe(stats);
        for (int k = 0; k < 4; ++k)
        {
            const ColorRGBA32& color = kColumnColors[k];
            // Columns from c.count on must stay black: RenderBatch may not draw entries beyond the
            // count it was given.
            const std::vector<int> expected =
                k < c.count ? std::vector<int>{color.r, color.g, color.b, 255} : kBlackPixel;
            EXPECT_EQ(Pixel(k * 8 + 4, 8), expected) << c.what << ", column " << k;
        }
    }
}

TEST_F(MeshRendererGLTest, AThousandSmallMeshesLookTheSameBatchedAndOneByOne)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(64, 64);
    // A 32 x 32 grid of 2 x 2 pixel cells; every placement is exact in float: scale 1/16, moves
    // by multiples of 1/16.
    const int kCount = 1000;
    std::vector<BatchEntry> entries;
    for (int i = 0; i < kCount; ++i)
    {
        Mesh& mesh = NewMesh("cell");
        // The casts wrap modulo 256, so neighbouring cells differ in colour. Blue stays between 56
        // and 255, so no cell can be mistaken for the black background.
        AppendQuad(mesh, 0, 0, 1, 1, ColorRGBA32(UInt8(i * 37), UInt8(i * 11), UInt8(255 - i % 200), 255));
        MeshRenderer& renderer = MakeRenderer(mesh);
        BatchEntry entry = EntryOf(renderer, 0, 1);
        entry.worldMatrix.SetScale(Vector3f(1.0f / 16, 1.0f / 16, 1));
        // Elements 12 and 13 hold the x and y translation. Cell 999 gets -1 + 7/16 = -0.5625 and
        // -1 + 31/16 = 0.9375, which is pixel (14, 62) of the 64 x 64 target.
        entry.worldMatrix.m_Data[12] = -1.0f + float(i % 32) / 16;
        entry.worldMatrix.m_Data[13] = -1.0f + float(i / 32) / 16;
        entries.push_back(entry);
    }
    StartScene();
    MeshRenderer::RenderBatch(entries.data(), kCount, PositionAndColor());
    // Copied, not held by reference, because the next StartScene resets the device's statistics.
    const GfxDeviceStats::DrawStats batched = device->GetFrameStats().GetDrawStats();
    const std::vector<uint8_t> batchedPixels = ReadBackBuffer();

    StartScene();
    for (const BatchEntry& entry : entries)
        MeshRenderer::RenderBatch(&entry, 1, PositionAndColor());
    const GfxDeviceStats::DrawStats single = device->GetFrameStats().GetDrawStats();
    const std::vector<uint8_t> singlePixels = ReadBackBuffer();

    EXPECT_EQ(batched.batches, 1) << Describe(batched);
    EXPECT_EQ(batched.batchedCalls, kCount) << Describe(batched);
    EXPECT_EQ(single.batches, 0) << Describe(single);
    EXPECT_EQ(single.calls, kCount) << Describe(single);
    ASSERT_EQ(batchedPixels.size(), singlePixels.size());
    int differing = 0;
    // Differing bytes are counted, so a mismatch gives one failure and not one per byte.
    for (size_t i = 0; i < batchedPixels.size(); ++i)
        differing += batchedPixels[i] != singlePixels[i];
    EXPECT_EQ(differing, 0);
    // The last cell (index 999: column 7, row 31) holds its own colour in both.
    const int x = (999 % 32) * 2, y = (999 / 32) * 2;
    EXPECT_EQ(Pixel(x, y), (std::vector<int>{UInt8(999 * 37), UInt8(999 * 11), UInt8(255 - 999 % 200), 255}));
}

TEST_F(MeshRendererGLTest, AStripRunCountsOneExtraIndexForItsFirstMemberAndThreeForEachFurther)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(32, 16);
    // Two strips of n indices: the run's total is (n + 1) + (n + 3), at most 32,000 to batch.
    struct Case
    {
        UInt32 stripIndices;
        int batches;
    };
    // 15,998 indices each give 15,999 + 16,001 = 32,000, just within the limit; 15,999 give 16,000
    // + 16,002 = 32,002, and the strips are drawn singly. Without the extra indices in the count
    // the second case would come to 31,998 and batch as well.
    const Case cases[] = {{15998, 1}, {15999, 0}};
    for (const Case& c : cases)
    {
        MeshRenderer* renderers[2];
        for (int k = 0; k < 2; ++k)
        {
            Mesh& mesh = NewMesh("strip");
            AppendColumn(mesh, k, kColumnColors[k]);
            // The quad as a strip (0, 1, 3, 2), then its last vertex repeated: degenerate triangles.
            std::vector<SInt32> strip = {0, 1, 3, 2};
            strip.resize(c.stripIndices, 2);
            ASSERT_TRUE(mesh.SetIndicesFromScript(strip.data(), c.stripIndices, 0, kTopologyTriangleStrip));
            renderers[k] = &MakeRenderer(mesh);
        }
        const BatchEntry entries[2] = {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 0, 0)};
        StartScene();
        MeshRenderer::RenderBatch(entries, 2, PositionAndColor());
        const GfxDeviceStats::DrawStats& stats = device->GetFrameStats().GetDrawStats();
        EXPECT_EQ(stats.batches, c.batches) << c.stripIndices << " indices each: " << Describe(stats);
        // Batched or not, both columns must show: a refused run still has to be drawn.
        for (int k = 0; k < 2; ++k)
        {
            const ColorRGBA32& color = kColumnColors[k];
            EXPECT_EQ(Pixel(k * 8 + 4, 8), (std::vector<int>{color.r, color.g, color.b, 255}))
                << c.stripIndices << " indices each, column " << k;
        }
    }
}
