/*
 * Checks sprite bounds, the vertex channel mask and outline generation against values worked out
 * independently of the code under test. The outline tests paint a predicate into the alpha of a
 * texture, run the generator on it, and compare the result with hand-computed corners or with a
 * reference. The reference comes from cutting the same region straight out of the predicate,
 * passing it to the tracer directly, and converting its points to local units. Each test that uses
 * a texture creates the recording device first, then the texture, so the texture is destroyed
 * while the device still exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"
#include "Runtime/Graphics/SpriteGeometry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
using CoreTesting::LogCapture;
// Answers whether the pixel at column x, row y is opaque, in texture coordinates. One predicate
// feeds both FillShape and RegionPixels, so the texture and the reference can't drift apart.
typedef std::function<bool(int x, int y)> AlphaShape;

// Has to match the logged text, because the unreadable-texture test searches the captured log for
// it.
const char kUnreadableMessage[] =
    "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?";

// Owns one texture for the length of a test and destroys it on every exit, including the early
// return of a failed ASSERT. Declare it after the device: locals are destroyed in reverse order.
struct TextureHolder
{
    Texture2D* texture = MakeTexture2D();
    ~TextureHolder() { DestroySingleObject(texture); }
};

// An ARGB32 texture whose pixels are opaque where the shape says so and fully transparent elsewhere;
// colour bytes vary so that only alpha can decide.
void FillShape(Texture2D& texture, int width, int height, const AlphaShape& opaque)
{
    // A failed ASSERT returns from this helper only; the calling test carries on with whatever
    // state the texture has.
    ASSERT_TRUE(texture.InitTexture(width, height, kTexFormatARGB32, 0, 1));
    UInt8* data = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are tightly packed at four bytes a pixel: in a texture 16 wide, pixel (3, 2)
            // starts at byte (2 * 16 + 3) * 4 = 140.
            UInt8* pixel = data + (y * width + x) * 4;
            // ARGB32 stores alpha in the first byte, whereas RegionPixels writes it to the fourth.
            // The two layouts differ on purpose: the generator has to convert before it traces.
            pixel[0] = opaque(x, y) ? 255 : 0;
            pixel[1] = (UInt8)(x * 13);
            pixel[2] = (UInt8)(y * 7);
            pixel[3] = 200;
        }
}

// The region the outline code must hand to the tracer, cut here from the shape itself as RGBA.
std::vector<UInt8> RegionPixels(const AlphaShape& opaque, int x0, int y0, int w, int h)
{
    // Colour stays zero here while the texture's colour varies, so matching outlines also show
    // that colour has no influence.
    std::vector<UInt8> pixels((size_t)w * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[((size_t)y * w + x) * 4 + 3] = opaque(x0 + x, y0 + y) ? 255 : 0;
    return pixels;
}

// Maps a point in region pixels to local units: subtract the centre (cx, cy), then divide by p
// pixels per unit. With {12, 12, 24}, the region corner (0, 24) becomes (-0.5, 0.5).
struct Conversion
{
    float cx, cy, p;
    Vector2f operator()(const Vector2f& v) const { return Vector2f((v.x - cx) / p, (v.y - cy) / p); }
};

// Compares path by path and point by point, so the order of paths, the starting point and the
// direction must all agree with the reference, not just the shape.
void ExpectPathsEqual(const SpriteOutlinePaths& actual, const SpriteOutlineSet& reference, const Conversion& convert,
                      const char* what)
{
    // The counts are asserted, not merely expected, because the loops below index both sides with
    // the same counter.
    ASSERT_EQ(actual.size(), reference.outlines.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const SpriteOutline outline = GetOutlinePath(reference, (int)i);
        ASSERT_EQ(actual[i].size(), outline.points.size()) << what << " path " << i;
        for (size_t k = 0; k < actual[i].size(); ++k)
        {
            const Vector2f expected = convert(outline.points[k].position);
            EXPECT_FLOAT_EQ(actual[i][k].x, expected.x) << what << " path " << i << " point " << k;
            EXPECT_FLOAT_EQ(actual[i][k].y, expected.y) << what << " path " << i << " point " << k;
        }
    }
}

// Twice the signed area: positive for counter-clockwise with y up.
float SignedArea2(const dynamic_array<Vector2f>& path)
{
    // Shoelace sum over the edges. The modulo joins the last point to the first; a
    // counter-clockwise unit square gives 2, and an empty path gives 0.
    float sum = 0.0f;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const Vector2f& a = path[i];
        const Vector2f& b = path[(i + 1) % path.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

// Looks for a corner anywhere in the path, so a test need not know which point the tracer starts
// from. The tolerance is absolute, which suits the small coordinates used here.
bool HasPoint(const dynamic_array<Vector2f>& path, float x, float y)
{
    return std::any_of(path.begin(), path.end(), [&](const Vector2f& v) {
        return std::fabs(v.x - x) < 1e-6f && std::fabs(v.y - y) < 1e-6f;
    });
}

TEST(SpriteBounds, ExtentsInUnitsAroundThePositionDisplacedByTheOffset)
{
    // The third case, traced: size 10 x 40, offset (5, -20), 10 pixels per unit, position (1, 1).
    // The centre is (1 - 0.5, 1 + 2) = (0.5, 3) and the extents are (0.5, 2).
    struct Case
    {
        float width, height, offsetX, offsetY, pixelsToUnits, x, y;
    } cases[] = {
        {64, 32, 0, 0, 100, 0, 0},
        {64, 32, 0, 0, 100, 3, -2},
        {10, 40, 5, -20, 10, 1, 1},
    };
    for (const Case& c : cases)
    {
        SpriteData sprite;
        // The rectangle's origin is deliberately non-zero: its place in the texture must not shift
        // the bounds.
        sprite.rect = Rectf(7, 9, c.width, c.height);
        sprite.offset = Vector2f(c.offsetX, c.offsetY);
        sprite.pixelsToUnits = c.pixelsToUnits;
        AABB bounds;
        CalculateSpriteBounds(bounds, sprite, c.x, c.y);
        EXPECT_FLOAT_EQ(bounds.m_Center.x, c.x - c.offsetX / c.pixelsToUnits);
        EXPECT_FLOAT_EQ(bounds.m_Center.y, c.y - c.offsetY / c.pixelsToUnits);
        EXPECT_EQ(bounds.m_Center.z, 0.0f);
        EXPECT_FLOAT_EQ(bounds.m_Extent.x, c.width / 2 / c.pixelsToUnits);
        EXPECT_FLOAT_EQ(bounds.m_Extent.y, c.height / 2 / c.pixelsToUnits);
        EXPECT_FLOAT_EQ(bounds.m_Extent.z, 0.1f);
    }
    // The same size again with literal results, so the check doesn't lean on the formula in the
    // loop: 64 / 2 / 100 = 0.32.
    SpriteData sprite;
    sprite.rect = Rectf(0, 0, 64, 32);
    sprite.pixelsToUnits = 100;
    AABB bounds;
    CalculateSpriteBounds(bounds, sprite, 0, 0);
    EXPECT_FLOAT_EQ(bounds.m_Extent.x, 0.32f);
    EXPECT_FLOAT_EQ(bounds.m_Extent.y, 0.16f);
}

TEST(SpriteBounds, BatchChannelsArePositionColourUVPlusNormalAndTangentWhenAsked)
{
    // Every expected value equals 0xD | (mask & 0x22): bits 0, 2 and 3 are present whatever is
    // asked, bits 1 and 5 follow the request, and the rest are dropped. So 0x10 gives 0xD, and a
    // mask of all ones gives 0x2F.
    struct Case
    {
        UInt32 mask, expected;
    } cases[] = {
        {0x0, 0xD}, {0x1, 0xD}, {0x2, 0xF}, {0x20, 0x2D}, {0x22, 0x2F}, {0x10, 0xD}, {0xFFFFFFFF, 0x2F}, {0x8, 0xD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSpriteVertexChannels(c.mask), c.expected) << std::hex << c.mask;
}

TEST(SpriteBounds, RenderDataStartsWithTheTexture)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    SpriteData sprite;
    sprite.renderData.texture = texture.texture;
    sprite.renderData.indices.push_back(5);
    const SpriteRenderData& data = GetSpriteRenderData(sprite);
    // Compares addresses: the function must return the sprite's own render data, not a copy.
    EXPECT_EQ(&data, &sprite.renderData);
    EXPECT_EQ((Texture2D*)data.texture, texture.texture);
    EXPECT_EQ(data.indices.size(), 1u);
}

TEST(SpriteOutline, FilledSquareIsTheRectangleInLocalUnits)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    FillShape(*texture.texture, 16, 16, [](int, int) { return true; });
    SpriteData sprite;
    sprite.rect = Rectf(0, 0, 16, 16);
    sprite.pixelsToUnits = 16;
    sprite.renderData.texture = texture.texture;
    SpriteOutlinePaths paths;
    GenerateSpriteOutlinePaths(sprite, 1.0f, 0, 1, paths, 0);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 4u);
    // The 16 pixels at 16 per unit make one unit centred on the origin, hence corners at plus and
    // minus 0.5.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            EXPECT_TRUE(HasPoint(paths[0], x, y)) << x << ", " << y;
    EXPECT_GT(SignedArea2(paths[0]), 0.0f) << "the outer boundary runs counter-clockwise";

    // The pivot offset moves the outline the other way, in units.
    sprite.offset = Vector2f(4, -8);
    // The centre is now (8 + 4, 8 - 8) = (12, 0), so corner (0, 0) lands at (-0.75, 0) and (16,
    // 16) at (0.25, 1). The same paths object is reused, and the count of one below requires the
    // earlier path to be replaced, not added to.
    GenerateSpriteOutlinePaths(sprite, 1.0f, 0, 1, paths, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(HasPoint(paths[0], -0.75f, 0.0f));
    EXPECT_TRUE(HasPoint(paths[0], 0.25f, 1.0f));
}

TEST(SpriteOutline, MeshIsTheTessellationReversedIn16BitsWithFiveFloatVertices)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    const AlphaShape square = [](int, int) { return true; };
    FillShape(*texture.texture, 16, 16, square);
    SpriteOutlinePaths paths;
    dynamic_array<SpriteVertex> vertices(kMemSprites);
    dynamic_array<UInt16> indices(kMemSprites);
    // Starts with values the call can't produce here, so the final comparison shows that the
    // bounds were written.
    Rectf bounds(-1, -1, -1, -1);
    SpriteOutlineTransform transform{};
    GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 16, Rectf(0, 0, 16, 16), Vector2f(0, 0), 1.0f, 0, 1, 0,
                          true, &paths, &vertices, indices, &bounds, &transform);

    SpriteOutlineSet reference;
    const std::vector<UInt8> region = RegionPixels(square, 0, 0, 16, 16);
    // Detail 1 at the generator corresponds to 0 at the tracer, and extrusion 0 to 1; the limits
    // test below covers both mappings.
    GenerateSpriteOutlines(reference, region.data(), 16, 16, 0.0f, 0, true, 1, 1.0f, 1);
    std::vector<Vector2f> meshVertices;
    std::vector<int> meshIndices;
    TessellateOutlines(reference, meshVertices, meshIndices);
    // Without this, two empty index lists would match and the loop below would check nothing.
    ASSERT_FALSE(meshIndices.empty());
    ASSERT_EQ(indices.size(), meshIndices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(indices[i], meshIndices[meshIndices.size() - 1 - i]) << i;
    ASSERT_EQ(vertices.size(), meshVertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_FLOAT_EQ(vertices[i].pos.x, (meshVertices[i].x - 8) / 16) << i;
        EXPECT_FLOAT_EQ(vertices[i].pos.y, (meshVertices[i].y - 8) / 16) << i;
        EXPECT_EQ(vertices[i].pos.z, 0.0f);
        EXPECT_EQ(vertices[i].uv.x, 0.0f);
        EXPECT_EQ(vertices[i].uv.y, 0.0f);
    }
    // Reversed triangles wind clockwise in local space, and cover the unit square.
    float area = 0.0f;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const Vector3f& a = vertices[indices[t]].pos;
        const Vector3f& b = vertices[indices[t + 1]].pos;
        const Vector3f& c = vertices[indices[t + 2]].pos;
        // Half the cross product of two edges, negative for clockwise. The total of -1 is the unit
        // square's area with its sign flipped.
        area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_FLOAT_EQ(area, -1.0f);

    // Bounds are in region pixels, not units, and the transform holds the pixel centre before
    // division by the scale.
    EXPECT_EQ(bounds, Rectf(0, 0, 16, 16));
    EXPECT_EQ(transform.pixelsToUnitsX, 16.0f);
    EXPECT_EQ(transform.pixelsToUnitsY, 16.0f);
    EXPECT_EQ(transform.offsetX, 8.0f);
    EXPECT_EQ(transform.offsetY, 8.0f);
}

TEST(SpriteOutline, RingHasItsOuterBoundaryAndItsHole)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    // The hole covers pixels 6 to 17 on both axes, leaving a frame 6 pixels wide.
    const AlphaShape ring = [](int x, int y) { return !(x >= 6 && x < 18 && y >= 6 && y < 18); };
    FillShape(*texture.texture, 24, 24, ring);
    SpriteData sprite;
    sprite.rect = Rectf(0, 0, 24, 24);
    sprite.pixelsToUnits = 24;
    sprite.renderData.texture = texture.texture;
    SpriteOutlinePaths paths;
    GenerateSpriteOutlinePaths(sprite, 1.0f, 0, 1, paths, 0);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 4u);
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            EXPECT_TRUE(HasPoint(paths[0], x, y)) << x << ", " << y;
    EXPECT_GT(SignedArea2(paths[0]), 0.0f);
    EXPECT_LT(SignedArea2(paths[1]), 0.0f) << "the hole runs clockwise";
    // The hole's edges lie 6 pixels from the centre, 0.25 units. The strict comparison requires
    // the path to be pushed into the transparent area, as extrusion does, while the outer path
    // stays on the region's border.
    for (const Vector2f& v : paths[1])
    {
        EXPECT_LT(std::fabs(v.x), 6.0f / 24) << "inside the hole";
        EXPECT_LT(std::fabs(v.y), 6.0f / 24) << "inside the hole";
    }

    SpriteOutlineSet reference;
    const std::vector<UInt8> region = RegionPixels(ring, 0, 0, 24, 24);
    GenerateSpriteOutlines(reference, region.data(), 24, 24, 0.0f, 0, true, 1, 1.0f, 1);
    ExpectPathsEqual(paths, reference, Conversion{12, 12, 24}, "ring");
}

TEST(SpriteOutline, LShapeCutFromALargerTextureWithFractionalRectangleAndOffset)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    // An L inside the sprite's area, and opaque pixels around it that lie outside that area.
    const AlphaShape shape = [](int x, int y) {
        const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
        if (!inside)
            return true;
        const int lx = x - 10, ly = y - 5;
        return (lx >= 2 && lx < 7 && ly >= 2 && ly < 18) || (lx >= 2 && lx < 16 && ly >= 2 && ly < 7);
    };
    FillShape(*texture.texture, 40, 30, shape);
    // x 10.5 .. 29.5 covers columns 10 .. 29; y 5.25 .. 24.75 rows 5 .. 24.
    const Rectf rect(10.5f, 5.25f, 19.0f, 19.5f);
    const Vector2f offset(1.5f, -2.0f);
    SpriteOutlinePaths paths;
    dynamic_array<UInt16> indices(kMemSprites);
    Rectf bounds;
    SpriteOutlineTransform transform{};
    // Null for the vertices means no mesh is wanted, which is why the indices are expected to stay
    // empty.
    GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 10, rect, offset, 0.25f, 100, 1, 2, true, &paths, nullptr,
                          indices, &bounds, &transform);

    SpriteOutlineSet reference;
    const std::vector<UInt8> region = RegionPixels(shape, 10, 5, 20, 20);
    // The traced detail is 1 - 0.25 = 0.75; the other tuning values pass through as given.
    GenerateSpriteOutlines(reference, region.data(), 20, 20, 0.75f, 100, true, 2, 1.0f, 1);
    ASSERT_EQ(reference.outlines.size(), 1u) << "the L alone, nothing from outside the rectangle";
    // Centre = offset + half the region - the fraction lost by rounding the origin down. That
    // gives 1.5 + 10 - 0.5 = 11 and -2 + 10 - 0.25 = 7.75. The half is that of the 20-pixel
    // region, not of the 19-pixel rectangle.
    const float cx = 1.5f + 10 - 0.5f, cy = -2.0f + 10 - 0.25f;
    ExpectPathsEqual(paths, reference, Conversion{cx, cy, 10}, "L");
    Rectf referenceBounds;
    ASSERT_TRUE(GetOutlinesBounds(reference, referenceBounds));
    EXPECT_EQ(bounds, referenceBounds);
    // The transform's offset is relative to the texture, so it adds the rectangle's origin: 11 +
    // 10.5 = 21.5 and 7.75 + 5.25 = 13.
    EXPECT_FLOAT_EQ(transform.offsetX, cx + 10.5f);
    EXPECT_FLOAT_EQ(transform.offsetY, cy + 5.25f);
    EXPECT_TRUE(indices.empty()) << "no mesh asked for";
}

TEST(SpriteOutline, DetailAndExtrusionReachTheTracerLimited)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    // A disc far from the edges: fine detail changes its vertex count, and extrusion its size.
    const AlphaShape disc = [](int x, int y) { return (x - 50) * (x - 50) + (y - 50) * (y - 50) <= 15 * 15; };
    FillShape(*texture.texture, 100, 100, disc);
    const std::vector<UInt8> region = RegionPixels(disc, 0, 0, 100, 100);
    // Pairs what the caller passes with what the tracer must receive. Detail becomes 1 - detail,
    // with values above 1 treated as 1 (2.0 gives 0), but a negative detail passes through
    // unchanged. Extrusion is held between 1 and 32: 0 gives 1, 100 gives 32, and 5 stays 5.
    struct Case
    {
        float detail;
        int extrude;
        float tracedDetail;
        unsigned tracedExtrude;
    } cases[] = {
        {0.25f, 1, 0.75f, 1}, {2.0f, 1, 0.0f, 1}, {-1.0f, 1, -1.0f, 1}, {0.5f, 100, 0.5f, 32}, {0.5f, 0, 0.5f, 1},
        {0.9f, 5, 0.1f, 5},
    };
    for (const Case& c : cases)
    {
        SpriteOutlinePaths paths;
        dynamic_array<UInt16> indices(kMemSprites);
        // Bounds and transform are optional outputs, so null is passed for both. One pixel per
        // unit keeps the paths in pixels, shifted by the centre of 50.
        GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 1, Rectf(0, 0, 100, 100), Vector2f(0, 0), c.detail, 0, 1,
                              c.extrude, true, &paths, nullptr, indices, nullptr, nullptr);
        SpriteOutlineSet reference;
        GenerateSpriteOutlines(reference, region.data(), 100, 100, c.tracedDetail, 0, true, c.tracedExtrude, 1.0f, 1);
        ExpectPathsEqual(paths, reference, Conversion{50, 50, 1}, "disc");
    }
}

TEST(SpriteOutline, NegativeExtrusionTakesTheSpritesDefault)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    const AlphaShape dot = [](int x, int y) { return x >= 30 && x < 34 && y >= 30 && y < 34; };
    FillShape(*texture.texture, 64, 64, dot);
    SpriteData sprite;
    sprite.rect = Rectf(0, 0, 64, 64);
    sprite.pixelsToUnits = 1;
    sprite.extrude = 9;
    sprite.renderData.texture = texture.texture;
    SpriteOutlinePaths paths;
    // A negative extrusion selects the sprite's own value, 9 here. Zero is not a request for the
    // default: it is an explicit value that the limit raises to 1.
    GenerateSpriteOutlinePaths(sprite, 1.0f, 0, 1, paths, -1);
    SpriteOutlineSet reference;
    const std::vector<UInt8> region = RegionPixels(dot, 0, 0, 64, 64);
    GenerateSpriteOutlines(reference, region.data(), 64, 64, 0.0f, 0, true, 9, 1.0f, 1);
    ExpectPathsEqual(paths, reference, Conversion{32, 32, 1}, "default extrusion");
}

TEST(SpriteOutline, RectangleIsClippedToTheTexture)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    FillShape(*texture.texture, 16, 16, [](int, int) { return true; });
    // The expected bounds are relative to the clipped region, so they start at 0 even when the
    // region begins at column 8. The last four fields are the outline's edges in local units,
    // which equal pixels at a scale of 1.
    struct Case
    {
        Rectf rect;
        Rectf bounds;
        float left, right, bottom, top;
    } cases[] = {
        // Past the right edge: columns 8 .. 15, w = 8, cx = 4.
        {Rectf(8, 0, 16, 16), Rectf(0, 0, 8, 16), -4, 4, -8, 8},
        // Past the top: rows 4 .. 15, h = 12, cy = 6.
        {Rectf(0, 4, 16, 30), Rectf(0, 0, 16, 12), -8, 8, -6, 6},
        // Starting left of the texture: columns 0 .. 3, w = 4, cx = 2 - (-4 - 0) = 6.
        {Rectf(-4, 0, 8, 16), Rectf(0, 0, 4, 16), -6, -2, -8, 8},
    };
    for (const Case& c : cases)
    {
        SpriteOutlinePaths paths;
        dynamic_array<UInt16> indices(kMemSprites);
        Rectf bounds;
        GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 1, c.rect, Vector2f(0, 0), 1.0f, 0, 1, 0, true, &paths,
                              nullptr, indices, &bounds, nullptr);
        EXPECT_EQ(bounds, c.bounds);
        ASSERT_EQ(paths.size(), 1u);
        ASSERT_EQ(paths[0].size(), 4u);
        EXPECT_TRUE(HasPoint(paths[0], c.left, c.bottom));
        EXPECT_TRUE(HasPoint(paths[0], c.right, c.top));
    }

    // Entirely outside: nothing to trace, the bounds are the empty region's.
    SpriteOutlinePaths paths;
    dynamic_array<UInt16> indices(kMemSprites);
    // Non-zero at the start, so the zeros below prove that the bounds are written even when the
    // rectangle misses the texture.
    Rectf bounds(1, 1, 1, 1);
    GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 1, Rectf(20, 20, 5, 5), Vector2f(0, 0), 1.0f, 0, 1, 0, true,
                          &paths, nullptr, indices, &bounds, nullptr);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(bounds, Rectf(0, 0, 0, 0));
}

TEST(SpriteOutline, TransparentRegionGivesNoPathsAndTheRegionAsBounds)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    FillShape(*texture.texture, 16, 8, [](int, int) { return false; });
    SpriteOutlinePaths paths;
    dynamic_array<SpriteVertex> vertices(kMemSprites);
    dynamic_array<UInt16> indices(kMemSprites);
    Rectf bounds;
    // With nothing opaque there is no outline to measure, so the bounds fall back to the whole
    // region: its size of 10 x 5 with the origin at 0, not at (2, 1).
    GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 1, Rectf(2, 1, 10, 5), Vector2f(0, 0), 1.0f, 0, 1, 0, true,
                          &paths, &vertices, indices, &bounds, nullptr);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(bounds, Rectf(0, 0, 10, 5));
}

TEST(SpriteOutline, UnreadableTextureLogsAndYieldsNothing)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    FillShape(*texture.texture, 16, 16, [](int, int) { return true; });
    // The order matters: FillShape needs the pixel data, and the texture must be marked unreadable
    // before the upload for the upload to release it.
    texture.texture->SetIsReadable(false);
    texture.texture->UploadTexture(false);
    ASSERT_EQ(texture.texture->GetRawImageData(), nullptr) << "the upload gave the pixels up";

    SpriteOutlinePaths paths;
    // One empty path as a marker. A call that succeeds replaces the contents, so a count still at
    // one shows that the failure left the list alone.
    paths.emplace_back(kMemSprites);
    dynamic_array<SpriteVertex> vertices(kMemSprites);
    dynamic_array<UInt16> indices(kMemSprites);
    Rectf bounds(3, 3, 3, 3);
    SpriteOutlineTransform transform{9, 9, 9, 9};
    LogCapture log;
    GenerateSpriteOutline(PPtr<Texture2D>(texture.texture), 1, Rectf(0, 0, 16, 16), Vector2f(0, 0), 1.0f, 0, 1, 0, true,
                          &paths, &vertices, indices, &bounds, &transform);
    EXPECT_TRUE(log.Contains(kUnreadableMessage));
    EXPECT_EQ(paths.size(), 1u) << "outputs untouched";
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(bounds, Rectf(3, 3, 3, 3));
    EXPECT_EQ(transform.offsetX, 9.0f);

    // No texture at all: nothing, and no message.
    LogCapture quiet;
    GenerateSpriteOutline(PPtr<Texture2D>(), 1, Rectf(0, 0, 16, 16), Vector2f(0, 0), 1.0f, 0, 1, 0, true, &paths,
                          &vertices, indices, &bounds, &transform);
    EXPECT_FALSE(quiet.Contains("Sprite outline"));
    EXPECT_EQ(paths.size(), 1u);
}
}
