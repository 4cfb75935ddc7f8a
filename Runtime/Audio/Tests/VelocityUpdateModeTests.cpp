// Sources follow their velocity per fixed step when their game object or an ancestor has a rigid
// body (class 54, or a class derived from it), else per frame.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using namespace GameObjectTesting;

namespace
{
// A rigid body as far as the class registry is concerned: the physics module is not built.
class TestRigidbody : public Corva::Component
{
    CORVA_OBJECT_CLASS(TestRigidbody, Corva::Component, 54)
public:
    TestRigidbody(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(TestRigidbody, false)

// Before the engine's classes are initialised, so that class 54 is this one.
const bool g_BodyRegistered =
    (Object::RegisterClassCallbacks(54, &TestRigidbody::RegisterClass, nullptr, nullptr, nullptr), true);
} // namespace

TEST(AudioVelocityUpdateMode, ARigidBodyOnTheObjectOrAnAncestorMeansFixedSteps)
{
    EnsureEngineInitialized();
    AudioManager manager(kMemManager, kCreateDeferRegistration);
    Corva::GameObject& root = MakeGameObject("root");
    Corva::GameObject& middle = MakeGameObject("middle");
    Corva::GameObject& leaf = MakeGameObject("leaf");
    Corva::GameObject& other = MakeGameObject("other");
    TransformOf(middle).SetParent(&TransformOf(root));
    TransformOf(leaf).SetParent(&TransformOf(middle));
    AddRecorder(other, "not a body");
    EXPECT_EQ(manager.GetVelocityUpdateMode(&leaf), 2);
    EXPECT_EQ(manager.GetVelocityUpdateMode(&other), 2);
    EXPECT_EQ(manager.GetVelocityUpdateMode(nullptr), 2);

    Object* body = Object::Produce(54, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(body, nullptr);
    root.AddComponentInternal(*static_cast<Corva::Component*>(body));
    EXPECT_EQ(manager.GetVelocityUpdateMode(&leaf), 1) << "found through the parents";
    EXPECT_EQ(manager.GetVelocityUpdateMode(&middle), 1);
    EXPECT_EQ(manager.GetVelocityUpdateMode(&root), 1);
    EXPECT_EQ(manager.GetVelocityUpdateMode(&other), 2);
    DestroyHierarchy(root);
    DestroyHierarchy(other);
}
