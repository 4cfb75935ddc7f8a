// The Transform internal calls from C#, against the engine Transform each one reaches.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <cmath>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The member name picks what the managed probe reads, and the answer comes back as a flat list of
// floats, sixteen for a matrix. Properties use the default empty list; the Transform and
// InverseTransform members pass the vector to convert as three floats.
std::vector<float> Get(Transform& t, const char* what, const std::vector<float>& arguments = {})
{
    MonoString* name = String(what);
    MonoArray* values = FloatArray(arguments);
    return Floats(Call("TransformProbe", "Get", {Wrap(&t), name, values}));
}

// Arguments are laid out flat in the order the member takes them. LookAt gets six floats, the
// target point and then the up vector; the RotateAround members get an axis and an angle in
// radians, while localEulerAngles takes degrees.
void Set(Transform& t, const char* what, const std::vector<float>& arguments)
{
    MonoString* name = String(what);
    MonoArray* values = FloatArray(arguments);
    Call("TransformProbe", "Set", {Wrap(&t), name, values});
}

// Takes the managed object, not a Transform reference, so that a test can pass a wrapper whose
// engine object is already destroyed. The answer is the member's result as text, such as "true" or
// "id 12", or an exception as "Type:message". The index goes by address, as Mono's invoke expects
// for value types.
std::string Catch(MonoObject* t, const char* what, MonoObject* other = nullptr, int index = 0)
{
    MonoString* name = String(what);
    return Text(Call("TransformProbe", "Catch", {t, name, other, &index}));
}

std::vector<float> V(const Vector3f& v) { return {v.x, v.y, v.z}; }
// w comes last, so the identity rotation reads {0, 0, 0, 1} in the expected lists.
std::vector<float> Q(const Quaternionf& q) { return {q.x, q.y, q.z, q.w}; }

void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected, const char* what)
{
    // A failed ASSERT returns from this helper, so the loop never indexes past the shorter list.
    // The calling test goes on after it.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5f) << what << " element " << i;
}

// A parent at (10, 0, 0) turned 90 degrees about y with scale 2, and its child.
struct Pair
{
    Transform* parent;
    Transform* child;
};
// The child's local position is set after SetParent, so it is (1, 2, 3) in the parent's space
// whatever the parenting did to the local values. The child's local rotation and scale are not set
// here; a test that depends on them must set them itself.
Pair MakePair()
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    Transform& child = TransformOf(MakeGameObject("Child"));
    parent.SetPosition(Vector3f(10, 0, 0));
    // A turn by an angle is stored as axis times sin(half angle), then cos(half angle): 90 degrees
    // about y gives 0.70710678 for both y and w.
    parent.SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetParent(&parent);
    child.SetLocalPosition(Vector3f(1, 2, 3));
    return {&parent, &child};
}

TEST(TransformCalls, GettersAnswerWhatTheEngineTransformHolds)
{
    Pair pair = MakePair();
    Transform& child = *pair.child;
    child.SetLocalRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    child.SetLocalScale(Vector3f(1, 3, 1));
    const Matrix4x4f localToWorld = child.GetLocalToWorldMatrix();
    const Matrix4x4f worldToLocal = child.GetWorldToLocalMatrix();
    struct Case
    {
        const char* member;
        std::vector<float> arguments;
        std::vector<float> expected;
    };
    // Apart from the two literals, the expected values come from the engine's own getters on the
    // same child. They are compared exactly, because the trip through C# must not alter a single
    // bit.
    const Case cases[] = {
        {"position", {}, V(child.GetPosition())},
        {"localPosition", {}, {1, 2, 3}},
        {"localEulerAngles", {}, V(child.GetLocalEulerAngles())},
        {"rotation", {}, Q(child.GetRotation())},
        {"localRotation", {}, Q(child.GetLocalRotation())},
        {"localScale", {}, {1, 3, 1}},
        {"lossyScale", {}, V(child.GetLossyScale())},
        {"localToWorldMatrix", {}, std::vector<float>(localToWorld.m_Data, localToWorld.m_Data + 16)},
        {"worldToLocalMatrix", {}, std::vector<float>(worldToLocal.m_Data, worldToLocal.m_Data + 16)},
        {"TransformDirection", {1, 0, 0}, V(child.TransformDirection(Vector3f(1, 0, 0)))},
        {"InverseTransformDirection", {1, 0, 0}, V(child.InverseTransformDirection(Vector3f(1, 0, 0)))},
        {"TransformPoint", {1, 1, 1}, V(child.TransformPoint(Vector3f(1, 1, 1)))},
        {"InverseTransformPoint", {1, 1, 1}, V(child.InverseTransformPoint(Vector3f(1, 1, 1)))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(child, c.member, c.arguments), c.expected) << c.member;
    // Independent of the engine: the parent turns the child's local x (1) onto world -z and doubles it.
    ExpectNear(Get(child, "position"), {10 + 2 * 3, 4, -2 * 1}, "world position worked by hand");
    // The parent's scale is the same on each axis, so its turn does not matter: (1, 3, 1) times 2
    // is (2, 6, 2).
    ExpectNear(Get(child, "lossyScale"), {2, 6, 2}, "lossy scale worked by hand");
}

// The quaternion has length 2, so a binding that normalised on the way out would answer {0, 0, 0,
// 1}. The engine value is asserted first to show that the length survives there.
TEST(TransformCalls, LocalRotationIsTheStoredQuaternionUnnormalised)
{
    Transform& t = TransformOf(MakeGameObject("Unnormalised"));
    t.SetRotationUnnormalized(Quaternionf(0, 0, 0, 2));
    ASSERT_EQ(t.GetLocalRotation(), Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(Get(t, "localRotation"), (std::vector<float>{0, 0, 0, 2}));
}

// Local position and scale are compared exactly. World position and the rotations get a tolerance,
// since the parent's transform or the quaternion arithmetic can round them.
TEST(TransformCalls, SettersReachTheEngineTransform)
{
    Pair pair = MakePair();
    Transform& child = *pair.child;
    Set(child, "position", {4, 5, 6});
    ExpectNear(V(child.GetPosition()), {4, 5, 6}, "position");
    Set(child, "localPosition", {1, 0, 0});
    EXPECT_EQ(V(child.GetLocalPosition()), (std::vector<float>{1, 0, 0}));
    Set(child, "localScale", {3, 4, 5});
    EXPECT_EQ(V(child.GetLocalScale()), (std::vector<float>{3, 4, 5}));
    Set(child, "localRotation", {0, 0, 0.70710678f, 0.70710678f});
    ExpectNear(Q(child.GetLocalRotation()), {0, 0, 0.70710678f, 0.70710678f}, "local rotation");
    Set(child, "rotation", {0, 0, 0, 1});
    ExpectNear(Q(child.GetRotation()), {0, 0, 0, 1}, "world rotation");
    Set(child, "localEulerAngles", {0, 90, 0});
    ExpectNear(Q(child.GetLocalRotation()), {0, 0.70710678f, 0, 0.70710678f}, "euler degrees");
}

TEST(TransformCalls, RotateAroundMembersAgreeAndLocalUsesTheLocalAxis)
{
    // Two pairs in the same pose, so both members start from equal rotations and the results can
    // be compared exactly.
    Pair a = MakePair(), b = MakePair();
    Set(*a.child, "RotateAround", {0, 0, 1, 3.1415927f / 2});
    Set(*b.child, "RotateAroundInternal", {0, 0, 1, 3.1415927f / 2});
    EXPECT_EQ(Q(a.child->GetRotation()), Q(b.child->GetRotation()));
    // Under a parent turned 90 degrees about y, a local z turn is a world -x turn.
    Pair c = MakePair();
    // Resets what MakePair leaves open, so that the turn alone decides the result. About local z
    // it gives (0, 0, sin 45, cos 45); a turn about world z would give (-sin 45, 0, 0, cos 45)
    // here.
    c.child->SetLocalRotation(Quaternionf(0, 0, 0, 1));
    Set(*c.child, "RotateAroundLocal", {0, 0, 1, 3.1415927f / 2});
    ExpectNear(Q(c.child->GetLocalRotation()), {0, 0, 0.70710678f, 0.70710678f}, "local z");
    // The child's turn takes local y onto -x, and the parent's turn takes -x onto world +z.
    ExpectNear(V(c.child->TransformDirection(Vector3f(0, 1, 0))), {0, 0, 1}, "local y turned onto world z");
}

TEST(TransformCalls, LookAtStraightAboveTurnsForwardOntoUpAndOwnPositionChangesNothing)
{
    Transform& t = TransformOf(MakeGameObject("Looker"));
    t.SetPosition(Vector3f(1, 2, 3));
    // Direction (0, 5, 0) is parallel to up: the from-to rotation of (0, 0, 1) onto (0, 1, 0),
    // -90 degrees about x: (-sin 45, 0, 0, cos 45).
    Set(t, "LookAt", {1, 7, 3, 0, 1, 0});
    std::vector<float> q = Q(t.GetRotation());
    // q and -q are the same rotation, so the sign is chosen to make x negative before comparing
    // with one of the two forms.
    const float sign = q[0] < 0 ? 1.0f : -1.0f;
    ExpectNear({q[0] * sign, q[1] * sign, q[2] * sign, q[3] * sign}, {-0.70710678f, 0, 0, 0.70710678f}, "above");
    ExpectNear(V(t.TransformDirection(Vector3f(0, 0, 1))), {0, 1, 0}, "forward now up");

    // Unlike the identity, this rotation would visibly change if LookAt acted on the tiny
    // direction along +z.
    const Quaternionf before(0.5f, 0.5f, 0.5f, 0.5f);
    t.SetRotation(before);
    // Read back from the engine, so the exact comparison below is not upset by rounding inside
    // SetRotation.
    const std::vector<float> kept = Q(t.GetRotation());
    // The target is about a millionth away from the transform's own position. A direction that
    // short must count as none, not merely an exactly zero one.
    Set(t, "LookAt", {1, 2, 3.000001f, 0, 1, 0});
    EXPECT_EQ(Q(t.GetRotation()), kept);
}

TEST(TransformCalls, ParentRootAndSiblingsFollowTheHierarchy)
{
    Pair pair = MakePair();
    MonoObject* child = Wrap(pair.child);
    // Compares object pointers: the call must answer the very managed object that Wrap gives for
    // the parent, not another wrapper for it.
    EXPECT_EQ(Call("TransformProbe", "Parent", {child}), Wrap(pair.parent));
    EXPECT_EQ(Call("TransformProbe", "Parent", {Wrap(pair.parent)}), nullptr);
    EXPECT_EQ(Call("TransformProbe", "Root", {child}), Wrap(pair.parent));
    EXPECT_EQ(Call("TransformProbe", "Root", {Wrap(pair.parent)}), Wrap(pair.parent));

    Transform& second = TransformOf(MakeGameObject("Second"));
    second.SetParent(pair.parent);
    EXPECT_EQ(Ints(Call("TransformProbe", "Counts", {Wrap(pair.parent)}))[0], 2);
    EXPECT_EQ(Ints(Call("TransformProbe", "Counts", {Wrap(pair.parent)}))[1], 2);
    EXPECT_EQ(Ints(Call("TransformProbe", "Counts", {Wrap(&second)}))[2], 1);
    // The probe takes one int: -100 moves the transform to the front, -200 to the back, and 0 is a
    // plain index. The step to the back puts it at 1 again, so the final move to 0 has something
    // to change.
    int first = -100;
    Call("TransformProbe", "Sibling", {Wrap(&second), &first});
    EXPECT_EQ(pair.parent->GetChild(0), &second);
    int last = -200;
    Call("TransformProbe", "Sibling", {Wrap(&second), &last});
    EXPECT_EQ(pair.parent->GetChild(1), &second);
    int zero = 0;
    Call("TransformProbe", "Sibling", {Wrap(&second), &zero});
    EXPECT_EQ(second.GetSiblingIndex(), 0);

    MonoString* path = String("Child");
    EXPECT_EQ(Call("TransformProbe", "Find", {Wrap(pair.parent), path}), child);
    // A name with no match answers null and raises nothing.
    MonoString* missing = String("Nobody");
    EXPECT_EQ(Call("TransformProbe", "Find", {Wrap(pair.parent), missing}), nullptr);

    EXPECT_EQ(Catch(child, "IsChildOf", Wrap(pair.parent)), "true");
    EXPECT_EQ(Catch(Wrap(pair.parent), "IsChildOf", child), "false");
    // A null argument raises, where a false answer might have been expected; the text after the
    // colon is empty because the exception carries no message.
    EXPECT_EQ(Catch(child, "IsChildOf", nullptr), "NullReferenceException:");

    // 1 and 0 write the flag before it is read back, while -1 reads it without writing. The last
    // call therefore still sees the 0 written before it.
    int set = 1, read = -1;
    EXPECT_TRUE(Bool(Call("TransformProbe", "Changed", {child, &set})));
    EXPECT_TRUE(pair.child->GetHasChanged());
    set = 0;
    EXPECT_FALSE(Bool(Call("TransformProbe", "Changed", {child, &set})));
    EXPECT_FALSE(Bool(Call("TransformProbe", "Changed", {child, &read})));
}

TEST(TransformCalls, SetParentNullKeepsTheWorldPose)
{
    Pair pair = MakePair();
    const std::vector<float> position = V(pair.child->GetPosition());
    const std::vector<float> rotation = Q(pair.child->GetRotation());
    const std::vector<float> scale = V(pair.child->GetLossyScale());
    Call("TransformProbe", "SetParent", {Wrap(pair.child), nullptr});
    EXPECT_EQ(pair.child->GetParent(), nullptr);
    ExpectNear(V(pair.child->GetPosition()), position, "position");
    ExpectNear(Q(pair.child->GetRotation()), rotation, "rotation");
    // Without a parent the local scale is the world scale, so it must equal the lossy scale taken
    // before the call.
    ExpectNear(V(pair.child->GetLocalScale()), scale, "scale");
    Call("TransformProbe", "SetParent", {Wrap(pair.child), Wrap(pair.parent)});
    EXPECT_EQ(pair.child->GetParent(), pair.parent);
    ExpectNear(V(pair.child->GetPosition()), position, "position back under the parent");
}

TEST(TransformCalls, GetChildOutOfBoundsRaisesAndDeadThisRaisesEmpty)
{
    Pair pair = MakePair();
    Transform& second = TransformOf(MakeGameObject("Second"));
    second.SetParent(pair.parent);
    MonoObject* parent = Wrap(pair.parent);
    // With two children the valid indices are 0 and 1, so -1 and 2 lie just outside at either end,
    // and 1 is the last one that answers.
    EXPECT_EQ(Catch(parent, "GetChild", nullptr, -1), "CorvaException:Transform child out of bounds");
    EXPECT_EQ(Catch(parent, "GetChild", nullptr, 2), "CorvaException:Transform child out of bounds");
    EXPECT_EQ(Catch(parent, "GetChild", nullptr, 1), "id " + std::to_string(second.GetInstanceID()));

    Corva::GameObject& doomed = MakeGameObject("Doomed");
    // The wrapper is taken while the transform is alive; the managed object outlives the engine
    // object and must then raise.
    MonoObject* wrapper = Wrap(&TransformOf(doomed));
    DestroyObjectChecked(&doomed, true);
    EXPECT_EQ(Catch(wrapper, "position"), "NullReferenceException:");
}

TEST(TransformCalls, DetachChildrenSkipsAChildThatRefusesAndEnds)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    parent.SetPosition(Vector3f(0, 5, 0));
    Transform* children[3];
    for (int i = 0; i < 3; ++i)
    {
        children[i] = &TransformOf(MakeGameObject("Child"));
        children[i]->SetParent(&parent);
        children[i]->SetLocalPosition(Vector3f((float)i, 0, 0));
    }
    // The middle child's game object is being destroyed: SetParent refuses it.
    children[1]->GetGameObject()->PrepareForDestruction();
    // The refusing child stays attached, so a loop that ran until no children were left would
    // never finish. The test also fails if the loop stops at the refusal, since the third child
    // must be detached too.
    Call("TransformProbe", "Detach", {Wrap(&parent)});
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.GetChild(0), children[1]);
    EXPECT_EQ(children[0]->GetParent(), nullptr);
    EXPECT_EQ(children[2]->GetParent(), nullptr);
    // Local (2, 0, 0) under a parent at (0, 5, 0) is world (2, 5, 0), which the detached child
    // must keep.
    ExpectNear(V(children[2]->GetPosition()), {2, 5, 0}, "world position kept");
}
} // namespace
