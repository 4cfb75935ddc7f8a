// particle-frames: the application, headless on a bundle, with particle systems made in code once
// the first frame of the first scene is presented. The application itself makes no particle
// system and registers no particle class; this program registers the two component classes before
// the engine starts, as the tests do, and then runs the real player loop with the application's
// options (--frames, --frame-time, --png, ...).
//
// particle-frames --scenario NAME [application options]
//
// Every scenario is set up after frame 0, so frame k shows its systems after k frames of the clock.
// Scenarios are laid out for the particle bundle's camera: at the origin, looking along +z, 60
// degrees, a square screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/ApplicationMain.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Particles/Emitter/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Emitter/EmitterLineClasses.h"
#include "Runtime/Particles/Emitter/ParticleAnimator.h"
#include "Runtime/Particles/Emitter/WorldParticleCollider.h"
#include "Runtime/Particles/ParticleShaders.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"

namespace
{
constexpr float kPi = 3.14159265f;

void RegisterParticleClasses()
{
    Object::RegisterClassCallbacks(ParticleSystem::ClassID, &ParticleSystem::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(ParticleSystemRenderer::ClassID, &ParticleSystemRenderer::RegisterClass, nullptr,
                                   nullptr, nullptr);
    // The emitter line's classes, for the collisions scenario.
    RegisterEmitterLineClasses();
}

// A w x h texture filled by colour(x, y).
template <class Fill>
Texture2D* MakeTexture(int w, int h, Fill colour)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1);
    // Texels are sampled as they are: a sheet's tiles do not bleed into each other at their edges.
    texture->SetFilterMode(0);  // point
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(0, x, y, colour(x, y));
    texture->Apply(false, false);
    return texture;
}

Texture2D* UniformTexture(const ColorRGBAf& colour)
{
    return MakeTexture(4, 4, [&colour](int, int) { return colour; });
}

// A system on a new active game object at position with the given rotation (radians, Euler), its
// renderer drawing with the particle shader of kind over texture. Constant start values; no
// emission of its own until the scenario gives it bursts or a rate.
ParticleSystem& MakeSystem(const char* name, const Vector3f& position, const Vector3f& euler, ParticleShaderKind kind,
                           Texture2D* texture)
{
    Corva::GameObject& object =
        CreateGameObjectWithComponentsFlags(name, 1, 0, {"Transform", "ParticleSystem", "ParticleSystemRenderer"});
    object.GetTransform()->SetPositionAndRotation(position, EulerToQuaternion(euler));
    auto& system = *static_cast<ParticleSystem*>(object.GetComponentDerivedFrom(ParticleSystem::ClassID));
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    Corva::Material* material = CreateParticleMaterial(kind);
    if (material)
    {
        ShaderPropertyName property;
        property.Init("_MainTex");
        material->SetTexture(property.index, texture);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialEntry(PPtr<Corva::Material>(material), 0);
    }
    else
        std::fprintf(stderr, "particle-frames: no particle shader of kind %d\n", (int)kind);
    system.start.startLifetime.scalar = 10.0f;
    system.start.startSpeed.scalar = 1.0f;
    system.start.startSize.scalar = 1.0f;
    system.start.startRotation.scalar = 0.0f;
    system.start.startColor.mode = 0;
    system.start.startColor.colorMax = ColorRGBA32(255, 255, 255, 255);
    system.emission.rateType = kEmissionRatePerSecond;
    system.emission.rate.scalar = 0.0f;
    system.emission.burstCount = 0;
    system.settings.looping = false;
    system.settings.duration = 5.0f;
    system.settings.simulateInLocalSpace = false;
    return system;
}

void AddBurst(ParticleSystem& system, float time, int count)
{
    const int k = system.emission.burstCount++;
    system.emission.burstTimes[k] = time;
    system.emission.burstCounts[k] = (UInt16)count;
}

// Gradient of colour keys (alpha from alpha) for colour over lifetime.
void SetLifetimeGradient(ParticleSystem& system, const std::vector<GradientColorKey>& keys, float alpha)
{
    const GradientAlphaKey alphas[2] = {{alpha, 0.0f}, {alpha, 1.0f}};
    system.colorOverLifetime.enabled = 1;
    system.colorOverLifetime.color.mode = 1;
    system.colorOverLifetime.color.gradientMax.SetKeys(keys.data(), (int)keys.size(), alphas, 2);
}

Transform* CameraTransform()
{
    Corva::Component* camera = FindMainCamera();
    return camera ? camera->GetGameObject()->GetTransform() : nullptr;
}

// emission: three particles of size 1.5 from bursts at 0.11, 0.61 and 1.11 s, from (-3, 0, 10) along
// the emitter's +z turned onto world +x at speed 1; start colour (255, 160, 80) tinted by a constant
// colour over lifetime (128, 255, 200) and a texture of (0.8, 1, 0.6).
void BuildEmission()
{
    ParticleSystem& system = MakeSystem("emission", Vector3f(-3.0f, 0.0f, 10.0f), Vector3f(0.0f, kPi / 2.0f, 0.0f),
                                        kParticleShaderAlphaBlended, UniformTexture(ColorRGBAf(0.8f, 1.0f, 0.6f, 1.0f)));
    system.start.startSize.scalar = 1.5f;
    system.start.startColor.colorMax = ColorRGBA32(255, 160, 80, 255);
    system.colorOverLifetime.enabled = 1;
    system.colorOverLifetime.color.mode = 0;
    system.colorOverLifetime.color.colorMax = ColorRGBA32(128, 255, 200, 255);
    AddBurst(system, 0.11f, 1);
    AddBurst(system, 0.61f, 1);
    AddBurst(system, 1.11f, 1);
    system.BeginPlayback();
}

// sorted: two half-transparent particles of size 2 from (0, 0, 14) towards the camera at speed 2,
// born from bursts at 0.11 and 0.51 s, lifetime 2; colour over lifetime red up to 0.3 of the life and
// blue from 0.4, so that at 1 s the older, nearer one is blue and the younger, farther one red. The
// buffer holds the older first; sorted by distance, the far one is drawn first.
void BuildSorted()
{
    ParticleSystem& system = MakeSystem("sorted", Vector3f(0.0f, 0.0f, 14.0f), Vector3f(0.0f, kPi, 0.0f),
                                        kParticleShaderAlphaBlended, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    system.start.startSize.scalar = 2.0f;
    system.start.startSpeed.scalar = 2.0f;
    system.start.startLifetime.scalar = 2.0f;
    SetLifetimeGradient(system,
                        {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 0, 0, 1), 0.3f},
                         {ColorRGBAf(0, 0, 1, 1), 0.4f}, {ColorRGBAf(0, 0, 1, 1), 1.0f}},
                        128.0f / 255.0f);
    system.GetRenderer()->sortMode = ParticleSystem::kParticleSortByDistance;
    AddBurst(system, 0.11f, 1);
    AddBurst(system, 0.51f, 1);
    system.BeginPlayback();
}

// sheet: one particle of size 4 at rest at (0, 0, 10) on a 2 x 2 sheet whose frame value is 0.75 for
// its whole life: row 1, column 1 (green), whatever its age.
void BuildSheet()
{
    const ColorRGBAf tiles[2][2] = {{ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1)},
                                    {ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 0, 1)}};
    Texture2D* texture = MakeTexture(4, 4, [&tiles](int x, int y) { return tiles[y / 2][x / 2]; });
    ParticleSystem& system = MakeSystem("sheet", Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, 0.0f),
                                        kParticleShaderAlphaBlended, texture);
    system.start.startSize.scalar = 4.0f;
    system.start.startSpeed.scalar = 0.0f;
    system.textureSheet.enabled = 1;
    system.textureSheet.tilesX = 2;
    system.textureSheet.tilesY = 2;
    system.textureSheet.frameOverTime.scalar = 0.75f;
    AddBurst(system, 0.11f, 1);
    system.BeginPlayback();
}

// camera-motion: the camera rolled 90 degrees about its view axis moves along world +x at 2 units a
// second; a particle at rest at (0, 0, 10), stretched by the camera's motion alone (camera velocity
// scale 1, velocity scale 0.5, length scale 0), so its tail runs 1 unit along the camera's motion as
// the view sees it: along the screen's vertical.
constexpr float kCameraSpeed = 2.0f;
int g_CameraMoveFrames = 0;

void BuildCameraMotion()
{
    ParticleSystem& system = MakeSystem("camera-motion", Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, 0.0f),
                                        kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    system.start.startSpeed.scalar = 0.0f;
    system.start.startColor.colorMax = ColorRGBA32(200, 100, 50, 255);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.renderMode = ParticleSystemRenderer::kStretchedBillboard;
    renderer.cameraVelocityScale = 1.0f;
    renderer.velocityScale = 0.5f;
    renderer.lengthScale = 0.0f;
    AddBurst(system, 0.11f, 1);
    system.BeginPlayback();
    Transform* camera = CameraTransform();
    if (!camera)
    {
        std::fprintf(stderr, "particle-frames: the scene has no main camera to move\n");
        return;
    }
    camera->SetPositionAndRotation(Vector3f(0.0f, 0.0f, 0.0f), EulerToQuaternion(Vector3f(0.0f, 0.0f, kPi / 2.0f)));
    g_CameraMoveFrames = 1;
}

// Every frame after the set-up: the camera one frame's way further along +x.
void MoveCamera(float frameTime)
{
    if (g_CameraMoveFrames == 0)
        return;
    if (Transform* camera = CameraTransform())
        camera->SetPosition(Vector3f(kCameraSpeed * frameTime * (float)g_CameraMoveFrames, 0.0f, 0.0f));
    ++g_CameraMoveFrames;
}

// cone: a cone (radius 0.5, half-angle 20 degrees) at (-4, -1, 14) turned so that it opens along
// world +x; 200 additive particles of size 0.2 a second at speed 3, for a second each.
void BuildCone()
{
    ParticleSystem& system = MakeSystem("cone", Vector3f(-4.0f, -1.0f, 14.0f), Vector3f(0.0f, kPi / 2.0f, 0.0f),
                                        kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    system.start.startSize.scalar = 0.2f;
    system.start.startSpeed.scalar = 3.0f;
    system.start.startLifetime.scalar = 1.0f;
    system.start.startColor.colorMax = ColorRGBA32(60, 120, 200, 255);
    system.settings.looping = true;
    system.emission.rate.scalar = 200.0f;
    system.shape.enabled = 1;
    system.shape.type = kShapeCone;
    system.shape.radius = 0.5f;
    system.shape.angle = 20.0f;
    system.shape.random.SetSeed(1234u);
    system.BeginPlayback();
}

// force: particles from bursts at 0.11 and 0.71 s from (-3, 2, 10) along world +x at speed 1.5,
// pushed by a constant force (0, -2, 0) over their lives.
void BuildForce()
{
    ParticleSystem& system = MakeSystem("force", Vector3f(-3.0f, 2.0f, 10.0f), Vector3f(0.0f, kPi / 2.0f, 0.0f),
                                        kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    system.start.startSize.scalar = 0.5f;
    system.start.startSpeed.scalar = 1.5f;
    system.start.startColor.colorMax = ColorRGBA32(255, 200, 100, 255);
    system.forceOverLifetime.enabled = 1;
    system.forceOverLifetime.x.scalar = 0.0f;
    system.forceOverLifetime.y.scalar = -2.0f;
    system.forceOverLifetime.z.scalar = 0.0f;
    AddBurst(system, 0.11f, 1);
    AddBurst(system, 0.71f, 1);
    system.BeginPlayback();
}

// death-burst: one particle from a burst at 0.11 s from (-3, 0, 10) along world +x at speed 2 with
// a life of 1 s; its death sub-emitter bursts 3 particles at rest (size 0.6, (40, 60, 80) each,
// additive) where it died.
void BuildDeathBurst()
{
    ParticleSystem& child = MakeSystem("death child", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),
                                       kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    child.start.startSpeed.scalar = 0.0f;
    child.start.startSize.scalar = 0.6f;
    child.start.startColor.colorMax = ColorRGBA32(40, 60, 80, 255);
    AddBurst(child, 0.0f, 3);
    ParticleSystem& parent = MakeSystem("death parent", Vector3f(-3.0f, 0.0f, 10.0f), Vector3f(0.0f, kPi / 2.0f, 0.0f),
                                        kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    parent.start.startSpeed.scalar = 2.0f;
    parent.start.startLifetime.scalar = 1.0f;
    parent.start.startSize.scalar = 0.3f;
    parent.start.startColor.colorMax = ColorRGBA32(255, 80, 80, 255);
    parent.subEmitters.enabled = 1;
    parent.subEmitters.systems[kSubEmitterDeath][0] = PPtr<ParticleSystem>(&child);
    AddBurst(parent, 0.11f, 1);
    parent.BeginPlayback();
}

// collisions: over the bundle's floor (two static boxes, top y = -2.5, x -6..6, z 7..13; the left
// one logs every "OnParticleCollision"), a system at (-3, 0.5, 10) sprays particles of size 0.3
// downwards in a 20-degree cone at speed 4, 40 a second, under gravity, bouncing off the world
// (dampen 0.1, bounce 0.6) and asking for collision messages; an emitter-line object at
// (-1.5, -1, 10) drops particles (ellipsoid 0.3, speed 3 down, pushed by gravity) onto the floor
// through its world collider, which sends messages too. The emitter line's particles are not drawn:
// their renderer is not part of this system.
void BuildCollisions()
{
    ParticleSystem& system = MakeSystem("sprayer", Vector3f(-3.0f, 0.5f, 10.0f), Vector3f(kPi / 2.0f, 0.0f, 0.0f),
                                        kParticleShaderAdditive, UniformTexture(ColorRGBAf(1, 1, 1, 1)));
    system.start.startSize.scalar = 0.3f;
    system.start.startSpeed.scalar = 4.0f;
    system.start.startLifetime.scalar = 4.0f;
    system.start.gravityModifier = 1.0f;
    system.start.startColor.colorMax = ColorRGBA32(255, 200, 80, 255);
    system.settings.looping = true;
    system.emission.rate.scalar = 40.0f;
    system.shape.enabled = 1;
    system.shape.type = kShapeCone;
    system.shape.radius = 0.1f;
    system.shape.angle = 20.0f;
    system.shape.random.SetSeed(4321u);
    system.collision.enabled = 1;
    system.collision.type = 1;
    system.collision.quality = 0;
    system.collision.dampen = 0.1f;
    system.collision.bounce = 0.6f;
    system.collision.sendCollisionMessages = 1;
    system.BeginPlayback();

    Corva::GameObject& line = CreateGameObjectWithComponentsFlags(
        "emitter line", 1, 0, {"Transform", "EllipsoidParticleEmitter", "ParticleAnimator", "WorldParticleCollider"});
    line.GetTransform()->SetPosition(Vector3f(-1.5f, -1.0f, 10.0f));
    auto& emitter = *static_cast<EllipsoidParticleEmitter*>(line.GetComponentDerivedFrom(ParticleEmitter::ClassID));
    emitter.ellipsoid = Vector3f(0.3f, 0.3f, 0.3f);
    emitter.worldVelocity = Vector3f(0.0f, -3.0f, 0.0f);
    emitter.minEmission = emitter.maxEmission = 20.0f;
    emitter.minEnergy = emitter.maxEnergy = 3.0f;
    emitter.minSize = 0.1f;
    emitter.maxSize = 0.2f;
    auto& animator = *static_cast<ParticleAnimator*>(line.GetComponentDerivedFrom(ParticleAnimator::ClassID));
    animator.force = Vector3f(0.0f, -9.81f, 0.0f);
    auto& collider = *static_cast<WorldParticleCollider*>(line.GetComponentDerivedFrom(WorldParticleCollider::ClassID));
    collider.bounceFactor = 0.6f;
    collider.sendCollisionMessage = 1;
    ParticleEmitter::AddToEmitterList(emitter);
}

struct Scenario
{
    const char* name;
    void (*build)();
};

const Scenario kScenarios[] = {
    {"emission", &BuildEmission},
    {"sorted", &BuildSorted},
    {"sheet", &BuildSheet},
    {"camera-motion", &BuildCameraMotion},
    {"cone", &BuildCone},
    {"force", &BuildForce},
    {"death-burst", &BuildDeathBurst},
    {"collisions", &BuildCollisions},
};

const Scenario* g_Scenario = nullptr;
int g_Presented = 0;
float g_FrameTime = 0.02f;

void OnFramePresented()
{
    ++g_Presented;
    if (g_Presented == 1)
        g_Scenario->build();
    else
        MoveCamera(g_FrameTime);
}

std::string ScenarioNames()
{
    std::string names;
    for (const Scenario& scenario : kScenarios)
        names += std::string(names.empty() ? "" : ", ") + scenario.name;
    return names;
}
} // namespace

int main(int argc, char** argv)
{
    // --scenario NAME is this program's own; everything else goes to the application.
    std::vector<char*> arguments;
    const char* wanted = nullptr;
    for (int i = 0; i < argc; ++i)
    {
        if (i > 0 && std::strcmp(argv[i], "--scenario") == 0)
        {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "particle-frames: --scenario needs a name (%s)\n", ScenarioNames().c_str());
                return 2;
            }
            wanted = argv[++i];
            continue;
        }
        if (i > 0 && std::strcmp(argv[i], "--frame-time") == 0 && i + 1 < argc)
            g_FrameTime = std::strtof(argv[i + 1], nullptr);
        arguments.push_back(argv[i]);
    }
    for (const Scenario& scenario : kScenarios)
        if (wanted && std::strcmp(wanted, scenario.name) == 0)
            g_Scenario = &scenario;
    if (!g_Scenario)
    {
        std::fprintf(stderr, "particle-frames: give --scenario with one of: %s\n", ScenarioNames().c_str());
        return 2;
    }
    arguments.push_back(nullptr);
    ApplicationMainHooks hooks;
    hooks.programName = "particle-frames";
    hooks.beforeRuntime = &RegisterParticleClasses;
    hooks.framePresented = &OnFramePresented;
    return RunApplicationMain((int)arguments.size() - 1, arguments.data(), hooks);
}
