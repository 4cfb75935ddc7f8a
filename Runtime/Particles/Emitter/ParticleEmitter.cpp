/*
 * Walks a shared ring of emitters and advances each one by the frame's delta time. UpdateAll hands
 * each linked emitter to UpdateEmitter, which copies the settings into info before passing it to
 * the animator and the collider. EmitForFrame turns rate and time into a whole number of particles
 * that fits the storage, EmitParticles appends zeroed slots, and the subclass fills them in
 * SetupParticles from the velocity and rotation of ComputeEmissionFrame. The list head and the
 * random generator are function-local statics shared by all emitters, while the fraction of a
 * particle still owed and the last two positions stay with each emitter between frames.
 */
#include "Runtime/Particles/Emitter/ParticleEmitter.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/Emitter/ParticleAnimator.h"
#include "Runtime/Particles/Emitter/WorldParticleCollider.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ParticleEmitter, true)

namespace
{
constexpr float kMinFrameDelta = 1e-4f;
constexpr float kMaxEnergy = 1e20f;
constexpr int kParticleRendererClassID = 26;
} // namespace

// The ring is empty when the sentinel points at itself, so linking and unlinking need no special
// case for the first or last emitter.
ParticleEmitter::ListNode& ParticleEmitter::Sentinel()
{
    // Empties the list at process exit: every emitter still linked is unlinked first.
    struct Holder
    {
        ListNode node;
        Holder()
        {
            node.previous = &node;
            node.next = &node;
        }
        ~Holder()
        {
            // Null links make a later RemoveFromEmitterList return early, so an emitter destroyed
            // after this holder does not write to a sentinel that is gone.
            for (ListNode* n = node.next; n && n != &node;)
            {
                ListNode* next = n->next;
                n->previous = nullptr;
                n->next = nullptr;
                n = next;
            }
            node.previous = node.next = &node;
        }
    };
    static Holder holder;
    return holder.node;
}

ParticleRandom& ParticleEmitter::GetRandom()
{
    // One sequence runs through all emitters, so the order of updates decides which numbers an
    // emitter draws.
    static ParticleRandom random(5u, 0u);
    return random;
}

ParticleEmitter::ParticleEmitter(int memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), particles(kMemParticles)
{
    m_ListNode.emitter = this;
}

ParticleEmitter::~ParticleEmitter()
{
    RemoveFromEmitterList(*this);
}

void ParticleEmitter::AddToEmitterList(ParticleEmitter& emitter)
{
    ListNode& node = emitter.m_ListNode;
    // A non-null next marks a linked node; linking it a second time would tear the ring at its old
    // place.
    if (node.next)
        return;
    ListNode& sentinel = Sentinel();
    // New nodes go in just before the sentinel, so emitters update in the order they were added.
    node.previous = sentinel.previous;
    node.next = &sentinel;
    sentinel.previous->next = &node;
    sentinel.previous = &node;
}

void ParticleEmitter::RemoveFromEmitterList(ParticleEmitter& emitter)
{
    ListNode& node = emitter.m_ListNode;
    if (!node.next)
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

bool ParticleEmitter::IsInEmitterList(const ParticleEmitter& emitter)
{
    return emitter.m_ListNode.next != nullptr;
}

void ParticleEmitter::UpdateAll()
{
    TimeManager* time = GetTimeManager();
    const float dt = time ? time->GetDeltaTime() : 0.0f;
    // Negated so that a NaN delta is turned away too; without a TimeManager dt is 0 and the pass
    // also ends here.
    if (!(dt >= kMinFrameDelta))
        return;
    ListNode& sentinel = Sentinel();
    for (ListNode* node = sentinel.next; node != &sentinel;)
    {
        // Read first: the emitter may leave the list (or be destroyed) during its update.
        ListNode* next = node->next;
        UpdateEmitter(*node->emitter, dt);
        node = next;
    }
}

void ParticleEmitter::UpdateEmitter(ParticleEmitter& emitter, float dt)
{
    // A skipped emitter returns before anything is written, so its info and particles stay as they
    // were.
    Corva::GameObject* gameObject = emitter.GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !emitter.enabled)
        return;
    ParticleEmitterInfo& info = emitter.info;
    info.maxParticleSize = emitter.maxSize;
    info.maxGrownParticleSize = emitter.maxSize;
    // NaN reads as no energy, like a negative value.
    info.maxEnergy = emitter.maxEnergy >= 0.0f ? std::fmin(kMaxEnergy, emitter.maxEnergy) : 0.0f;
    info.useWorldSpace = emitter.useWorldSpace;
    // Latched: switching emit off later does not clear it, which lets the auto-destruct check tell
    // a finished emitter from one that never started.
    if (emitter.emit)
        info.hasEmitted = 1;
    info.emit = emitter.emit;
    auto* animator = static_cast<ParticleAnimator*>(gameObject->GetComponentDerivedFrom(ParticleAnimator::ClassID));
    if (emitter.emit)
    {
        // An empty one-shot emitter would fire again at once, so the animator is asked first
        // whether it is finished.
        const bool finishedShot = animator && emitter.oneShot && emitter.particles.empty() &&
                                  ParticleAnimator::ShouldAutoDestruct(*animator, info);
        if (!finishedShot)
            EmitForFrame(emitter, dt);
    }
    // Runs after emission, so new particles already lose dt of energy in the frame that creates
    // them.
    if (animator)
        ParticleAnimator::Update(*animator, emitter.particles, info, dt);
    if (auto* collider = static_cast<WorldParticleCollider*>(
            gameObject->GetComponentDerivedFrom(WorldParticleCollider::ClassID)))
        WorldParticleCollider::UpdateCollisions(*collider, emitter.particles, info, dt);
    // The renderer of this line is not part of this system; when the object has one it is listed.
    if (Object::IsDerivedFrom(kParticleRendererClassID, Renderer::ClassID))
        if (auto* renderer = static_cast<Renderer*>(gameObject->GetComponentDerivedFrom(kParticleRendererClassID)))
            renderer->SetInRendererList(true);
}

int ParticleEmitter::ComputeCapacity(const ParticleEmitter& emitter)
{
    // A continuous emitter settles at about rate times lifetime living particles: 2.5 per second
    // for 3 seconds is 7.5, raised to 8.49999994 and cut to 8. A one shot of 3.4 becomes 3.9 and
    // gives 3.
    const float wanted = emitter.oneShot ? emitter.maxEmission : emitter.maxEmission * emitter.maxEnergy;
    // A negative or non-numeric product would size the reservation from garbage: nothing.
    if (!(wanted > 0.0f) || !(emitter.maxEnergy >= 0.0f) || !(emitter.maxEmission >= 0.0f))
        return 0;
    // Rounded in double: in float, 10 + 0.99999994 is already 11, one past the product's ceiling.
    const double capped = std::fmin((double)kMaxEmitterParticles, (double)wanted);
    const int capacity = DoubleToIntSaturated(capped + (emitter.oneShot ? 0.5 : 0.99999994));
    return capacity < kMaxEmitterParticles ? capacity : kMaxEmitterParticles;
}

void ParticleEmitter::EmitForFrame(ParticleEmitter& emitter, float dt)
{
    const int capacity = ComputeCapacity(emitter);
    emitter.particles.reserve((size_t)capacity);
    // A draw of 0 gives maxEmission, a draw of 1 gives minEmission.
    const float r = GetRandom().GetFloat();
    float rate = emitter.minEmission * r + emitter.maxEmission * (1.0f - r);
    // The negated test also replaces a NaN rate by the capacity. A negative rate passes and is
    // stopped when count is clamped to zero.
    if (!(rate <= (float)capacity))
        rate = (float)capacity;
    int count;
    if (emitter.oneShot)
        count = emitter.particles.empty() ? FloatToIntSaturated(rate + 0.5f) : 0;
    else
    {
        const float f = rate * dt + emitter.emissionAccumulator;
        count = FloatToIntSaturated(f);
        // The whole part is taken off before count is limited to the free room, so particles that
        // find no room are dropped, not owed to a later frame.
        emitter.emissionAccumulator = f - (float)count;
    }
    count = count < 0 ? 0 : count;
    // Measured against the real storage, so appending count particles stays within the capacity
    // already reserved.
    const int free = (int)(emitter.particles.capacity() - emitter.particles.size());
    count = count < free ? count : free;
    // The positions shift even when count is 0. Otherwise several frames of motion would later be
    // divided by the dt of a single one.
    if (emitter.useWorldSpace)
    {
        emitter.previousEmitterPosition = emitter.emitterPosition;
        Transform* transform = emitter.GetGameObject()->GetTransform();
        emitter.emitterPosition = transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
        emitter.previousEmitterPosition = emitter.emitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    if (count >= 1)
        EmitParticles(emitter, count, SafeReciprocal(dt));
}

void ParticleEmitter::EmitParticles(ParticleEmitter& emitter, int count, float invDt)
{
    if (count <= 0)
        return;
    // Both positions start at the origin, so without the reset an emitter placed at (5, 0, 0)
    // would seem to have jumped there within its first emitting frame.
    if (emitter.firstFrame)
    {
        ResetEmitterPositions(emitter);
        emitter.firstFrame = 0;
    }
    const int oldCount = (int)emitter.particles.size();
    // Summed in 64 bits, because a large count from a direct caller could overflow int before the
    // cap applies.
    const long long wanted = (long long)oldCount + count;
    const int newCount = (int)(wanted < kMaxEmitterParticles ? wanted : kMaxEmitterParticles);
    if (newCount <= oldCount)
        return;
    emitter.particles.resize_uninitialized((size_t)newCount);
    // The resize leaves the new slots unset; zeroing them gives a defined value to any field
    // SetupParticles does not write.
    std::memset(emitter.particles.data() + oldCount, 0, (size_t)(newCount - oldCount) * sizeof(EmitterParticle));
    Vector3f velocity(0.0f, 0.0f, 0.0f);
    Matrix3x3f rotation;
    ComputeEmissionFrame(emitter, velocity, rotation, invDt);
    emitter.SetupParticles(emitter.particles, velocity, rotation, oldCount);
}

void ParticleEmitter::ComputeEmissionFrame(ParticleEmitter& emitter, Vector3f& velocity, Matrix3x3f& rotation,
                                           float invDt)
{
    Corva::GameObject* gameObject = emitter.GetGameObject();
    auto* transform =
        gameObject ? static_cast<Transform*>(gameObject->GetComponentExactClass(Transform::ClassID)) : nullptr;
    if (emitter.useWorldSpace)
    {
        if (!transform)
        {
            rotation.SetIdentity();
            velocity = emitter.localVelocity + emitter.worldVelocity;
            return;
        }
        emitter.emitterPosition = transform->GetPosition();
        QuaternionToMatrix(transform->GetRotation(), rotation);
        // localVelocity turns with the emitter, worldVelocity does not. The last term is the
        // emitter's own speed: a move of 1 unit in 0.1 s with scale 1 adds 10 units per second.
        velocity = rotation.MultiplyVector3(emitter.localVelocity) + emitter.worldVelocity +
                   (emitter.emitterPosition - emitter.previousEmitterPosition) * (invDt * emitter.emitterVelocityScale);
    }
    else
    {
        // Local particles move along with the transform, so the emitter's motion is left out and
        // worldVelocity is brought into local axes instead.
        rotation.SetIdentity();
        velocity = emitter.localVelocity +
                   (transform ? transform->InverseTransformDirection(emitter.worldVelocity) : emitter.worldVelocity);
    }
}

void ParticleEmitter::ResetEmitterPositions(ParticleEmitter& emitter)
{
    Corva::GameObject* gameObject = emitter.GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    const Vector3f position =
        emitter.useWorldSpace && transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    emitter.emitterPosition = position;
    emitter.previousEmitterPosition = position;
}
