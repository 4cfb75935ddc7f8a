// Batches drawn through the GL ES devices on Mesa: a grid of small meshes and sprites drawn one by one
// and drawn batched gives the same bytes, both equal to the picture worked out here (each object a
// rectangle of its colour on pixel boundaries, so the CPU and the GPU transforms cover the same
// pixels), and the batched frame counts one draw call per batch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
constexpr int kSize = 32;
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kObjects = kColumns * kRows;
constexpr int kQuad = 4;  // pixels a side
// One bit per channel: 1 is the position and 4 the colour. The sprite test below adds 2 for the
// normal, 8 for the texture coordinate and 32 for the tangent.
constexpr uint32_t kPositionColor = 1u | 4u;

// 12 bytes of position and 4 of colour, 16 in all without padding. PositionColorData spells out
// this layout by hand, so the two must change together.
struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

struct Rect
{
    int x, y;
    uint8_t rgba[4];
};

// Objects are 4 pixels wide at steps of 7 and 9, so they never touch: columns end at 2 + 21 + 4 =
// 27 and rows at 3 + 18 + 4 = 25, inside the 32 pixel picture. Red rises by 17 per object, from 40
// to 227, so no two colours are equal and swapped objects would show. Blue wraps: object 3 has 270
// % 256 = 14.
std::vector<Rect> Grid()
{
    std::vector<Rect> rects;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i)
        {
            const int k = j * kColumns + i;
            rects.push_back({2 + 7 * i, 3 + 9 * j,
                             {static_cast<uint8_t>(40 + 17 * k), static_cast<uint8_t>(250 - 13 * k),
                              static_cast<uint8_t>((90 * k) % 256), 255}});
        }
    return rects;
}

// Starts from opaque black, the colour the frames are cleared to, alpha included, because the
// comparison covers all four bytes of a pixel. Row y of the grid is row y of the buffer, with no
// flip. There is no bounds check, so the rectangles must lie inside the picture.
std::vector<uint8_t> ExpectedPicture(const std::vector<Rect>& rects)
{
    std::vector<uint8_t> pixels(kSize * kSize * 4, 0);
    for (int p = 0; p < kSize * kSize; ++p)
        pixels[p * 4 + 3] = 255;
    for (const Rect& r : rects)
        for (int y = r.y; y < r.y + kQuad; ++y)
            for (int x = r.x; x < r.x + kQuad; ++x)
                std::memcpy(&pixels[(y * kSize + x) * 4], r.rgba, 4);
    return pixels;
}

// Elements 12 and 13 hold the x and y translation, as the matrix is stored column by column.
Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = x;
    m.m_Data[13] = y;
    return m;
}

ShaderChannelBindings PositionColorBindings()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

// The result only points into the vector, so the vector must outlive its use and must not grow
// meanwhile.
VertexBufferData PositionColorData(std::vector<ColoredVertex>& vertices)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    // 12 is the byte offset of the colour, right behind three floats.
    data.channels[kShaderChannelColor] = {0, 12, 2, 4};
    data.streams[0].channelMask = kPositionColor;
    data.streams[0].stride = sizeof(ColoredVertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.vertexCount = static_cast<int>(vertices.size());
    return data;
}

// The corners run round the rectangle: (x, y), then right, up and back left. The index lists below
// depend on this order. Vertices are appended, so a caller sharing one vector has to add the old
// size to its indices.
void AppendQuadVertices(std::vector<ColoredVertex>& vertices, float x, float y, const uint8_t rgba[4])
{
    const float corners[4][2] = {{x, y}, {x + kQuad, y}, {x + kQuad, y + kQuad}, {x, y + kQuad}};
    for (const auto& c : corners)
    {
        ColoredVertex v{{c[0], c[1], 0.0f}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        vertices.push_back(v);
    }
}

// Both triangles share the diagonal from corner 0 to corner 2.
const uint16_t kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};
const uint16_t kQuadIndices[4] = {0, 1, 2, 3};

class GfxDeviceBatchingGLTest : public GfxDeviceGLTest
{
protected:
    void StartFrame()
    {
        MakeBackBuffer(kSize, kSize);
        BeginFrame();
        ResetSceneState(*device, kSize, kSize);
        // Pixel coordinates: x and y in 0..32 onto clip space.
        Matrix4x4f projection;
        projection.SetIdentity();
        // Scales 0..32 to 0..2, and the translation of -1 moves that to -1..1. For example x = 2
        // becomes 0.125 - 1 = -0.875, the left edge of pixel 2, so whole coordinates fall on pixel
        // edges.
        projection.m_Data[0] = 2.0f / kSize;
        projection.m_Data[5] = 2.0f / kSize;
        projection.m_Data[12] = -1.0f;
        projection.m_Data[13] = -1.0f;
        device->SetProjectionMatrix(projection);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // Comes last, so the counts cover only what the test itself draws after this point.
        device->GetFrameStats().ResetDrawStats();
    }

    // Hands out a reference to the device's own counters, so they have to be checked before the
    // next reset.
    const GfxDeviceStats::DrawStats& Stats() const { return device->GetFrameStats().GetDrawStats(); }

    // Each object its own buffer of local vertices (0..4), drawn with its world matrix.
    std::vector<uint8_t> DrawMeshesOneByOne(const std::vector<Rect>& rects)
    {
        const ShaderChannelBindings bindings = PositionColorBindings();
        for (const Rect& r : rects)
        {
            std::vector<ColoredVertex> vertices;
            AppendQuadVertices(vertices, 0, 0, r.rgba);
            VBO* vbo = device->CreateVBO();
            vbo->UpdateVertexData(PositionColorData(vertices));
            IndexBufferData indices;
            indices.indices = kQuadTriangles;
            indices.count = 6;
            vbo->UpdateIndexData(indices);
            device->SetWorldMatrix(Translation(static_cast<float>(r.x), static_cast<float>(r.y)).m_Data);
            vbo->DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
            // The buffer goes away right after its draw, before the picture is read back, so the
            // draw must not depend on it any longer.
            device->DeleteVBO(vbo);
        }
        return ReadBackBuffer();
    }
};

TEST_F(GfxDeviceBatchingGLTest, StaticBatchOfMeshesInOneSharedBufferDrawsWhatTheyDrawOneByOne)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<Rect> rects = Grid();
    std::vector<ColoredVertex> vertices;
    std::vector<uint16_t> triangles, quads, strips;
    for (const Rect& r : rects)
    {
        // Taken before the vertices are added, so it is the number of this object's first vertex:
        // object 2 starts at 8 and its triangles are 8 9 10 and 8 10 11.
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        AppendQuadVertices(vertices, static_cast<float>(r.x), static_cast<float>(r.y), r.rgba);
        for (uint16_t k : kQuadTriangles)
            triangles.push_back(static_cast<uint16_t>(base + k));
        for (uint16_t k : kQuadIndices)
            quads.push_back(static_cast<uint16_t>(base + k));
        // As a strip: 0, 1, 3, 2.
        for (uint16_t k : {0, 1, 3, 2})
            strips.push_back(static_cast<uint16_t>(base + k));
    }
    const std::vector<uint8_t> expected = ExpectedPicture(rects);
    const ShaderChannelBindings bindings = PositionColorBindings();
    // The shared vertices already carry their place in the grid, so the batch needs no movement of
    // its own.
    Matrix4x4f identity;
    identity.SetIdentity();

    StartFrame();
    VBO* shared = device->CreateVBO();
    shared->UpdateVertexData(PositionColorData(vertices));
    IndexBufferData index;
    index.indices = triangles.data();
    index.count = static_cast<int>(triangles.size());
    shared->UpdateIndexData(index);
    // The offset is in bytes, 6 indices x 2 = 12 per object, and the first vertex advances by 4:
    // object 2 reads from byte 24 and uses vertices 8 to 11.
    for (int k = 0; k < kObjects; ++k)
        shared->DrawVBO(bindings, static_cast<uint32_t>(k * 12), 6, kPrimitiveTriangles, static_cast<uint32_t>(k * 4), 4);
    EXPECT_EQ(Stats().calls, kObjects);
    const std::vector<uint8_t> oneByOne = ReadBackBuffer();
    // Tying the reference to the worked out picture first means that a batch equal to it is right
    // and not merely the same mistake twice.
    ASSERT_EQ(oneByOne, expected) << "one by one";

    struct Case
    {
        const char* name;
        GfxPrimitiveType topology;
        const std::vector<uint16_t>* indices;
        int perMesh;
    };
    // The shared buffer holds the vertices for the three cases but only the triangle indices. The
    // quad and strip indices reach the device through StaticBatchMesh alone.
    const Case cases[] = {{"triangles", kPrimitiveTriangles, &triangles, 6},
                          {"quads", kPrimitiveQuads, &quads, 4},
                          {"triangle strips", kPrimitiveTriangleStripDeprecated, &strips, 4}};
    for (const Case& c : cases)
    {
        const float black[4] = {0, 0, 0, 1};
        // Without a clear the picture of the previous case would still be there, and a batch that
        // drew nothing would pass.
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
        device->BeginStaticBatching(bindings, c.topology);
        // The byte offset follows the case: object 2 starts at 2 x 6 x 2 = 24 for triangles and at
        // 2 x 4 x 2 = 16 for quads and strips. The indices are already numbered within the shared
        // buffer.
        for (int k = 0; k < kObjects; ++k)
            device->StaticBatchMesh(static_cast<uint32_t>(k * 4), 4, c.indices->data(),
                                    static_cast<uint32_t>(k * c.perMesh * 2), static_cast<uint32_t>(c.perMesh));
        device->EndStaticBatching(*shared, identity, 0);
        EXPECT_EQ(ReadBackBuffer(), oneByOne) << c.name;
        EXPECT_EQ(Stats().calls, 1) << c.name;
        EXPECT_EQ(Stats().batches, 1) << c.name;
        EXPECT_EQ(Stats().batchedCalls, kObjects) << c.name;
        EXPECT_EQ(Stats().batchedVertices, 4 * kObjects) << c.name;
        // Strips: 4 + 11 x 6 indices, n - 2 counted (the joins' degenerate triangles included).
        const int triangleCount = c.topology == kPrimitiveTriangleStripDeprecated ? 4 + 11 * 6 - 2 : 2 * kObjects;
        // For strips this is 68, not the 24 triangles that can be seen. A strip after the first
        // brings 2 joining indices and its own 4, and an even length of 4 needs no padding.
        EXPECT_EQ(Stats().batchedTriangles, triangleCount) << c.name;
    }
    device->DeleteVBO(shared);
    device->EndFrame();
}

TEST_F(GfxDeviceBatchingGLTest, DynamicBatchOfSeparateMeshesDrawsWhatTheyDrawOneByOne)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<Rect> rects = Grid();
    const std::vector<uint8_t> expected = ExpectedPicture(rects);
    StartFrame();
    // This sets a world matrix per object and leaves the last one, (23, 21), on the device. The
    // batches below match only if that matrix does not move them a second time.
    const std::vector<uint8_t> oneByOne = DrawMeshesOneByOne(rects);
    ASSERT_EQ(oneByOne, expected) << "one by one";
    EXPECT_EQ(Stats().calls, kObjects);

    const ShaderChannelBindings bindings = PositionColorBindings();
    for (const bool quads : {false, true})
    {
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
        // Sized at the start and kept until the batch has ended, because the data handed to the
        // device only points into these vectors.
        std::vector<std::vector<ColoredVertex>> meshes(rects.size());
        const int perMesh = quads ? 4 : 6;
        // The limits count source vertices and indices: 48 vertices, and 72 indices for triangles
        // or 48 for quads, although 24 triangles drawn as a list take 72 either way.
        device->BeginDynamicBatching(bindings, kPositionColor, 4 * kObjects, perMesh * kObjects,
                                     quads ? kPrimitiveQuads : kPrimitiveTriangles);
        for (size_t k = 0; k < rects.size(); ++k)
        {
            AppendQuadVertices(meshes[k], 0, 0, rects[k].rgba);
            // The vertices are local, 0 to 4, so the matrix given with each mesh alone puts it in
            // its place. As each mesh has its own vertices, its indices start again from 0, and
            // the batch has to renumber them: the second mesh's 0 1 2 become 4 5 6.
            device->DynamicBatchMesh(Translation(static_cast<float>(rects[k].x), static_cast<float>(rects[k].y)),
                                     PositionColorData(meshes[k]), 0, 4, quads ? kQuadIndices : kQuadTriangles, 0,
                                     static_cast<uint32_t>(perMesh));
        }
        device->EndDynamicBatching(0);
        const std::string name = quads ? "quads" : "triangles";
        EXPECT_EQ(ReadBackBuffer(), oneByOne) << name;
        EXPECT_EQ(Stats().calls, 1) << name;
        EXPECT_EQ(Stats().batches, 1) << name;
        EXPECT_EQ(Stats().batchedCalls, kObjects) << name;
        EXPECT_EQ(Stats().batchedVertices, 4 * kObjects) << name;
        // Two triangles per object in both forms, since a quad counts as the two it is split into.
        EXPECT_EQ(Stats().batchedTriangles, 2 * kObjects) << name;
    }
    device->EndFrame();
}

TEST_F(GfxDeviceBatchingGLTest, SpritesBatchedWithColourAloneOrWithNormalAndTangentDrawTheirRectangles)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<Rect> rects = Grid();
    const std::vector<uint8_t> expected = ExpectedPicture(rects);
    // Sprite vertices: position then UV.
    const float sprite[4 * 5] = {0, 0, 0, 0, 0, kQuad, 0, 0, 1, 0, kQuad, kQuad, 0, 1, 1, 0, kQuad, 0, 0, 1};
    StartFrame();
    struct Case
    {
        const char* name;
        uint32_t mask;
    };
    // The sprite data holds no normal or tangent, so the second mask makes the batch's vertices
    // larger than their source. Colours and positions come out right only if the writing side and
    // the bindings agree on that larger layout.
    const Case cases[] = {{"colour", 1u | 4u | 8u}, {"normal, colour and tangent", 1u | 2u | 4u | 8u | 32u}};
    for (const Case& c : cases)
    {
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
        ShaderChannelBindings bindings = PositionColorBindings();
        bindings.Bind(kShaderChannelTexCoord0, 5);
        // The normal is bound only when the mask asks for it, so no binding names a channel the
        // batch does not hold.
        if ((c.mask & 2u) != 0)
            bindings.Bind(kShaderChannelNormal, 3);
        device->BeginDynamicBatching(bindings, c.mask, 4 * kObjects, 6 * kObjects, kPrimitiveTriangles);
        for (const Rect& r : rects)
        {
            // Red goes in the lowest byte: object 0 with 40, 250, 0, 255 gives 0xFF00FA28. Alpha
            // is widened first because 255 shifted by 24 does not fit a signed int.
            const uint32_t color = r.rgba[0] | r.rgba[1] << 8 | r.rgba[2] << 16 | static_cast<uint32_t>(r.rgba[3]) << 24;
            device->DynamicBatchSprite(Translation(static_cast<float>(r.x), static_cast<float>(r.y)), sprite, 4,
                                       kQuadTriangles, 6, color);
        }
        device->EndDynamicBatching(0);
        // There is no one by one pass here; the sprites are held directly against the worked out
        // picture.
        EXPECT_EQ(ReadBackBuffer(), expected) << c.name;
        EXPECT_EQ(Stats().calls, 1) << c.name;
        EXPECT_EQ(Stats().batchedCalls, kObjects) << c.name;
        EXPECT_EQ(Stats().batchedTriangles, 2 * kObjects) << c.name;
    }
    device->EndFrame();
}

TEST_F(GfxDeviceBatchingGLTest, BatchedLineStripsAreDrawnAsTheirLinesNotAsTriangles)
{
    CORVA_DEVICE_TEST_READY();
    // Two L-shaped strips along pixel centres: right along a row, then up a column.
    std::vector<ColoredVertex> vertices;
    const uint8_t colors[2][4] = {{255, 255, 0, 255}, {0, 255, 255, 255}};
    // Halves are pixel centres: the row at y = 4.5 runs through pixels of row 4 and the column at
    // x = 14.5 through pixels of column 14.
    const float points[2][3][2] = {{{2.5f, 4.5f}, {14.5f, 4.5f}, {14.5f, 14.5f}},
                                   {{17.5f, 18.5f}, {29.5f, 18.5f}, {29.5f, 28.5f}}};
    for (int s = 0; s < 2; ++s)
        for (const auto& p : points[s])
            vertices.push_back({{p[0], p[1], 0.0f}, {colors[s][0], colors[s][1], colors[s][2], colors[s][3]}});
    // Numbered through the shared vertices, so the second strip starts at 3. The two rows lie next
    // to each other in memory, which lets them be passed as one list of six.
    const uint16_t strip[2][3] = {{0, 1, 2}, {3, 4, 5}};
    const ShaderChannelBindings bindings = PositionColorBindings();
    Matrix4x4f identity;
    identity.SetIdentity();

    StartFrame();
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(PositionColorData(vertices));
    IndexBufferData index;
    index.indices = &strip[0][0];
    index.count = 6;
    vbo->UpdateIndexData(index);
    // Three 16-bit indices are 6 bytes, so the second strip starts at byte 6 and at vertex 3.
    for (int s = 0; s < 2; ++s)
        vbo->DrawVBO(bindings, static_cast<uint32_t>(s * 6), 3, kPrimitiveLineStrip, static_cast<uint32_t>(s * 3), 3);
    const std::vector<uint8_t> oneByOne = ReadBackBuffer();
    // On the lines: lit; inside the triangle a strip's three points span: clear.
    EXPECT_EQ(Pixel(8, 4), (std::vector<int>{255, 255, 0, 255}));
    // A pixel of the upright part, which is the second line of the strip; the check before it is
    // on the first line.
    EXPECT_EQ(Pixel(14, 9), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(23, 18), (std::vector<int>{0, 255, 255, 255}));
    // The slanted side from (2.5, 4.5) to (14.5, 14.5) passes x = 12.5 at about y = 12.8, so the
    // centre (12.5, 7.5) lies inside the triangle and would be lit if the strip were filled.
    EXPECT_EQ(Pixel(12, 7), (std::vector<int>{0, 0, 0, 255}));

    // Both ways of batching must give the bytes of the one by one picture, which also covers the
    // line ends that the single pixels leave out.
    for (const bool isStatic : {false, true})
    {
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
        if (isStatic)
        {
            device->BeginStaticBatching(bindings, kPrimitiveLineStrip);
            for (int s = 0; s < 2; ++s)
                device->StaticBatchMesh(static_cast<uint32_t>(s * 3), 3, &strip[0][0], static_cast<uint32_t>(s * 6), 3);
            device->EndStaticBatching(*vbo, identity, 0);
        }
        else
        {
            // The limit of 6 indices again counts the source: two strips of three. Written as
            // separate lines they take 2 x 2 x 2 = 8.
            device->BeginDynamicBatching(bindings, kPositionColor, 6, 6, kPrimitiveLineStrip);
            // Both calls pass the whole vertex list and pick their part by first vertex, 0 or 3,
            // so the second strip's indices 3 4 5 are counted from the start of that list.
            for (int s = 0; s < 2; ++s)
                device->DynamicBatchMesh(identity, PositionColorData(vertices), static_cast<uint32_t>(s * 3), 3,
                                         &strip[0][0], static_cast<uint32_t>(s * 6), 3);
            device->EndDynamicBatching(0);
        }
        const char* name = isStatic ? "static" : "dynamic";
        EXPECT_EQ(ReadBackBuffer(), oneByOne) << name;
        EXPECT_EQ(Pixel(12, 7), (std::vector<int>{0, 0, 0, 255})) << name << ": no triangle between the lines";
        EXPECT_EQ(Stats().calls, 1) << name;
        // The triangle counter holds lines here: a strip of three points gives 3 - 1 = 2.
        EXPECT_EQ(Stats().batchedTriangles, 2 + 2) << name << ": two lines per strip of three";
    }
    // The static pass draws from this buffer, so it may only go after the loop.
    device->DeleteVBO(vbo);
    device->EndFrame();
}
} // namespace
