/*
 * Checks how object names are stored and serialised. InternedName either points into the table of
 * common names or shares a reference-counted block, and NamedObject is tested on top of it through
 * SetName() and GetName(). The last test writes a name to memory, reads it into a second asset and
 * compares the type tree that describes it.
 */
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace ObjectTesting;

// Returns a registered asset with a runtime ID; the caller has to destroy it.
TestAsset* MakeAsset()
{
    EnsureClassesInitialized();
    return static_cast<TestAsset*>(Object::Produce(TestAsset::ClassID, 0, 6, kCreateAndRegister));
}

TEST(InternedName, SharedAndOwnedTexts)
{
    InternedName a;
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_FALSE(a.IsOwnedCopy());
    a.Assign("TextMesh", 6);
    EXPECT_FALSE(a.IsOwnedCopy()) << "a common name costs no memory";
    EXPECT_EQ(a.c_str(), CommonNameTable::Find("TextMesh"));
    // This text is not in the common table, so the name allocates a block of its own with a count
    // of 1.
    a.Assign("Cube", 6);
    EXPECT_TRUE(a.IsOwnedCopy());
    EXPECT_EQ(a.GetReferenceCount(), 1u);
    InternedName b;
    b.Copy(a);
    EXPECT_EQ(b.c_str(), a.c_str()) << "copies share the block";
    EXPECT_EQ(a.GetReferenceCount(), 2u);
    b.Release();
    EXPECT_EQ(a.GetReferenceCount(), 1u);
    // A released name holds null, unlike a fresh one, which reads as an empty string.
    EXPECT_EQ(b.c_str(), nullptr);
    // With a count of 1, dropping the old block before taking the new one would free the very text
    // being copied.
    a.Copy(a);
    EXPECT_STREQ(a.c_str(), "Cube") << "copying a name onto itself keeps it";
    EXPECT_EQ(a.GetReferenceCount(), 1u);
}

TEST(InternedName, ManyHoldersDoNotOverflowTheCount)
{
    InternedName original;
    original.Assign("Shared Name", 33);
    // 70,000 holders exceed 65,535, the most a 16-bit count could hold; with the original the
    // count is 70,001.
    std::vector<InternedName> holders(70000);
    for (InternedName& holder : holders)
        holder.Copy(original);
    EXPECT_EQ(original.GetReferenceCount(), 70001u);
    EXPECT_STREQ(holders.back().c_str(), "Shared Name");
    holders.clear();
    EXPECT_EQ(original.GetReferenceCount(), 1u);
    EXPECT_STREQ(original.c_str(), "Shared Name");
}

TEST(NamedObject, Names)
{
    TestAsset* asset = MakeAsset();
    ASSERT_NE(asset->GetName(), nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    asset->SetName("Cube");
    const char* stored = asset->GetName();
    asset->SetName("Cube");
    EXPECT_EQ(asset->GetName(), stored) << "the same text leaves the stored pointer";
    asset->SetName("TextMesh");
    EXPECT_EQ(asset->GetName(), CommonNameTable::Find("TextMesh"));
    // A null name is stored as empty text, so GetName() still returns a readable string.
    asset->SetName(nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    DestroySingleObject(asset);
}

TEST(NamedObject, SerializedName)
{
    TestAsset* asset = MakeAsset();
    asset->SetName("Crate");
    dynamic_array<UInt8> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetStream().Init(writer);
        asset->SerializeWrite(transfer);
        transfer.GetStream().Finish();
    }
    // A little-endian length of 5, the five characters, then three zero bytes that pad 9 bytes to
    // 12.
    const UInt8 expected[] = {5, 0, 0, 0, 'C', 'r', 'a', 't', 'e', 0, 0, 0};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof(expected)));

    TestAsset* back = MakeAsset();
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetStream().Init(reader, 0, bytes.size());
        back->SerializeRead(transfer);
        // The reader must also consume the padding, or the next field would start at byte 9.
        EXPECT_EQ(transfer.GetStream().End(), bytes.size());
    }
    EXPECT_STREQ(back->GetName(), "Crate");

    back->SetName("");
    dynamic_array<UInt8> empty;
    {
        MemoryCacheWriter writer(empty);
        BinaryWriteTransfer transfer;
        transfer.GetStream().Init(writer);
        back->SerializeWrite(transfer);
        transfer.GetStream().Finish();
    }
    // An empty name is just its four-byte length, which needs no padding.
    EXPECT_EQ(empty.size(), 4u);

    TypeTree tree;
    tree.AddChild();  // stale content is reset
    BuildTypeTreeForObject(*asset, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "NamedObject") << "a subclass without fields of its own is described by its base";
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& name = *tree.m_Children[0];
    EXPECT_EQ(name.m_Name, "m_Name");
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_MetaFlag, 0x8001u);
    EXPECT_GE(name.m_ByteOffset, 0);
    ASSERT_EQ(name.m_Children.size(), 1u);
    EXPECT_EQ(name.m_Children[0]->m_MetaFlag, 0x4001u);
    DestroySingleObject(asset);
    DestroySingleObject(back);
}
} // namespace
