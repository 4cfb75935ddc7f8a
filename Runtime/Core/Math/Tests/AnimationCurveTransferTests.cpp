// The curve's engine transfer gives the bytes of the script fields' curve writer: a key count,
// four floats a key, then the stored wrap modes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

namespace
{
// The curve as a field of a holder, as the classes that keep curves transfer it.
template <class Curve>
struct CurveHolderTpl
{
    // Held by reference, so a read fills the caller's curve directly. The curve must outlive the
    // holder.
    Curve& curve;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "m_Curve");
    }
};

// The curve is not const because the same Transfer method serves both writing and reading.
template <class Curve>
std::vector<UInt8> WriteToBytes(Curve& curve)
{
    CurveHolderTpl<Curve> holder{curve};
    return SerializeTesting::WriteToBytes(holder);
}

template <class Curve>
bool ReadFromBytes(Curve& curve, const std::vector<UInt8>& bytes)
{
    CurveHolderTpl<Curve> holder{curve};
    return SerializeTesting::ReadFromBytes(holder, bytes);
}

// The bits are copied unchanged, so NaN and infinity reach the stream exactly as given. The bytes
// are in the machine's own order.
void PutFloat(std::vector<UInt8>& bytes, float value)
{
    UInt8 b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}
void PutInt(std::vector<UInt8>& bytes, SInt32 value)
{
    UInt8 b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}
} // namespace

TEST(AnimationCurveTransfer, WritesCountKeysAndStoredWrapModesAndReadsThemBack)
{
    AnimationCurve curve;
    Keyframe first(0.0f, 1.0f);
    Keyframe second(2.0f, 0.25f);
    second.inSlope = -0.5f;
    second.outSlope = 3.0f;
    curve.AddKey(first);
    curve.AddKey(second);
    curve.SetPreInfinity(2);  // repeat: stored 1
    curve.SetPostInfinity(4); // ping-pong: stored 0

    // Built by hand as 4 + 2 * 16 + 8 = 44 bytes. Each key is time, value, in-slope, out-slope;
    // then come the modes, pre before post.
    std::vector<UInt8> expected;
    PutInt(expected, 2);
    for (float f : {0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0.25f, -0.5f, 3.0f})
        PutFloat(expected, f);
    PutInt(expected, 1);
    PutInt(expected, 0);
    EXPECT_EQ(WriteToBytes(curve), expected);

    AnimationCurve read;
    // Reads the hand-built bytes rather than the writer's output, so a mistake shared by writer
    // and reader cannot cancel out. The getters turn stored 1 and 0 back into 2 and 4.
    ASSERT_TRUE(ReadFromBytes(read, expected));
    ASSERT_EQ(read.GetKeyCount(), 2);
    EXPECT_EQ(read.GetKey(1).outSlope, 3.0f);
    EXPECT_EQ(read.GetPreInfinity(), 2);
    EXPECT_EQ(read.GetPostInfinity(), 4);
    EXPECT_FLOAT_EQ(read.Evaluate(2.0f), 0.25f);

    // Clamp is stored as 2; a key count beyond the bytes is refused.
    AnimationCurve clamped;
    clamped.SetPreInfinity(8);
    clamped.SetPostInfinity(1);
    std::vector<UInt8> empty;
    PutInt(empty, 0);
    PutInt(empty, 2);
    PutInt(empty, 2);
    EXPECT_EQ(WriteToBytes(clamped), empty);
    std::vector<UInt8> bad;
    // A thousand keys would need 16000 bytes, but only the 8 bytes of the two modes follow. The
    // curve must be left with no keys.
    PutInt(bad, 1000);
    PutInt(bad, 2);
    PutInt(bad, 2);
    AnimationCurve refused;
    EXPECT_FALSE(ReadFromBytes(refused, bad));
    EXPECT_EQ(refused.GetKeyCount(), 0);
}

TEST(AnimationCurveTransfer, VectorAndQuaternionKeysAre40And52BytesInFieldOrder)
{
    AnimationCurveVector3 vectors;
    // Every component has its own value, so swapped fields or components would show. A key is the
    // time plus three vectors: 10 floats, 40 bytes.
    KeyframeTpl<Vector3f> v(1.5f, Vector3f(1, 2, 3));
    v.inSlope = Vector3f(4, 5, 6);
    v.outSlope = Vector3f(7, 8, 9);
    vectors.AddKey(v);
    vectors.SetPostInfinity(2);
    std::vector<UInt8> expected;
    PutInt(expected, 1);
    for (float f : {1.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f})
        PutFloat(expected, f);
    // The pre mode was never set and is stored as 2, clamp, the default. The post mode, repeat, is
    // stored as 1.
    PutInt(expected, 2);
    PutInt(expected, 1);
    // Checks the hand-written table itself, so a miscounted float is reported here rather than as
    // a puzzling mismatch below.
    ASSERT_EQ(expected.size(), 4u + 40u + 8u);
    EXPECT_EQ(WriteToBytes(vectors), expected);
    AnimationCurveVector3 readVectors;
    ASSERT_TRUE(ReadFromBytes(readVectors, expected));
    EXPECT_EQ(readVectors.GetKey(0).outSlope, Vector3f(7, 8, 9));
    EXPECT_EQ(readVectors.GetPostInfinity(), 2);

    AnimationCurveQuaternion rotations;
    // A quaternion key is 1 + 3 * 4 = 13 floats, 52 bytes.
    KeyframeTpl<Quaternionf> q(0.25f, Quaternionf(0.1f, 0.2f, 0.3f, 0.4f));
    q.inSlope = Quaternionf(1, 2, 3, 4);
    q.outSlope = Quaternionf(5, 6, 7, 8);
    rotations.AddKey(q);
    rotations.AddKey(KeyframeTpl<Quaternionf>(2.0f, Quaternionf(0, 0, 0, 1)));
    expected.clear();
    PutInt(expected, 2);
    for (float f : {0.25f, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f})
        PutFloat(expected, f);
    // The second key was given no slopes, and they are written out as zeros.
    for (float f : {2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        PutFloat(expected, f);
    PutInt(expected, 2);
    PutInt(expected, 2);
    ASSERT_EQ(expected.size(), 4u + 2 * 52u + 8u);
    EXPECT_EQ(WriteToBytes(rotations), expected);
    AnimationCurveQuaternion readRotations;
    ASSERT_TRUE(ReadFromBytes(readRotations, expected));
    EXPECT_EQ(readRotations.GetKey(0).outSlope, Quaternionf(5, 6, 7, 8));

    // A key count the remaining bytes cannot hold is refused before anything is allocated.
    std::vector<UInt8> bad;
    // Three keys need 156 bytes, but the 28 floats that follow hold 112: enough for two keys and
    // the two modes. A check against the stream's end has to catch a count that is too high by
    // just one.
    PutInt(bad, 3);
    for (int i = 0; i < 26 + 2; ++i)
        PutFloat(bad, 0.0f);
    AnimationCurveQuaternion refused;
    EXPECT_FALSE(ReadFromBytes(refused, bad));
    EXPECT_EQ(refused.GetKeyCount(), 0);
}

TEST(AnimationCurveTransfer, StoredModesAndOddFloatsAreKeptAsReadAndTheCachesAreDropped)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);  // fills the cache that the read must drop

    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<UInt8> bytes;
    PutInt(bytes, 2);
    // The first key is flat with a value of 10. The second has a NaN value and a +infinity
    // in-slope, so the segment between them steps and the NaN never enters the result at 0.5.
    for (float f : {0.0f, 10.0f, 0.0f, 0.0f, 1.0f, nan, INFINITY, 0.0f})
        PutFloat(bytes, f);
    PutInt(bytes, 7);
    PutInt(bytes, 0);
    ASSERT_TRUE(ReadFromBytes(curve, bytes));
    // The stored 7 is kept as read, while the getter reports it as clamp, 8. Converting it during
    // the read would lose the number and break the byte comparison at the end.
    EXPECT_EQ(curve.GetStoredPreInfinity(), 7);
    EXPECT_EQ(curve.GetStoredPostInfinity(), 0);
    EXPECT_EQ(curve.GetPreInfinity(), 8);
    EXPECT_TRUE(std::isnan(curve.GetKey(1).value));
    EXPECT_EQ(curve.GetKey(1).inSlope, INFINITY);
    // The old cached segment (0 to 1 at 0.5) is gone: the in-slope of +infinity steps at key 0.
    EXPECT_EQ(curve.Evaluate(0.5f), 10.0f);
    EXPECT_EQ(WriteToBytes(curve), bytes);
}

TEST(AnimationCurveTransfer, KeysComeFromTheResourceImageWhenTheStreamIsMarked)
{
    const std::string path = testing::TempDir() + "curve-keys.res";
    std::vector<UInt8> image;
    // The four leading nines are filler that puts the key at byte 16, so a read that ignores the
    // offset gets a time of 9. The key itself has time 0, value 1 to 3, in-slope 4 to 6 and
    // out-slope 7 to 9, and ends exactly at the image's 56 bytes.
    for (float f : {9.0f, 9.0f, 9.0f, 9.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f})
        PutFloat(image, f);
    {
        // The inner block closes the file, flushing it to disk before the image is opened.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
    }
    ResourceImage resource(path, false);
    // Only slot 1 holds an image, so the read works only if the active image marked on the stream
    // selects that slot.
    ResourceImage* const images[3] = {nullptr, &resource, nullptr};
    struct Case
    {
        UInt32 count, offset;
        bool read;
    };
    // One key at 16 just fits, 16 + 40 = 56, and two would need 96. The offset 0xFFFFFFF0 plus 40
    // wraps to 24 in 32 bits, which would seem to fit, so the range check must not overflow. A
    // count of 0xFFFFFFFF is -1 as a signed number and must be refused too.
    const Case cases[] = {{1, 16, true}, {0, 0, true}, {2, 16, false}, {1, 0xFFFFFFF0u, false}, {0xFFFFFFFFu, 0, false}};
    for (const Case& c : cases)
    {
        std::vector<UInt8> bytes;
        PutInt(bytes, (SInt32)c.count);
        // With an active image, the offset stands where the keys would otherwise be, and the wrap
        // modes still follow in the stream itself.
        PutInt(bytes, (SInt32)c.offset);
        PutInt(bytes, 1);
        PutInt(bytes, 0);
        dynamic_array<UInt8> buffer;
        buffer.assign(bytes.data(), bytes.data() + bytes.size());
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, bytes.size());
        // The images and the active choice must be set before the transfer, since they decide how
        // the bytes after the count are read.
        transfer.GetStream().SetResourceImages(images);
        transfer.GetStream().SetActiveResourceImage(kResourceImageDefault);
        AnimationCurveVector3 curve;
        SerializeTesting::ScopedLogCapture log;
        transfer.Transfer(curve, "m_Curve");
        transfer.GetStream().End();
        EXPECT_EQ(!transfer.HasFailed(), c.read) << c.count << " " << c.offset;
        if (!c.read)
        {
            EXPECT_EQ(curve.GetKeyCount(), 0);
            continue;
        }
        ASSERT_EQ(curve.GetKeyCount(), (int)c.count);
        EXPECT_EQ(curve.GetStoredPreInfinity(), 1);
        // The empty curve is a successful read, but it has no key 0 to look at.
        if (c.count)
        {
            EXPECT_EQ(curve.GetKey(0).time, 0.0f);
            EXPECT_EQ(curve.GetKey(0).outSlope, Vector3f(7, 8, 9));
        }
    }
    std::remove(path.c_str());
}

namespace
{
struct ExpectedNode
{
    int depth;
    const char* name;
    const char* type;
    UInt32 metaFlags;
};

// Walks the tree depth first, each parent before its children, which is the order of the expected
// lists. Names and types go into a parallel list of owned strings, joined as "name|type", so the
// two pointers in each node stay null and only depth and flags are used from it.
void Flatten(const TypeTree& node, int depth, std::vector<ExpectedNode>& out, std::vector<std::string>& names)
{
    names.push_back(node.m_Name + "|" + node.m_Type);
    out.push_back({depth, nullptr, nullptr, node.m_MetaFlag});
    for (const auto& child : node.m_Children)
        Flatten(*child, depth + 1, out, names);
}

template <class Curve>
void ExpectCurveTree(const std::vector<ExpectedNode>& expected)
{
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    Curve curve;
    // The curve needs an enclosing field to hang from. Base becomes the root and the curve its
    // only child, which is the node compared.
    builder.BeginField("Base", "Holder", nullptr, 0);
    builder.TransferAnimationCurve(curve, "m_Curve");
    builder.EndField();
    ASSERT_EQ(root.m_Children.size(), 1u);
    const TypeTree& node = *root.m_Children[0];
    EXPECT_EQ(node.m_Version, 2);
    std::vector<ExpectedNode> flat;
    std::vector<std::string> names;
    Flatten(node, 0, flat, names);
    // Stops the test on a length mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(flat.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(names[i], std::string(expected[i].name) + "|" + expected[i].type) << i;
        EXPECT_EQ(flat[i].depth, expected[i].depth) << names[i];
        EXPECT_EQ(flat[i].metaFlags, expected[i].metaFlags) << names[i];
    }
}
} // namespace

// Children carry their parents' meta flags as well as their own, as the builder gives them.
TEST(AnimationCurveTransfer, TypeTreesNodeByNode)
{
    // The part shared by all three curve types, up to the key's time. The flag 1 appears on the
    // key vector and passes to everything below it, while the curve node itself has 0.
    std::vector<ExpectedNode> head = {{0, "m_Curve", "AnimationCurve", 0}, {1, "m_Curve", "vector", 1},
                                      {2, "Array", "Array", 1},         {3, "size", "int", 1},
                                      {3, "data", "Keyframe", 1},        {4, "time", "float", 1}};
    std::vector<ExpectedNode> tail = {{1, "m_PreInfinity", "int", 1}, {1, "m_PostInfinity", "int", 1}};

    std::vector<ExpectedNode> floats = head;
    for (const char* field : {"value", "inSlope", "outSlope"})
        floats.push_back({4, field, "float", 1});
    floats.insert(floats.end(), tail.begin(), tail.end());
    ExpectCurveTree<AnimationCurve>(floats);

    std::vector<ExpectedNode> vectors = head;
    for (const char* field : {"value", "inSlope", "outSlope"})
    {
        // A vector field is a node with its own children, so its components sit one level deeper,
        // at depth 5.
        vectors.push_back({4, field, "Vector3f", 1});
        for (const char* c : {"x", "y", "z"})
            vectors.push_back({5, c, "float", 1});
    }
    vectors.insert(vectors.end(), tail.begin(), tail.end());
    ExpectCurveTree<AnimationCurveVector3>(vectors);

    std::vector<ExpectedNode> rotations = head;
    for (const char* field : {"value", "inSlope", "outSlope"})
    {
        // The flags combine the inherited 1 with 0x200000 from the quaternion field, and the four
        // components inherit both. The time before it and the wrap modes after it keep plain 1, so
        // the extra bit must not spread to siblings.
        rotations.push_back({4, field, "Quaternionf", 0x200001});
        for (const char* c : {"x", "y", "z", "w"})
            rotations.push_back({5, c, "float", 0x200001});
    }
    rotations.insert(rotations.end(), tail.begin(), tail.end());
    ExpectCurveTree<AnimationCurveQuaternion>(rotations);
}
