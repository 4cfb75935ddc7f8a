// The line renderer without a device: the strip worked out by hand under a rotated view, the
// colour ramp, a segment along the view ray, the bounds of the points alone, scene membership
// by point count, and the serialized bytes and type tree.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/LineStrip.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

namespace
{
// 90 degrees about z (x goes to y, y to -x), then 10 units back along -z.
Matrix4x4f RotatedView()
{
    // The elements are column-major: m[0] and m[1] are where x goes, m[4] and m[5] where y goes,
    // m[14] the move along z. So (2, 0, 0) becomes (0, 2, -10), the Q1 of the two-point test.
    Matrix4x4f m;
    m.SetIdentity();
    m[0] = 0.0f;
    m[1] = 1.0f;
    m[4] = -1.0f;
    m[5] = 0.0f;
    m[14] = -10.0f;
    return m;
}

// Runs the builder on a copy of base, so a caller can use one parameter set for many strips. The
// output is sized before its address is taken: two vertices for each point, written straight into
// the vector's storage.
std::vector<LineStripVertex> Strip(const std::vector<Vector3f>& points, const LineParameters& base)
{
    std::vector<LineStripVertex> out(2 * points.size());
    LineParameters parameters = base;
    parameters.outVertices = out.data();
    BuildLineStrip(parameters, points.data(), points.size());
    return out;
}

// Compares position and texture coordinates with gtest's tolerance of a few float steps, since the
// hand-worked numbers pass through a square root. The colour is not looked at here; tests check it
// on their own.
void ExpectVertex(const LineStripVertex& v, Vector3f position, Vector2f uv, const char* what)
{
    EXPECT_FLOAT_EQ(v.position.x, position.x) << what;
    EXPECT_FLOAT_EQ(v.position.y, position.y) << what;
    EXPECT_FLOAT_EQ(v.position.z, position.z) << what;
    EXPECT_FLOAT_EQ(v.uv.x, uv.x) << what;
    EXPECT_FLOAT_EQ(v.uv.y, uv.y) << what;
}

// Different start and end widths make a half width taken from the wrong end show up in the
// positions, and pure red to pure blue does the same for the colours.
LineParameters Widths(float start, float end)
{
    LineParameters p;
    p.viewMatrix = RotatedView();
    p.startWidth = start;
    p.endWidth = end;
    p.startColor = ColorRGBA32(255, 0, 0, 255);
    p.endColor = ColorRGBA32(0, 0, 255, 255);
    return p;
}

// The line is left as Produce made it, without ResetWithContext, so it has no points yet. Tests
// that want the default two-point line call the reset themselves. The engine's classes have to be
// initialised before Produce can be asked for one.
LineRenderer& AddLine(Corva::GameObject& gameObject)
{
    MeshRendererTesting::EnsureEngineInitialized();
    auto* line = static_cast<LineRenderer*>(Object::Produce(LineRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    gameObject.AddComponentInternal(*line);
    return *line;
}
} // namespace

// Q0 = (0, 0, -10), Q1 = (0, 2, -10): d = (0, -2, 0), Q x d = (-20, 0, .) gives the side (-1, 0).
TEST(LineStrip, TwoPointsShareTheFirstSegmentsDirection)
{
    // Widths 2 and 4 give half widths 1 and 2. The last point has no segment after it, so it
    // reuses d = (0, -2, 0) and gets the same side (-1, 0): Q1 - 2 x (-1, 0) = (2, 2).
    const auto v = Strip({Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, Widths(2.0f, 4.0f));
    ASSERT_EQ(v.size(), 4u);
    ExpectVertex(v[0], Vector3f(1, 0, -10), Vector2f(0, 1), "0: Q0 - 1 x side");
    ExpectVertex(v[1], Vector3f(-1, 0, -10), Vector2f(0, 0), "1: Q0 + 1 x side");
    ExpectVertex(v[2], Vector3f(2, 2, -10), Vector2f(1, 1), "2: Q1 - 2 x side");
    ExpectVertex(v[3], Vector3f(-2, 2, -10), Vector2f(1, 0), "3: Q1 + 2 x side");
    // At the ends t is exactly 0 and 1, so the colours come out unmixed.
    EXPECT_EQ(v[0].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(v[3].color, ColorRGBA32(0, 0, 255, 255));
}

// The middle point turns: Q2 = (-3, 2, -10), d = Q1 - Q2 = (3, 0, 0), side (0, -1), half width
// 0.5 x (0.5 x 2 + 0.5 x 4) = 1.5; the last point keeps that direction with half width 2.
TEST(LineStrip, ThreePointsTurnAtTheMiddleAndRampTheColour)
{
    // The middle point takes the direction of the segment that leaves it, not the one that arrives
    // or a mean of both: (0, 2) - 1.5 x (0, -1) = (0, 3.5), and (0, 0.5) on the other side.
    const auto v = Strip({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 3, 0)}, Widths(2.0f, 4.0f));
    ASSERT_EQ(v.size(), 6u);
    ExpectVertex(v[0], Vector3f(1, 0, -10), Vector2f(0, 1), "0");
    ExpectVertex(v[1], Vector3f(-1, 0, -10), Vector2f(0, 0), "1");
    ExpectVertex(v[2], Vector3f(0, 3.5f, -10), Vector2f(0.5f, 1), "2");
    ExpectVertex(v[3], Vector3f(0, 0.5f, -10), Vector2f(0.5f, 0), "3");
    ExpectVertex(v[4], Vector3f(-3, 4, -10), Vector2f(1, 1), "4");
    ExpectVertex(v[5], Vector3f(-3, 0, -10), Vector2f(1, 0), "5");
    // 0.5 x 255 + 0.5 = 128 after truncation.
    EXPECT_EQ(v[2].color, ColorRGBA32(128, 0, 128, 255));
    // Both vertices of a point share one colour; only position and uv.y tell them apart.
    EXPECT_EQ(v[3].color, ColorRGBA32(128, 0, 128, 255));
}

TEST(LineStrip, ASegmentAlongTheViewRayHasNoSide)
{
    // The view matrix keeps its default, which leaves these points where they are. Then d = (0, 0,
    // 4) is parallel to both points and q x d is (0, 0). The width of 3 is there so that a side
    // wrongly taken as non-zero would move the vertices off the points.
    LineParameters p;
    p.startWidth = p.endWidth = 3.0f;
    const auto v = Strip({Vector3f(0, 0, -1), Vector3f(0, 0, -5)}, p);
    ExpectVertex(v[0], Vector3f(0, 0, -1), Vector2f(0, 1), "both vertices on the point");
    ExpectVertex(v[1], Vector3f(0, 0, -1), Vector2f(0, 0), "both vertices on the point");
    ExpectVertex(v[3], Vector3f(0, 0, -5), Vector2f(1, 0), "the far point");
}

// Strips of 2 to 13 points (several points at a time, then one at a time for the rest) under a
// rotated, moved view, with a segment along the view ray among them, are the strip the rules give
// point by point, to the bit: the side is (q x d) in x and y over its length (none when that is
// 0), d = q(i) - q(i + 1) (the last point keeps the one before), half width and colour from
// t = i / (n - 1), each channel clamped into 0..1, times 255, plus 0.5, truncated.
TEST(LineStrip, EveryPointOfLongerStripsFollowsTheRulesToTheBit)
{
    // Half widths run from 0.15 to 0.85, values with no exact float form, so a different order of
    // operations can show in the last bit.
    LineParameters p = Widths(0.3f, 1.7f);
    p.viewMatrix[2] = 0.25f;
    p.viewMatrix[9] = -0.5f;
    p.viewMatrix[12] = 3.0f;
    // Every term of the transform counts, so that a sum taken in another order shows.
    p.viewMatrix[0] = 0.6f;
    p.viewMatrix[4] = -0.8125f;
    p.viewMatrix[6] = 0.3f;
    p.viewMatrix[8] = 0.375f;
    p.viewMatrix[10] = 1.1f;
    // Red, blue and alpha fall while green rises, so each channel has its own ramp and swapped
    // channels cannot pass.
    p.startColor = ColorRGBA32(250, 7, 128, 255);
    p.endColor = ColorRGBA32(3, 200, 64, 16);
    // Every length to 40, then around the lengths the strip is built in blocks and runs of.
    std::vector<size_t> lengths;
    for (size_t n = 2; n <= 40; ++n)
        lengths.push_back(n);
    for (size_t n : {63, 64, 65, 66, 72, 73, 130, 1000})
        lengths.push_back(n);
    for (size_t n : lengths)
    {
        // Puts the strip's length into each failure message, as the same checks run for all
        // lengths.
        SCOPED_TRACE(n);
        std::vector<Vector3f> points;
        for (size_t i = 0; i < n; ++i)
            points.push_back(Vector3f(std::sin(0.7f * (float)i) * 4.0f, 0.3f * (float)i, std::cos(1.3f * (float)i) - 2.0f));
        if (n > 6)
            points[5] = points[4];  // a segment of no length: no side
        // A second segment without length, placed far along the strip. Of the lengths used, those
        // from 63 up have it; the copy at index 4 is near the start.
        if (n > 40)
            points[37] = points[36];
        const std::vector<LineStripVertex> got = Strip(points, p);
        // The expected positions start from the matrix's own one-point transform, applied to the
        // points after the duplicates are in place.
        std::vector<Vector3f> q;
        for (const Vector3f& point : points)
            q.push_back(p.viewMatrix.MultiplyPoint3(point));
        for (size_t i = 0; i < n; ++i)
        {
            // The shortest strip has two points, so q[i - 1] exists whenever the last point falls
            // back to the segment before it.
            const Vector3f d = i + 1 < n ? q[i] - q[i + 1] : q[i - 1] - q[i];
            float sx = q[i].y * d.z - q[i].z * d.y, sy = q[i].z * d.x - q[i].x * d.z;
            const float length = sx * sx + sy * sy;
            // Without this test a zero side would be multiplied by 1 / 0, giving NaN positions.
            // With it, sx and sy stay 0 and both vertices land on the point.
            if (length != 0.0f)
            {
                // The reciprocal is rounded first and then multiplied in. Dividing by the root
                // directly may round differently, and the comparison below is to the bit.
                sx *= 1.0f / std::sqrt(length);
                sy *= 1.0f / std::sqrt(length);
            }
            const float t = (float)i / (float)(n - 1), s = 1.0f - t;
            const float h = 0.5f * (s * p.startWidth + t * p.endWidth);
            // Mixes in 0..1 and rounds to the nearest byte. Blue half way between 128 and 64 is 96
            // / 255, which becomes 96.5 and truncates to 96. The clamp comes before the conversion
            // so the value always fits a byte.
            auto channel = [&](uint8_t from, uint8_t to) {
                const float v = s * (from / 255.0f) + t * (to / 255.0f);
                return (uint8_t)(int)((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f);
            };
            LineStripVertex expected[2];
            std::memset(expected, 0, sizeof(expected));
            const ColorRGBA32 color(channel(p.startColor.r, p.endColor.r), channel(p.startColor.g, p.endColor.g),
                                    channel(p.startColor.b, p.endColor.b), channel(p.startColor.a, p.endColor.a));
            // The vertex on the minus side comes first and carries uv.y = 1; the plus side follows
            // with uv.y = 0. Depth is the point's own, as the width acts only in x and y.
            expected[0].position = Vector3f(q[i].x - h * sx, q[i].y - h * sy, q[i].z);
            expected[1].position = Vector3f(q[i].x + h * sx, q[i].y + h * sy, q[i].z);
            expected[0].color = expected[1].color = color;
            expected[0].uv = Vector2f(t, 1.0f);
            expected[1].uv = Vector2f(t, 0.0f);
            for (int side = 0; side < 2; ++side)
            {
                const LineStripVertex& v = got[2 * i + (size_t)side];
                // Comparing bytes is stricter than comparing floats: it also tells 0.0 from -0.0.
                EXPECT_EQ(0, std::memcmp(&v.position, &expected[side].position, sizeof(Vector3f))) << "point " << i << " side " << side;
                EXPECT_EQ(v.color, expected[side].color) << "point " << i << " side " << side;
                EXPECT_EQ(0, std::memcmp(&v.uv, &expected[side].uv, sizeof(Vector2f))) << "point " << i << " side " << side;
            }
        }
    }
}

TEST(LineRenderer, DefaultsResetAndSceneMembershipFollowThePointCount)
{
    // The first checks need a line that has not been reset: no points, colours all zero and widths
    // of 1.
    Corva::GameObject& gameObject = MakeGameObject("line");
    LineRenderer& line = AddLine(gameObject);
    EXPECT_TRUE(line.GetPositions().empty());
    EXPECT_EQ(line.GetParameters().startColor, ColorRGBA32(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(line.GetParameters().startWidth, 1.0f);
    EXPECT_FALSE(line.GetVisibleInSceneRequest()) << "made without points: out of the scene";
    EXPECT_EQ(line.GetRendererType(), 7);

    // The reset supplies two points, which is enough to draw, so the same call also brings the
    // line into the scene.
    line.ResetWithContext();
    ASSERT_EQ(line.GetPositions().size(), 2u);
    EXPECT_EQ(line.GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_EQ(line.GetParameters().endColor, ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_TRUE(line.GetVisibleInSceneRequest());

    // The line is in the scene when the loop starts, so 0 must take it out, 1 must leave it out
    // and 2 must bring it back. All points are equal: the count decides, not the length of the
    // line.
    for (size_t count : {0u, 1u, 2u, 3u})
    {
        std::vector<Vector3f> points(count, Vector3f(1, 2, 3));
        line.SetPositions(points.data(), points.size());
        line.OnAfterLoad(0);
        EXPECT_EQ(line.GetVisibleInSceneRequest(), count >= 2) << count << " points";
    }
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(LineRenderer, BoundsAreThePointsAloneInWorldOrLocalSpace)
{
    Corva::GameObject& gameObject = MakeGameObject("bounded line");
    LineRenderer& line = AddLine(gameObject);
    line.ResetWithContext();
    // A wide line, so that a box grown by the width would have extents other than 0 in y and z.
    line.GetParameters().startWidth = line.GetParameters().endWidth = 5.0f;
    const std::vector<Vector3f> points = {Vector3f(-1, 2, 3), Vector3f(4, 2, 3), Vector3f(9, 2, 3)};
    line.SetPositions(points.data(), points.size());
    // World-space points do not follow the object, so the world box keeps x from -1 to 9, centre 4
    // and extent 5. In the object's space that centre is 4 - 10 = -6.
    TransformOf(gameObject).SetPosition(Vector3f(10, 0, 0));
    line.SetTransformDirty();
    AABB world;
    line.GetWorldAABB(world);
    EXPECT_EQ(world.GetCenter(), Vector3f(4, 2, 3)) << "world-space points";
    EXPECT_EQ(world.GetExtent(), Vector3f(5, 0, 0)) << "no width in y and z";
    EXPECT_EQ(line.GetLocalAABB().GetCenter(), Vector3f(-6, 2, 3)) << "local: through the world-to-local matrix";

    // The flag changes which space the points are read in, so both the stored local box and the
    // world box built from it are marked dirty before asking again. The centre is then 4 locally
    // and 4 + 10 = 14 in the world.
    line.SetUseWorldSpace(false);
    line.SetBoundsDirty();
    line.SetTransformDirty();
    line.GetWorldAABB(world);
    EXPECT_EQ(line.GetLocalAABB().GetCenter(), Vector3f(4, 2, 3));
    EXPECT_EQ(world.GetCenter(), Vector3f(14, 2, 3)) << "local points moved with the object";
    EXPECT_EQ(world.GetExtent(), Vector3f(5, 0, 0));
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(LineRenderer, TransfersWriteTheFieldsAfterTheRenderersAndReadThemBack)
{
    Corva::GameObject& gameObject = MakeGameObject("stored line");
    LineRenderer& line = AddLine(gameObject);
    line.ResetWithContext();
    const std::vector<Vector3f> points = {Vector3f(1, 2, 3), Vector3f(-4, 5.5f, 6)};
    line.SetPositions(points.data(), points.size());
    // All these values have exact float forms, so the bytes can be compared directly.
    line.GetParameters().startWidth = 0.25f;
    line.GetParameters().endWidth = 0.75f;
    line.GetParameters().startColor = ColorRGBA32(1, 2, 3, 4);
    line.GetParameters().endColor = ColorRGBA32(5, 6, 7, 8);
    // The reset leaves this flag true, so false is the value that proves it was written.
    line.SetUseWorldSpace(false);
    const std::vector<UInt8> all = SerializeTesting::WriteObjectToBytes(line);

    // The renderer's own bytes come first; a plain renderer's write tells how many.
    Corva::GameObject& other = MakeGameObject("plain");
    // Both objects are freshly reset, so the part they share takes the same number of bytes. That
    // length is the offset where the line's own fields begin.
    MeshRenderer& plain = MeshRendererTesting::AddRenderer(other);
    plain.ResetWithContext();
    const size_t rendererBytes = SerializeTesting::WriteObjectToBytes(plain).size();
    // Stops the test before the iterators below could run past the end of the bytes.
    ASSERT_GT(all.size(), rendererBytes);
    SerializeTesting::FixtureBytes expected;
    // In order: the point count and the points as three floats each, the two widths, the two
    // colours as R, G, B, A bytes, and last the flag as one byte with padding after it.
    expected.u32(2).f32(1).f32(2).f32(3).f32(-4).f32(5.5f).f32(6);
    expected.f32(0.25f).f32(0.75f);
    expected.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8);
    expected.u8(0).align();
    EXPECT_EQ(std::vector<UInt8>(all.begin() + (long)rendererBytes, all.end()), expected.out);

    Corva::GameObject& copyObject = MakeGameObject("read line");
    // The copy is not reset, so its points can only have come from the bytes.
    LineRenderer& copy = AddLine(copyObject);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(copy, all, true));
    ASSERT_EQ(copy.GetPositions().size(), 2u);
    EXPECT_EQ(copy.GetPositions()[1], Vector3f(-4, 5.5f, 6));
    EXPECT_FLOAT_EQ(copy.GetParameters().endWidth, 0.75f);
    EXPECT_EQ(copy.GetParameters().endColor, ColorRGBA32(5, 6, 7, 8));
    EXPECT_FALSE(copy.GetUseWorldSpace());

    // A count larger than the bytes left is refused before the array is sized.
    std::vector<UInt8> bad = all;
    // At 12 bytes a point this count would ask for about 25.8 billion bytes, while the buffer
    // holds two points.
    const UInt32 huge = 0x7FFFFFF0u;
    // The count is the first of the line's own fields, so it sits exactly at rendererBytes.
    std::memcpy(&bad[rendererBytes], &huge, 4);
    Corva::GameObject& badObject = MakeGameObject("bad line");
    LineRenderer& refused = AddLine(badObject);
    SerializeTesting::ScopedLogCapture log;
    // The result of the read is not checked; what matters is that the line ends up without points.
    SerializeTesting::ReadObjectFromBytes(refused, bad);
    EXPECT_TRUE(refused.GetPositions().empty());
    for (Corva::GameObject* g : {&gameObject, &other, &copyObject, &badObject})
        GameObjectTesting::DestroyHierarchy(*g);
}

TEST(LineRenderer, TypeTreeNamesTheFieldsWithTheirMarks)
{
    Corva::GameObject& gameObject = MakeGameObject("typed line");
    LineRenderer& line = AddLine(gameObject);
    TypeTree tree;
    BuildTypeTreeForObject(line, tree, 0);
    EXPECT_EQ(tree.m_Type, "LineRenderer");
    EXPECT_EQ(tree.m_Name, "Base");
    // The renderer's own fields come first in the tree, so the line's three are counted from the
    // end and the test does not depend on how many precede them. The size check keeps n - 3 from
    // wrapping below zero.
    const size_t n = tree.m_Children.size();
    ASSERT_GE(n, 3u);
    const TypeTree& positions = *tree.m_Children[n - 3];
    const TypeTree& parameters = *tree.m_Children[n - 2];
    const TypeTree& world = *tree.m_Children[n - 1];
    EXPECT_EQ(positions.m_Name, "m_Positions");
    EXPECT_EQ(positions.m_Type, "vector");
    // Masking checks this one bit and lets the field carry others.
    EXPECT_EQ(positions.m_MetaFlag & 2048u, 2048u);
    // The mark on the elements is separate from the one on the vector, so the element node is
    // looked up by its path through the array.
    const TypeTree* data = FindTypeTreeChildByPath(positions, "Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "Vector3f");
    EXPECT_EQ(data->m_MetaFlag & 0x200000u, 0x200000u);
    EXPECT_EQ(parameters.m_Name, "m_Parameters");
    EXPECT_EQ(parameters.m_Type, "LineParameters");
    EXPECT_EQ(parameters.m_MetaFlag & 2048u, 2048u);
    // The names are uneven, with m_ on the colours but not on the widths. They are part of the
    // stored format, as is their order, which matches the bytes in the transfer test.
    const char* const names[] = {"startWidth", "endWidth", "m_StartColor", "m_EndColor"};
    ASSERT_EQ(parameters.m_Children.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(parameters.m_Children[i]->m_Name, names[i]);
    EXPECT_EQ(parameters.m_Children[2]->m_Type, "ColorRGBA");
    // A colour is described as a single unsigned int, although its four bytes are written in the
    // order R, G, B, A.
    EXPECT_EQ(parameters.m_Children[2]->m_Children[0]->m_Type, "unsigned int");
    EXPECT_EQ(world.m_Name, "m_UseWorldSpace");
    EXPECT_EQ(world.m_Type, "bool");
    EXPECT_EQ(world.m_ByteSize, 1);
    // Older files name the flag "m_WorldSpace".
    const std::vector<const char*> renames = GetFieldRenames("LineRenderer", "m_UseWorldSpace");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_STREQ(renames[0], "m_WorldSpace");
    GameObjectTesting::DestroyHierarchy(gameObject);
}
