/*
 * Hands the object system the address of each emitter-line class's RegisterClass function under
 * that class's id, with null for the remaining callbacks, so a new component class of this line
 * needs its own call here.
 */
#include "Runtime/Particles/Emitter/EmitterLineClasses.h"

#include "Runtime/Particles/Emitter/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Emitter/ParticleAnimator.h"
#include "Runtime/Particles/Emitter/WorldParticleCollider.h"

void RegisterEmitterLineClasses()
{
    Object::RegisterClassCallbacks(EllipsoidParticleEmitter::ClassID, &EllipsoidParticleEmitter::RegisterClass,
                                   nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(ParticleAnimator::ClassID, &ParticleAnimator::RegisterClass, nullptr, nullptr,
                                   nullptr);
    Object::RegisterClassCallbacks(WorldParticleCollider::ClassID, &WorldParticleCollider::RegisterClass, nullptr,
                                   nullptr, nullptr);
}
