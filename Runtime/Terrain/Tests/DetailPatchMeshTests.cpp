// The detail database's patch meshes on a terrain asset built here: instance counts under the
// ordered dither, placement on the heightmap, the vertex cap, determinism, the UV remap, the
// engine's random sequence, and refused patch data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Math/VectorLanes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace
{
// The asset is laid out as 4 x 4 patches of 8 x 8 samples, so 32 samples cross the terrain in each
// direction. On the 64-unit terrain of the fixture that makes a patch 16 units wide and one sample
// cell 2 units wide.
constexpr int kPatches = 4;
constexpr int kSamples = 8;

// The generator written out from its definition, to hold the engine's against.
struct ReferenceXorshift
{
    // The state is four 32-bit words, and a step replaces one of them. They must stay unsigned
    // 32-bit, because the shifts and the seeding rely on wrapping.
    uint32_t x, y, z, w;
    explicit ReferenceXorshift(uint32_t seed)
    {
        // Only the first word is the seed; each later one is the word before it times a constant
        // plus one. The product is formed in 64 bits and the cast keeps the low 32, so seed 0
        // gives 0, 1, 1812433254 and then 1900727103.
        x = seed;
        y = (uint32_t)(1812433253ull * x + 1);
        z = (uint32_t)(1812433253ull * y + 1);
        w = (uint32_t)(1812433253ull * z + 1);
    }
    uint32_t Step()
    {
        // The oldest word is mixed into t before the others move down, since the next line
        // overwrites it. The new w is both the result and the newest word of the state.
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

// Fixture with one terrain, one shared texture and a list of whatever the tests create. The usual
// order in a test is to add prototypes, fill patches, call Prepare and then count or build;
// geometry edited by hand comes after Prepare, which makes the quads of the texture prototypes.
class DetailPatches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        // 33 x 33 samples 2 apart: 64 x 64, heights a slope with a bump, 50 high.
        terrain = &TerrainTesting::NewTerrainData("Meadow", 33, 33, 0, Vector3f(2, 50, 2),
                                                  [](int x, int z) { return 300 * x + 40 * z + (x * z) % 97; });
        texture = CreateTexture2D(kMemTexture);
        // The layout and the patch array have to agree: the set-up refuses the details when the
        // array does not hold patch count squared entries, here 16.
        Details().SetPatchLayout(kPatches, kSamples);
        Details().GetPatches().resize(kPatches * kPatches);
    }
    void TearDown() override
    {
        // The tests free nothing themselves. Meshes returned by Build and textures listed in owned
        // are destroyed here, also when an assertion ended the test early.
        DestroySingleObject(terrain);
        DestroySingleObject(texture);
        for (Texture2D* made : owned)
            DestroySingleObject(made);
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
    }
    DetailDatabase& Details() { return terrain->GetDetailDatabase(); }
    // Adds a prototype that draws a textured quad and returns its index, which is what a patch
    // stores as its layer. With these ranges an instance is 1 to 3 wide and 0.5 to 2.5 high as the
    // noise goes from 0 to 1. The prototype has no vertices until Prepare has run.
    int AddQuadPrototype(int renderMode = DetailDatabase::kBillboardGrass)
    {
        DetailPrototype prototype;
        prototype.prototypeTexture = PPtr<Texture2D>(texture);
        prototype.renderMode = renderMode;
        prototype.minWidth = 1;
        prototype.maxWidth = 3;
        prototype.minHeight = 0.5f;
        prototype.maxHeight = 2.5f;
        prototype.noiseSpread = 0.1f;
        Details().GetDetailPrototypes().push_back(prototype);
        return (int)Details().GetDetailPrototypes().size() - 1;
    }
    // Every sample of each layer of patch (x, z) holds count.
    void FillPatch(int x, int z, const std::vector<int>& layers, UInt8 count)
    {
        // Patches are stored row by row with x running fastest, so patch (1, 2) is entry 1 + 2 * 4
        // = 9. The random seeds number the patches the other way round, as N * x + z.
        DetailPatch& patch = Details().GetPatches()[(size_t)(x + z * kPatches)];
        // Clearing first makes a second call replace the patch instead of adding layers to it.
        patch.layerIndices.clear();
        patch.numberOfObjects.clear();
        for (int layer : layers)
        {
            // The counts of a layer follow those of the layer before, 64 at a time, in the order
            // of layerIndices. The count of sample (j, k) in layer s is therefore at s * 64 + j *
            // 8 + k.
            patch.layerIndices.push_back((UInt8)layer);
            for (int i = 0; i < kSamples * kSamples; ++i)
                patch.numberOfObjects.push_back(count);
        }
    }
    void Prepare()
    {
        // Marking the database dirty first forces the full set-up even if nothing was noticed as
        // changed: the prototype quads, the atlas and the check of the patch data, whose warnings
        // appear during this call.
        Details().SetDirty();
        Details().UpdateIfDirty();
    }
    Mesh* Build(int x, int z, int mode, float density)
    {
        // The result is null when the patch has nothing to draw in this mode, and tests rely on
        // that as an answer. A mesh that does come back is remembered for TearDown, so callers
        // must not destroy it.
        Mesh* mesh = Details().BuildPatchMesh(x, z, terrain->GetHeightmap().GetSize(), -1, mode, density);
        if (mesh)
            meshes.push_back(mesh);
        return mesh;
    }

    TerrainData* terrain = nullptr;
    Texture2D* texture = nullptr;
    std::vector<Mesh*> meshes;
    std::vector<Texture2D*> owned;
};
} // namespace

TEST(DetailRandom, SequenceOfTheSeedsEqualsXorshift128)
{
    // Checks the seeded state itself before any step, so a wrong seeding shows up apart from a
    // wrong step.
    Rand zero(0);
    EXPECT_EQ(0u, zero.x);
    EXPECT_EQ(1u, zero.y);
    EXPECT_EQ(1812433254u, zero.z);
    EXPECT_EQ(1900727103u, zero.w);
    // The last seed has the form the patch meshes use: patch number 17 times 1013, plus 63 for the
    // last sample of the first layer.
    for (uint32_t seed : {0u, 1013u, 1013u * 17u + 63u})
    {
        Rand engine(seed);
        ReferenceXorshift reference(seed);
        for (int i = 0; i < 200; ++i)
        {
            const uint32_t step = reference.Step();
            // Get and GetFloat take turns on one generator, which also proves that each consumes
            // exactly one step; if either took two, the following comparisons would drift apart.
            // The float is the low 23 bits over 2^23 - 1, so both 0 and 1 can occur.
            if (i % 2)
                EXPECT_EQ(step, engine.Get()) << "seed " << seed << " step " << i;
            else
                EXPECT_EQ((float)(step & 0x7FFFFF) / 8388607.0f, engine.GetFloat()) << "seed " << seed << " step " << i;
        }
    }
}

TEST(DetailColors, ModulationScalesEachChannelByTheTint)
{
    const ColorRGBA32 source[2] = {{255, 128, 0, 10}, {1, 2, 3, 4}};
    ColorRGBA32 target[4] = {};
    // The last two arguments are the first target index and the number of colours. The source is
    // read from its start, so source[0] lands in target[2].
    ModulateColors32(source, target, ColorRGBA32(255, 0, 127, 254), 2, 2);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), target[1]) << "nothing before the first index";
    // A channel becomes channel * (tint + 1) >> 8. A tint of 255 therefore leaves it unchanged, 0
    // takes 128 to 0, and 254 takes an alpha of 10 to 2550 >> 8 = 9.
    EXPECT_EQ(ColorRGBA32(255, (128 * 1) >> 8, 0, (10 * 255) >> 8), target[2]);
    EXPECT_EQ(ColorRGBA32(1, 0, (3 * 128) >> 8, (4 * 255) >> 8), target[3]);
}

// Counts under the dither: a whole count plus less than one never rounds up; half of one fills
// exactly the samples whose dither value is at least one half, 32 of every 8 x 8 block.
TEST_F(DetailPatches, InstanceCountsFollowTheDither)
{
    const int grass = AddQuadPrototype();
    FillPatch(1, 2, {grass}, 3);
    FillPatch(2, 1, {grass}, 1);
    Prepare();
    UInt32 vertices, indices;
    // At density 1 each sample asks for 3 plus a dither value below one, which truncates to 3.
    // That is 64 * 3 = 192 quads of four vertices and six indices.
    Details().ComputePatchCounts(1, 2, DetailDatabase::kBillboardGrass, 1.0f, vertices, indices);
    EXPECT_EQ(64u * 3 * 4, vertices);
    EXPECT_EQ(64u * 3 * 6, indices);
    // One object at density 0.5 gives 0.5 plus the dither value, which reaches 1 only where the
    // dither is at least 0.5.
    Details().ComputePatchCounts(2, 1, DetailDatabase::kBillboardGrass, 0.5f, vertices, indices);
    EXPECT_EQ(32u * 4, vertices);
    Mesh* half = Build(2, 1, DetailDatabase::kBillboardGrass, 0.5f);
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(32u * 4, half->GetVertexCount());
    EXPECT_EQ(32u * 6, half->GetTotalIndexCount());
    // Which samples: one instance per filled sample, its second UV inside the sample's cell.
    const auto uv2 = half->GetVertexData().MakeStrideIterator<Vector2f>(kChannelUV2);
    std::vector<int> filled(64, 0);
    // Samples across the whole terrain, 32. The second UV runs from 0 to 1 over the terrain, so
    // subtracting the patch's origin and multiplying by this gives a position in sample cells.
    const float G = (float)(kPatches * kSamples);
    for (UInt32 i = 0; i < half->GetVertexCount(); i += 4)
    {
        // For example, a u of 0.5 + 3.4 / 32 in the patch that starts at 2 / 4 gives 3.4 and so
        // column 3. Stepping i by four visits one vertex per quad, as the four share their second
        // UV.
        const int k = (int)std::floor((uv2[i].x - 2.0f / kPatches) * G);
        const int j = (int)std::floor((uv2[i].y - 1.0f / kPatches) * G);
        // Has to be fatal, since j and k index the array on the next line.
        ASSERT_TRUE(k >= 0 && k < 8 && j >= 0 && j < 8) << uv2[i].x << ", " << uv2[i].y;
        ++filled[j * 8 + k];
    }
    // The standard ordered-dither matrix by its recursive rule: the lowest bits of row and column
    // weigh most, each pair giving 0 (0, 0), 2 (0, 1), 3 (1, 0) or 1 (1, 1).
    int bayer[8][8];
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k)
        {
            // The lowest bit pair is taken first and is then multiplied by 4 twice, so it weighs
            // 16 in the final value. Row 0, column 1 has the pair (0, 1), worth 2, and ends as 32.
            int value = 0;
            for (int bit = 0; bit < 3; ++bit)
            {
                const int jb = (j >> bit) & 1, kb = (k >> bit) & 1;
                value = value * 4 + (((jb ^ kb) << 1) | jb);
            }
            bayer[j][k] = value;
        }
    // Two known entries guard the recursion itself. Swapping rows and columns would exchange these
    // two values and still leave 32 samples filled, so the counts alone would not notice.
    ASSERT_EQ(32, bayer[0][1]);
    ASSERT_EQ(48, bayer[1][0]);
    // Adding one half before dividing by 64 centres the values: entry 31 gives 0.492 and stays
    // empty, entry 32 gives 0.508 and is filled.
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ((bayer[j][k] + 0.5f) / 64.0f >= 0.5f ? 1 : 0, filled[j * 8 + k]) << j << ", " << k;
}

// Each quad instance: four vertices at one point on the heightmap surface with the corner
// offsets in the tangents, tinted from the noise at that point.
TEST_F(DetailPatches, BillboardInstancesStandOnTheHeightmap)
{
    const int grass = AddQuadPrototype();
    FillPatch(3, 0, {grass}, 2);
    Prepare();
    Mesh* mesh = Build(3, 0, DetailDatabase::kBillboardGrass, 1.0f);
    ASSERT_NE(nullptr, mesh);
    const Vector3f size = terrain->GetHeightmap().GetSize();
    const VertexData& data = mesh->GetVertexData();
    const auto position = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    const auto tangent = data.MakeStrideIterator<Vector4f>(kChannelTangent);
    const auto uv2 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
    const auto color = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    const DetailPrototype& P = Details().GetDetailPrototypes()[0];
    // 512 vertices, asserted before the loop because it reads them four at a time.
    ASSERT_EQ(64u * 2 * 4, mesh->GetVertexCount());
    for (UInt32 i = 0; i < mesh->GetVertexCount(); i += 4)
    {
        // The second UV is where the instance stands on the terrain, so the expected position,
        // noise, size and tint can be worked out from it without repeating the random sequence.
        const float u = uv2[i].x, v = uv2[i].y;
        const Vector3f p(u * size.x, terrain->GetHeightmap().GetInterpolatedHeight(u, v), v * size.z);
        // Shifts and scales the noise so that -0.69 becomes 0 and 0.793 becomes 1. The result is
        // used as the blend weight for both size and colour.
        const float noise = (PerlinNoise2D(P.noiseSpread * p.x, P.noiseSpread * p.z) + 0.69f) / 1.483f;
        // h is the full height and w half the width, because the quad extends to both sides of its
        // point. At noise 0.5 they are 1.5 and 1, a quad 2 wide.
        const float h = 0.5f + 2.0f * noise, w = 0.5f + 1.0f * noise;
        const ColorRGBA32 tint = ColorRGBAfToRGBA32(ColorRGBAf(
            P.healthyColor.r * noise + P.dryColor.r * (1 - noise), P.healthyColor.g * noise + P.dryColor.g * (1 - noise),
            P.healthyColor.b * noise + P.dryColor.b * (1 - noise), P.healthyColor.a * noise + P.dryColor.a * (1 - noise)));
        // The corners run lower left, upper left, upper right, lower right. The colours below use
        // the same order, so the two bottom corners are the darker ones with zero alpha.
        const float corners[4][2] = {{-w, 0}, {-w, h}, {w, h}, {w, 0}};
        const ColorRGBA32 quad[4] = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FLOAT_EQ(p.x, position[i + c].x);
            EXPECT_FLOAT_EQ(p.y, position[i + c].y);
            EXPECT_FLOAT_EQ(p.z, position[i + c].z);
            EXPECT_FLOAT_EQ(corners[c][0], tangent[i + c].x) << "vertex " << i + c;
            EXPECT_FLOAT_EQ(corners[c][1], tangent[i + c].y) << "vertex " << i + c;
            // Compared exactly, as the four vertices of an instance must carry the same bits and
            // not merely nearby values.
            EXPECT_EQ(u, uv2[i + c].x);
            ColorRGBA32 expected;
            ModulateColors32(&quad[c], &expected, tint, 0, 1);
            EXPECT_EQ(expected, color[i + c]);
        }
        // Patch (3, 0) covers u from 0.75 to 1 and v from 0 to 0.25, which catches x and z being
        // exchanged.
        EXPECT_GE(u, 3.0f / kPatches);
        EXPECT_LT(v, 1.0f / kPatches);
    }
    // Bounds grown by the largest offsets so camera-facing quads stay inside.
    const AABB& bounds = mesh->GetBounds();
    // The patch begins at x = 48 and its vertices all lie at the instances' points, so their own
    // box cannot reach below 48. Only growth by the quad offsets can, and 0.5 is the half-width at
    // noise 0.
    EXPECT_LE(bounds.GetMin().x, 48.0f - 0.5f);
    EXPECT_GE(bounds.GetMax().y, terrain->GetHeightmap().GetInterpolatedHeight(1.0f, 0.0f));
}

TEST_F(DetailPatches, TwoBuildsOfOnePatchAreByteIdentical)
{
    const int grass = AddQuadPrototype(DetailDatabase::kWavingGrass);
    const int lit = AddQuadPrototype(DetailDatabase::kVertexLit);
    // The patch has one layer for each of two render modes. A build takes the layers of its own
    // mode, so this one patch gives two different meshes.
    FillPatch(0, 3, {grass, lit}, 5);
    Prepare();
    for (int mode : {DetailDatabase::kVertexLit, DetailDatabase::kWavingGrass})
    {
        Mesh* a = Build(0, 3, mode, 0.7f);
        Build(1, 1, mode, 0.7f);  // another patch in between: the sequence is reseeded per sample
        Mesh* b = Build(0, 3, mode, 0.7f);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        // The counts and vertex sizes must match before the memory is compared, because the length
        // comes from the first mesh alone.
        ASSERT_EQ(a->GetVertexCount(), b->GetVertexCount());
        const VertexData& da = a->GetVertexData();
        const VertexData& db = b->GetVertexData();
        ASSERT_EQ(da.GetVertexSize(), db.GetVertexSize());
        EXPECT_EQ(0, memcmp(da.GetDataPtr(), db.GetDataPtr(), (size_t)da.GetVertexSize() * a->GetVertexCount()));
        EXPECT_EQ(a->GetIndexBuffer().size(), b->GetIndexBuffer().size());
        EXPECT_EQ(0, memcmp(a->GetIndexBuffer().data(), b->GetIndexBuffer().data(), a->GetIndexBuffer().size()));
        EXPECT_FALSE(da.HasChannel(kChannelTangent)) << "tangents only for billboard grass";
    }
}

// More than 50,000 vertices of one patch and mode: instances stop at the cap, also when a lower
// density leaves the first layer short of what the counts allowed for it.
TEST_F(DetailPatches, PatchMeshesStopAtFiftyThousandVertices)
{
    const int a = AddQuadPrototype(), b = AddQuadPrototype();
    // 64 samples of 255 objects are 16320 quads or 65280 vertices, so at density 1 the first layer
    // passes the cap by itself.
    FillPatch(0, 0, {a, b}, 255);
    Prepare();
    UInt32 vertices, indices;
    Details().ComputePatchCounts(0, 0, DetailDatabase::kBillboardGrass, 1.0f, vertices, indices);
    EXPECT_EQ(50000u, vertices);
    // 50000 vertices are 12500 whole quads and thus 75000 indices.
    EXPECT_EQ(50000u / 4 * 6, indices);
    Mesh* full = Build(0, 0, DetailDatabase::kBillboardGrass, 1.0f);
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(50000u, full->GetVertexCount());
    // At 0.75 the first layer asks for 64 * 191 + 16 = 12240 quads, 48960 vertices, and the second
    // starts just below the cap; at 0.9 and 0.99 the first layer is already too large.
    for (float density : {0.9f, 0.75f, 0.99f})
    {
        Details().ComputePatchCounts(0, 0, DetailDatabase::kBillboardGrass, density, vertices, indices);
        Mesh* mesh = Build(0, 0, DetailDatabase::kBillboardGrass, density);
        ASSERT_NE(nullptr, mesh);
        // An upper limit, not an equality: the build may write fewer vertices than counted, but
        // the counts size its arrays, so it must not write more.
        EXPECT_LE(mesh->GetVertexCount(), vertices) << "density " << density;
        EXPECT_LE(mesh->GetTotalIndexCount(), indices) << "density " << density;
        EXPECT_LE(mesh->GetVertexCount(), 50000u);
    }
}

// A first layer of five-vertex instances counted at its full share, whose last samples (cut by the
// budget and the density) leave it short: the quads of the second layer then find room the
// counts never gave them, and must not be written past the counted arrays.
TEST_F(DetailPatches, ALayerShortOfItsCountLeavesNoExtraRoomToTheNext)
{
    const int a = AddQuadPrototype(), b = AddQuadPrototype();
    FillPatch(2, 2, {a, b}, 216);
    Prepare();
    // Edited after Prepare so that the set-up does not rebuild the quad over it. Vertices, UVs and
    // colours are parallel arrays and must grow together. The triangles stay as they are, so the
    // fifth vertex adds to the vertex count without adding indices.
    DetailPrototype& five = Details().GetDetailPrototypes()[(size_t)a];
    five.vertices.push_back(Vector3f(0, 0.5f, 0));
    five.uvs.push_back(Vector2f(0.5f, 0.5f));
    five.colors.push_back(ColorRGBA32(255, 255, 255, 255));
    UInt32 vertices, indices;
    Details().ComputePatchCounts(2, 2, DetailDatabase::kBillboardGrass, 0.72f, vertices, indices);
    // 50000 / 5 instances of the first layer fill it; the second layer gets what is left.
    EXPECT_EQ(49997u, vertices);
    // Placing instances, the last sample of the first layer has room for 202 more, not 216, and
    // gets 202 * 0.72 + 0.336, truncated to 145, instead of 155. Those ten missing instances are
    // the room the second layer must not use.
    Mesh* mesh = Build(2, 2, DetailDatabase::kBillboardGrass, 0.72f);
    ASSERT_NE(nullptr, mesh);
    EXPECT_LE(mesh->GetVertexCount(), vertices);
    EXPECT_LE(mesh->GetTotalIndexCount(), indices);
}

TEST_F(DetailPatches, PrototypesWithoutTheirPiecesContributeNothing)
{
    DetailPrototype noTexture;
    noTexture.renderMode = DetailDatabase::kBillboardGrass;
    Details().GetDetailPrototypes().push_back(noTexture);
    DetailPrototype noPrefab;
    noPrefab.usePrototypeMesh = 1;
    noPrefab.prototypeTexture = PPtr<Texture2D>(texture);  // ignored for a mesh prototype
    noPrefab.renderMode = DetailDatabase::kVertexLit;
    Details().GetDetailPrototypes().push_back(noPrefab);
    FillPatch(1, 1, {0, 1}, 4);
    Prepare();
    // Empty here is about the stored layers and not about what can be drawn: this patch counts as
    // filled although the builds below give no mesh.
    EXPECT_FALSE(Details().IsPatchEmpty(1, 1));
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(nullptr, Build(1, 1, mode, 1.0f)) << "mode " << mode;
    // The texture must not turn a mesh prototype into a quad, so it is left without any geometry,
    // and that is what makes the builds skip it.
    EXPECT_TRUE(Details().GetDetailPrototypes()[1].vertices.empty());
}

TEST_F(DetailPatches, PrototypeTexturesArePackedAndUVsMoveIntoTheirRectangles)
{
    // Two textures of their own colours and sizes, and a prototype whose texture is missing.
    auto flat = [&](int width, int height, UInt8 r, UInt8 g, UInt8 b) {
        Texture2D* made = CreateTexture2D(kMemTexture);
        // Listed before the texture is filled, so it is destroyed in TearDown even if the
        // initialisation fails.
        owned.push_back(made);
        EXPECT_TRUE(made->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        for (int i = 0; i < width * height; ++i)
        {
            // Pixels lie one after another at four bytes each, in the order red, green, blue,
            // alpha.
            UInt8* pixel = made->GetRawImageData() + 4 * i;
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
            pixel[3] = 255;
        }
        return made;
    };
    Texture2D* red = flat(8, 8, 200, 10, 10);
    Texture2D* blue = flat(16, 8, 10, 10, 200);
    AddQuadPrototype();
    AddQuadPrototype();
    AddQuadPrototype();
    Details().GetDetailPrototypes()[0].prototypeTexture = PPtr<Texture2D>(red);
    Details().GetDetailPrototypes()[1].prototypeTexture = PPtr<Texture2D>(blue);
    // The prototype stays in the list without a texture, to show that a gap does not shift the
    // rectangles of the others.
    Details().GetDetailPrototypes()[2].prototypeTexture = PPtr<Texture2D>();
    Prepare();
    Texture2D* atlas = Details().GetAtlasTexture();
    ASSERT_NE(nullptr, atlas);
    const std::vector<Rectf>& rects = Details().GetAtlasRects();
    // There is one rectangle per prototype, and the two lists are matched by index, so the
    // prototype without a texture needs an entry too.
    ASSERT_EQ(3u, rects.size());
    const int width = atlas->GetDataWidth(), height = atlas->GetDataHeight();
    const Texture2D* sources[2] = {red, blue};
    for (int i = 0; i < 2; ++i)
    {
        // Rectangles are fractions of the atlas, which is why they are multiplied by its size in
        // texels. A texture 8 wide in an atlas 32 wide would have a width of 0.25.
        const Rectf& r = rects[(size_t)i];
        // Unscaled: each rectangle is its texture's size in atlas texels, inside the atlas.
        EXPECT_FLOAT_EQ(r.width * width, (float)sources[i]->GetDataWidth()) << "prototype " << i;
        EXPECT_FLOAT_EQ(r.height * height, (float)sources[i]->GetDataHeight()) << "prototype " << i;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, 1.0f);
        EXPECT_LE(r.y + r.height, 1.0f);
        // The quad's UVs (0, 0), (0, 1), (1, 1), (1, 0) land on the rectangle's corners.
        const auto& uvs = Details().GetDetailPrototypes()[(size_t)i].uvs;
        ASSERT_EQ(4u, uvs.size());
        const Vector2f expected[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height},
                                      {r.x + r.width, r.y}};
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_FLOAT_EQ(expected[v].x, uvs[(size_t)v].x) << "prototype " << i << " vertex " << v;
            EXPECT_FLOAT_EQ(expected[v].y, uvs[(size_t)v].y) << "prototype " << i << " vertex " << v;
        }
        // The atlas holds the texture's colour inside its rectangle.
        std::vector<ColorRGBA32> pixels((size_t)width * (size_t)height);
        ASSERT_TRUE(atlas->GetPixels32(0, pixels.data()));
        // The middle of the rectangle is sampled, well away from its edges and the neighbouring
        // texture. Rows of the pixel array are the full atlas width long, not the rectangle's.
        const int cx = (int)((r.x + 0.5f * r.width) * width), cy = (int)((r.y + 0.5f * r.height) * height);
        const ColorRGBA32 got = pixels[(size_t)cy * (size_t)width + (size_t)cx];
        const UInt8* want = sources[i]->GetRawImageData();
        EXPECT_EQ(want[0], got.r) << "prototype " << i;
        EXPECT_EQ(want[1], got.g) << "prototype " << i;
        EXPECT_EQ(want[2], got.b) << "prototype " << i;
    }
    const Rectf& none = rects[2];
    EXPECT_EQ(0.0f, none.x + none.y + none.width + none.height) << "no texture, the zero rectangle";
    // Scaling by a zero width and height and adding a zero corner brings each UV to the origin.
    for (const Vector2f& uv : Details().GetDetailPrototypes()[2].uvs)
    {
        EXPECT_EQ(0.0f, uv.x);
        EXPECT_EQ(0.0f, uv.y);
    }
    // A rectangle given afresh maps the rebuilt quad the same way.
    std::vector<Texture2D*> textures;
    // The quads are rebuilt first because their UVs have already been moved into the atlas, and a
    // second remap on top would scale them twice.
    Details().RefreshPrototypeMeshes(textures);
    // The corner (0, 1) goes to (0.5, 0.25 + 1 * 0.5) = (0.5, 0.75). These fractions are exact in
    // binary, so the results can be compared without a tolerance.
    Details().RemapPrototypeUVs({Rectf(0.5f, 0.25f, 0.5f, 0.5f), Rectf(0, 0, 0, 0)});
    const Vector2f expected[4] = {{0.5f, 0.25f}, {0.5f, 0.75f}, {1.0f, 0.75f}, {1.0f, 0.25f}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(expected[v].x, Details().GetDetailPrototypes()[0].uvs[(size_t)v].x);
        EXPECT_EQ(expected[v].y, Details().GetDetailPrototypes()[0].uvs[(size_t)v].y);
    }
}

TEST_F(DetailPatches, AnAtlasPackedOnTheLoadingThreadIsFinishedByTheFirstSetUp)
{
    auto flat = [&](int width, int height, UInt8 r) {
        Texture2D* made = CreateTexture2D(kMemTexture);
        owned.push_back(made);
        EXPECT_TRUE(made->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        for (int i = 0; i < width * height; ++i)
        {
            UInt8* pixel = made->GetRawImageData() + 4 * i;
            pixel[0] = r;
            pixel[1] = pixel[2] = 10;
            pixel[3] = 255;
        }
        return made;
    };
    Texture2D* sources[2] = {flat(8, 8, 200), flat(16, 8, 90)};
    for (Texture2D* source : sources)
    {
        AddQuadPrototype();
        Details().GetDetailPrototypes().back().prototypeTexture = PPtr<Texture2D>(source);
        // The preload list has the same order as the prototypes, since the rectangles packed from
        // it are later applied to the prototypes by index.
        Details().GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(source));
    }
    // A source that is no texture: no atlas is made on the loading thread.
    Details().GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(terrain->GetInstanceID()));
    Details().GenerateTextureAtlasThreaded();
    EXPECT_EQ(nullptr, Details().GetAtlasTexture());
    // Shrinking to two drops the entry that was no texture and keeps the two in front of it, so
    // the same call can now succeed.
    Details().GetPreloadTextureAtlasData().resize_uninitialized(2);
    Details().GenerateTextureAtlasThreaded();
    Texture2D* atlas = Details().GetAtlasTexture();
    ASSERT_NE(nullptr, atlas);
    // A copy, not a reference, so that the checks after Prepare compare with what the loading
    // thread packed even if the set-up writes the rectangles again.
    const std::vector<Rectf> packed = Details().GetAtlasRects();
    ASSERT_EQ(2u, packed.size());
    // The first set-up keeps that atlas, registers it and moves the rebuilt quads' UVs into the
    // rectangles packed on the loading thread.
    Prepare();
    EXPECT_EQ(atlas, Details().GetAtlasTexture()) << "the loading thread's atlas is kept";
    EXPECT_EQ(atlas, FindInstanceID(atlas->GetInstanceID())) << "registered by the set-up";
    std::vector<ColorRGBA32> pixels((size_t)atlas->GetDataWidth() * (size_t)atlas->GetDataHeight());
    ASSERT_TRUE(atlas->GetPixels32(0, pixels.data()));
    for (int i = 0; i < 2; ++i)
    {
        const Rectf& r = packed[(size_t)i];
        EXPECT_FLOAT_EQ((float)sources[i]->GetDataWidth(), r.width * atlas->GetDataWidth()) << "prototype " << i;
        EXPECT_LT(r.width * r.height, 1.0f) << "two textures share the atlas";
        const auto& uvs = Details().GetDetailPrototypes()[(size_t)i].uvs;
        ASSERT_EQ(4u, uvs.size());
        // Corners 0 and 2 of the quad lie diagonally opposite, (0, 0) and (1, 1), so these four
        // values determine the whole rectangle.
        EXPECT_FLOAT_EQ(r.x, uvs[0].x) << "prototype " << i;
        EXPECT_FLOAT_EQ(r.y, uvs[0].y) << "prototype " << i;
        EXPECT_FLOAT_EQ(r.x + r.width, uvs[2].x) << "prototype " << i;
        EXPECT_FLOAT_EQ(r.y + r.height, uvs[2].y) << "prototype " << i;
        const int cx = (int)((r.x + 0.5f * r.width) * atlas->GetDataWidth());
        const int cy = (int)((r.y + 0.5f * r.height) * atlas->GetDataHeight());
        // The red value alone tells the sources apart, 200 against 90.
        EXPECT_EQ(sources[i]->GetRawImageData()[0], pixels[(size_t)cy * (size_t)atlas->GetDataWidth() + (size_t)cx].r);
    }
}

// Counts and indices from a file are checked before anything is read with them.
TEST_F(DetailPatches, DisagreeingPatchDataIsRefusedNamingTheAsset)
{
    const int grass = AddQuadPrototype();
    FillPatch(0, 0, {grass}, 2);
    FillPatch(1, 0, {grass, 9}, 2);  // no prototype 9
    FillPatch(2, 0, {grass, grass}, 2);
    // Two layers were filled with 128 counts and the array is then cut to 74, so the second layer
    // ends within its second row of samples.
    Details().GetPatches()[2].numberOfObjects.resize_uninitialized(64 + 10);  // shorter than 2 x 64
    {
        // The log lives only in this block, so the warnings of this set-up do not mix with those
        // of the cases below.
        TerrainTesting::ContextLog log;
        Prepare();
        EXPECT_EQ(1, log.Count("Terrain data 'Meadow': detail patch (1, 0) names layer prototype 9 of 1 detail "
                               "prototypes; its details are not drawn."));
        EXPECT_EQ(1, log.Count("Terrain data 'Meadow': detail patch (2, 0) holds 74 object counts where 2 layers of "
                               "64 samples need 128; its details are not drawn."));
        EXPECT_EQ(terrain->GetInstanceID(), log.ContextOf("Terrain data 'Meadow': detail patch (1, 0) names layer "
                                                          "prototype 9 of 1 detail prototypes; its details are not drawn."));
    }
    EXPECT_NE(nullptr, Build(0, 0, DetailDatabase::kBillboardGrass, 1.0f)) << "a sound patch still draws";
    // One bad layer index rejects the whole patch, including its first layer, which names a valid
    // prototype.
    EXPECT_EQ(nullptr, Build(1, 0, DetailDatabase::kBillboardGrass, 1.0f));
    EXPECT_EQ(nullptr, Build(2, 0, DetailDatabase::kBillboardGrass, 1.0f));
    // The patch still holds layers and counts, but a refused patch answers as empty.
    EXPECT_TRUE(Details().IsPatchEmpty(2, 0));

    struct Case
    {
        int patchCount, patchSamples;
        size_t patches;
        const char* message;
    };
    // The first and last cases disagree in the number of patches, the middle two in the samples. A
    // negative patch count needs 0 patches and not its square: -2 must not pass as 4.
    const Case cases[] = {
        {4, 8, 15, "Terrain data 'Meadow': m_Patches holds 15 patches where m_PatchCount 4 needs 16; its details are not drawn."},
        {4, 0, 16, "Terrain data 'Meadow': m_PatchSamples is 0, not a positive count; its details are not drawn."},
        {4, -3, 16, "Terrain data 'Meadow': m_PatchSamples is -3, not a positive count; its details are not drawn."},
        {-2, 8, 16, "Terrain data 'Meadow': m_Patches holds 16 patches where m_PatchCount -2 needs 0; its details are not drawn."},
    };
    for (const Case& c : cases)
    {
        Details().SetPatchLayout(c.patchCount, c.patchSamples);
        Details().GetPatches().resize(c.patches);
        // Patch (0, 0) is entry 0 and exists in each case, also with 15 patches. It is filled from
        // the fixture's constants and not the case's layout, so it would be drawable if the layout
        // were accepted.
        FillPatch(0, 0, {grass}, 2);
        TerrainTesting::ContextLog log;
        Prepare();
        // Exactly one message per set-up, however many patches the bad layout affects.
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
        EXPECT_EQ(nullptr, Build(0, 0, DetailDatabase::kBillboardGrass, 1.0f)) << c.message;
        EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    }
}

namespace
{
// A patch mesh written out from the definition, one vertex array per channel: the instances of
// each sample from its reseeded sequence, at the interpolated height, tinted and sized by the
// noise there, and either a camera-facing quad on the ground normal or the prototype turned about
// y, scaled and placed; indices the prototype's shifted by the vertices before.
struct ReferencePatch
{
    // The vertex arrays are parallel, with one entry per vertex, except that tangents stay empty
    // unless the mode is billboard grass.
    std::vector<Vector3f> positions, normals;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uvs, uvs2;
    std::vector<Vector4f> tangents;
    // Sixteen bits are enough because a patch stops at 50000 vertices.
    std::vector<UInt16> indices;
    // The first box covers the vertices and, for billboards, their offsets; the second covers only
    // vertices that a triangle uses. They differ when a prototype has unused vertices.
    AABB bounds = AABB::zero, submeshBounds = AABB::zero;
    UInt32 firstVertex = 0, vertexCount = 0;
};

// Gives the threshold of row j and column k, from 1/128 to 127/128. It is never 0 and never 1, so
// adding it to a whole count and truncating leaves that count as it was. Only the low three bits
// are used, so the pattern repeats after 8 samples.
float OrderedDither(int j, int k)
{
    int value = 0;
    for (int bit = 0; bit < 3; ++bit)
    {
        const int jb = (j >> bit) & 1, kb = (k >> bit) & 1;
        value = value * 4 + (((jb ^ kb) << 1) | jb);
    }
    return ((float)value + 0.5f) / 64.0f;
}

// Truncates to a count. Values below one are answered without converting, which also covers
// negative ones, as converting those to an unsigned integer is undefined.
UInt32 WholeCount(float value)
{
    return value < 1.0f ? 0u : (UInt32)value;
}

// Builds the expected mesh one vertex at a time: layers in stored order, samples row by row,
// instances in random order of draw. Prepare must have run, since prototypes without vertices are
// skipped. Results are compared to the bit, so the form and order of the arithmetic count as much
// as its value.
ReferencePatch MakeReferencePatch(DetailDatabase& details, const Heightmap& heightmap, int x, int z,
                                  const Vector3f& size, int renderMode, float density)
{
    ReferencePatch out;
    const int N = details.GetPatchCount(), S = details.GetPatchSamples();
    const DetailPatch& patch = details.GetPatches()[(size_t)(x + z * N)];
    const float G = (float)N * (float)S;
    const bool billboard = renderMode == DetailDatabase::kBillboardGrass;
    float largestHeight = 0, largestHalfWidth = 0;
    // The number of vertices written so far has two uses: it is what the cap is measured against,
    // and it is the base added to the next instance's indices.
    UInt32 written = 0, indicesWritten = 0;
    // The mesh never holds more than the counts give it, also where a layer cut short by the cap
    // would leave the next one room.
    UInt32 vertexCapacity, indexCapacity;
    // The limits come from the database's own count, so a wrong count would go unnoticed in this
    // reference; the tests with fixed numbers above cover it.
    details.ComputePatchCounts(x, z, renderMode, density, vertexCapacity, indexCapacity);
    Rand random(0);
    for (size_t s = 0; s < patch.layerIndices.size(); ++s)
    {
        const DetailPrototype& P = details.GetDetailPrototypes()[patch.layerIndices[s]];
        if (P.renderMode != renderMode || P.vertices.empty())
            continue;
        const UInt32 vc = (UInt32)P.vertices.size();
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
            {
                const UInt8 e = patch.numberOfObjects[s * (size_t)S * (size_t)S + (size_t)(j * S + k)];
                if (e == 0)
                    continue;
                // Whole instances that still fit below the cap. It applies before the density, so
                // near the cap a sample is thinned from the remaining room and not from its stored
                // count.
                const UInt32 budget = (DetailDatabase::kMaxPatchVertices - written) / vc;
                // For 7 objects at density 0.37 the sum is 2.59 plus the dither, which gives 3
                // instances where the dither is at least 0.41 and 2 elsewhere.
                UInt32 n = WholeCount((float)std::min<UInt32>(e, budget) * density + OrderedDither(j, k));
                // Both limits also keep written within the capacity, so the unsigned subtraction
                // cannot wrap in a later round.
                n = std::min(n, (vertexCapacity - written) / vc);
                if (!P.triangles.empty())
                    n = std::min(n, (indexCapacity - indicesWritten) / (UInt32)P.triangles.size());
                // Seeding per sample makes its instances independent of how many were placed
                // before it or in other patches. With N = 4 and S = 8, patch (3, 1), layer 1, row
                // 2, column 5 gets 13 * 1013 + (1 * 8 + 2) * 8 + 5 = 13254.
                random.SetSeed((UInt32)((N * x + z) * 1013 + (((int)s * S + j) * S + k)));
                for (UInt32 instance = 0; instance < n; ++instance)
                {
                    // The first draw is for u and the second for v. They are separate statements
                    // because the order of two draws within one expression is not fixed in
                    // general.
                    const float u = (float)x / (float)N + ((float)k + random.GetFloat()) / G;
                    const float v = (float)z / (float)N + ((float)j + random.GetFloat()) / G;
                    const Vector3f p(u * size.x, heightmap.GetInterpolatedHeight(u, v), v * size.z);
                    const float noise = (PerlinNoise2D(P.noiseSpread * p.x, P.noiseSpread * p.z) + 0.69f) / 1.483f;
                    const ColorRGBA32 tint = ColorRGBAfToRGBA32(
                        ColorRGBAf(P.healthyColor.r * noise + P.dryColor.r * (1 - noise),
                                   P.healthyColor.g * noise + P.dryColor.g * (1 - noise),
                                   P.healthyColor.b * noise + P.dryColor.b * (1 - noise),
                                   P.healthyColor.a * noise + P.dryColor.a * (1 - noise)));
                    for (UInt32 i = 0; i < vc; ++i)
                    {
                        ColorRGBA32 c;
                        ModulateColors32(&P.colors[i], &c, tint, 0, 1);
                        out.colors.push_back(c);
                        out.uvs.push_back(P.uvs[i]);
                        out.uvs2.push_back(Vector2f(u, v));
                    }
                    if (billboard)
                    {
                        const float h = P.minHeight + (P.maxHeight - P.minHeight) * noise;
                        // Written as minimum plus difference times noise, unlike the mesh branch,
                        // which weights both ends. The two forms can round differently, so neither
                        // may be rewritten as the other.
                        const float w = P.minWidth * 0.5f + (P.maxWidth - P.minWidth) * 0.5f * noise;
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        const Vector4f corners[4] = {{-w, 0, 0, 0}, {-w, h, 0, 0}, {w, h, 0, 0}, {w, 0, 0, 0}};
                        for (UInt32 i = 0; i < vc; ++i)
                        {
                            // The vertices of a billboard coincide at its point on the ground, and
                            // the shape is only in the tangents. The prototype's own vertex
                            // positions are not used in this mode.
                            out.positions.push_back(p);
                            out.normals.push_back(normal);
                            // There are offsets for four corners only. A vertex beyond them gets a
                            // zero tangent and stays at the instance's point.
                            out.tangents.push_back(i < 4 ? corners[i] : Vector4f(0, 0, 0, 0));
                        }
                        largestHeight = std::max(largestHeight, h);
                        largestHalfWidth = std::max(largestHalfWidth, w);
                    }
                    else
                    {
                        // A third draw, made only in this branch and after the two for the
                        // position. Billboards leave it out, so their next instance continues from
                        // a different place in the sequence.
                        const float angle = random.GetFloat() * 6.283185f;
                        // A turn about y, with the half angle that a quaternion needs.
                        const Quaternionf rotation(0, std::sin(angle / 2), 0, std::cos(angle / 2));
                        const float width = P.minWidth * (1 - noise) + P.maxWidth * noise;
                        const float height = P.minHeight * (1 - noise) + P.maxHeight * noise;
                        Matrix4x4f m;
                        // The prototype is scaled, then turned, then moved. The width serves for x
                        // and z alike, so the turn does not change the proportions.
                        m.SetTRS(p, rotation, Vector3f(width, height, width));
                        // Own normals are used only for vertex-lit meshes that have one for each
                        // vertex. Otherwise vertex-lit meshes point straight up, and waving grass
                        // takes the normal of the ground.
                        const bool ownNormals = renderMode == DetailDatabase::kVertexLit && P.normals.size() >= vc;
                        const Vector3f ground = renderMode == DetailDatabase::kWavingGrass
                                                    ? heightmap.GetInterpolatedNormal(u, v)
                                                    : Vector3f(0, 1, 0);
                        for (UInt32 i = 0; i < vc; ++i)
                        {
                            out.positions.push_back(m.MultiplyPoint3(P.vertices[i]));
                            // Normals are turned with the instance but neither scaled nor
                            // normalised, so their length is that of the prototype's.
                            out.normals.push_back(ownNormals ? RotateVectorByQuat(rotation, P.normals[i]) : ground);
                        }
                    }
                    // Uses written while it still counts only the earlier instances, so it must
                    // come before the addition below. The second quad's indices therefore start at
                    // 4.
                    for (UInt16 t : P.triangles)
                        out.indices.push_back((UInt16)(t + written));
                    written += vc;
                    indicesWritten += (UInt32)P.triangles.size();
                }
            }
    }
    MinMaxAABB box;
    for (const Vector3f& p : out.positions)
        box.Encapsulate(p);
    // With no positions the box would still be in its starting state, so the zero box is given
    // instead.
    out.bounds = out.positions.empty() ? AABB::zero : box.ToAABB();
    if (!out.indices.empty())
    {
        MinMaxAABB sub;
        // The search starts from the largest and smallest index possible, so the first index read
        // replaces both.
        UInt16 lowest = 0xFFFF, highest = 0;
        for (UInt16 i : out.indices)
        {
            sub.Encapsulate(out.positions[i]);
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
        out.submeshBounds = sub.ToAABB();
        out.firstVertex = lowest;
        // Both ends are included. For two five-vertex instances whose triangles use the first four
        // vertices, the indices run from 0 to 8, so the range holds 9 vertices and not 10.
        out.vertexCount = (UInt32)highest - lowest + 1;
    }
    if (billboard)
    {
        // Sideways the box grows by the larger of half-width and height. Upwards, extent and
        // centre both gain half the height, which raises the top by the full height and leaves the
        // bottom in place: a height of 2 adds 1 to each. The submesh box is not grown.
        const float m = std::max(largestHalfWidth, largestHeight);
        out.bounds.GetExtent().x += m;
        out.bounds.GetExtent().z += m;
        out.bounds.GetExtent().y += largestHeight * 0.5f;
        out.bounds.GetCenter().y += largestHeight * 0.5f;
    }
    return out;
}

template <class T>
void ExpectChannel(const Mesh& mesh, int channel, const std::vector<T>& expected, const char* what,
                   const std::string& where)
{
    // The number of vertices is not known here, so the caller must have compared it with the
    // expected one first, or the loop could read past the mesh.
    const auto got = mesh.GetVertexData().MakeStrideIterator<T>(channel);
    ASSERT_NE(nullptr, got.pointer) << what << " " << where;
    // Comparing memory makes even a zero of the other sign count as a difference. It stops at the
    // first one, so a wrong channel gives one message and not thousands.
    for (size_t i = 0; i < expected.size(); ++i)
        if (memcmp(&got[i], &expected[i], sizeof(T)) != 0)
        {
            ADD_FAILURE() << what << " of vertex " << i << " differs in " << where;
            return;
        }
}

void ExpectSameBits(const AABB& expected, const AABB& got, const char* what, const std::string& where)
{
    EXPECT_EQ(0, memcmp(&expected.GetCenter(), &got.GetCenter(), sizeof(Vector3f))) << what << " centre " << where;
    EXPECT_EQ(0, memcmp(&expected.GetExtent(), &got.GetExtent(), sizeof(Vector3f))) << what << " extent " << where;
}
} // namespace

// Every channel, index, vertex range and bound of the patch meshes, to the bit, against the
// definition: patches inside the terrain and on its far edges (clamped heights, normals beyond
// the sample window), several densities, a patch with nothing in it, the vertex cap reached with
// a five-vertex layer before a quad layer, and prototypes with their own normals; in AVX lanes
// (where the processor has them) and in the plain loop. One mesh takes every build in turn, as a
// renderer that rebuilds its patches does.
TEST_F(DetailPatches, EveryPatchMeshHoldsTheDefinitionsBitsInEveryChannel)
{
    const int billboard = AddQuadPrototype(DetailDatabase::kBillboardGrass);
    const int waving = AddQuadPrototype(DetailDatabase::kWavingGrass);
    const int lit = AddQuadPrototype(DetailDatabase::kVertexLit);
    const int five = AddQuadPrototype(DetailDatabase::kBillboardGrass);
    const int litFive = AddQuadPrototype(DetailDatabase::kVertexLit);
    const int oneTriangle = AddQuadPrototype(DetailDatabase::kBillboardGrass);
    const int plainLit = AddQuadPrototype(DetailDatabase::kVertexLit);      // no normals of its own
    const int manyBillboard = AddQuadPrototype(DetailDatabase::kBillboardGrass);
    const int manyWaving = AddQuadPrototype(DetailDatabase::kWavingGrass);
    FillPatch(1, 1, {billboard, waving, lit}, 3);
    FillPatch(3, 3, {billboard, waving, lit, plainLit, manyBillboard, manyWaving}, 7);  // the far corner
    FillPatch(0, 3, {waving, lit, billboard}, 2);     // the far edge in z, the near one in x
    FillPatch(2, 0, {five, billboard}, 255);          // past the vertex cap
    FillPatch(0, 0, {five, billboard}, 216);          // the cap cuts the first layer short of its count
    FillPatch(1, 0, {five, oneTriangle}, 216);        // and the next has room in the indices, not the vertices
    FillPatch(3, 1, {litFive, waving, lit}, 255);     // five-vertex meshes with their own normals, capped
    FillPatch(2, 2, {billboard, waving, lit}, 0);     // stored, but no instance anywhere
    // A sample pattern rather than one count: sparse and dense samples side by side.
    DetailPatch& mixed = Details().GetPatches()[1 + 2 * kPatches];
    // The reference taken above stays valid, because this refills the same patch in place. The
    // call is there to size the 3 * 64 counts, which the loop then replaces with values from 0 to
    // 10.
    FillPatch(1, 2, {waving, billboard, lit}, 0);
    for (size_t i = 0; i < mixed.numberOfObjects.size(); ++i)
        mixed.numberOfObjects[i] = (UInt8)((i * 37) % 11);
    // Has to precede the edits below, which change the geometry that this set-up makes.
    Prepare();
    // Geometry the quads lack: vertices no triangle uses (up to ten in all), tilted own normals, one colour
    // and size per prototype, and layers growing downward and sideways.
    std::vector<DetailPrototype>& prototypes = Details().GetDetailPrototypes();
    // A prototype gains one vertex for each time it is listed, so the two last ones end with nine
    // and ten. That is just over the eight floats of an AVX register, so both a full lane and a
    // remainder are exercised.
    for (int p : {five, litFive, manyBillboard, manyBillboard, manyBillboard, manyBillboard, manyBillboard,
                  manyWaving, manyWaving, manyWaving, manyWaving, manyWaving, manyWaving})
    {
        // The number of vertices added so far, 0 for the first, which puts each added vertex in a
        // different place.
        const float n = (float)prototypes[(size_t)p].vertices.size() - 4.0f;
        prototypes[(size_t)p].vertices.push_back(Vector3f(0.25f - 0.2f * n, 0.5f + 0.1f * n, -0.75f + 0.3f * n));
        prototypes[(size_t)p].uvs.push_back(Vector2f(0.5f, 0.5f));
        prototypes[(size_t)p].colors.push_back(ColorRGBA32(30, 200, 90, 128));
    }
    for (int p : {lit, litFive})
    {
        // Must follow the loop that adds vertices: with only four normals for its five vertices,
        // litFive would no longer count as having its own.
        prototypes[(size_t)p].normals.clear();
        for (size_t i = 0; i < prototypes[(size_t)p].vertices.size(); ++i)
            prototypes[(size_t)p].normals.push_back(Vector3f(0.6f - 0.3f * (float)i, 0.7f, -0.2f + 0.1f * (float)i));
    }
    // Leaves three indices for four vertices, so that when this layer comes second the room in
    // vertices runs out before the room in indices.
    prototypes[(size_t)oneTriangle].triangles.resize_uninitialized(3);
    // Low noise now gives a negative height, which turns the mesh upside down. The negative
    // maximum width below likewise mirrors instances, and the colour outside 0 to 1 tests the
    // conversion to bytes at both ends.
    prototypes[(size_t)waving].minHeight = -0.5f;
    prototypes[(size_t)waving].noiseSpread = 0.37f;
    prototypes[(size_t)lit].maxWidth = -2.0f;
    prototypes[(size_t)lit].healthyColor = ColorRGBAf(1.2f, -0.1f, 0.5f, 0.25f);

    const Vector3f size = terrain->GetHeightmap().GetSize();
    Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
    meshes.push_back(mesh);
    struct Case
    {
        int x, z;
        float density;
    };
    // Density 0 and the patch with zero counts both give an empty mesh, which has to replace what
    // the previous build left in the shared one.
    const Case cases[] = {{1, 1, 1.0f}, {3, 3, 1.0f}, {3, 3, 0.37f}, {0, 3, 0.8f}, {2, 0, 1.0f}, {2, 0, 0.72f},
                          {3, 1, 1.0f}, {3, 1, 0.55f}, {2, 2, 1.0f}, {1, 2, 1.0f}, {1, 2, 0.5f}, {1, 1, 0.0f},
                          {0, 0, 0.72f}, {1, 0, 0.72f}};
    int built = 0, shortOfTheCounts = 0;
    for (bool lanes : {true, false})
    for (const Case& c : cases)
        for (int mode : {DetailDatabase::kBillboardGrass, DetailDatabase::kVertexLit, DetailDatabase::kWavingGrass})
        {
            // A setting outside the mesh, so it is made for each build and put back to true after
            // the loops.
            SetVectorLanesEnabled(lanes);
            const std::string where = "patch (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ") mode " +
                                      std::to_string(mode) + " density " + std::to_string(c.density) +
                                      (lanes ? " in lanes" : " in the plain loop");
            const ReferencePatch expected =
                MakeReferencePatch(Details(), terrain->GetHeightmap(), c.x, c.z, size, mode, c.density);
            Details().GeneratePatchMesh(*mesh, c.x, c.z, size, mode, c.density);
            UInt32 counted, countedIndices;
            Details().ComputePatchCounts(c.x, c.z, mode, c.density, counted, countedIndices);
            if (expected.positions.size() < counted)
                ++shortOfTheCounts;
            // Fatal, because the comparisons below read as many vertices as the reference has.
            ASSERT_EQ(expected.positions.size(), (size_t)mesh->GetVertexCount()) << where;
            ASSERT_EQ(1u, mesh->GetSubMeshCount()) << where;
            ASSERT_EQ(expected.indices.size(), (size_t)mesh->GetTotalIndexCount()) << where;
            if (!expected.positions.empty())
                ++built;
            // Compared as a whole and not bit by bit, so a channel too many fails as well. Since
            // the mesh is reused, the tangents of a billboard build must be gone in the vertex-lit
            // one that follows.
            UInt32 mask = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelColor) |
                          (1u << kChannelUV) | (1u << kChannelUV2);
            if (mode == DetailDatabase::kBillboardGrass)
                mask |= 1u << kChannelTangent;
            EXPECT_EQ(mask, mesh->GetAvailableChannels()) << where;
            ExpectChannel(*mesh, kChannelPosition, expected.positions, "position", where);
            ExpectChannel(*mesh, kChannelNormal, expected.normals, "normal", where);
            ExpectChannel(*mesh, kChannelColor, expected.colors, "colour", where);
            ExpectChannel(*mesh, kChannelUV, expected.uvs, "uv", where);
            ExpectChannel(*mesh, kChannelUV2, expected.uvs2, "uv2", where);
            if (mode == DetailDatabase::kBillboardGrass)
                ExpectChannel(*mesh, kChannelTangent, expected.tangents, "tangent", where);
            // An empty patch's index arrays may have no storage at all: nothing to compare.
            if (!expected.indices.empty())
                EXPECT_EQ(0, memcmp(expected.indices.data(), mesh->GetIndexBuffer().data(), expected.indices.size() * 2))
                    << "indices of " << where;
            const SubMesh& sub = mesh->GetSubMesh(0);
            EXPECT_EQ(0u, sub.firstByte) << where;
            EXPECT_EQ((int)kPrimitiveTriangles, sub.topology) << where;
            EXPECT_EQ(expected.firstVertex, sub.firstVertex) << where;
            EXPECT_EQ(expected.vertexCount, sub.vertexCount) << where;
            ExpectSameBits(expected.bounds, mesh->GetBounds(), "bounds", where);
            ExpectSameBits(expected.submeshBounds, sub.localAABB, "submesh bounds", where);
        }
    SetVectorLanesEnabled(true);
    // The loops make 2 * 14 * 3 = 84 builds, some of them empty on purpose. Without this limit the
    // test could pass by comparing nothing but empty meshes.
    EXPECT_GE(built, 40) << "the table builds meshes, not only empty ones";
    // Patches (0, 0) and (1, 0) at density 0.72 are such meshes in billboard mode, and each is
    // built in lanes and in the plain loop, which already gives four.
    EXPECT_GE(shortOfTheCounts, 4) << "the table has meshes that hold fewer vertices than counted";
}
