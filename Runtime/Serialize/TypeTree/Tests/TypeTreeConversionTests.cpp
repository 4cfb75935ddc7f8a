// Reading bytes stored under an older field layout into the running one.
#include <gtest/gtest.h>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Serialize/TypeTree/TypeTreeConversion.h"

namespace
{
using namespace SerializeTesting;

// The running element layout. It reports the same type name as OlderPoint, so only the fields tell
// the two apart.
struct Point
{
    float x = 0, y = 0;
    static const char* GetTypeString() { return "Point"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// Declared as y, x, weight but transferred as y, weight, x. Brace initialisers follow the first
// order, stored bytes the second.
struct OlderPoint
{
    float y = 0, x = 0;
    SInt32 weight = 0;
    static const char* GetTypeString() { return "Point"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(y, "y");
        transfer.Transfer(weight, "weight");
        transfer.Transfer(x, "x");
    }
};

// The running record: the fields in their present order and names.
struct Shape
{
    // The starting values differ from those the tests expect after a read, so a field the read
    // leaves untouched fails its check.
    SInt32 m_Count = -1;
    std::vector<Point> m_Points;
    std::string m_Name = "unset";
    UInt8 m_Closed = 9;
    SInt32 m_Added = -1;
    static const char* GetTypeString() { return "Shape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Points, "m_Points");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Closed, "m_Closed");
        transfer.Align();
        transfer.Transfer(m_Added, "m_Added");
    }
};

// The same record as an older writer laid it out: other order, older names, a dropped field,
// points with their fields swapped and an extra one.
struct OlderShape
{
    std::string m_Title;
    UInt8 m_Closed = 0;
    std::vector<OlderPoint> m_Corners;
    SInt32 m_Dropped = 0;
    SInt32 m_NumCorners = 0;
    static const char* GetTypeString() { return "Shape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Title, "m_Title");
        transfer.Transfer(m_Closed, "m_Closed");
        transfer.Align();
        transfer.Transfer(m_Corners, "m_Corners");
        transfer.Transfer(m_Dropped, "m_Dropped");
        transfer.Transfer(m_NumCorners, "m_NumCorners");
    }
};

// An older layout whose renamed count is stored as a float.
struct MistypedShape
{
    // The value 2 would make a valid count, so the stored type is the only reason to refuse it.
    float m_NumCorners = 2;
    static const char* GetTypeString() { return "Shape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumCorners, "m_NumCorners");
    }
};

// Describes the layout of T from a default-constructed object. The values do not matter, and the
// element nodes of empty vectors are still described.
template <class T>
void BuildTree(TypeTree& tree)
{
    T object;
    TypeTreeBuilder builder(0, tree);
    builder.Transfer(object, "Base");
}

class TypeTreeConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are process-wide, so entries from other tests are dropped first. The renames
        // are filed under "Shape", the type name that both the running and the older records
        // report.
        ClearNameConversions();
        RegisterFieldRename("Shape", "m_NumCorners", "m_Count");
        RegisterFieldRename("Shape", "m_Corners", "m_Points");
        RegisterFieldRename("Shape", "m_Title", "m_Name");
        BuildTree<Shape>(m_Current);
    }
    // Keeps these renames from showing up in later tests.
    void TearDown() override { ClearNameConversions(); }

    TypeTree m_Current;
};
} // namespace

TEST_F(TypeTreeConversion, OlderNamesOrderAndFieldsReadIntoTheRunningRecord)
{
    OlderShape older;
    older.m_Title = "tri";
    older.m_Closed = 1;
    // In declaration order the first corner is y = 2.5, x = 1.5, weight = 7. After conversion x
    // must be 1.5 although it was stored last, and the weight is dropped.
    older.m_Corners = {{2.5f, 1.5f, 7}, {-4.0f, 3.0f, 8}};
    older.m_Dropped = 77;
    older.m_NumCorners = 2;
    TypeTree stored;
    // The tree and the bytes must come from the same type, since the tree is the only description
    // of the bytes the conversion gets.
    BuildTree<OlderShape>(stored);
    const std::vector<UInt8> bytes = WriteToBytes(older);

    std::vector<UInt8> converted;
    std::string error;
    ASSERT_TRUE(ConvertToCurrentLayout(stored, bytes.data(), bytes.size(), m_Current, converted, error)) << error;
    Shape shape;
    // This read is given no type tree, so the converted bytes must already match Shape's own field
    // order and alignment.
    ASSERT_TRUE(ReadFromBytes(shape, converted));
    EXPECT_EQ(shape.m_Count, 2);
    ASSERT_EQ(shape.m_Points.size(), 2u);
    EXPECT_EQ(shape.m_Points[0].x, 1.5f);
    EXPECT_EQ(shape.m_Points[0].y, 2.5f);
    EXPECT_EQ(shape.m_Points[1].x, 3.0f);
    EXPECT_EQ(shape.m_Points[1].y, -4.0f);
    EXPECT_EQ(shape.m_Name, "tri");
    EXPECT_EQ(shape.m_Closed, 1);
    EXPECT_EQ(shape.m_Added, 0) << "a field the older layout lacks reads as zero";

    // The running layout converts to itself byte for byte.
    Shape again = shape;
    const std::vector<UInt8> running = WriteToBytes(again);
    // The output vector still holds the previous result. The comparison below also shows that a
    // conversion replaces it rather than appending.
    ASSERT_TRUE(ConvertToCurrentLayout(m_Current, running.data(), running.size(), m_Current, converted, error));
    EXPECT_EQ(converted, running);
}

TEST_F(TypeTreeConversion, WithoutTheRenamesTheOlderFieldsAreNotFound)
{
    OlderShape older;
    older.m_NumCorners = 3;
    older.m_Title = "x";
    TypeTree stored;
    BuildTree<OlderShape>(stored);
    const std::vector<UInt8> bytes = WriteToBytes(older);
    // Cleared only after the tree and bytes are made, so the conversion alone runs without
    // renames. The stored 3 and "x" then match no running field, and the results are 0 and an
    // empty string, not Shape's defaults of -1 and "unset".
    ClearNameConversions();
    std::vector<UInt8> converted;
    std::string error;
    ASSERT_TRUE(ConvertToCurrentLayout(stored, bytes.data(), bytes.size(), m_Current, converted, error));
    Shape shape;
    ASSERT_TRUE(ReadFromBytes(shape, converted));
    EXPECT_EQ(shape.m_Count, 0);
    EXPECT_EQ(shape.m_Name, "");
}

TEST_F(TypeTreeConversion, BadStoredDataIsRefusedNamingTheField)
{
    {
        MistypedShape older;
        TypeTree stored;
        BuildTree<MistypedShape>(stored);
        const std::vector<UInt8> bytes = WriteToBytes(older);
        std::vector<UInt8> converted;
        std::string error;
        EXPECT_FALSE(ConvertToCurrentLayout(stored, bytes.data(), bytes.size(), m_Current, converted, error));
        // The message names the running field first and then the stored one, so both layouts can
        // be searched for it.
        EXPECT_NE(error.find("field 'm_Count' (stored as 'm_NumCorners') has the stored type 'float'"), std::string::npos)
            << error;
        // A refused conversion hands back no partial output.
        EXPECT_TRUE(converted.empty());
    }
    // Counts past the stored bytes and bytes that end inside a field.
    OlderShape older;
    // With two corners the bytes are: title count 0-3, flag and padding 4-7, corner count 8-11,
    // two 12-byte points 12-35, m_Dropped 36-39, m_NumCorners 40-43. Dropping the last two bytes
    // therefore ends the data inside m_NumCorners.
    older.m_Corners.resize(2);
    TypeTree stored;
    BuildTree<OlderShape>(stored);
    std::vector<UInt8> bytes = WriteToBytes(older);
    std::vector<UInt8> huge = bytes;
    // The largest SInt32. It is positive, so a test for negative counts would not catch it; it has
    // to be held against the bytes that remain.
    const SInt32 count = 0x7FFFFFFF;
    memcpy(&huge[8], &count, 4);  // after the empty title (4) and the aligned flag (4)
    struct Case
    {
        const char* what;
        std::vector<UInt8> bytes;
        const char* message;
    } cases[] = {
        {"huge count", huge, "field 'm_Corners' has 2147483647 elements"},
        {"cut short", std::vector<UInt8>(bytes.begin(), bytes.end() - 2), "runs past the"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so a message from the previous one cannot satisfy the check.
        std::vector<UInt8> converted;
        std::string error;
        EXPECT_FALSE(ConvertToCurrentLayout(stored, c.bytes.data(), c.bytes.size(), m_Current, converted, error))
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// Checking a count against the remaining bytes does not limit elements that take no bytes. Here
// each such element becomes 32 * 4 = 128 bytes of output, so 199996 of them would need 25599488
// bytes from 200000 stored ones. The output needs a limit of its own.
TEST_F(TypeTreeConversion, ElementsThatTakeNoStoredBytesCannotGrowTheObjectWithoutBound)
{
    // Stored: an array of records whose one field takes no bytes; running: records of 32 ints.
    const auto layout = [](TypeTree& root, bool running) {
        root.m_Type = "Pile";
        root.m_Name = "Base";
        TypeTree& items = root.AddChild();
        items.m_Type = "vector";
        items.m_Name = "m_Items";
        // A vector is described by a nested Array node whose two children are the size and then
        // the element.
        TypeTree& array = items.AddChild();
        array.m_Type = "Array";
        array.m_Name = "Array";
        array.m_IsArray = 1;
        TypeTree& size = array.AddChild();
        size.m_Type = "int";
        size.m_Name = "size";
        size.m_ByteSize = 4;
        TypeTree& element = array.AddChild();
        element.m_Type = "Item";
        element.m_Name = "data";
        for (int i = 0; i < (running ? 32 : 1); ++i)
        {
            TypeTree& field = element.AddChild();
            field.m_Type = "int";
            // "gone" matches no running field, so every running field of an item has to be filled
            // with zeros.
            field.m_Name = running ? "v" + std::to_string(i) : "gone";
            field.m_ByteSize = running ? 4 : 0;
        }
    };
    TypeTree stored, running;
    layout(stored, false);
    layout(running, true);
    std::vector<UInt8> bytes(200000, 0);
    // One element for each byte after the 4-byte count, so the count is no larger than the bytes
    // left.
    const SInt32 count = (SInt32)bytes.size() - 4;
    memcpy(bytes.data(), &count, 4);
    std::vector<UInt8> converted;
    std::string error;
    EXPECT_FALSE(ConvertToCurrentLayout(stored, bytes.data(), bytes.size(), running, converted, error));
    EXPECT_NE(error.find("field 'm_Items' would grow the object's 200000 stored bytes past"), std::string::npos) << error;
    // A few such elements are only their defaults.
    bytes.resize(14);
    // Again equal to the bytes after the count, 14 - 4 = 10. The elements use none of those ten
    // bytes, and the conversion still succeeds. Its output is 4 + 10 * 128 = 1284 bytes.
    const SInt32 few = 10;
    memcpy(bytes.data(), &few, 4);
    ASSERT_TRUE(ConvertToCurrentLayout(stored, bytes.data(), bytes.size(), running, converted, error)) << error;
    EXPECT_EQ(converted.size(), 4u + 10 * 32 * 4);
}
