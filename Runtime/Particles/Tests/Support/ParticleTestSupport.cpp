/*
 * Makes game objects that carry a particle system, sets a system to steady emission and swaps the
 * physics module for one with a chosen gravity. Objects are built through MakeParticleObject,
 * which sees to the class registration first, so a test can start from it or from MakeSystem with
 * no setup of its own.
 */
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

namespace ParticleTesting
{
void EnsureParticleClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work below, so a second call returns at once and no class is registered
    // twice.
    done = true;
    RegisterRendererClasses();
    // Meshes for the mesh render mode.
    Mesh::RegisterClassCallbacks();
    Object::RegisterClassCallbacks(ParticleSystem::ClassID, &ParticleSystem::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(ParticleSystemRenderer::ClassID, &ParticleSystemRenderer::RegisterClass, nullptr,
                                   nullptr, nullptr);
    // Comes last, so the classes above are already registered when the engine initializes.
    GameObjectTesting::EnsureEngineInitialized();
}

Corva::GameObject& MakeParticleObject(const char* name, bool withRenderer)
{
    EnsureParticleClasses();
    std::vector<std::string> components = {"Transform", "ParticleSystem"};
    if (withRenderer)
        components.emplace_back("ParticleSystemRenderer");
    return CreateGameObjectWithComponentsFlags(name, 1, 0, components);
}

ParticleSystem& SystemOf(Corva::GameObject& gameObject)
{
    // The object must carry a ParticleSystem, since the result is dereferenced as it comes.
    return *static_cast<ParticleSystem*>(gameObject.GetComponentDerivedFrom(ParticleSystem::ClassID));
}

ParticleSystem& MakeSystem(const char* name, bool withRenderer)
{
    return SystemOf(MakeParticleObject(name, withRenderer));
}

void DestroyParticleObject(Corva::GameObject& gameObject)
{
    GameObjectTesting::DestroyHierarchy(gameObject);
}

void DestroySystem(ParticleSystem& system)
{
    DestroyParticleObject(*system.GetGameObject());
}

void SetConstantEmission(ParticleSystem& system, float rate, float lifetime, float speed, float size)
{
    system.start.startLifetime.scalar = lifetime;
    system.start.startSpeed.scalar = speed;
    system.start.startSize.scalar = size;
    system.start.startRotation.scalar = 0.0f;
    system.emission.rateType = kEmissionRatePerSecond;
    system.emission.rate.scalar = rate;
    system.emission.burstCount = 0;
    system.settings.looping = true;
    system.settings.duration = 5.0f;
    system.settings.simulateInLocalSpace = false;
}

// The previous module is read in the initializer list, before the body installs the fake; read
// later, it would be the fake itself.
ScopedGravity::ScopedGravity(const Vector3f& gravity) : m_Physics(gravity), m_Previous(GetIPhysics())
{
    SetIPhysics(&m_Physics);
}

// The fake is a member, so the old module must be back before this object goes. Nested scopes have
// to end innermost first.
ScopedGravity::~ScopedGravity()
{
    SetIPhysics(m_Previous);
}
} // namespace ParticleTesting
