/*
 * Runs a small record of references through PPtrRemapTransfer and checks which IDs reach the
 * functor, with which meta flags, and whether its answers are stored back. Holder::Transfer drives
 * each pass, and the functor has to be set on the transfer beforehand. The last test covers the
 * rename and type-name tables, which are process-wide, so it clears them both before and after
 * use.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

namespace
{
struct Ref
{
    SInt32 id = 0;
    static const char* GetTypeString() { return "PPtr<Thing>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(id);
    }
};

struct Holder
{
    Ref m_Single;
    std::vector<Ref> m_Strong;
    // These go through plain Transfer, not TransferPPtr, so the functor must neither see nor
    // change them.
    std::vector<SInt32> m_Plain = {5, 6};
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Single, "m_Single");
        transfer.Transfer(m_Strong, "m_Strong", 0x40);
        transfer.Transfer(m_Plain, "m_Plain");
    }
};

class RecordingFunctor final : public GenerateIDFunctor
{
public:
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override
    {
        // Logged before the ID is changed. Multiplying by ten makes a stored-back ID differ from
        // its source, except for 0.
        seen.push_back({instanceID, metaFlags});
        return instanceID * 10;
    }
    std::vector<std::pair<SInt32, UInt32>> seen;
};

TEST(PPtrRemapTransfer, EveryReferenceReachesTheFunctorWithItsMetaFlags)
{
    Holder holder;
    holder.m_Single.id = 1;
    holder.m_Strong = {Ref{2}, Ref{0}, Ref{3}};
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetIDFunctor(&functor);
    holder.Transfer(transfer);
    // m_Single was passed without flags. The 0x40 given for the whole vector reaches each element,
    // and the zero ID is reported too, not skipped.
    const std::vector<std::pair<SInt32, UInt32>> expected = {{1, 0}, {2, 0x40}, {0, 0x40}, {3, 0x40}};
    EXPECT_EQ(functor.seen, expected);
    EXPECT_EQ(holder.m_Strong[0].id, 2) << "without write-back nothing changes";
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0u);

    PPtrRemapTransfer writing(0, true);
    writing.SetIDFunctor(&functor);
    // The first pass left the holder as it was set up, so 1 becomes 10 and 3 becomes 30.
    holder.Transfer(writing);
    EXPECT_EQ(holder.m_Single.id, 10);
    EXPECT_EQ(holder.m_Strong[2].id, 30);
    EXPECT_EQ(holder.m_Plain, (std::vector<SInt32>{5, 6}));
}

TEST(PPtrRemapTransfer, MetaFlagsStack)
{
    PPtrRemapTransfer transfer(0, false);
    transfer.PushMetaFlag(0x40);
    transfer.PushMetaFlag(0x1);
    // Pushed flags add to those below: 0x40 | 0x1 = 0x41, and a pop brings back the previous sum.
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0x41u);
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0x40u);
    transfer.PopMetaFlag();
    transfer.PopMetaFlag();  // an extra pop keeps the bottom entry
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0u);
}

TEST(PPtrRemapTransfer, TempRemapTable)
{
    TempRemapTable table;
    // Keys go in unsorted and one is negative; the lookups below must find them all the same.
    table.Insert(7, 300);
    table.Insert(-8, 100);
    table.Insert(2, 200);
    RemapFunctorTempRemapTable functor(table);
    Holder holder;
    holder.m_Single.id = 7;
    holder.m_Strong = {Ref{-8}, Ref{3}, Ref{2}};
    PPtrRemapTransfer transfer(0x4000, true);
    transfer.SetIDFunctor(&functor);
    holder.Transfer(transfer);
    EXPECT_EQ(holder.m_Single.id, 300);
    EXPECT_EQ(holder.m_Strong[0].id, 100);
    EXPECT_EQ(holder.m_Strong[1].id, 3) << "an ID without an entry stays";
    EXPECT_EQ(holder.m_Strong[2].id, 200);
}

TEST(NameConversions, TablesKeepTheirOrders)
{
    ClearNameConversions();
    RegisterBuiltinFieldRenames();
    RegisterBuiltinTypeNameConversions();
    // Registered after the built-in m_LodMesh row, yet returned before it, because old names are
    // sorted by text.
    RegisterFieldRename("SkinnedMeshRenderer", "m_AnOlderMesh", "m_Mesh");

    const std::vector<const char*> renames = GetFieldRenames("SkinnedMeshRenderer", "m_Mesh");
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_STREQ(renames[0], "m_AnOlderMesh");  // byte order: 'A' < 'L'
    EXPECT_STREQ(renames[1], "m_LodMesh");
    EXPECT_TRUE(GetFieldRenames("Camera", "m_Mesh").empty());

    // Type names keep registration order instead: RectOffset stays ahead of GUIStyleState.
    const std::vector<const char*> mono = GetTypeNameConversions("Generic Mono");
    ASSERT_EQ(mono.size(), 3u);
    EXPECT_STREQ(mono[0], "GUIStyle");
    EXPECT_STREQ(mono[1], "RectOffset");
    EXPECT_STREQ(mono[2], "GUIStyleState");
    ASSERT_EQ(GetTypeNameConversions("PPtr<FileTexture>").size(), 2u);

    ClearNameConversions();
    EXPECT_TRUE(GetTypeNameConversions("Generic Mono").empty());
    EXPECT_TRUE(GetFieldRenames("SkinnedMeshRenderer", "m_Mesh").empty());
}
} // namespace
