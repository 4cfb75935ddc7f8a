#pragma once
// Particle systems made from code for tests: the component classes registered (the application
// registers none), game objects with a system (and a renderer when asked), a physics module that
// answers a gravity, and a system set up for plain constant emission.

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace Corva
{
class GameObject;
}

namespace ParticleTesting
{
// Registers ParticleSystem and ParticleSystemRenderer with the test game-object classes, once.
void EnsureParticleClasses();

// A game object with a Transform and a ParticleSystem (and a ParticleSystemRenderer), active.
Corva::GameObject& MakeParticleObject(const char* name, bool withRenderer = false);
ParticleSystem& SystemOf(Corva::GameObject& gameObject);
ParticleSystem& MakeSystem(const char* name, bool withRenderer = false);
void DestroyParticleObject(Corva::GameObject& gameObject);
void DestroySystem(ParticleSystem& system);

// Constant start values, a constant per-second rate, no bursts, looping, world space.
void SetConstantEmission(ParticleSystem& system, float rate, float lifetime, float speed, float size = 1.0f);

// The physics module's gravity for the start module.
class FakePhysics final : public IPhysics
{
public:
    explicit FakePhysics(const Vector3f& gravity) : m_Gravity(gravity) {}
    Vector3f GetGravity() override { return m_Gravity; }
    void CapsuleColliderSetHeight(Object*, float) override {}
    void* CreateMeshFromStream(int, void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void* CreateMeshFromMesh(Mesh*, int, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToNewStream(Mesh*, int) override { return nullptr; }
    void ReleaseStream(void*) override {}

private:
    Vector3f m_Gravity;
};

// Installs a fake physics module for the scope.
class ScopedGravity
{
public:
    explicit ScopedGravity(const Vector3f& gravity);
    ~ScopedGravity();
    ScopedGravity(const ScopedGravity&) = delete;
    ScopedGravity& operator=(const ScopedGravity&) = delete;

private:
    FakePhysics m_Physics;
    IPhysics* m_Previous;
};
} // namespace ParticleTesting
