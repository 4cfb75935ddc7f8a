// The avatar asset: its transfers, the refusal of bad constants, the consistency check, loading
// through the persistent manager and the notes to its users.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectLink.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace tarvolo;
using ObjectTesting::TestThing;

namespace
{
// What users saw when they were told: the avatar's node count at that moment (the constant must
// still be readable).
struct Notice
{
    Object* receiver;
    int avatarNodes;
};
std::vector<Notice> g_Notices;
Avatar* g_Watched = nullptr;

void RecordNotice(Object* receiver, int, MessageData&)
{
    int nodes = -1;
    if (g_Watched && g_Watched->GetAsset() && g_Watched->GetAsset()->m_AvatarSkeleton.Get())
        nodes = (int)g_Watched->GetAsset()->m_AvatarSkeleton->m_Count;
    g_Notices.push_back({receiver, nodes});
}

void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAvatarClass();
    SerializeTesting::EnsurePersistTestClasses();
    ObjectTesting::EnsureClassesInitialized();
    MessageHandler::StaticInitialize();
    RegisterMessageCallback(TestThing::ClassID, kOnDidModifyAvatar, &RecordNotice, 0);
    GetMessageHandler()->Initialize();
}

Avatar& NewAvatar(const char* name = "Rig")
{
    EnsureInitialized();
    Avatar* avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    avatar->SetName(name);
    return *avatar;
}

// An avatar holding the humanoid test constant and three names.
Avatar& NewHumanoidAvatar()
{
    Avatar& avatar = NewAvatar();
    avatar.SetAsset(&tarvolo::testdata::BuildHumanoidAvatar(avatar.GetConstantAllocator()));
    avatar.SetTOS({{30, "Hips"}, {10, "Root"}, {20, "Spine"}});
    avatar.SetAvatarSize(3000);
    return avatar;
}

// The object's fields after the NamedObject part and the size: the name "Rig" as written.
size_t NamedPartBytes()
{
    return 4 + 4;  // length 3, "Rig", aligned
}
} // namespace

TEST(Avatar, RoundTripThroughItsTransfers)
{
    Avatar& written = NewHumanoidAvatar();
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(written);
    // After the name: the stored size as it was set, not recomputed.
    UInt32 size;
    std::memcpy(&size, bytes.data() + NamedPartBytes(), 4);
    EXPECT_EQ(size, 3000u);

    Avatar& read = NewAvatar("");
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(read, bytes, true));
    EXPECT_STREQ(read.GetName(), "Rig");
    ASSERT_NE(read.GetAsset(), nullptr);
    EXPECT_TRUE(read.IsHuman());
    EXPECT_EQ(read.GetAvatarSize(), 3000u);
    EXPECT_EQ(read.GetAsset()->m_AvatarSkeleton->m_Count, 20u);
    EXPECT_EQ(read.GetAsset()->m_Human->m_ColliderCount, 3u);
    // The stored size gave the constant a first block of its own, of exactly that size.
    EXPECT_EQ(read.GetConstantAllocator().GetFirstBlock()->capacity, 3000u);
    const std::map<UInt32, std::string> expected = {{10, "Root"}, {20, "Spine"}, {30, "Hips"}};
    EXPECT_EQ(read.GetTOS(), expected);
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(read), bytes);

    // The map is written in ascending key order, each text padded to 4.
    SerializeTesting::FixtureBytes tos;
    tos.u32(3).u32(10).u32(4).u8('R').u8('o').u8('o').u8('t');
    tos.u32(20).u32(5).u8('S').u8('p').u8('i').u8('n').u8('e').align();
    tos.u32(30).u32(4).u8('H').u8('i').u8('p').u8('s');
    ASSERT_GE(bytes.size(), tos.out.size());
    EXPECT_TRUE(std::equal(tos.out.begin(), tos.out.end(), bytes.end() - (long)tos.out.size()));
    DestroySingleObject(&written);
    DestroySingleObject(&read);
}

TEST(Avatar, EmptyAvatarWritesAnEmptyConstantAndReadsBackNotHuman)
{
    Avatar& empty = NewAvatar();
    EXPECT_EQ(empty.GetAsset(), nullptr);
    EXPECT_FALSE(empty.IsHuman());
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(empty);
    EXPECT_EQ(empty.GetAsset(), nullptr) << "writing changes nothing";
    Avatar& read = NewAvatar("");
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(read, bytes, true));
    ASSERT_NE(read.GetAsset(), nullptr);
    EXPECT_FALSE(read.IsHuman());
    ASSERT_NE(read.GetAsset()->m_Human.Get(), nullptr);
    // Size 0 reserves nothing: the constant went into a default block.
    EXPECT_EQ(read.GetConstantAllocator().GetFirstBlock()->capacity, 4096u);
    DestroySingleObject(&empty);
    DestroySingleObject(&read);
}

TEST(Avatar, DuplicateNameKeysKeepTheFirstText)
{
    Avatar& source = NewAvatar();
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(source);
    // Replace the empty map (its count is the last word) by three entries, key 7 twice.
    bytes.resize(bytes.size() - 4);
    SerializeTesting::FixtureBytes tos;
    tos.u32(3).u32(7).u32(5).u8('f').u8('i').u8('r').u8('s').u8('t').align();
    tos.u32(2).u32(1).u8('b').align();
    tos.u32(7).u32(6).u8('s').u8('e').u8('c').u8('o').u8('n').u8('d').align();
    bytes.insert(bytes.end(), tos.out.begin(), tos.out.end());
    Avatar& read = NewAvatar("");
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(read, bytes, true));
    const std::map<UInt32, std::string> expected = {{2, "b"}, {7, "first"}};
    EXPECT_EQ(read.GetTOS(), expected);
    DestroySingleObject(&source);
    DestroySingleObject(&read);
}

TEST(Avatar, BadConstantsAreRefusedNamingTheAssetAndTheField)
{
    Avatar& source = NewHumanoidAvatar();
    // A parent index past its node: the bytes read, the check refuses them.
    const_cast<AvatarConstant*>(source.GetAsset())->m_AvatarSkeleton->m_Node[4].m_ParentId = 17;
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(source);
    Avatar& read = NewAvatar("");
    {
        CoreTesting::LogCapture log;
        EXPECT_TRUE(SerializeTesting::ReadObjectFromBytes(read, bytes, true));
        EXPECT_TRUE(log.Contains("Refusing the avatar constant of 'Rig'"));
        EXPECT_TRUE(log.Contains("'m_ParentId' 17 of node 4"));
    }
    EXPECT_EQ(read.GetAsset(), nullptr);
    EXPECT_FALSE(read.IsHuman());
    EXPECT_EQ(read.GetConstantAllocator().GetFirstBlock(), nullptr) << "the refused records are freed";
    // The fields after the constant still read.
    EXPECT_EQ(read.GetTOS().size(), 3u);

    // A stored size far beyond the file reserves no more than the file holds.
    Avatar& huge = NewHumanoidAvatar();
    huge.SetAvatarSize(0x7FFFFFF0u);
    const std::vector<UInt8> hugeBytes = SerializeTesting::WriteObjectToBytes(huge);
    Avatar& readHuge = NewAvatar("");
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(readHuge, hugeBytes, true));
    EXPECT_LE(readHuge.GetConstantAllocator().GetFirstBlock()->capacity, hugeBytes.size());
    EXPECT_TRUE(readHuge.IsHuman());

    // A count beyond the stream: refused the same way, nothing allocated for it.
    std::vector<UInt8> counted = hugeBytes;
    const UInt32 many = 0x10000000;
    std::memcpy(counted.data() + NamedPartBytes() + 4, &many, 4);  // m_Node's count
    Avatar& readCounted = NewAvatar("");
    {
        CoreTesting::LogCapture log;
        EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(readCounted, counted, true));
        EXPECT_TRUE(log.Contains("'m_Node': element count 268435456"));
    }
    EXPECT_EQ(readCounted.GetAsset(), nullptr);
    for (Avatar* a : {&source, &read, &huge, &readHuge, &readCounted})
        DestroySingleObject(a);
}

TEST(Avatar, ConsistencyCheckRebuildsOnlyAnIndexMapThatNoLongerFits)
{
    Avatar& avatar = NewHumanoidAvatar();
    AvatarConstant& constant = *const_cast<AvatarConstant*>(avatar.GetAsset());
    // Right length, stale contents: left alone.
    constant.m_HumanSkeletonIndexArray[0] = 7;
    const SInt32* before = constant.m_HumanSkeletonIndexArray.Get();
    avatar.CheckConsistency();
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray.Get(), before);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[0], 7);
    // Wrong length: a new array from the identifiers.
    constant.m_HumanSkeletonIndexCount = 5;
    avatar.CheckConsistency();
    EXPECT_NE(constant.m_HumanSkeletonIndexArray.Get(), before);
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, 12u);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[0], 0);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[7], 8);   // identifier 1008
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[11], -1); // 1777 is no avatar node
    DestroySingleObject(&avatar);

    Avatar& empty = NewAvatar();
    empty.CheckConsistency();
    EXPECT_EQ(empty.GetAsset(), nullptr);
    DestroySingleObject(&empty);
}

TEST(Avatar, TypeTree)
{
    Avatar& avatar = NewAvatar();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree);
    avatar.BuildTypeTree(builder);
    const TypeTree& root = tree;
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Type, "Avatar");
    const TypeTree* size = FindTypeTreeChildByPath(root, "m_AvatarSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->m_Type, "unsigned int");
    const TypeTree* constant = FindTypeTreeChildByPath(root, "m_Avatar");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_Type, "AvatarConstant");
    EXPECT_EQ(constant->m_Version, 3);
    const TypeTree* tos = FindTypeTreeChildByPath(root, "m_TOS");
    ASSERT_NE(tos, nullptr);
    EXPECT_EQ(tos->m_Type, "map");
    const TypeTree* first = FindTypeTreeChildByPath(*tos, "Array.data.first");
    const TypeTree* second = FindTypeTreeChildByPath(*tos, "Array.data.second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(*tos, "Array.data")->m_Type, "pair");
    EXPECT_EQ(first->m_Type, "unsigned int");
    EXPECT_EQ(second->m_Type, "string");
    DestroySingleObject(&avatar);
}

class AvatarLoading : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        SerializeTesting::PersistentManagerTest::SetUp();
        g_Notices.clear();
        g_Watched = nullptr;
    }
};

TEST_F(AvatarLoading, LoadsThroughThePersistentManagerAndTellsItsUsersBeforeTheConstantGoes)
{
    Avatar& source = NewHumanoidAvatar();
    SerializeTesting::FixtureObject object;
    object.localID = 3;
    object.classID = Avatar::ClassID;
    object.bytes = SerializeTesting::SerializeObjectBytes(source);
    DestroySingleObject(&source);
    SerializeTesting::FixtureFile file;
    file.objects.push_back(object);
    WriteFile("rig.assets", file);

    PPtr<Avatar> reference(IDFor("rig.assets", 3));
    Avatar* avatar = reference.Resolve();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetTOS().size(), 3u);

    // A user linked to the avatar hears of the next load and of the destruction, each time while
    // the constant can still be read.
    Object* user = Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ObjectLink link(user);
    link.LinkTo(avatar->GetUsers());
    g_Watched = avatar;
    // Loaded again from its file: the constant is read in place, then the users are told.
    ASSERT_TRUE(Manager().ReloadFromDisk(*avatar));
    ASSERT_EQ(g_Notices.size(), 1u);
    EXPECT_TRUE(avatar->IsHuman());
    EXPECT_EQ(g_Notices[0].receiver, user);
    EXPECT_EQ(g_Notices[0].avatarNodes, 20);
    DestroySingleObject(avatar);
    ASSERT_EQ(g_Notices.size(), 2u);
    EXPECT_EQ(g_Notices[1].receiver, user);
    EXPECT_EQ(g_Notices[1].avatarNodes, 20);
    EXPECT_EQ(link.GetTarget(), nullptr) << "the avatar detached its users";
    g_Watched = nullptr;
    DestroySingleObject(user);
}

namespace
{
// The avatar's own tree as an older writer stored it: the skeleton and its pose under their
// older names, the same bytes.
void RenameStoredField(TypeTree& root, const char* owner, const char* name, const char* olderName)
{
    TypeTree* record = const_cast<TypeTree*>(FindTypeTreeChildByPath(root, owner));
    ASSERT_NE(record, nullptr);
    for (auto& child : record->m_Children)
        if (child->m_Name == name)
        {
            child->m_Name = olderName;
            return;
        }
    FAIL() << "no field " << name;
}

// The skeleton's global pose from the avatar's skeleton pose.
std::vector<xform> GlobalPose(const Avatar& avatar, memory::ChainedAllocator& allocator)
{
    const AvatarConstant* constant = avatar.GetAsset();
    if (!constant || !constant->m_AvatarSkeleton.Get() || !constant->m_AvatarSkeletonPose.Get())
        return {};
    const Skeleton& skeleton = *constant->m_AvatarSkeleton;
    SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
    SkeletonPoseLocalToGlobal(skeleton, *constant->m_AvatarSkeletonPose, *global);
    std::vector<xform> out(global->m_X.Get(), global->m_X.Get() + global->m_Count);
    DestroySkeletonPose(global, allocator);
    return out;
}
} // namespace

TEST_F(AvatarLoading, AFileWithTheOlderFieldNamesLoadsTheSamePose)
{
    // What the Animator's class initialisation registers (the manager's set-up cleared the table).
    RegisterAvatarConstantFieldRenames();
    Avatar& source = NewHumanoidAvatar();
    // Moved off the rest pose so that the pose read back shows which one it is.
    const_cast<AvatarConstant*>(source.GetAsset())->m_AvatarSkeletonPose->m_X[3].t = float4(0.25f, -1.5f, 2, 0);
    SerializeTesting::FixtureObject object;
    object.localID = 3;
    object.classID = Avatar::ClassID;
    object.bytes = SerializeTesting::SerializeObjectBytes(source);
    TypeTree older;
    BuildTypeTreeForObject(source, older, 0);
    RenameStoredField(older, "m_Avatar", "m_AvatarSkeleton", "m_Skeleton");
    RenameStoredField(older, "m_Avatar", "m_AvatarSkeletonPose", "m_SkeletonPose");
    DestroySingleObject(&source);
    SerializeTesting::FixtureFile current;
    current.objects.push_back(object);
    WriteFile("current.assets", current);
    SerializeTesting::FixtureFile written = current;
    written.typeTrees.push_back({Avatar::ClassID, &older});
    WriteFile("older.assets", written);

    Avatar* now = PPtr<Avatar>(IDFor("current.assets", 3)).Resolve();
    Avatar* then = PPtr<Avatar>(IDFor("older.assets", 3)).Resolve();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(then, nullptr);
    EXPECT_TRUE(then->IsHuman());
    memory::ChainedAllocator allocator;
    const std::vector<xform> expected = GlobalPose(*now, allocator);
    ASSERT_EQ(expected.size(), 20u);
    const std::vector<xform> pose = GlobalPose(*then, allocator);
    ASSERT_EQ(pose.size(), expected.size());
    for (size_t i = 0; i < pose.size(); ++i)
        EXPECT_EQ(pose[i], expected[i]) << "node " << i;
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*then), SerializeTesting::WriteObjectToBytes(*now));
    SerializeTesting::DestroyStoredObjects();
}

TEST_F(AvatarLoading, AnOlderFileWhoseRenamedFieldHasAnotherTypeIsRefusedNamingTheField)
{
    RegisterAvatarConstantFieldRenames();
    Avatar& source = NewHumanoidAvatar();
    SerializeTesting::FixtureObject object;
    object.localID = 3;
    object.classID = Avatar::ClassID;
    object.bytes = SerializeTesting::SerializeObjectBytes(source);
    TypeTree older;
    BuildTypeTreeForObject(source, older, 0);
    RenameStoredField(older, "m_Avatar", "m_AvatarSkeleton", "m_Skeleton");
    // The older skeleton stored inline as a record of its own, not behind an offset pointer.
    const_cast<TypeTree&>(*FindTypeTreeChildByPath(older, "m_Avatar.m_Skeleton")).m_Type = "Skeleton";
    DestroySingleObject(&source);
    SerializeTesting::FixtureFile written;
    written.objects.push_back(object);
    written.typeTrees.push_back({Avatar::ClassID, &older});
    WriteFile("older.assets", written);

    CoreTesting::LogCapture log;
    Avatar* avatar = PPtr<Avatar>(IDFor("older.assets", 3)).Resolve();
    EXPECT_TRUE(log.Contains("Refusing object 3 (class 'Avatar') of serialized file")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("field 'm_Avatar.m_AvatarSkeleton' (stored as 'm_Skeleton') has the stored type 'Skeleton' record where 'OffsetPtr' record is read"))
        << ::testing::PrintToString(log.Lines());
    if (avatar) {
        EXPECT_FALSE(avatar->IsHuman()) << "nothing of the refused data was read";
    }
    SerializeTesting::DestroyStoredObjects();
}
