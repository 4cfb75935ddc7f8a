// The vertex writers against corners, uvs and normals worked out from the quads' geometry:
// billboards turned by their rotation, stretched quads and their degenerate cases, axis quads,
// sprite frames with the next frame and blend, and the mesh writers' three layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleVertexWriters.h"
#include "Runtime/Particles/RenderArrays.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

// The tolerance is absolute, so callers with large coordinates pass a wider one: near 100,
// neighbouring floats are already about 7.6e-6 apart, almost the default 1e-5.
void ExpectVec(const Vector3f& actual, const Vector3f& expected, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Holds the input and output of a writer call: particles at rest on the view axis at depth 10,
// with size 2 and frame 0. arrays keeps raw pointers into colors, sizes and frames, so those
// vectors must not reallocate after construction, and a copied fixture would still point into the
// first one.
struct QuadFixture
{
    ParticleBuffer particles;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
    RenderArrays arrays;
    ParticleVertexBuildContext context;
    Matrix4x4f identity;
    std::vector<ParticleVertex> vertices;

    explicit QuadFixture(int count)
    {
        particles.Resize(count);
        colors.assign((size_t)count, ColorRGBA32(10, 20, 30, 40));
        sizes.assign((size_t)count, 2.0f);
        frames.assign((size_t)count, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            particles.position[(size_t)i] = Vector3f(0.0f, 0.0f, -10.0f);
            particles.velocity[(size_t)i] = particles.animatedVelocity[(size_t)i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[(size_t)i] = 0.0f;
        }
        arrays.colors = colors.data();
        arrays.sizes = sizes.data();
        arrays.frames = frames.data();
        identity.SetIdentity();
        vertices.resize((size_t)count * 4 + 4);
    }

    // Runs a writer over particles 0 to count - 1, starting at the front of vertices, so a second
    // call overwrites the first one's corners. The writer advances out, and the returned pointer
    // is one past the last vertex written.
    ParticleVertex* Write(ParticleQuadWriter writer, const ParticleSystemRenderer& renderer, int count)
    {
        ParticleVertex* out = vertices.data();
        writer(out, context, renderer, particles, arrays, 0, (UInt32)count, identity, identity);
        return out;
    }
};

// The normal constants for a facing axis f as the mesh builder sets them: angle = facing x 90°.
void SetNormals(ParticleVertexBuildContext& context, float normalFacing, float bendScale)
{
    // Facing 1 gives a bend of about 0 and a base normal of (0, 0, 1); facing 0 gives the full
    // bend and no base; 0.5 with a scale of 0.70710677 gives a bend of 0.5 and a base z of about
    // 0.7071.
    const float angle = normalFacing * 90.0f * 0.0174532924f;
    context.normalBend = bendScale * std::cos(angle);
    context.baseNormal = Vector3f(0.0f, 0.0f, std::sin(angle));
}

class ParticleVertexWriters : public ::testing::Test
{
protected:
    void SetUp() override { ParticleTesting::EnsureParticleClasses(); }
    void TearDown() override
    {
        if (m_System)
            ParticleTesting::DestroySystem(*m_System);
    }
    // Makes the system that owns the renderer and leaves it for TearDown to destroy. Only the
    // latest system is remembered, so a test calls this at most once.
    ParticleSystemRenderer& NewRenderer()
    {
        m_System = &ParticleTesting::MakeSystem("writer", true);
        return *m_System->GetRenderer();
    }
    ParticleSystem* m_System = nullptr;
};

TEST_F(ParticleVertexWriters, BillboardCornersUvsAndNormals)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    // Position 12, normal 12, colour 4, uv 8 and tangent 16 bytes make 52, so one quad takes 4 x
    // 52 = 208.
    EXPECT_EQ(sizeof(ParticleVertex), 52u);
    for (float rotation : {0.0f, kPi / 6.0f})
        for (float facing : {0.0f, 0.5f, 1.0f})
        {
            QuadFixture q(2);
            q.particles.rotation[0] = rotation;
            // 0.70710677 is 1 / sqrt(2), which brings a (1, 1) corner of length sqrt(2) to a unit
            // normal at facing 0.
            SetNormals(q.context, facing, 0.70710677f);
            ParticleVertex* end = q.Write(WriteBillboardQuads, renderer, 1);
            EXPECT_EQ((char*)end - (char*)q.vertices.data(), 208);
            // Unturned corners top-left, top-right, bottom-right, bottom-left, turned clockwise.
            const float cx[4] = {-1, 1, 1, -1}, cy[4] = {1, 1, -1, -1};
            const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                const float c = std::cos(rotation), s = std::sin(rotation);
                // At 30 degrees the top-left corner (-1, 1) goes to (-0.866 + 0.5, 0.5 + 0.866) =
                // (-0.366, 1.366). The uvs stay with their corners and do not turn.
                const Vector3f corner(cx[k] * c + cy[k] * s, -cx[k] * s + cy[k] * c, 0.0f);
                const ParticleVertex& vertex = q.vertices[(size_t)k];
                ExpectVec(vertex.position, Vector3f(0.0f, 0.0f, -10.0f) + corner, "corner");
                EXPECT_EQ(vertex.uv.x, u[k]);
                EXPECT_EQ(vertex.uv.y, v[k]);
                EXPECT_EQ(vertex.color.GetUInt32(), ColorRGBA32(10, 20, 30, 40).GetUInt32());
                // Facing 1: the facing axis; 0: unit vectors along the corners; 0.5: halfway, unit.
                const Vector3f along = corner * (1.0f / std::sqrt(2.0f));
                // The tilt away from the facing axis is 90 degrees at facing 0 and none at facing
                // 1; at 0.5 both parts weigh 0.7071, so the sum stays a unit vector.
                const float angle = (1.0f - facing) * 0.5f * kPi;
                const Vector3f tilted = along * std::sin(angle) + Vector3f(0, 0, std::cos(angle));
                ExpectVec(vertex.normal, tilted, "normal");
                EXPECT_NEAR(Magnitude(vertex.normal), 1.0f, 1e-5f);
            }
        }
}

TEST_F(ParticleVertexWriters, StretchedQuadsAndDegenerateCases)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    // With no velocity scale the stretch comes from the length scale alone, so the third
    // particle's speed of 3 gives the same tail length of 2 as the first one's speed of 1.
    renderer.velocityScale = 0.0f;
    renderer.lengthScale = 2.0f;
    QuadFixture q(3);
    // Assigning the same number of elements reuses the storage, so the pointer in arrays.sizes
    // stays valid.
    q.sizes.assign(3, 1.0f);
    q.particles.velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);   // moving right
    q.particles.velocity[2] = Vector3f(0.0f, 0.0f, 3.0f);   // straight at the camera
    q.context.normalBend = 1.0f;
    q.context.baseNormal = Vector3f(0.0f, 0.0f, 0.0f);
    ParticleVertex* end = q.Write(WriteStretchedQuads, renderer, 3);
    EXPECT_EQ(end - q.vertices.data(), 12);
    // Moving right by 1 with length scale 2 and size 1: the tail is 2 behind; the side is the
    // screen-space perpendicular (0, -1) of the segment seen from the eye.
    const Vector3f p(0.0f, 0.0f, -10.0f), tail(-2.0f, 0.0f, -10.0f), o(0.0f, -0.5f, 0.0f);
    ExpectVec(q.vertices[0].position, p + o, "head +");
    ExpectVec(q.vertices[1].position, tail + o, "tail +");
    ExpectVec(q.vertices[2].position, tail - o, "tail -");
    ExpectVec(q.vertices[3].position, p - o, "head -");
    ExpectVec(q.vertices[0].normal, Vector3f(0, -1, 0), "normal +");
    ExpectVec(q.vertices[3].normal, Vector3f(0, 1, 0), "normal -");
    // At rest with a still camera: the segment P +- h along view x, c0 = c1 and c2 = c3.
    ExpectVec(q.vertices[4].position, p + Vector3f(0.5f, 0, 0), "rest c0");
    ExpectVec(q.vertices[5].position, p + Vector3f(0.5f, 0, 0), "rest c1");
    ExpectVec(q.vertices[6].position, p - Vector3f(0.5f, 0, 0), "rest c2");
    ExpectVec(q.vertices[7].position, p - Vector3f(0.5f, 0, 0), "rest c3");
    // Towards the camera: no side at all, the quad is the line from P to its tail.
    const Vector3f towardsTail(0.0f, 0.0f, -12.0f);
    // The particle lies on the view axis and moves along it, so its segment points at the eye and
    // has no screen direction to be perpendicular to.
    ExpectVec(q.vertices[8].position, p, "towards c0");
    ExpectVec(q.vertices[9].position, towardsTail, "towards c1");
    ExpectVec(q.vertices[10].position, towardsTail, "towards c2");
    ExpectVec(q.vertices[11].position, p, "towards c3");

    // A moving camera counts against the particle: camera moving right with the particle cancels it.
    q.context.cameraVelocity = Vector3f(1.0f, 0.0f, 0.0f);
    renderer.cameraVelocityScale = 1.0f;
    // No relative motion is left, so the at-rest shape is expected. Corner 1 shows the change: the
    // first call put it at (-2, -0.5, -10), this one at (0.5, 0, -10).
    q.Write(WriteStretchedQuads, renderer, 1);
    ExpectVec(q.vertices[1].position, p + Vector3f(0.5f, 0, 0), "cancelled motion");
}

TEST_F(ParticleVertexWriters, SizeLimitNarrowsButStretchUsesTheFullSize)
{
    // Perspective: limit = -m / near x z; near 0.2 and a near-plane width 0.4 with the fraction
    // 0.5: at depth 20 the view is 40 wide and the limit is 20.
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.lengthScale = 2.0f;
    QuadFixture q(1);
    q.particles.position[0] = Vector3f(0.0f, 0.0f, -20.0f);
    q.sizes[0] = 50.0f;
    // m is 0.2, so the scale is -1, and with a bias of 0 the limit at z = -20 is -1 x -20 = 20.
    // The minus sign is needed because view z is negative in front of the camera.
    const float m = 0.4f * 0.5f;
    q.context.maxSizeScale = -m / 0.2f;
    q.context.maxSizeBias = 0.0f;
    q.Write(WriteBillboardQuads, renderer, 1);
    ExpectVec(q.vertices[1].position, Vector3f(10.0f, 10.0f, -20.0f), "limited billboard", 1e-4f);
    q.particles.velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    q.Write(WriteStretchedQuads, renderer, 1);
    // The tail lies 2 x 50 = 100 behind, from the size before the limit, while the half width is
    // the limited 10.
    ExpectVec(q.vertices[1].position, Vector3f(-100.0f, -10.0f, -20.0f), "stretch of the full size", 1e-3f);
}

TEST_F(ParticleVertexWriters, AxisQuads)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    QuadFixture q(2);
    q.particles.position[0] = Vector3f(1.0f, 2.0f, -5.0f);
    q.particles.position[1] = Vector3f(1.0f, 2.0f, -5.0f);
    q.particles.rotation[1] = kPi / 2.0f;
    q.context.axisA = Vector3f(1.0f, 0.0f, 0.0f);
    q.context.axisB = Vector3f(0.0f, 0.0f, 1.0f);
    q.Write(WriteAxisQuads, renderer, 2);
    const Vector3f p(1.0f, 2.0f, -5.0f);
    // Corners lie half the size of 2, that is 1, from the centre, so each axis contributes 1 /
    // sqrt(2). Billboard corners of the same size lie sqrt(2) away: here the size is the diagonal,
    // there it is the side.
    const float r = 0.70710678f;
    ExpectVec(q.vertices[0].position, p + Vector3f(r, 0, r), "c0");
    ExpectVec(q.vertices[1].position, p + Vector3f(-r, 0, r), "c1");
    ExpectVec(q.vertices[2].position, p - Vector3f(r, 0, r), "c2");
    ExpectVec(q.vertices[3].position, p - Vector3f(-r, 0, r), "c3");
    // Turned a quarter: every corner moves on by one.
    ExpectVec(q.vertices[4].position, p + Vector3f(-r, 0, r), "turned c0");
    ExpectVec(q.vertices[5].position, p + Vector3f(-r, 0, -r), "turned c1");

    // Mode 3's axes: a horizontal axis and view y.
    q.context.axisA = Vector3f(0.0f, 0.0f, -1.0f);
    q.context.axisB = Vector3f(0.0f, 1.0f, 0.0f);
    q.Write(WriteAxisQuads, renderer, 1);
    ExpectVec(q.vertices[0].position, p + Vector3f(0, r, -r), "mode 3 c0");
    ExpectVec(q.vertices[1].position, p + Vector3f(0, r, r), "mode 3 c1");
}

// A sheet, an input value, and the tiles and blend expected from value x tile count. The whole
// part, counted along the rows from the top left, is the frame; the fraction is the blend; next is
// the following tile, back to 0 after the last.
struct FrameCase
{
    int tilesX, tilesY;
    float value;
    int frame, next;
    float blend;
};

TEST_F(ParticleVertexWriters, SpriteFramesNextFramesAndBlends)
{
    // 0.53125 x 16 = 8.5 gives frame 8 and blend 0.5; 0.99 x 16 = 15.84 gives frame 15, next 0 and
    // blend 0.84; a single tile is its own successor.
    const FrameCase cases[] = {
        {4, 4, 0.5f, 8, 9, 0.0f},          {4, 4, 0.53125f, 8, 9, 0.5f}, {4, 4, 0.0f, 0, 1, 0.0f},
        {4, 4, 0.99f, 15, 0, 0.84f},       {3, 2, 0.75f, 4, 5, 0.5f},    {3, 2, 0.9f, 5, 0, 0.4f},
        {1, 1, 0.3f, 0, 0, 0.3f},          {8, 1, 0.2f, 1, 2, 0.6f},
    };
    for (const FrameCase& c : cases)
    {
        ParticleVertexBuildContext context;
        context.useSheet = 1;
        context.tilesX = c.tilesX;
        context.tileCount = (float)(c.tilesX * c.tilesY);
        context.invTilesX = 1.0f / (float)c.tilesX;
        context.invTilesY = 1.0f / (float)c.tilesY;
        const SpriteFrameUVs f = ComputeSpriteFrame(context, c.value);
        const float w = 1.0f / c.tilesX, h = 1.0f / c.tilesY;
        // Row 0 is the top row of the texture.
        const float u0 = (c.frame % c.tilesX) * w, top = 1.0f - (c.frame / c.tilesX) * h;
        // Integer division picks the row and the remainder the column: tile 9 of a 4 x 4 sheet is
        // column 1 of row 2, so its left edge is 0.25 and its top 0.5.
        const float nu0 = (c.next % c.tilesX) * w, ntop = 1.0f - (c.next / c.tilesX) * h;
        EXPECT_NEAR(f.u0, u0, 1e-6f) << c.value;
        EXPECT_NEAR(f.u1, u0 + w, 1e-6f) << c.value;
        EXPECT_NEAR(f.vTop, top, 1e-6f) << c.value;
        EXPECT_NEAR(f.vBottom, top - h, 1e-6f) << c.value;
        EXPECT_NEAR(f.nextU0, nu0, 1e-6f) << c.value;
        EXPECT_NEAR(f.nextVTop, ntop, 1e-6f) << c.value;
        EXPECT_NEAR(f.nextVBottom, ntop - h, 1e-6f) << c.value;
        EXPECT_NEAR(f.blend, c.blend, 1e-4f) << c.value;
        // Without the wrap, the tile after 15 would be 16, in a row 4 that does not exist, and its
        // bottom would be 1 - 4 x 0.25 - 0.25 = -0.25.
        EXPECT_GE(f.nextVBottom, -1e-6f) << "the next tile lies in the sheet";
    }
    // The Part's example lands in the quad: c0's uv (0, 0.5), its tangent the next frame's corner.
    ParticleSystemRenderer& renderer = NewRenderer();
    QuadFixture q(1);
    q.frames[0] = 0.5f;
    q.context.useSheet = 1;
    q.context.tilesX = 4;
    q.context.tileCount = 16.0f;
    q.context.invTilesX = q.context.invTilesY = 0.25f;
    q.Write(WriteBillboardQuads, renderer, 1);
    EXPECT_NEAR(q.vertices[0].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.vertices[0].uv.y, 0.5f, 1e-6f);
    // The tangent's x and y carry this corner's uv in the next tile, here 9, so both frames reach
    // the vertex together.
    EXPECT_NEAR(q.vertices[0].tangent.x, 0.25f, 1e-6f);
    EXPECT_NEAR(q.vertices[0].tangent.y, 0.5f, 1e-6f);
    EXPECT_EQ(q.vertices[0].tangent.z, 0.0f);
    EXPECT_EQ(q.vertices[0].tangent.w, 0.0f);
    EXPECT_NEAR(q.vertices[2].tangent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(q.vertices[2].tangent.y, 0.25f, 1e-6f);

    // A sheet of 0 columns acts as one column.
    ParticleVertexBuildContext zero;
    zero.useSheet = 1;
    zero.tilesX = 0;
    zero.tileCount = 0.0f;
    // An integer remainder by 0 is undefined in C++, so a column count of 0 must not reach one.
    // Only finite results are asked for, no particular tile.
    const SpriteFrameUVs f = ComputeSpriteFrame(zero, 0.7f);
    EXPECT_TRUE(std::isfinite(f.u0) && std::isfinite(f.nextU0));
}

TEST_F(ParticleVertexWriters, MeshWritersLayoutsAndTransforms)
{
    // Three source vertices; colours white, black and grey.
    const Vector3f positions[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const Vector3f normals[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    // The tangents share xyz with the normals, which lets expectNormals serve for both below; the
    // first w differs to show that it passes through unchanged.
    const Vector4f tangents[3] = {Vector4f(1, 0, 0, -1), Vector4f(0, 1, 0, 1), Vector4f(0, 0, 1, 1)};
    const ColorRGBA32 colours[3] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0),
                                    ColorRGBA32(127, 127, 127, 127)};
    const Vector2f uvs[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 1)};
    MeshParticleSource source;
    source.vertexCount = 3;
    source.positions = (const UInt8*)positions, source.positionStride = sizeof(Vector3f);
    source.normals = (const UInt8*)normals, source.normalStride = sizeof(Vector3f);
    source.tangents = (const UInt8*)tangents, source.tangentStride = sizeof(Vector4f);
    source.colors = (const UInt8*)colours, source.colorStride = sizeof(ColorRGBA32);
    source.uvs = (const UInt8*)uvs, source.uvStride = sizeof(Vector2f);

    // A quarter turn about z, size 2, at (10, 0, 0): (x, y, z) -> (-2y, 2x, 2z) + (10, 0, 0).
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(10, 0, 0), Quaternionf(0.0f, 0.0f, std::sin(kPi / 4), std::cos(kPi / 4)));
    // Only the upper 3 x 3 part is doubled; the translation of 10 is kept. The writers get both
    // matrices because positions take the scale, while normals and tangents must stay of unit
    // length.
    Matrix4x4f transform = rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            transform.Get(r, c) *= 2.0f;
    const ColorRGBA32 particle(200, 100, 50, 255);
    const Vector3f expectPositions[3] = {Vector3f(10, 2, 0), Vector3f(8, 0, 0), Vector3f(10, 0, 2)};
    const Vector3f expectNormals[3] = {Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1)};
    // Colours multiply per channel as fractions of 255. For grey, 200 x 127 / 255 = 99.6 is
    // expected as 100, so cutting off that quotient's fraction would fail; white leaves the
    // particle's colour as it is.
    const ColorRGBA32 expectColours[3] = {particle, ColorRGBA32(0, 0, 0, 0), ColorRGBA32(100, 50, 25, 127)};

    struct Layout
    {
        void (*writer)(const MeshParticleSource&, const ColorRGBA32&, const Matrix4x4f&, const Matrix4x4f&, UInt8*&);
        int bytes;
        bool normals, tangents;
    };
    // Position, colour and uv take 12 + 4 + 8 = 24 bytes; a normal adds 12 to make 36, and a
    // tangent 16 more to make 52.
    const Layout layouts[] = {{WriteMeshVerticesFull, 52, true, true},
                              {WriteMeshVerticesNormals, 36, true, false},
                              {WriteMeshVerticesPositions, 24, false, false}};
    for (const Layout& layout : layouts)
    {
        // Sized for the largest layout plus 16 bytes, so the byte after the third vertex exists in
        // each layout and keeps its 0xCD unless a writer overruns.
        std::vector<UInt8> out(52 * 3 + 16, 0xCD);
        UInt8* cursor = out.data();
        layout.writer(source, particle, transform, rotation, cursor);
        ASSERT_EQ(cursor - out.data(), layout.bytes * 3);
        EXPECT_EQ(out[(size_t)layout.bytes * 3], 0xCD) << "nothing past the vertices";
        for (int k = 0; k < 3; ++k)
        {
            const float* f = (const float*)(out.data() + layout.bytes * k);
            ExpectVec(Vector3f(f[0], f[1], f[2]), expectPositions[k], "position");
            // at counts in floats: the colour sits at 3, right after the position, or at 6 when a
            // normal comes between. The uv and then the tangent follow it.
            int at = 3;
            if (layout.normals)
            {
                ExpectVec(Vector3f(f[3], f[4], f[5]), expectNormals[k], "normal");
                at = 6;
            }
            ColorRGBA32 colour;
            memcpy(&colour, f + at, 4);
            EXPECT_EQ(colour.GetUInt32(), expectColours[k].GetUInt32()) << k;
            EXPECT_EQ(f[at + 1], uvs[k].x);
            EXPECT_EQ(f[at + 2], uvs[k].y);
            if (layout.tangents)
            {
                ExpectVec(Vector3f(f[at + 3], f[at + 4], f[at + 5]), expectNormals[k], "tangent");
                EXPECT_EQ(f[at + 6], tangents[k].w);
            }
        }
    }
}
TEST_F(ParticleVertexWriters, CameraConstantsAxesAndDispatch)
{
    // Perspective, near 0.5 with the near plane 0.8 wide: at depth 20 the view is 32 wide, and
    // the fraction 0.5 limits sizes to 16. Orthographic: the width itself at every depth.
    ParticleVertexBuildContext context;
    ParticleSystemRenderer::SetSizeLimit(context, 0.8f, 0.5f, false, 0.5f);
    EXPECT_NEAR(context.maxSizeBias + context.maxSizeScale * -20.0f, 16.0f, 1e-5f);
    // The same context is reused, so the perspective scale of -0.8 has to be overwritten with 0;
    // the bias is 6 x 0.25 = 1.5.
    ParticleSystemRenderer::SetSizeLimit(context, 6.0f, 0.5f, true, 0.25f);
    EXPECT_EQ(context.maxSizeScale, 0.0f);
    EXPECT_EQ(context.maxSizeBias, 1.5f);

    ParticleSystemRenderer::SetSheet(context, 0, 3, true);
    EXPECT_EQ(context.tilesX, 1);
    EXPECT_EQ(context.tileCount, 3.0f);
    EXPECT_FLOAT_EQ(context.invTilesY, 1.0f / 3.0f);

    // An identity view: mode 2 spans -x and z, facing +y; mode 3 spans x and y, facing +z.
    Matrix4x4f view;
    view.SetIdentity();
    // In modes 2 and 3 the facing axis is the cross product of A and B: here (-1, 0, 0) and (0, 0,
    // 1) give (0, 1, 0). The bend is the cosine of 90 degrees, which in floats is only close to 0.
    ParticleSystemRenderer::SetAxesAndNormals(context, 2, 1.0f, view, view);
    ExpectVec(context.axisA, Vector3f(-1, 0, 0), "mode 2 a");
    ExpectVec(context.axisB, Vector3f(0, 0, 1), "mode 2 b");
    ExpectVec(context.baseNormal, Vector3f(0, 1, 0), "mode 2 facing");
    EXPECT_NEAR(context.normalBend, 0.0f, 1e-6f);
    ParticleSystemRenderer::SetAxesAndNormals(context, 3, 0.0f, view, view);
    ExpectVec(context.axisA, Vector3f(1, 0, 0), "mode 3 a");
    ExpectVec(context.axisB, Vector3f(0, 1, 0), "mode 3 b");
    ExpectVec(context.baseNormal, Vector3f(0, 0, 0), "facing 0: no shared normal");
    // Axis quad corners are already one unit from the centre at half size 1, so the bend needs no
    // factor; the (1, 1) billboard corners of mode 0 need 1 / sqrt(2).
    EXPECT_FLOAT_EQ(context.normalBend, 1.0f);
    ParticleSystemRenderer::SetAxesAndNormals(context, 0, 0.0f, view, view);
    EXPECT_FLOAT_EQ(context.normalBend, 0.70710677f);

    // The dispatcher: modes 0 to 3 write four vertices a particle from first; others nothing.
    ParticleSystemRenderer& renderer = NewRenderer();
    QuadFixture q(3);
    q.particles.position[2] = Vector3f(5.0f, 0.0f, -10.0f);
    for (int mode : {0, 1, 2, 3, 4, -1})
    {
        // out is reset for each mode because WriteQuads advances it. Output starts at the front of
        // vertices even though the first particle read is 2.
        ParticleVertex* out = q.vertices.data();
        ParticleSystemRenderer::WriteQuads(q.context, renderer, q.identity, q.identity, q.particles, q.arrays, out, 2,
                                           1, mode);
        EXPECT_EQ(out - q.vertices.data(), mode >= 0 && mode <= 3 ? 4 : 0) << "mode " << mode;
    }
    ParticleVertex* out = q.vertices.data();
    ParticleSystemRenderer::WriteQuads(q.context, renderer, q.identity, q.identity, q.particles, q.arrays, out, 2, 1,
                                       0);
    // Particle 2 is at x = 5 with a half size of 1, so its left corner is at 4; particle 0 would
    // give -1. The fixture has its own context, so the limit of 1.5 set above does not apply.
    EXPECT_NEAR(q.vertices[0].position.x, 4.0f, 1e-5f) << "the range starts at first";
}
} // namespace
