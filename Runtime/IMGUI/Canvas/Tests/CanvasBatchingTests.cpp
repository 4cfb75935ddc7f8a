// Canvas batching without a GPU: the depth sort of overlapping renderers into batches, masks with
// their stencil copies and entry order, nested canvases, the integer colour arithmetic, normals,
// tangents and position uvs, the mesh split past 65,536 vertices, and the overlay canvas's rect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/IMGUI/Canvas/CanvasBatcher.h"
#include "Runtime/IMGUI/Canvas/CanvasManager.h"
#include "Runtime/IMGUI/Canvas/Tests/CanvasTestWorld.h"
#include "Runtime/Shaders/Material.h"

using namespace CanvasTesting;

namespace
{
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// The renderers of each batch, by the vertices' x in the batch mesh (each test quad starts at a
// distinct x).
std::vector<std::vector<float>> BatchLefts(UI::Canvas& canvas)
{
    // One list per batch, in batch order; a nested canvas leaves an empty list, so positions in
    // the result match positions in batches.
    std::vector<std::vector<float>> out;
    const UI::CanvasBatches& batches = canvas.GetBatches();
    for (const UI::CanvasBatch& batch : batches.batches)
    {
        std::vector<float> lefts;
        if (!batch.nestedCanvas)
        {
            Mesh& mesh = *batches.meshes[(size_t)batch.mesh];
            MeshIndexList indices;
            mesh.GetIndicesForSubMesh(indices, (UInt32)batch.submesh);
            std::vector<Vector3f> positions(mesh.GetVertexCount());
            mesh.ExtractVertexArray(positions.data());
            // Six indices make one quad and the first of them is the quad's first corner, so a
            // step of six reads one left edge per quad.
            for (size_t i = 0; i < indices.size(); i += 6)
                lefts.push_back(positions[indices[i]].x);
        }
        out.push_back(lefts);
    }
    return out;
}

// A root canvas with one stencil material. Quads that share this material and lie apart can be
// batched together, so in the tests below a split points to depth, a mask or a nested canvas.
struct Scene : CanvasScene
{
    Scene()
    {
        shader = &MakeShader(kStencilShader);
        material = &MakeMaterial(*shader);
        root = &MakeUI("canvas");
        canvas = &AddCanvas(*root);
    }
    Shader* shader = nullptr;
    Corva::Material* material = nullptr;
    Corva::GameObject* root = nullptr;
    UI::Canvas* canvas = nullptr;
};
} // namespace

TEST(CanvasBatching, RenderersThatDoNotOverlapShareABatchAndAnOverlapStartsADeeperOne)
{
    {
        Scene scene;
        for (float x : {0.0f, 20.0f, 40.0f})
            scene.AddQuad(scene.MakeUI("r", scene.root), x, 0, x + 10, 10, scene.material);
        ASSERT_TRUE(scene.canvas->PrepareBatches());
        EXPECT_EQ(BatchLefts(*scene.canvas), (std::vector<std::vector<float>>{{0, 20, 40}})) << "one batch";
    }
    {
        // Q (at 5) overlaps P (at 0); R (at 40) overlaps neither: depths 0, 1, 0.
        Scene scene;
        for (float x : {0.0f, 5.0f, 40.0f})
            scene.AddQuad(scene.MakeUI("r", scene.root), x, 0, x + 10, 10, scene.material);
        std::vector<int> depths;
        // PrepareBatches fills the entries that ComputeDepths then reads.
        ASSERT_TRUE(scene.canvas->PrepareBatches());
        UI::CanvasBatcher::ComputeDepths(scene.canvas->GetRenderData().entries.data(), 3, depths);
        EXPECT_EQ(depths, (std::vector<int>{0, 1, 0}));
        // R joins P's batch and is drawn before Q although it comes later in the hierarchy; the
        // two do not overlap, so the picture is the same.
        EXPECT_EQ(BatchLefts(*scene.canvas), (std::vector<std::vector<float>>{{0, 40}, {5}}));
    }
    {
        // Touching rectangles count as overlapping.
        Scene scene;
        // The first quad ends at x = 10 where the second begins, so the second gets depth 1 and a
        // batch of its own.
        for (float x : {0.0f, 10.0f})
            scene.AddQuad(scene.MakeUI("r", scene.root), x, 0, x + 10, 10, scene.material);
        ASSERT_TRUE(scene.canvas->PrepareBatches());
        EXPECT_EQ(BatchLefts(*scene.canvas).size(), 2u);
    }
}

// Four renderers give five entries, because the mask appears twice: once before its children with
// the write material and once after them with the undo material, using the same vertices. The
// unrelated renderer follows the undo entry and so lies outside the mask.
TEST(CanvasBatching, AMaskClosesAfterItsChildrenWithStencilCopies)
{
    Scene scene;
    Corva::GameObject& maskObject = scene.MakeUI("mask", scene.root);
    UI::UIRenderer& mask = scene.AddQuad(maskObject, 0, 0, 50, 50, scene.material);
    mask.SetIsMask(true);
    UI::UIRenderer& first = scene.AddQuad(scene.MakeUI("child 1", &maskObject), 1, 1, 9, 9, scene.material);
    UI::UIRenderer& second = scene.AddQuad(scene.MakeUI("child 2", &maskObject), 11, 1, 19, 9, scene.material);
    UI::UIRenderer& other = scene.AddQuad(scene.MakeUI("unrelated", scene.root), 100, 0, 110, 10, scene.material);
    scene.canvas->CollectRenderers();
    const auto& entries = scene.canvas->GetRenderData().entries;
    ASSERT_EQ(entries.size(), 5u);
    const int modes[] = {UI::kCanvasMaskWrite, UI::kCanvasMaskNone, UI::kCanvasMaskNone, UI::kCanvasMaskUndo,
                         UI::kCanvasMaskNone};
    const UIVertex* sources[] = {mask.GetVertices(), first.GetVertices(), second.GetVertices(), mask.GetVertices(),
                                 other.GetVertices()};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(entries[i].maskMode, modes[i]) << "entry " << i;
        EXPECT_EQ(entries[i].vertices, sources[i]) << "entry " << i;
    }
    EXPECT_EQ(entries[0].material, mask.GetStencilMaterialID());
    EXPECT_EQ(entries[3].material, mask.GetStencilUndoMaterialID());
    // Children keep the material they were given; in these entries the mask alone is drawn with
    // copies.
    EXPECT_EQ(entries[1].material, scene.material->GetInstanceID());

    auto* write = dynamic_cast<Corva::Material*>(FindInstanceID(mask.GetStencilMaterialID()));
    auto* undo = dynamic_cast<Corva::Material*>(FindInstanceID(mask.GetStencilUndoMaterialID()));
    ASSERT_NE(write, nullptr);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(write->GetFloat(ID("_StencilOp")), 3.0f);
    EXPECT_EQ(undo->GetFloat(ID("_StencilOp")), 4.0f);
    // The undo entry draws the mask's quad again after its children, so a colour mask of 0 keeps
    // it from painting over them.
    EXPECT_EQ(undo->GetFloat(ID("_ColorMask")), 0.0f);
    EXPECT_EQ(undo->GetFloat(ID("_Stencil")), 3.0f) << "one above the source's 2";
    EXPECT_EQ(write->GetFloat(ID("_ColorMask")), 15.0f) << "the write copy keeps the colour mask";
}

TEST(CanvasBatching, TheSameMaterialAgainMakesNoCopiesAndAMaterialWithoutAStencilKeepsItsOwn)
{
    Scene scene;
    UI::UIRenderer& renderer = scene.AddQuad(scene.MakeUI("r", scene.root), 0, 0, 10, 10, scene.material);
    // The ids are kept as plain integers, so they can still be looked up after the copies are
    // gone.
    const int write = renderer.GetStencilMaterialID(), undo = renderer.GetStencilUndoMaterialID();
    EXPECT_FALSE(renderer.SetMaterialWithStencil(scene.material, nullptr));
    EXPECT_EQ(renderer.GetStencilMaterialID(), write);
    EXPECT_EQ(renderer.GetStencilUndoMaterialID(), undo);
    std::vector<int> materials;
    FindAllDerivedObjectIDs(Corva::Material::ClassID, &materials, 0);
    const size_t count = materials.size();
    renderer.SetMaterialWithStencil(scene.material, nullptr);
    materials.clear();
    FindAllDerivedObjectIDs(Corva::Material::ClassID, &materials, 0);
    EXPECT_EQ(materials.size(), count) << "no copies made";

    Corva::Material& plain = scene.MakeMaterial(scene.MakeShader(kPlainShader));
    EXPECT_TRUE(renderer.SetMaterialWithStencil(&plain, nullptr));
    EXPECT_EQ(FindInstanceID(write), nullptr) << "the old copies are destroyed";
    auto* plainUndo = dynamic_cast<Corva::Material*>(FindInstanceID(renderer.GetStencilUndoMaterialID()));
    ASSERT_NE(plainUndo, nullptr);
    EXPECT_FALSE(plainUndo->HasProperty(ID("_Stencil"))) << "left as copied: the source has none";
    EXPECT_EQ(plainUndo->GetFloat(ID("_StencilOp")), 4.0f);
}

TEST(CanvasBatching, ANestedCanvasGetsOneEntryBetweenItsParentsRenderers)
{
    Scene scene;
    scene.AddQuad(scene.MakeUI("before", scene.root), 0, 0, 10, 10, scene.material);
    Corva::GameObject& nestedObject = scene.MakeUI("nested", scene.root);
    UI::Canvas& nested = scene.AddCanvas(nestedObject);
    scene.AddQuad(scene.MakeUI("inner", &nestedObject), 0, 0, 10, 10, scene.material);
    scene.AddQuad(scene.MakeUI("after", scene.root), 30, 0, 40, 10, scene.material);
    ASSERT_EQ(nested.GetParentCanvas(), scene.canvas);
    ASSERT_TRUE(scene.canvas->PrepareBatches());
    const auto& entries = scene.canvas->GetRenderData().entries;
    ASSERT_EQ(entries.size(), 3u) << "before, the nested canvas, after; the inner renderer is the nested canvas's";
    EXPECT_FALSE(entries[0].nestedCanvas);
    EXPECT_TRUE(entries[1].nestedCanvas);
    EXPECT_EQ(entries[1].nestedCanvasID, nested.GetInstanceID());
    EXPECT_EQ(nested.GetSortKey(), 0.0f);
    // The nested canvas prepares its own batches; its one entry is the inner renderer left out of
    // the parent's three.
    ASSERT_TRUE(nested.PrepareBatches());
    EXPECT_EQ(nested.GetRenderData().entries.size(), 1u);
    // The nested canvas's bounds run from its anchored position (0, 0) by its size delta (100, 100):
    // over "before" (depth 1) and under "after" (depth 2), so it is drawn between their batches.
    EXPECT_EQ(entries[1].canvasRect, Rectf(0, 0, 100, 100));
    const auto lefts = BatchLefts(*scene.canvas);
    // The empty list is the nested canvas's batch. It overlaps both neighbours, so the outer quads
    // at x 0 and 30 cannot share a batch, although they lie apart and have the same material.
    EXPECT_EQ(lefts, (std::vector<std::vector<float>>{{0}, {}, {30}}));
    ASSERT_EQ(scene.canvas->GetBatches().batches.size(), 3u);
    EXPECT_TRUE(scene.canvas->GetBatches().batches[1].nestedCanvas);
}

// r' = (r (R + 1)) >> 8 per channel; the alpha first scaled by the canvas alpha byte A8:
// A' = (A (A8 + 1)) >> 8, a' = (a (A' + 1)) >> 8.
TEST(CanvasBatching, ColoursScaleWithIntegerArithmeticOverATableOfAlphas)
{
    struct Case
    {
        float alpha;
        ColorRGBA32 vertex, tint;
        ColorRGBA32 expected;
        int alphaByte;
    };
    // Adding 1 to the factor makes 255 leave a channel unchanged, since (c * 256) >> 8 = c. Second
    // row: red is (200 * 129) >> 8 = 100 and green (100 * 65) >> 8 = 25. Fifth row: the alpha byte
    // is 64, the scaled tint alpha (255 * 65) >> 8 = 64, and the vertex alpha (40 * 65) >> 8 = 10;
    // a tint of 1 on blue 30 gives 60 >> 8 = 0.
    const Case cases[] = {
        {0.5f, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 128}, 128},
        {1.0f, {200, 100, 50, 255}, {128, 64, 255, 255}, {100, 25, 50, 255}, 255},
        {1.0f, {255, 255, 255, 200}, {255, 255, 255, 100}, {255, 255, 255, 78}, 255},
        {0.0f, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, 0},
        {0.25f, {10, 20, 30, 40}, {0, 255, 1, 255}, {0, 20, 0, 10}, 64},
        // A stored alpha past 1 that loading never clamped draws opaque, not at (382 mod 256) = 126.
        {1.5f, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, 255},
        {-0.5f, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alpha);
        const int a8 = UI::CanvasBatcher::AlphaByte(c.alpha);
        EXPECT_EQ(a8, c.alphaByte);
        const ColorRGBA32 got = UI::CanvasBatcher::Tint(c.vertex, c.tint, (uint8_t)a8);
        EXPECT_EQ(got, c.expected) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
    // Through a canvas: m_Alpha 0.5, a renderer alpha of 255: vertex alpha 128.
    Scene scene;
    scene.canvas->SetAlpha(0.5f);
    scene.AddQuad(scene.MakeUI("r", scene.root), 0, 0, 10, 10, scene.material);
    ASSERT_TRUE(scene.canvas->PrepareBatches());
    Mesh& mesh = *scene.canvas->GetBatches().meshes[0];
    std::vector<ColorRGBA32> colors(mesh.GetVertexCount());
    mesh.GetColors32(colors.data());
    EXPECT_EQ(colors[0], ColorRGBA32(255, 255, 255, 128));
}

// The batch's vertices are written straight into the mesh and tinted per vertex, skipping the
// tint where it changes nothing (opaque white at full alpha): every vertex of two quads of four
// different colours, one renderer white and one tinted, moved by their matrices, at canvas alphas
// 1 and 0.5. Each channel is worked out as (c * (t + 1)) >> 8, the alpha's tint scaled first.
TEST(CanvasBatching, EveryVertexIsMovedAndTintedByItsOwnRenderer)
{
    // The entries are made by hand, without a Scene, so the test asks for the canvas world itself
    // before it builds meshes.
    EnsureCanvasWorld();
    const ColorRGBA32 vertexColors[4] = {{200, 100, 50, 255}, {10, 20, 30, 40}, {255, 0, 128, 7}, {1, 254, 99, 200}};
    std::vector<UIVertex> vertices;
    // The colour table is shifted by one for the second quad, so equal corners of the two quads
    // differ and a mix-up between renderers would show. The colour passed to Quad is overwritten.
    for (int r = 0; r < 2; ++r)
    {
        std::vector<UIVertex> quad = Quad(20.0f * r, 0, 20.0f * r + 10, 10, ColorRGBA32(0, 0, 0, 0));
        for (int v = 0; v < 4; ++v)
            quad[(size_t)v].color = vertexColors[(v + r) % 4];
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    const ColorRGBA32 tints[2] = {{255, 255, 255, 255}, {128, 64, 255, 100}};
    std::vector<UI::CanvasRendererEntry> entries(2);
    for (int r = 0; r < 2; ++r)
    {
        UI::CanvasRendererEntry& e = entries[(size_t)r];
        e.matrix.SetIdentity();
        // Elements 12 and 13 hold the translation in x and y: (5, -3) for the first entry and (6,
        // -3) for the second.
        e.matrix[12] = 5.0f + (float)r;
        e.matrix[13] = -3.0f;
        e.material = 1;
        e.color = tints[r];
        // The entries point into vertices, so the vector must be complete before this loop;
        // another insert could move its storage.
        e.vertices = vertices.data() + 4 * r;
        e.vertexCount = 4;
        // The rectangles lie apart and the material is the same, so both entries land in one batch
        // and one mesh of eight vertices.
        e.canvasRect = Rectf(20.0f * r, 0, 10, 10);
    }
    for (float alpha : {1.0f, 0.5f})
    {
        SCOPED_TRACE(alpha);
        const unsigned alphaByte = alpha == 1.0f ? 255 : 128;
        UI::CanvasBatches batches;
        UI::CanvasBatcher::BuildBatches(entries.data(), 2, alpha, false, false, batches);
        ASSERT_EQ(batches.meshes.size(), 1u);
        Mesh& mesh = *batches.meshes[0];
        ASSERT_EQ(mesh.GetVertexCount(), 8u);
        std::vector<ColorRGBA32> colors(8);
        std::vector<Vector3f> positions(8);
        std::vector<Vector2f> uvs(8);
        mesh.GetColors32(colors.data());
        mesh.ExtractVertexArray(positions.data());
        mesh.ExtractUVArray(0, uvs.data());
        for (int r = 0; r < 2; ++r)
            for (int v = 0; v < 4; ++v)
            {
                const int at = 4 * r + v;
                const ColorRGBA32 c = vertexColors[(v + r) % 4], t = tints[r];
                // Traced for vertex 4 at canvas alpha 0.5: the tint alpha is (100 * 129) >> 8 =
                // 50, so the vertex alpha 40 becomes (40 * 51) >> 8 = 7, and red 10 becomes (10 *
                // 129) >> 8 = 5.
                const unsigned a = (t.a * (alphaByte + 1)) >> 8;
                const ColorRGBA32 expected((uint8_t)((c.r * (t.r + 1u)) >> 8), (uint8_t)((c.g * (t.g + 1u)) >> 8),
                                           (uint8_t)((c.b * (t.b + 1u)) >> 8), (uint8_t)((c.a * (a + 1u)) >> 8));
                EXPECT_EQ(colors[(size_t)at], expected) << "vertex " << at;
                const UIVertex& source = vertices[(size_t)at];
                EXPECT_EQ(positions[(size_t)at], Vector3f(source.position.x + 5.0f + (float)r, source.position.y - 3.0f, 0.0f))
                    << "vertex " << at;
                EXPECT_EQ(uvs[(size_t)at], source.uv) << "vertex " << at;
            }
        // This batch set belongs to the test, not to a canvas, so its meshes are destroyed here
        // before the next alpha builds a new set.
        batches.Destroy();
    }
}

TEST(CanvasBatching, NormalsTangentsAndPositionUVsComeFromTheEntryMatrixAndTheLocalPositions)
{
    Scene scene;
    scene.canvas->SetNormals(true);
    scene.canvas->SetPositionUVs(true);
    Corva::GameObject& turned = scene.MakeUI("turned", scene.root);
    // 90 degrees about z: x goes to y.
    turned.GetTransform()->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    turned.GetTransform()->SetLocalPosition(Vector3f(100, 0, 0));
    scene.AddQuad(turned, 2, 3, 6, 8, scene.material);
    ASSERT_TRUE(scene.canvas->PrepareBatches());
    Mesh& mesh = *scene.canvas->GetBatches().meshes[0];
    ASSERT_EQ(mesh.GetVertexCount(), 4u);
    std::vector<Vector3f> positions(4);
    std::vector<Vector2f> uv1(4);
    mesh.ExtractVertexArray(positions.data());
    mesh.ExtractUVArray(1, uv1.data());
    StrideIterator<Vector3f> normals = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kChannelNormal);
    StrideIterator<Vector4f> tangents = mesh.GetVertexData().MakeStrideIterator<Vector4f>(kChannelTangent);
    ASSERT_NE(normals.pointer, nullptr);
    ASSERT_NE(tangents.pointer, nullptr);
    // Local (2, 3) turned to (-3, 2), moved by (100, 0).
    EXPECT_NEAR(positions[0].x, 97, 1e-4);
    EXPECT_NEAR(positions[0].y, 2, 1e-4);
    for (int v = 0; v < 4; ++v)
    {
        // A turn about z leaves the normal's z alone, while the tangent turns with the matrix; its
        // w is not part of the direction and stays -1.
        EXPECT_NEAR(normals[v].z, -1, 1e-5);
        EXPECT_NEAR(tangents[v].y, 1, 1e-5) << "(1, 0, 0) turned to (0, 1, 0)";
        EXPECT_NEAR(tangents[v].x, 0, 1e-5);
        EXPECT_EQ(tangents[v].w, -1.0f);
    }
    EXPECT_EQ(uv1[0], Vector2f(2, 3)) << "the local position, not the canvas one";
    EXPECT_EQ(uv1[2], Vector2f(6, 8));
}

// 70,000 vertices of one material: the first mesh takes 65,536, the rest go into a second
// "BatchedMesh"; every triangle indexes the four vertices of its own quad.
TEST(CanvasBatching, PastSixtyFiveThousandVerticesTheBatchesGoOnInAFurtherMesh)
{
    Scene scene;
    // 17,500 quads: 65,536 / 4 = 16,384 of them fill the first mesh and 1,116, or 4,464 vertices,
    // go into the second.
    const int quads = 70000 / 4;
    std::vector<UIVertex> vertices;
    for (int q = 0; q < quads; ++q)
    {
        // Each quad starts at x equal to its number, and floats hold these whole numbers exactly,
        // so a position tells which quad it belongs to.
        const std::vector<UIVertex> quad = Quad(float(q), 0, float(q) + 0.5f, 1, ColorRGBA32(255, 255, 255, 255));
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    UI::UIRenderer& renderer = scene.AddQuad(scene.MakeUI("many", scene.root), 0, 0, 1, 1, scene.material);
    renderer.SetVertices(vertices.data(), (int)vertices.size());
    ASSERT_TRUE(scene.canvas->PrepareBatches());
    const UI::CanvasBatches& batches = scene.canvas->GetBatches();
    ASSERT_EQ(batches.meshes.size(), 2u);
    EXPECT_EQ(batches.meshes[0]->GetVertexCount(), 65536u);
    EXPECT_EQ(batches.meshes[1]->GetVertexCount(), 70000u - 65536u);
    EXPECT_STREQ(batches.meshes[1]->GetName(), "BatchedMesh");
    ASSERT_EQ(batches.batches.size(), 2u);
    // Counts on across both batches, so the quad order is also checked where the mesh changes.
    int quadSeen = 0;
    for (const UI::CanvasBatch& batch : batches.batches)
    {
        Mesh& mesh = *batches.meshes[(size_t)batch.mesh];
        MeshIndexList indices;
        mesh.GetIndicesForSubMesh(indices, (UInt32)batch.submesh);
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.ExtractVertexArray(positions.data());
        ASSERT_EQ(indices.size() % 6, 0u);
        for (size_t i = 0; i < indices.size(); i += 6, ++quadSeen)
        {
            // The indices count from the start of their own mesh. The first quad of the second
            // mesh is looked up in that mesh's positions and must still carry x = 16,384.
            const UInt32 base = indices[i];
            const UInt32 expected[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(indices[i + k], expected[k]) << "quad " << quadSeen;
            ASSERT_EQ(base % 4, 0u);
            ASSERT_FLOAT_EQ(positions[base].x, float(quadSeen)) << "the quad's own vertices";
        }
    }
    EXPECT_EQ(quadSeen, quads);
}

// Seven vertices make 7 / 4 = 1 whole quad, so the mesh holds four and the other three do not even
// form a triangle.
TEST(CanvasBatching, ARemainderOfFewerThanFourVerticesIsLeftOut)
{
    Scene scene;
    std::vector<UIVertex> vertices = Quad(0, 0, 1, 1, ColorRGBA32(255, 255, 255, 255));
    const std::vector<UIVertex> more = Quad(2, 0, 3, 1, ColorRGBA32(255, 255, 255, 255));
    vertices.insert(vertices.end(), more.begin(), more.begin() + 3);
    UI::UIRenderer& renderer = scene.AddQuad(scene.MakeUI("odd", scene.root), 0, 0, 1, 1, scene.material);
    renderer.SetVertices(vertices.data(), 7);
    ASSERT_TRUE(scene.canvas->PrepareBatches());
    EXPECT_EQ(scene.canvas->GetBatches().meshes[0]->GetVertexCount(), 4u);
}

namespace
{
// The window rectangle that Screen reports in place of a real window. The getter is passed as a
// plain function, so the rectangle sits at namespace scope.
Rectf g_Screen(0, 0, 640, 960);
void Screen(Rectf& rect)
{
    rect = g_Screen;
}
} // namespace

TEST(CanvasManagerTest, ARootOverlayCanvasFillsTheScreenAndMovingItInZResorts)
{
    // Set before the canvases exist, since the root rectangle is taken from it. The inner block
    // ends the scene before the getter is taken away again.
    SetRenderManagerWindowRectGetter(&Screen);
    {
        CanvasScene scene;
        Corva::GameObject& a = scene.MakeUI("a");
        UI::Canvas& first = scene.AddCanvas(a, UI::Canvas::kScreenSpaceOverlay);
        first.UpdateRootRect();
        auto& rect = *static_cast<UI::RectTransform*>(a.GetComponentExactClass(UI::RectTransform::ClassID));
        EXPECT_EQ(rect.GetSizeDelta(), Vector2f(640, 960));
        // The position is the centre of the screen. With the anchors at 0 and a pivot of 0.5,
        // CalculateRect puts x at 320 - 640 * 0.5 = 0 and y at 480 - 960 * 0.5 = 0.
        EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(320, 480));
        EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0, 0));
        EXPECT_EQ(a.GetTransform()->GetLocalScale(), Vector3f(1, 1, 1));

        Corva::GameObject& b = scene.MakeUI("b");
        UI::Canvas& second = scene.AddCanvas(b, UI::Canvas::kScreenSpaceOverlay);
        // Held by reference, so the new order after UpdateHierarchy shows in it without asking
        // again.
        const auto& list = UI::GetCanvasManager().GetCanvases();
        ASSERT_EQ(list.size(), 2u);
        // Both at z 0: the first stays first. Moving the second to z 0.5 puts it before.
        EXPECT_EQ(list[0], &first);
        b.GetTransform()->SetLocalPosition(Vector3f(320, 480, 0.5f));
        second.UpdateHierarchy();
        EXPECT_EQ(list[0], &second) << "the larger key first";
        EXPECT_FLOAT_EQ(second.GetSortKey(), 0.5f);
    }
    SetRenderManagerWindowRectGetter(nullptr);
}

// The depth of each entry is 1 + the deepest earlier entry its rectangle overlaps (closed
// intervals), worked out here pair by pair, for many rectangles of mixed sizes (some not finite),
// which the batcher finds through its grid.
TEST(CanvasBatching, DepthsOfManyRectanglesAreThoseOfEveryEarlierPair)
{
    std::vector<UI::CanvasRendererEntry> entries(600);
    // A fixed seed gives the same sequence on every run; the unsigned multiplication wraps, which
    // is defined. Dropping the low 8 bits leaves out the ones that repeat soonest, and the result
    // runs from 0.0 to 999.9.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10.0f;
    };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Ordinary sizes stay below 50, while entries at multiples of 50 are 900 wide and those at
        // multiples of 70 are 800 high, so small and large rectangles mix. Every third width is
        // negative and is not put in order first: x = 100 with width -20 has x + width = 80.
        const float w = i % 50 == 0 ? 900.0f : next() / 20.0f, h = i % 70 == 0 ? 800.0f : next() / 20.0f;
        entries[i].canvasRect = Rectf(next(), next(), i % 3 == 0 ? -w : w, h);
    }
    // With NaN in x both comparisons on x are false, so entry 7 overlaps nothing and keeps depth
    // 0. Entry 8 reaches right without end, and entry 9 has no size at all.
    entries[7].canvasRect = Rectf(std::nanf(""), 0, 10, 10);
    entries[8].canvasRect = Rectf(0, 0, INFINITY, 10);
    entries[9].canvasRect = Rectf(entries[3].canvasRect.x, entries[3].canvasRect.y, 0, 0);
    // Closed intervals, so a shared edge is enough. A rectangle at x = 100 with width -20 overlaps
    // in x when the other one starts at 80 or before and ends at 100 or beyond.
    auto overlaps = [](const Rectf& a, const Rectf& b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    };
    std::vector<int> expected(entries.size(), 0);
    // i goes upward, so expected[j] is final by the time a later entry reads it. If a second entry
    // overlaps the first and a third the second, they get 0, 1 and 2; an entry with no earlier
    // overlap stays at 0.
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (overlaps(entries[i].canvasRect, entries[j].canvasRect))
                expected[i] = std::max(expected[i], expected[j] + 1);
    std::vector<int> depths;
    UI::CanvasBatcher::ComputeDepths(entries.data(), (int)entries.size(), depths);
    EXPECT_EQ(depths, expected);
    // Without deep stacks, two lists of mostly zeros could agree and prove little.
    EXPECT_GT(*std::max_element(depths.begin(), depths.end()), 3) << "the rectangles do overlap";
}
