// "OnJointBreak" in the real runtime: a script compiled with mcs on a weight held by a fixed joint
// hears of the break with the impulse the step reported, the joint component is gone after the
// message, a joint that holds sends nothing, and a joint destroyed before the reports are
// delivered sends nothing either.

#include <gtest/gtest.h>

#include <cmath>

#include <mono/metadata/object.h>

#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace
{
using namespace MonoTesting;

MonoClass* Recorder()
{
    return ScriptClass("CorvaTests", "JointBreakRecorder");
}

int RecordedCount()
{
    MonoObject* count = CallStatic(Recorder(), "Count", nullptr);
    return count ? *static_cast<int32_t*>(mono_object_unbox(count)) : -1;
}

float LastRecorded()
{
    MonoObject* last = CallStatic(Recorder(), "Last", nullptr);
    return last ? *static_cast<float*>(mono_object_unbox(last)) : -2;
}

class JointBreakScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = PhysicsTesting::Produce<TimeManager>();
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetFixedDeltaTime(0.02f);
        manager = PhysicsTesting::Produce<PhysicsManager>();
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->OnAfterLoad(0);
        CallStatic(Recorder(), "Clear", nullptr);
    }
    void TearDown() override
    {
        for (Corva::GameObject* object : objects)
            GameObjectTesting::DestroyHierarchy(*object);
        SetGlobalManager(kPhysicsManagerSlot, nullptr);
        DestroySingleObject(manager);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
    }
    // A sphere of mass m with the recording script and a fixed joint to the world.
    Corva::FixedJoint& Weight(float x, float mass, float breakForce)
    {
        Corva::GameObject& weight = PhysicsTesting::MakeGameObject("weight", Vector3f(x, 5, 0));
        objects.push_back(&weight);
        auto* body = PhysicsTesting::Produce<Rigidbody>();
        body->ResetToDefaults();
        weight.AddComponentInternal(*body);
        body->SetMass(mass);
        auto* sphere = PhysicsTesting::Produce<SphereCollider>();
        sphere->ResetToDefaults();
        weight.AddComponentInternal(*sphere);
        MonoScript* script = CreateMonoScriptForClass(Recorder());
        EXPECT_NE(script, nullptr);
        auto* behaviour =
            static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        weight.AddComponentRaw(*behaviour);
        behaviour->SetScript(script->GetInstanceID(), nullptr);
        behaviour->OnAfterLoad(0);
        weight.UpdateSupportedMessages();
        auto* joint = PhysicsTesting::Produce<Corva::FixedJoint>();
        joint->ResetToDefaults();
        weight.AddComponentInternal(*joint);
        joint->SetBreakForce(breakForce);
        joint->OnAfterLoad(0);
        EXPECT_NE(joint->GetKitJoint(), nullptr);
        return *joint;
    }
    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(JointBreakScripts, ABreakReachesTheScriptWithTheImpulseAndTheJointGoes)
{
    // Held against gravity the joint carries m g; broken in the first step, the impulse is m g dt,
    // fraction and all.
    const float m = 10, g = 9.81f, dt = 0.02f;
    Corva::FixedJoint& joint = Weight(0, m, 0.5f * m * g);
    const int id = joint.GetInstanceID();
    manager->FixedUpdate();
    ASSERT_EQ(RecordedCount(), 1);
    EXPECT_NEAR(LastRecorded(), m * g * dt, 1e-3f);
    EXPECT_EQ(FindInstanceID(id), nullptr);
    manager->FixedUpdate();
    EXPECT_EQ(RecordedCount(), 1);
}

TEST_F(JointBreakScripts, AJointThatHoldsSendsNothing)
{
    const float m = 10, g = 9.81f;
    Corva::FixedJoint& joint = Weight(5, m, 1.5f * m * g);
    for (int i = 0; i < 20; ++i)
        manager->FixedUpdate();
    EXPECT_EQ(RecordedCount(), 0);
    EXPECT_NE(joint.GetKitJoint(), nullptr);
}

TEST_F(JointBreakScripts, AJointDestroyedBeforeTheReportsSendsNothing)
{
    Corva::FixedJoint& joint = Weight(10, 10, 1);
    GetDynamicsScene()->simulate(0.02f);
    ASSERT_EQ(manager->GetBrokenJointRecords().size(), 1u);
    DestroyObjectChecked(&joint, false);
    manager->ProcessRecordedReports();
    EXPECT_EQ(RecordedCount(), 0);
}
