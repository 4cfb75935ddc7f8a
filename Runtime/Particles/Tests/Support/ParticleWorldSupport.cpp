/*
 * Runs particles over the physics engine on a clock that tests move by hand, and logs collision
 * messages as strings. A static registrar hands this code's classes and its message callback to
 * the physics kit. SetUp empties the shared log and installs the clock, the Make functions then
 * build objects through the base fixture, and TearDown removes the clock again.
 */
#include "Runtime/Particles/Tests/Support/ParticleWorldSupport.h"

#include <cmath>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Particles/Emitter/EmitterLineClasses.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace ParticleWorldTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(ParticleHitReceiver, false)

namespace
{
// Moved by AdvanceClock and not reset by SetUp, so time keeps growing from one test to the next.
double g_Now = 50.0;
double FakeClock()
{
    return g_Now;
}

// The casts rely on the registration in RegisterMessages, which names ParticleHitReceiver as the
// receiver and a game object as the payload. A null payload is logged as "null", for example
// "a:null" for the tag "a".
void RecordHit(Object* receiver, int, MessageData& data)
{
    auto* other = reinterpret_cast<Corva::GameObject*>(data.value);
    auto& self = *static_cast<ParticleHitReceiver*>(receiver);
    Hits().push_back(self.tag + ":" + (other ? other->GetName() : "null"));
    // Follows the logging, so the message that takes the emitter out of the list is itself still
    // recorded.
    if (self.leaveOnHit)
        ParticleEmitter::RemoveFromEmitterList(*self.leaveOnHit);
}

void RegisterClasses()
{
    Object::RegisterClassCallbacks(ParticleSystem::ClassID, &ParticleSystem::RegisterClass, nullptr, nullptr, nullptr);
    RegisterEmitterLineClasses();
    Object::RegisterClassCallbacks(ParticleHitReceiver::ClassID, &ParticleHitReceiver::RegisterClass, nullptr,
                                   nullptr, nullptr);
}

void RegisterMessages()
{
    RegisterMessageCallback(ParticleHitReceiver::ClassID, kOnParticleCollision, &RecordHit,
                            Corva::GameObject::ClassID);
}

// At namespace scope, so both functions are handed over during static initialization, before a
// test can start the engine.
PhysicsTesting::EngineExtensionRegistrar g_ParticleClasses(&RegisterClasses, &RegisterMessages);
} // namespace

std::vector<std::string>& Hits()
{
    static std::vector<std::string> hits;
    return hits;
}

void EnsureParticleWorldEngine()
{
    PhysicsTesting::EnsurePhysicsEngine();
}

// The axis must have unit length and the angle is in radians. Half a turn about y gives (0, 1, 0,
// 0), up to rounding.
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

void ParticleWorld::SetUp()
{
    PhysicsWorld::SetUp();
    Hits().clear();
    SetTimeSinceStartupSource(&FakeClock);
    ParticleSystem::ResetLiveList();
}

void ParticleWorld::TearDown()
{
    // The base fixture tears down while the fake clock still answers; the source is cleared after
    // that.
    PhysicsWorld::TearDown();
    SetTimeSinceStartupSource(nullptr);
}

BoxCollider& ParticleWorld::MakeBox(const char* name, const Vector3f& position, const Vector3f& size,
                                    const Quaternionf& rotation)
{
    Corva::GameObject& box = MakeObject(name, position);
    box.GetTransform()->SetRotation(rotation);
    BoxCollider& collider = Add<BoxCollider>(box);
    collider.SetSize(size);
    return collider;
}

// For n = 2 the centres lie at -1 and 1 on each axis. Boxes 2.1 wide on a pitch of 2 overlap by
// 0.1, so the floor has no seams for a particle to fall through.
void ParticleWorld::MakeFloor(int n)
{
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            MakeBox("floor", Vector3f(-n + 1.0f + 2.0f * (float)i, -0.5f, -n + 1.0f + 2.0f * (float)k),
                    Vector3f(2.1f, 1.0f, 2.1f));
}

ParticleHitReceiver& ParticleWorld::AddReceiver(Corva::GameObject& gameObject, const char* tag)
{
    ParticleHitReceiver& receiver = Add<ParticleHitReceiver>(gameObject);
    receiver.tag = tag;
    return receiver;
}

ParticleSystem& ParticleWorld::MakeSystem(const char* name, const Vector3f& position)
{
    Corva::GameObject& object = MakeObject(name, position);
    ParticleSystem& system = Add<ParticleSystem>(object);
    system.start.startLifetime.scalar = 5.0f;
    system.start.startSpeed.scalar = 1.0f;
    system.start.startSize.scalar = 0.1f;
    system.start.startRotation.scalar = 0.0f;
    system.emission.rateType = kEmissionRatePerSecond;
    // With a rate of 0 and no bursts, nothing is emitted until the test raises the rate or adds
    // particles itself.
    system.emission.rate.scalar = 0.0f;
    system.emission.burstCount = 0;
    system.settings.looping = true;
    system.settings.simulateInLocalSpace = false;
    return system;
}

EllipsoidParticleEmitter& ParticleWorld::MakeEmitterObject(const char* name, const Vector3f& position,
                                                           bool withAnimator, bool withCollider)
{
    Corva::GameObject& object = MakeObject(name, position);
    EllipsoidParticleEmitter& emitter = Add<EllipsoidParticleEmitter>(object);
    if (withAnimator)
        Add<ParticleAnimator>(object);
    if (withCollider)
        Add<WorldParticleCollider>(object);
    return emitter;
}

void ParticleWorld::AdvanceClock(float delta)
{
    // The clock moves before the time manager updates; in the other order the step would show only
    // in the next update.
    g_Now += delta;
    time->Update();
}
} // namespace ParticleWorldTesting
