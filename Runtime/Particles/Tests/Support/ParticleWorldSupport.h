#pragma once
// Particles over the real physics kit: the physics engine started with both particle lines' classes
// and a receiver of "OnParticleCollision" registered, floors of static boxes, systems and emitter
// objects made from code, and the messages the receivers saw.

#include <string>
#include <vector>

#include "Runtime/Particles/Emitter/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Emitter/ParticleAnimator.h"
#include "Runtime/Particles/Emitter/WorldParticleCollider.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace ParticleWorldTesting
{
// Records "tag:other" for every "OnParticleCollision" that reaches it, other being the name of the
// game object the message carries.
class ParticleHitReceiver : public Corva::Component
{
    CORVA_OBJECT_CLASS(ParticleHitReceiver, Corva::Component, 39)
public:
    ParticleHitReceiver(int label, ObjectCreationMode mode) : Component(label, mode) {}
    std::string tag;
    // Takes this emitter out of the emitter list on the first message, as a script might.
    ParticleEmitter* leaveOnHit = nullptr;
};

std::vector<std::string>& Hits();

// The physics engine with both particle lines' classes, for code outside a test fixture.
void EnsureParticleWorldEngine();

class ParticleWorld : public PhysicsTesting::PhysicsWorld
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A static box of the size centred at the position, turned by rotation.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size,
                         const Quaternionf& rotation = Quaternionf(0, 0, 0, 1));
    // n x n static boxes of 2.1 x 1 x 2.1 on a pitch of 2 around (0, 0, 0): a floor whose top is
    // y = 0 over -n..n in x and z.
    void MakeFloor(int n);
    ParticleHitReceiver& AddReceiver(Corva::GameObject& gameObject, const char* tag);
    // A system on its own object at the position: world collisions off, constant start values.
    ParticleSystem& MakeSystem(const char* name, const Vector3f& position);
    EllipsoidParticleEmitter& MakeEmitterObject(const char* name, const Vector3f& position, bool withAnimator,
                                                bool withCollider);
    // The time manager's clock advanced by delta, so that its frame delta is delta.
    void AdvanceClock(float delta);
};

Quaternionf AxisAngle(const Vector3f& axis, float angle);
} // namespace ParticleWorldTesting
