/*
 * Builds type trees with TypeTreeBuilder, either through a record's Transfer or by direct
 * BeginField and EndField calls, and checks the resulting sizes, indices, flags, offsets and
 * parent links. Calls must nest: the root is opened first and closed last, and Align marks the
 * field closed just before it. The last test compares, searches and copies finished trees.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>

#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
// A reference: TransferPPtr gives its node two int children, m_FileID and m_PathID.
struct Thing
{
    SInt32 id = 0;
    static const char* GetTypeString() { return "PPtr<Thing>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(id);
    }
};

struct Inner
{
    float m_X = 0;
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
    }
};

struct Sample
{
    std::string m_Name;
    SInt32 m_Value = 0;
    UInt8 m_Flag = 0;
    std::vector<float> m_List;
    Inner m_Inner;
    Thing m_Ref;

    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Flag, "m_Flag");
        // Applies to m_Flag, the field just finished, and must stay directly after it.
        transfer.Align();
        transfer.Transfer(m_List, "m_List");
        transfer.Transfer(m_Inner, "m_Inner");
        transfer.Transfer(m_Ref, "m_Ref", 0x40);
    }
};

// Opens the root by hand with the object's own address, so the root's offset is 0 and members are
// measured from there. The root must stay open until Transfer has added the fields.
void Build(Sample& sample, TypeTree& tree, UInt32 flags = 0)
{
    TypeTreeBuilder builder(flags, tree, &sample, sizeof(sample));
    builder.BeginField("Base", "Sample", &sample, 0);
    sample.Transfer(builder);
    builder.EndField();
}

// One line per node: depth, name, type, size, index, is-array, meta flags (hex), offset.
void Describe(const TypeTree& node, int depth, std::ostringstream& out)
{
    // Only the flags are printed in hex. Without the switch back to dec, the offset and all later
    // nodes would be hex too.
    out << depth << " " << node.m_Name << " " << node.m_Type << " " << node.m_ByteSize << " " << node.m_Index << " "
        << node.m_IsArray << " " << std::hex << node.m_MetaFlag << std::dec << " " << node.m_ByteOffset << "\n";
    // Parents are printed before their children, the same order in which indices are given out.
    for (const auto& child : node.m_Children)
        Describe(*child, depth + 1, out);
}

TEST(TypeTreeBuilder, SampleClassTree)
{
    Sample sample;
    TypeTree tree;
    Build(sample, tree);
    std::ostringstream out;
    Describe(tree, 0, out);

    // Taken from the compiler, because the sizes of std::string and std::vector differ between
    // standard libraries.
    const long name = (long)offsetof(Sample, m_Name), value = (long)offsetof(Sample, m_Value);
    const long flag = (long)offsetof(Sample, m_Flag), list = (long)offsetof(Sample, m_List);
    const long inner = (long)offsetof(Sample, m_Inner), ref = (long)offsetof(Sample, m_Ref);
    std::ostringstream expected;
    // A node containing an array has size -1, and so does each node above it; otherwise sizes add
    // up, as in 4 + 4 = 8 for m_Ref. The string's Array is aligned (4000), which gives m_Name and
    // the root 8000, while the vector's is not. The 40 on m_Ref passes to its children, which add
    // 1 to make 41.
    expected << "0 Base Sample -1 0 0 8000 0\n"
             << "1 m_Name string -1 1 0 8000 " << name << "\n"
             << "2 Array Array -1 2 1 4000 -1\n"
             << "3 size int 4 3 0 0 " << name << "\n"
             << "3 data char 1 4 0 0 " << name << "\n"
             << "1 m_Value int 4 5 0 0 " << value << "\n"
             << "1 m_Flag UInt8 1 6 0 4000 " << flag << "\n"
             << "1 m_List vector -1 7 0 0 " << list << "\n"
             << "2 Array Array -1 8 1 0 -1\n"
             << "3 size int 4 9 0 0 " << list << "\n"
             << "3 data float 4 10 0 0 -1\n"
             << "1 m_Inner Inner 4 11 0 0 " << inner << "\n"
             << "2 m_X float 4 12 0 0 " << inner << "\n"
             << "1 m_Ref PPtr<Thing> 8 13 0 40 " << ref << "\n"
             << "2 m_FileID int 4 14 0 41 " << ref << "\n"
             << "2 m_PathID int 4 15 0 41 -1\n";
    EXPECT_EQ(out.str(), expected.str());
    EXPECT_EQ(tree.m_Children[0]->m_Father, &tree);
}

TEST(TypeTreeBuilder, MetaFlagsFlowDownAndAlignmentMarksFlowUp)
{
    TypeTree tree;
    TypeTreeBuilder builder(0, tree);
    TypeTree* root = builder.BeginField("Base", "Root", nullptr, 0x8001);
    EXPECT_EQ(root->m_MetaFlag, 0x8001u) << "the root keeps its flags as given";
    // The child's flags are its own 0x10 plus the 0x1 inherited from the root.
    TypeTree* child = builder.BeginField("child", "C", nullptr, 0x10);
    EXPECT_EQ(child->m_MetaFlag, 0x0011u) << "0x8000 does not flow down";
    TypeTree* grandchild = builder.BeginField("grandchild", "G", nullptr, 0);
    EXPECT_EQ(grandchild->m_MetaFlag, 0x0011u);
    builder.BeginField("leaf", "int", nullptr, 0);
    builder.EndField();
    // The leaf is already closed and the grandchild still open, so the leaf gets 0x4000. The
    // 0x8000 mark then climbs one level with each EndField.
    builder.Align();
    builder.EndField();  // grandchild
    EXPECT_EQ(grandchild->m_Children[0]->m_MetaFlag & 0x4000u, 0x4000u);
    EXPECT_EQ(grandchild->m_MetaFlag & 0x8000u, 0x8000u);
    EXPECT_EQ(child->m_MetaFlag & 0x8000u, 0x8000u) << "the mark reaches the parent when the node closes";
    builder.EndField();  // child
    // Wipes the mark that the child has just passed up, so that any change made by closing the
    // root would be visible.
    root->m_MetaFlag = 0x1;
    builder.EndField();  // root
    EXPECT_EQ(root->m_MetaFlag, 0x1u) << "closing the root changes nothing";

    TypeTree second;
    TypeTreeBuilder again(0, second);
    again.BeginField("Base", "Root", nullptr, 0);
    again.BeginField("child", "C", nullptr, 0);
    again.BeginField("leaf", "int", nullptr, 0);
    again.EndField();
    again.Align();
    // Closing the child is enough to mark the root, which is still open when it is checked.
    again.EndField();
    EXPECT_EQ(second.m_MetaFlag & 0x8000u, 0x8000u) << "and every ancestor up to the root";
    again.EndField();
}

TEST(TypeTreeBuilder, NotIndexedNodesConsumeNoIndex)
{
    // 0x20 is kTransferSkipNotIndexed. The 0x1000 flag (kMetaNotIndexed) takes effect only with
    // it: the root has index 0, and the next field gets 1 if the hidden one is skipped, otherwise
    // 2.
    for (UInt32 options : {0u, 0x20u})
    {
        TypeTree tree;
        TypeTreeBuilder builder(options, tree);
        builder.BeginField("Base", "Root", nullptr, 0);
        // This pointer stays usable after siblings are added, because a node holds its children by
        // pointer and does not move them.
        TypeTree* hidden = builder.BeginField("hidden", "int", nullptr, 0x1000);
        builder.EndField();
        TypeTree* next = builder.BeginField("next", "int", nullptr, 0);
        builder.EndField();
        builder.EndField();
        if (options & 0x20)
        {
            EXPECT_EQ(hidden->m_Index, -1);
            EXPECT_EQ(next->m_Index, 1);
        }
        else
        {
            EXPECT_EQ(hidden->m_Index, 1);
            EXPECT_EQ(next->m_Index, 2);
        }
    }
}

TEST(TypeTreeBuilder, TypelessDataNode)
{
    TypeTree tree;
    TypeTreeBuilder builder(0, tree);
    builder.BeginField("Base", "Blob", nullptr, 0);
    // A zero count and a null data pointer are enough, as the builder records the layout and not
    // the contents.
    UInt32 count = 0;
    builder.TransferTypeless(count, "m_Data");
    // Adds no node of its own; the root still has a single child afterwards.
    builder.TransferTypelessData(count, nullptr);
    builder.EndField();
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& data = *tree.m_Children[0];
    EXPECT_EQ(data.m_Type, "TypelessData");
    // The node is itself the array, without the separate Array child that strings and vectors
    // have, so size and data lie directly below it.
    EXPECT_EQ(data.m_IsArray, 1);
    EXPECT_EQ(data.m_ByteSize, -1);
    EXPECT_EQ(data.m_MetaFlag & 0x4000u, 0x4000u);
    ASSERT_EQ(data.m_Children.size(), 2u);
    EXPECT_EQ(data.m_Children[0]->m_Name, "size");
    EXPECT_EQ(data.m_Children[1]->m_Type, "UInt8");
    EXPECT_EQ(tree.m_MetaFlag & 0x8000u, 0x8000u);
}

TEST(TypeTree, EqualityLookupAndCopy)
{
    Sample sample;
    TypeTree a, b;
    Build(sample, a);
    Build(sample, b);
    EXPECT_TRUE(TypeTreesAreEqual(a, b));
    // Child 1 is m_Value, whose flags start at 0. Clearing 0x4000 further down therefore restores
    // them exactly.
    b.m_Children[1]->m_Index = 99;
    b.m_Children[1]->m_ByteOffset = 77;
    b.m_Children[1]->m_IsArray = 1;
    EXPECT_TRUE(TypeTreesAreEqual(a, b)) << "index, offset and is-array are not compared";
    b.m_Children[1]->m_MetaFlag |= 0x4000;
    EXPECT_FALSE(TypeTreesAreEqual(a, b)) << "the alignment mark is";
    b.m_Children[1]->m_MetaFlag &= ~0x4000u;
    // The strong-reference flag does not count in the comparison; of the flags tried here, only
    // the alignment mark does.
    b.m_Children[1]->m_MetaFlag |= 0x40;
    EXPECT_TRUE(TypeTreesAreEqual(a, b));
    b.m_Children[1]->m_Version = 2;
    EXPECT_FALSE(TypeTreesAreEqual(a, b));

    // The path starts below the node passed in, so "Base" is not part of it. Each part must match
    // a whole name: "m_Nam" does not find m_Name.
    const TypeTree* size = FindTypeTreeChildByPath(a, "m_Name.Array.size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size, a.m_Children[0]->m_Children[0]->m_Children[0].get());
    EXPECT_EQ(FindTypeTreeChildByPath(a, "m_Name.Array.x"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(a, "m_Nam"), nullptr);

    TypeTree copy;
    // Gives the target 11 children, one with a child of its own, against the 6 in the source.
    // CopyFrom must replace them, not merge or append.
    copy.AddChild();
    copy.AddChild().AddChild();
    for (int i = 0; i < 9; ++i)
        copy.AddChild();
    copy.CopyFrom(a);
    EXPECT_TRUE(TypeTreesAreEqual(copy, a));
    EXPECT_EQ(copy.m_Children.size(), a.m_Children.size());
    // Parent links must lead to nodes of the copy; links into the source would dangle once it is
    // destroyed.
    EXPECT_EQ(copy.m_Children[0]->m_Father, &copy);
    EXPECT_EQ(copy.m_Children[0]->m_Children[0]->m_Father, copy.m_Children[0].get());
}
} // namespace
