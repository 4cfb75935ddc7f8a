/*
 * Walks the particle array in place, casting rays and computing the bounce in world space whatever
 * space the particles are kept in. Emitter-space particles go out through a matrix without scale
 * and come back through the transpose of its rotation, which equals the inverse only because scale
 * is left out. A particle that dies is overwritten by the last one, so order in the array is not
 * kept. Messages go out from inside the loop, after the bounce has been written.
 */
#include "Runtime/Particles/Emitter/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"

CORVA_IMPLEMENT_OBJECT_CLASS(WorldParticleCollider, false)

namespace
{
// Also keeps the later division by the motion's length away from zero.
constexpr float kMinMotion = 1e-5f;
// Half the size plus 2 % of it: the particle starts just off the surface.
constexpr float kSurfaceOffset = 0.51f;

void SendCollision(Corva::GameObject* receiver, Corva::GameObject& other)
{
    if (!receiver)
        return;
    MessageData data;
    data.type = Corva::GameObject::ClassID;
    data.value = reinterpret_cast<intptr_t>(&other);
    receiver->SendMessage(kOnParticleCollision, data);
}

// The transpose of the matrix's rotation part applied to v.
Vector3f InverseRotate(const Matrix4x4f& m, const Vector3f& v)
{
    const float* d = m.m_Data;
    // Elements 0 to 2, 4 to 6 and 8 to 10 are the rotated x, y and z axes. With a quarter turn
    // about z the first is (0, 1, 0), so v = (0, 1, 0) comes back as (1, 0, 0).
    return Vector3f(d[0] * v.x + d[1] * v.y + d[2] * v.z, d[4] * v.x + d[5] * v.y + d[6] * v.z,
                    d[8] * v.x + d[9] * v.y + d[10] * v.z);
}

// The hit collider's game object; none when its instance ID no longer resolves (the collider was
// destroyed, or the physics answer names no component).
Corva::GameObject* HitGameObject(int colliderInstanceID)
{
    Corva::Component* component = PPtr<Corva::Component>(colliderInstanceID).Resolve();
    return component ? component->GetGameObject() : nullptr;
}
} // namespace

void WorldParticleCollider::UpdateCollisions(WorldParticleCollider& collider, EmitterParticleArray& particles,
                                             ParticleEmitterInfo& info, float dt)
{
    IRaycast* raycast = GetIRaycast();
    if (!raycast)
        return;
    // The kill test compares squares and so needs no root. At the default of 0 it kills nothing,
    // because the comparison is strict.
    const float minKillSquared = collider.minKillVelocity * collider.minKillVelocity;
    const bool world = info.useWorldSpace != 0;
    Matrix4x4f toWorld;
    toWorld.SetIdentity();
    Vector3f translation(0.0f, 0.0f, 0.0f);
    Corva::GameObject* self = collider.GetGameObject();
    if (!world)
    {
        // Without a game object or transform the matrix stays the identity, and emitter-space
        // particles are treated as if they were in world space.
        if (Transform* transform = self ? self->GetTransform() : nullptr)
            toWorld = transform->GetLocalToWorldMatrixNoScale();
        translation = toWorld.GetPosition();
    }
    for (size_t i = 0; i < particles.size();)
    {
        EmitterParticle& p = particles[i];
        const Vector3f position = world ? p.position : toWorld.MultiplyPoint3(p.position);
        const Vector3f velocity = world ? p.velocity : toWorld.MultiplyVector3(p.velocity);
        const Vector3f motion = velocity * dt;
        const float length = Magnitude(motion);
        if (length < kMinMotion)
        {
            ++i;
            continue;
        }
        // From where the particle was before this frame's motion: a particle already moved
        // through a thin wall is still caught.
        IRaycast::HitInfo hit;
        // The ray reaches half a size beyond the present position: size 0.2 and a motion of 0.2
        // give a length of 0.3. The normal is read only after a reported hit.
        if (!raycast->Raycast(position - motion, motion / length, 0.5f * p.size + length, (int)collider.collidesWith,
                              hit) ||
            !std::isfinite(hit.normal.x) || !std::isfinite(hit.normal.y) || !std::isfinite(hit.normal.z))
        {
            ++i;
            continue;
        }
        const Vector3f n = hit.normal;
        const Vector3f scaled = velocity * collider.bounceFactor;
        // Mirrors the velocity at the surface. Velocity (3, -4, 0), normal (0, 1, 0) and factor
        // 0.5 give scaled (1.5, -2, 0) and bounced (1.5, 2, 0).
        const Vector3f bounced = scaled - n * (2.0f * Dot(scaled, n));
        const Vector3f placed = hit.point + n * (kSurfaceOffset * p.size);
        if (world)
        {
            p.velocity = bounced;
            p.position = placed;
        }
        else
        {
            // Back with the transpose of the rotation.
            p.velocity = InverseRotate(toWorld, bounced);
            // The translation must come off before the rotation is undone, the reverse of the
            // order in which MultiplyPoint3 applied them.
            p.position = InverseRotate(toWorld, placed - translation);
        }
        // Stands before the kill test, so a particle that dies of this hit still reports it.
        if (collider.sendCollisionMessage)
            if (Corva::GameObject* other = HitGameObject(hit.colliderInstanceID))
            {
                if (self)
                {
                    SendCollision(self, *other);
                    SendCollision(other, *self);
                }
            }
        EmitterParticle& after = p;
        after.energy -= collider.collisionEnergyLoss;
        if (after.energy <= 0.0f || SqrMagnitude(after.velocity) < minKillSquared)
        {
            // The index stays put, so the particle moved in here gets its own ray on the next
            // pass.
            after = particles.back();
            particles.pop_back();
            continue;
        }
        info.bounds.Encapsulate(after.position);
        ++i;
    }
}
