/*
 * Builds small hierarchies of game objects and checks what Transform reports against numbers
 * worked by hand or matrices the test computes itself. The fixture hands out transforms through
 * Make, remembers each object's instance ID and takes down what still exists after the test.
 * NaiveLocalToWorld and PlainWorldToLocal read nothing but parent links and local values, so they
 * stay independent of the cached matrices they are compared with. Corrupt hierarchies are made by
 * writing child lists or serialized bytes directly, then handed to CheckConsistency. The
 * notification tests read the shared Events() list, which has to be cleared after the setup calls
 * and before the call under test.
 */
#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace GameObjectTesting;
using Corva::GameObject;
using ObjectTesting::ScopedLogCapture;

// The tolerance is absolute and applies to each component by itself, so callers comparing larger
// numbers, such as angles in degrees, pass a wider one.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-4f)
{
    // Both quaternions must have unit length, for then the dot product is the cosine of half the
    // angle between them. That makes the check coarser than it looks: a tolerance of 1e-4 lets a
    // half angle of about 0.014 pass, a difference of some 0.028 radians.
    EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, tolerance);
}

// The axis must have unit length, as it is not normalised here; callers with another axis wrap it
// in Normalize. A quarter turn about z gives (0, 0, 0.7071, 0.7071).
Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

// Keeps the objects of one test and destroys them afterwards, including after a test that
// destroyed some of them itself or left them re-parented.
class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureEngineInitialized(); }
    void TearDown() override
    {
        // An address in m_Made may belong to an object that is already gone, so it is used as a
        // map key and compared with the registry's answer before anything follows it; the && keeps
        // TransformOf from being reached otherwise. Objects with a parent are passed over because
        // destroying their root takes them along. When the root came first in the list, its
        // descendants are no longer found by ID and are skipped too.
        for (GameObject* gameObject : m_Made)
        {
            if (FindInstanceID(m_IDs[gameObject]) == gameObject && !TransformOf(*gameObject).GetParent())
                DestroyHierarchy(*gameObject);
        }
    }
    // The instance ID is taken while the object is certainly alive, since TearDown could not ask a
    // destroyed object for it. An object made around this method would not be destroyed by the
    // fixture unless it hung below one that was.
    Transform& Make(const char* name, bool active = true)
    {
        GameObject& gameObject = MakeGameObject(name, active);
        m_Made.push_back(&gameObject);
        m_IDs[&gameObject] = gameObject.GetInstanceID();
        return TransformOf(gameObject);
    }
    // In order of creation, and not pruned when a test destroys an object, so an entry must not be
    // followed before its ID has been looked up.
    std::vector<GameObject*> m_Made;
    // Instance ID by address, the means of telling a live object from a stale entry in m_Made.
    std::map<GameObject*, int> m_IDs;
};

TEST_F(TransformTest, ScaleKinds)
{
    struct Row
    {
        Vector3f scale;
        int kind;
    };
    // Scales within a small distance of 1 count as no scale, kind 0. Equal axes give 1 and unequal
    // ones 2. An odd number of negative axes adds 4, so (-1, 1, 1) is 2 + 4 = 6, while (-1, -1, 1)
    // stays at 2 because two mirrors cancel. (-1, -1, -1) is 6, not 1 + 4, though its axes are
    // equal.
    const Row rows[] = {
        {Vector3f(1.00005f, 0.99996f, 1), 0}, {Vector3f(2, 2, 2), 1},  {Vector3f(-1, -1, -1), 6},
        {Vector3f(1, 2, 1), 2},               {Vector3f(-1, 1, 1), 6}, {Vector3f(-1, -1, 1), 2},
    };
    Transform& transform = Make("scaled");
    for (const Row& row : rows)
    {
        // The same transform takes all the rows in turn, so a kind left over from the previous
        // scale would show, as in the last step from 6 back to 2.
        transform.SetLocalScale(row.scale);
        EXPECT_EQ(transform.GetLocalScaleKind(), row.kind) << row.scale.x << " " << row.scale.y << " " << row.scale.z;
    }
}

// A zero quaternion has no direction to normalise and becomes the identity; one of length 2 is
// divided down to length 1. Both are compared exactly.
TEST_F(TransformTest, RotationsAreNormalised)
{
    Transform& transform = Make("rotated");
    transform.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    transform.SetLocalRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    // Euler angles are in degrees, whereas AxisAngle takes radians: 90 here is a half pi there.
    transform.SetLocalEulerAngles(Vector3f(0, 90, 0));
    ExpectSameRotation(transform.GetLocalRotation(), AxisAngle(Vector3f(0, 1, 0), (float)M_PI / 2));
    ExpectNear(transform.GetLocalEulerAngles(), Vector3f(0, 90, 0), 1e-3f);
}

TEST_F(TransformTest, RotationAboutAnAxis)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    child.SetParent(&parent);
    parent.SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), (float)M_PI / 2));  // local x is world y
    child.RotateAround(Vector3f(0, 3, 0), (float)M_PI / 2);  // about world y, an unnormalised axis
    // World y is the child's own x axis: a quarter turn about it, applied in the child's frame.
    ExpectSameRotation(child.GetLocalRotation(), AxisAngle(Vector3f(1, 0, 0), (float)M_PI / 2));

    // The new turn is multiplied on from the left, so its axis is read in the parent's frame and
    // not in the axes the transform has already turned. Turns about y and z do not commute, so the
    // opposite order would fail here. The axis of length 2 does not double the angle.
    Transform& local = Make("local");
    local.SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.5f));
    local.RotateAroundLocal(Vector3f(0, 0, 2), 0.25f);
    ExpectSameRotation(local.GetLocalRotation(),
                       AxisAngle(Vector3f(0, 0, 1), 0.25f) * AxisAngle(Vector3f(0, 1, 0), 0.5f));

    // Compared exactly and not within a tolerance: the rotation must be left untouched, which also
    // rules out a tiny turn.
    const Quaternionf before = local.GetLocalRotation();
    local.RotateAroundLocal(Vector3f(0.001f, 0, 0), 1.0f);
    local.RotateAround(Vector3f(0, 0, 0), 1.0f);
    EXPECT_EQ(local.GetLocalRotation(), before) << "an axis too short to have a direction does nothing";
}

TEST_F(TransformTest, WorldQueriesByHand)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    child.SetParent(&parent);
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    parent.SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), (float)M_PI / 2));  // x -> y
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetLocalPosition(Vector3f(1, 0, 0));
    // The child's point (1, 0, 0) scaled by 2, turned a quarter about z, moved by (10, 0, 0).
    ExpectNear(child.GetPosition(), Vector3f(10, 2, 0));
    // Traced by hand: (0, 1, 0) plus the child's offset is (1, 1, 0), scaled by 2 it is (2, 2, 0),
    // a quarter turn makes it (-2, 2, 0), and the parent's position brings it to (8, 2, 0).
    ExpectNear(child.TransformPoint(Vector3f(0, 1, 0)), Vector3f(8, 2, 0));
    ExpectNear(child.InverseTransformPoint(Vector3f(8, 2, 0)), Vector3f(0, 1, 0));
    // A direction takes the rotation alone: with the parent's scale the result would be (0, 2, 0),
    // with its position it would be off by 10 in x.
    ExpectNear(child.TransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    ExpectNear(child.GetLossyScale(), Vector3f(2, 2, 2));

    // The setters undo the parent: (10, 4, 0) less (10, 0, 0) is (0, 4, 0), turned back it is (4,
    // 0, 0), halved (2, 0, 0). For the rotation, a half turn in the world less the parent's
    // quarter turn leaves a quarter.
    child.SetPosition(Vector3f(10, 4, 0));
    ExpectNear(child.GetLocalPosition(), Vector3f(2, 0, 0));
    child.SetRotation(AxisAngle(Vector3f(0, 0, 1), (float)M_PI));
    ExpectSameRotation(child.GetLocalRotation(), AxisAngle(Vector3f(0, 0, 1), (float)M_PI / 2));

    // Along x no inverse exists, and a plain division would give an infinity or a NaN that spreads
    // through later results.
    Transform& flat = Make("flat");
    flat.SetLocalScale(Vector3f(0, 2, 1));
    EXPECT_EQ(flat.InverseTransformPoint(Vector3f(5, 4, 3)).x, 0.0f) << "a zero scale inverts to 0";
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose)
{
    // A transform cannot hold skew: where the new parent's non-uniform or mirrored scale would skew
    // the child, only its diagonal is kept, so the rows that keep the scale exactly have no skew.
    struct Row
    {
        Vector3f parentScale;
        Vector3f childScale;
        Quaternionf parentRotation;
        Quaternionf childRotation;
        // Whether the lossy scale is compared as well; position and rotation are checked for the
        // rows with false too.
        bool keepsScale;
    };
    const Quaternionf none(0, 0, 0, 1);
    const Quaternionf turned = AxisAngle(Vector3f(0, 0, 1), 0.3f);
    // In the third row nothing is turned, so the scales divide axis by axis: the child's (2, 1,
    // 0.5) under a parent of (1, 2, 3) becomes about (2, 0.5, 0.167) locally. The last two rows
    // turn the child by 0.3 under a mirrored or uneven parent, where its axes no longer line up
    // with the parent's.
    const Row rows[] = {
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), AxisAngle(Vector3f(0, 1, 0), 0.7f), turned, true},
        {Vector3f(2, 2, 2), Vector3f(1, 3, 1), AxisAngle(Vector3f(1, 0, 0), 0.4f), turned, true},
        {Vector3f(1, 2, 3), Vector3f(2, 1, 0.5f), none, none, true},
        {Vector3f(-1, 1, 1), Vector3f(1, 1, 2), none, none, true},
        {Vector3f(-1, 1, 1), Vector3f(1, 1, 2), none, turned, false},
        {Vector3f(1, 2, 3), Vector3f(2, 1, 0.5f), none, turned, false},
    };
    for (const Row& row : rows)
    {
        Transform& oldParent = Make("old");
        Transform& newParent = Make("new");
        Transform& sibling = Make("sibling");
        Transform& child = Make("child");
        // Gives the new parent a child beforehand, so that being appended at the end differs from
        // being put first.
        sibling.SetParent(&newParent);
        child.SetParent(&oldParent);
        oldParent.SetLocalPosition(Vector3f(1, 2, 3));
        newParent.SetLocalPosition(Vector3f(-4, 0, 2));
        newParent.SetLocalRotation(row.parentRotation);
        newParent.SetLocalScale(row.parentScale);
        child.SetLocalPosition(Vector3f(0.5f, 1, -1));
        child.SetLocalRotation(row.childRotation);
        child.SetLocalScale(row.childScale);

        // The world pose has to be read before SetParent, which rewrites the local values it is
        // made of. In the third row the child stands at (1.5, 3, 2) in the world and keeps that
        // place with a local position of (5.5, 1.5, 0).
        const Vector3f position = child.GetPosition();
        const Quaternionf rotation = child.GetRotation();
        const Vector3f lossy = child.GetLossyScale();
        ASSERT_TRUE(child.SetParent(&newParent));
        ExpectNear(child.GetPosition(), position);
        ExpectSameRotation(child.GetRotation(), rotation);
        if (row.keepsScale)
        {
            ExpectNear(child.GetLossyScale(), lossy, 1e-3f);
        }
        EXPECT_EQ(newParent.GetChild(newParent.GetChildCount() - 1), &child) << "appended at the end";
        EXPECT_EQ(oldParent.GetChildCount(), 0);
    }
}

// To keep a world scale of 3 along x the child would need 3 / 0. The local scale is left as it was
// instead, so the world scale along x is lost.
TEST_F(TransformTest, ZeroScaleParentKeepsTheChildsScale)
{
    Transform& flat = Make("flat");
    Transform& child = Make("child");
    flat.SetLocalScale(Vector3f(0, 1, 1));
    child.SetLocalScale(Vector3f(3, 3, 3));
    ASSERT_TRUE(child.SetParent(&flat));
    ExpectNear(child.GetLocalScale(), Vector3f(3, 3, 3));
}

TEST_F(TransformTest, CyclesAreRefused)
{
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    b.SetParent(&a);
    c.SetParent(&b);
    // A refused SetParent returns false and changes nothing: a still has no parent, and c is still
    // two levels below it. Depth counts from 0 at the root.
    EXPECT_FALSE(a.SetParent(&c)) << "a parent cannot become its own grandchild";
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(c.GetDepth(), 2);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_EQ(&c.GetRoot(), &a);
}

TEST_F(TransformTest, ALoadedParentCycleIsCut)
{
    // As a corrupt file could leave them: a and b name each other as parent.
    Transform& a = Make("a");
    Transform& b = Make("b");
    b.SetParent(&a);
    // SetParent would refuse such links, so the child lists are written directly. The parent
    // fields are not touched here: b still names a, and a names no parent until the read below.
    a.GetChildrenInternal().clear();
    b.GetChildrenInternal().clear();
    a.GetChildrenInternal().push_back(CachedRef<Transform>(&b));
    b.GetChildrenInternal().push_back(CachedRef<Transform>(&a));
    // Reading b's serialized fields into a, the way a corrupt file could, makes a its own parent
    // and its own child. They are written naming a's game object, so that only the hierarchy is
    // corrupt.
    dynamic_array<UInt8> bytes;
    {
        // The owner is swapped for the time of the write and put back at once, or b would stay
        // tied to a's game object for the rest of the test.
        Corva::GameObject* bObject = b.GetGameObject();
        b.SetGameObjectInternal(a.GetGameObject());
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetStream().Init(writer);
        b.SerializeWrite(transfer);
        transfer.GetStream().Finish();
        b.SetGameObjectInternal(bObject);
    }
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetStream().Init(reader, 0, bytes.size());
        a.SerializeRead(transfer);
        transfer.GetStream().End();
    }
    // Proves that the corruption arrived. Had the read not made a its own parent, the checks below
    // could pass without any cycle being cut.
    ASSERT_EQ(a.GetParent(), &a);
    ScopedLogCapture log;
    a.CheckConsistency();
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(log.Count("CheckConsistency: Transform hierarchy has a cycle"), 1);
    EXPECT_EQ(a.GetDepth(), 0);
    EXPECT_EQ(a.GetChildCount(), 0) << "a no longer lists itself";

    // A loader checks every object it read: b, still naming a as its parent, is listed again.
    b.CheckConsistency();
    // This time the link is mended from the child's side: a's list was emptied when its cycle was
    // cut, and b's own check puts b back into it, taking the count from 0 to 1.
    EXPECT_EQ(b.GetParent(), &a);
    ASSERT_EQ(a.GetChildCount(), 1);
    EXPECT_EQ(a.GetChild(0), &b);
    EXPECT_EQ(b.GetDepth(), 1);
}

TEST_F(TransformTest, DestroyingATransformUnlinksItsParentAndChildren)
{
    // Destroyed one object at a time, in either order, nothing keeps a link to the freed one.
    Transform& root = Make("root");
    Transform& middle = Make("middle");
    Transform& leaf = Make("leaf");
    middle.SetParent(&root);
    leaf.SetParent(&middle);
    GameObject* middleObject = middle.GetGameObject();
    middleObject->PrepareForDestruction();
    while (middleObject->GetComponentCount() > 0)
    {
        // The pointer is fetched before the removal, because index 0 names another component
        // afterwards, or none. Removing takes the component off the object but does not destroy
        // it, hence the separate call.
        Corva::Component* component = &middleObject->GetComponentAtIndex(0);
        middleObject->RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(middleObject);
    // Both neighbours outlive the middle object. The leaf becomes a root, its depth going from 2
    // to 0, so TearDown destroys it separately from the old root.
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(leaf.GetParent(), nullptr);
    EXPECT_EQ(leaf.GetDepth(), 0);
}

TEST_F(TransformTest, SiblingOrder)
{
    Transform& parent = Make("parent");
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    for (Transform* child : {&a, &b, &c})
        child->SetParent(&parent);
    // Indices out of range are clamped: from a b c, 10 puts a last (b c a) and -3 puts it first
    // again (a b c). Moving c to 1 gives a c b, and the first and last calls give b a c and then a
    // c b. The final SetParent thus finds c in the middle and leaves a b c.
    a.SetSiblingIndex(10);
    EXPECT_EQ(parent.GetChild(2), &a);
    a.SetSiblingIndex(-3);
    EXPECT_EQ(parent.GetChild(0), &a);
    c.SetSiblingIndex(1);
    EXPECT_EQ(parent.GetChild(1), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    b.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    b.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(2), &b);
    c.SetParent(&parent);
    EXPECT_EQ(parent.GetChild(2), &c) << "setting the same parent moves it to the end";
}

TEST_F(TransformTest, FindByPath)
{
    Transform& root = Make("Root");
    Transform& firstA = Make("a");
    Transform& secondA = Make("a");
    Transform& b = Make("b");
    Transform& x = Make("x");
    firstA.SetParent(&root);
    secondA.SetParent(&root);
    b.SetParent(&secondA);
    x.SetParent(&root);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(firstA.Find(".."), &root);
    EXPECT_EQ(firstA.Find("../x"), &x);
    EXPECT_EQ(root.Find("a/b"), &b) << "backtracks over the first a";
    // With nothing after the slash the first match is taken, so there is no reason to go on to the
    // second a.
    EXPECT_EQ(root.Find("a/"), &firstA);
    // Null comes back after both children named a have been tried, as neither has a child c.
    EXPECT_EQ(root.Find("a/c"), nullptr);
    // After a leading slash the first segment names the root itself, not one of its children.
    EXPECT_EQ(root.Find("/Root/a/b"), &b);
    EXPECT_EQ(root.Find(".."), nullptr);

    // A name must match whole, in both directions: "Cam" must not find Camera, nor "Camera" stop
    // at Cam once both exist. This search is given no transform to start from, so active objects
    // left over from another test could answer it.
    Transform& camera = Make("Camera");
    EXPECT_EQ(FindActiveTransformByPath("Cam"), nullptr);
    EXPECT_EQ(FindActiveTransformByPath("Camera"), &camera);
    Transform& cam = Make("Cam");
    EXPECT_EQ(FindActiveTransformByPath("Camera"), &camera);
    EXPECT_EQ(FindActiveTransformByPath("Cam"), &cam);
    EXPECT_EQ(FindActiveTransformByPath("/"), nullptr);
}

TEST_F(TransformTest, FindThroughADeepHierarchyIsBounded)
{
    std::vector<Transform*> chain = {&Make("0")};
    std::string path;
    for (int i = 1; i <= 2001; ++i)
    {
        // The links are inactive, and Find on a transform still goes through them.
        Transform& next = Make("n", false);
        next.SetParent(chain.back());
        chain.push_back(&next);
        if (i > 1)
            path += "/";
        path += "n";
        // At this point path holds exactly the segments leading from chain[0] to next, one for
        // each step made so far.
        if (i == 2000)
        {
            EXPECT_EQ(chain[0]->Find(path.c_str()), &next) << "2000 segments resolve";
        }
    }
    // The transform at this path does exist, added by the last step of the loop, so null can come
    // from the bound alone.
    EXPECT_EQ(chain[0]->Find(path.c_str()), nullptr) << "2001 segments pass the nesting bound";
}

TEST_F(TransformTest, ChildListRepairs)
{
    Transform& parent = Make("parent");
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& stranger = Make("stranger");
    a.SetParent(&parent);
    b.SetParent(&parent);
    // The list now reads a b a. The repair keeps the first entry of a repeated child, so the order
    // a b survives.
    parent.GetChildrenInternal().push_back(CachedRef<Transform>(&a));
    {
        ScopedLogCapture log;
        parent.CheckConsistency();
        EXPECT_EQ(log.Count("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                            "links from parent"),
                  1u);
    }
    ASSERT_EQ(parent.GetChildCount(), 2);
    EXPECT_EQ(parent.GetChild(0), &a);
    EXPECT_EQ(parent.GetChild(1), &b);

    // The child's own parent field decides: the stranger names no parent, yet being listed here
    // counts as having another one, and it is dropped. The second bad entry holds an instance ID
    // that leads to no object. The two good children stay.
    parent.GetChildrenInternal().push_back(CachedRef<Transform>(&stranger));
    CachedRef<Transform> missing;
    missing.SetInstanceID(-999998);
    parent.GetChildrenInternal().push_back(missing);
    {
        ScopedLogCapture log;
        parent.CheckConsistency();
        EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1);
        EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1);
    }
    EXPECT_EQ(parent.GetChildCount(), 2);
}

TEST_F(TransformTest, NotificationsInvalidateTheSubtree)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    Transform& grandchild = Make("grandchild");
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    RecordingComponent& recorder = AddRecorder(*grandchild.GetGameObject(), "g");
    grandchild.SetSupportedMessageMask(kSupportsTransformChanged);
    // The cache is filled and the flag cleared first; otherwise the checks after the rotation
    // would hold even if no notification had arrived.
    grandchild.GetLocalToWorldMatrix();
    EXPECT_TRUE(grandchild.IsCacheValid());
    grandchild.SetHasChanged(false);
    Events().clear();
    parent.SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.5f));
    EXPECT_FALSE(grandchild.IsCacheValid());
    EXPECT_TRUE(grandchild.GetHasChanged());
    // The 3 is the rotation bit, 2, plus the position bit, 1: turning an ancestor also moves
    // whatever hangs away from its centre.
    EXPECT_EQ(Events(), (std::vector<std::string>{"g:transform:3"})) << "a descendant's change always carries bit 1";
    (void)recorder;
}

// Telling the children in one walk is telling each child in turn: the root is left as it was, each
// child hears the flags as given and every deeper transform the flags with the position bit, in
// the order of the walks from each child.
TEST_F(TransformTest, NotifyingTheChildrenSkipsTheRootAndAddsThePositionBitBelowThem)
{
    Transform& root = Make("root");
    Transform& first = Make("first");
    Transform& inner = Make("inner");
    Transform& second = Make("second");
    first.SetParent(&root);
    inner.SetParent(&first);
    second.SetParent(&root);
    for (auto [t, tag] : {std::pair{&root, "r"}, {&first, "a"}, {&inner, "b"}, {&second, "c"}})
    {
        // The root gets a recorder as well, so that an "r" entry would betray a walk that tells
        // it.
        AddRecorder(*t->GetGameObject(), tag);
        t->SetSupportedMessageMask(kSupportsTransformChanged);
        t->GetLocalToWorldMatrix();
    }
    Events().clear();
    root.SendTransformChangedToChildren(kRotationChanged);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a:transform:2", "b:transform:3", "c:transform:2"}));
    EXPECT_TRUE(root.IsCacheValid()) << "the root itself is not told";
    for (Transform* t : {&first, &inner, &second})
        EXPECT_FALSE(t->IsCacheValid());
    // No matrix is read between the two rounds, so the caches are still invalid here. The second
    // round is heard in full, which means a walk must not stop at a transform whose cache is
    // already invalid.
    Events().clear();
    for (Transform* t : {&first, &second})
        t->SendTransformChanged(kRotationChanged);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a:transform:2", "b:transform:3", "c:transform:2"}))
        << "the same as each child told in turn";
}

// The reference: the product of the local matrices from the root down, built in the test.
Matrix4x4f NaiveLocalToWorld(Transform& transform)
{
    // Gathered from the transform upwards and multiplied in reverse, so the root's matrix ends up
    // leftmost and the transform's own acts on a point first. No cached world matrix is read.
    std::vector<Transform*> chain;
    for (Transform* t = &transform; t; t = t->GetParent())
        chain.push_back(t);
    Matrix4x4f result;
    result.SetIdentity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        Matrix4x4f local;
        local.SetTRS((*it)->GetLocalPosition(), (*it)->GetLocalRotation(), (*it)->GetLocalScale());
        Matrix4x4f product;
        MultiplyMatrices4x4(&result, &local, &product);
        result = product;
    }
    return result;
}

// The world-to-local matrix as the plain walk gives it: each level's diag(1/s) * TR^-1 (a scale of
// at most 1e-5 inverts to 0), multiplied on from the root down, the chain held in a heap array.
Matrix4x4f PlainWorldToLocal(Transform& transform)
{
    std::vector<Transform*> chain;
    for (Transform* t = &transform; t; t = t->GetParent())
        chain.push_back(t);
    Matrix4x4f result;
    result.SetIdentity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        Matrix4x4f level;
        level.SetTRInverse((*it)->GetLocalPosition(), (*it)->GetLocalRotation());
        const Vector3f s = (*it)->GetLocalScale();
        // Leaving out a scale of exactly 1 matters for the comparison bit for bit: multiplying by
        // an identity matrix can turn -0 into +0.
        if (!(s.x == 1 && s.y == 1 && s.z == 1))
        {
            auto inverse = [](float v) { return std::fabs(v) <= 0.00001f ? 0.0f : 1.0f / v; };
            Matrix4x4f scale, scaled;
            scale.SetScale(Vector3f(inverse(s.x), inverse(s.y), inverse(s.z)));
            // The inverse of a product reverses its order: the level is built as translation,
            // rotation, scale, so the inverse scale stands on the left. For the same reason each
            // deeper level is multiplied on from the left below.
            MultiplyMatrices4x4(&scale, &level, &scaled);
            level = scaled;
        }
        Matrix4x4f product;
        MultiplyMatrices4x4(&level, &result, &product);
        result = product;
    }
    return result;
}

// The chain of a shallow hierarchy is walked on the stack, a deeper one in a heap array: at every
// depth around the change the matrix is bit for bit the plain walk's.
TEST_F(TransformTest, WorldToLocalAtEveryDepthIsThePlainWalksBitForBit)
{
    std::vector<Transform*> chain = {&Make("root")};
    chain.back()->SetLocalPosition(Vector3f(3, -2, 7));
    chain.back()->SetLocalScale(Vector3f(2, 0.5f, 1.25f));
    for (int i = 1; i < 40; ++i)
    {
        Transform& next = Make("n");
        next.SetParent(chain.back());
        next.SetLocalPosition(Vector3f(0.37f * i, -0.11f * i, 0.05f));
        next.SetLocalRotation(AxisAngle(Normalize(Vector3f(1, (float)i, 2)), 0.07f * i));
        // Uneven scales at levels 7, 14, 21, 28 and 35 exercise the division, and level 33 has a
        // zero along y that must invert to 0. The depths 33 and 39 below have that level in their
        // chain.
        next.SetLocalScale(i % 7 == 0 ? Vector3f(1.5f, 0.75f, 1) : (i == 33 ? Vector3f(1, 0, 1) : Vector3f(1, 1, 1)));
        chain.push_back(&next);
    }
    // A depth of d means a chain of d + 1 transforms; the run from 29 to 33 goes step by step
    // across the change of storage.
    for (int depth : {0, 1, 2, 5, 29, 30, 31, 32, 33, 39})
    {
        const Matrix4x4f got = chain[depth]->GetWorldToLocalMatrix(), wanted = PlainWorldToLocal(*chain[depth]);
        // memcmp tells -0 from +0, which a comparison of floats would call equal.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(0, std::memcmp(&got[k], &wanted[k], sizeof(float))) << "depth " << depth << ", element " << k << ": " << got[k] << " against " << wanted[k];
    }
}

TEST_F(TransformTest, DeepDirtyChainEqualsTheNaiveProduct)
{
    std::vector<Transform*> chain = {&Make("root")};
    for (int i = 1; i < 100; ++i)
    {
        Transform& next = Make("n", false);
        next.SetParent(chain.back());
        next.SetLocalPosition(Vector3f(0.01f * i, 0.02f, -0.01f));
        next.SetLocalRotation(AxisAngle(Normalize(Vector3f(1, (float)i, 2)), 0.03f));
        next.SetLocalScale(i % 10 == 0 ? Vector3f(1.01f, 0.99f, 1) : Vector3f(1, 1, 1));
        chain.push_back(&next);
    }
    // The expected matrix is built from local values, so it fills no cache and the read below
    // starts from a dirty chain.
    const Matrix4x4f expected = NaiveLocalToWorld(*chain.back());
    const Matrix4x4f& cached = chain.back()->GetLocalToWorldMatrix();
    EXPECT_TRUE(MatricesNearlyEqual(cached, expected, 1e-3f));
    // The pass covers levels 69 to 99, and level 68 is the ancestor it starts from. Level 50 lies
    // above that and was used on the way without keeping its matrix.
    EXPECT_TRUE(chain[70]->IsCacheValid()) << "the 31 levels computed in one pass are cached";
    EXPECT_TRUE(chain[68]->IsCacheValid()) << "and the ancestor above them";
    EXPECT_FALSE(chain[50]->IsCacheValid()) << "levels the recursive step passed through are not";
    EXPECT_EQ(&chain.back()->GetLocalToWorldMatrix(), &cached);
    ExpectNear(chain.back()->GetLocalToWorldMatrix().GetPosition(), chain.back()->GetPosition(), 1e-3f);

    // The change must reach chain[99] through levels such as 50 that have no valid cache. A walk
    // that stopped at the first of those would leave a stale matrix at the end.
    chain[10]->SetLocalPosition(Vector3f(5, 0, 0));
    EXPECT_FALSE(chain[99]->IsCacheValid());
    EXPECT_TRUE(MatricesNearlyEqual(chain[99]->GetLocalToWorldMatrix(), NaiveLocalToWorld(*chain[99]), 1e-3f));

    Matrix4x4f inverse = chain[99]->GetWorldToLocalMatrix();
    Matrix4x4f identity;
    MultiplyMatrices4x4(&inverse, &chain[99]->GetLocalToWorldMatrix(), &identity);
    Matrix4x4f unit;
    unit.SetIdentity();
    EXPECT_TRUE(MatricesNearlyEqual(identity, unit, 1e-3f));
}

TEST_F(TransformTest, TransformAndScaleMatrices)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    child.SetParent(&parent);
    parent.SetLocalPosition(Vector3f(1, 2, 3));
    parent.SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.6f));
    child.SetLocalPosition(Vector3f(0, 1, 0));
    child.SetLocalRotation(AxisAngle(Vector3f(1, 0, 0), 0.2f));
    Matrix4x4f unit;
    unit.SetIdentity();

    // Uniform scales: the whole matrix is the transform, the factor the product of the scales.
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetLocalScale(Vector3f(3, 3, 3));
    Matrix4x4f transform, scale;
    // Set to values the checks below reject, so an output that is never written cannot pass.
    float factor = 0;
    int kind = -1;
    child.GetTransformAndScaleMatrices(transform, scale, factor, kind);
    EXPECT_EQ(kind, kTransformUniformScale);
    EXPECT_FLOAT_EQ(factor, 6.0f);
    // For a uniform scale the factor of 2 * 3 = 6 is already contained in transform, and the scale
    // matrix is the identity. Applying the factor on top would scale twice.
    EXPECT_TRUE(MatricesNearlyEqual(scale, unit, 1e-6f));
    EXPECT_TRUE(MatricesNearlyEqual(transform, NaiveLocalToWorld(child), 1e-4f));
    // The same split under the name the renderers use, the kind as its result.
    Matrix4x4f split, splitScale;
    float splitFactor = 0;
    EXPECT_EQ(kTransformUniformScale, child.SplitWorldMatrixScale(split, splitScale, splitFactor));
    EXPECT_FLOAT_EQ(6.0f, splitFactor);
    EXPECT_TRUE(MatricesNearlyEqual(split, NaiveLocalToWorld(child), 1e-4f));
    Vector3f position;
    Quaternionf rotation;
    EXPECT_EQ(kTransformUniformScale, child.GetPositionRotationAndType(position, rotation));
    // Column 3 holds the translation. The child's offset (0, 1, 0) doubled lies on the parent's
    // turning axis, so the world position is (1, 4, 3).
    EXPECT_NEAR(NaiveLocalToWorld(child).Get(0, 3), position.x, 1e-4f);
    EXPECT_NEAR(NaiveLocalToWorld(child).Get(2, 3), position.z, 1e-4f);

    // A non-uniform scale is split off: transform (position and rotation only) times scale is the whole.
    child.SetLocalScale(Vector3f(1, 2, 1));
    child.GetTransformAndScaleMatrices(transform, scale, factor, kind);
    EXPECT_EQ(kind, kTransformNonUniformScale);
    // Here the factor says nothing of the size: the parent's 2 goes into the scale matrix together
    // with the child's (1, 2, 1), giving (2, 4, 2) on the diagonal.
    EXPECT_FLOAT_EQ(factor, 1.0f);
    EXPECT_EQ(kTransformNonUniformScale, child.SplitWorldMatrixScale(split, splitScale, splitFactor))
        << "without the uniform bit";
    EXPECT_EQ(kTransformNonUniformScale, child.GetPositionRotationAndType(position, rotation));
    Matrix4x4f product;
    MultiplyMatrices4x4(&transform, &scale, &product);
    EXPECT_TRUE(MatricesNearlyEqual(product, NaiveLocalToWorld(child), 1e-4f));
    EXPECT_TRUE(MatricesNearlyEqual(transform, child.GetLocalToWorldMatrixNoScale(), 1e-5f));
    Matrix4x4f scaleMatrix = child.GetWorldScaleMatrix(kind);
    EXPECT_TRUE(MatricesNearlyEqual(scaleMatrix, scale, 1e-4f));
}

TEST_F(TransformTest, WorldScaleKinds)
{
    struct Row
    {
        Vector3f parent;
        Vector3f child;
        int kind;
    };
    // The world kind is combined from the kinds along the chain, not read off the product. In the
    // first row the scales multiply to (1, 1, 1), which alone would be kind 0, but two mirrors
    // cancel just the 4 and leave 2. In the third row uniform 1 meets uneven 2, and the result is
    // 2 without the uniform bit.
    const Row rows[] = {
        {Vector3f(-1, 1, 1), Vector3f(-1, 1, 1), 2},
        {Vector3f(1, 1, 1), Vector3f(-1, 1, 1), 6},
        {Vector3f(2, 2, 2), Vector3f(1, 2, 1), 2},
        {Vector3f(2, 2, 2), Vector3f(1, 1, 1), 1},
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 0},
    };
    for (const Row& row : rows)
    {
        Transform& parent = Make("parent");
        Transform& child = Make("child");
        child.SetParent(&parent);
        parent.SetLocalScale(row.parent);
        child.SetLocalScale(row.child);
        int kind = -1;
        child.ComputeLocalToWorldMatrix(kind);
        EXPECT_EQ(kind, row.kind) << row.parent.x << " / " << row.child.x << "," << row.child.y;
        if (row.kind == 0)
        {
            Matrix4x4f unit;
            unit.SetIdentity();
            EXPECT_TRUE(MatricesNearlyEqual(child.GetWorldScaleMatrix(kind), unit, 1e-6f));
        }
    }
}
} // namespace
