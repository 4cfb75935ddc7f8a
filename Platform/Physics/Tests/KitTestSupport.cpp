/*
 * Gives each test a small physics world: an SDK using the world's own allocator and output, and
 * one scene. The shape helpers fill descriptions, which StaticBox and Body wrap in an actor
 * description and pass to the scene. Those descriptions are locals, so the scene cannot rely on
 * their addresses after createActor returns.
 */
#include "Platform/Physics/Tests/KitTestSupport.h"

#include <cstdlib>

namespace PhysicsKitTest
{
void* CountingAllocator::Allocate(size_t size)
{
    ++live;
    ++total;
    // aligned_alloc is given a size that is a multiple of the alignment, so sizes are rounded up
    // to 16: 20 becomes 32, 16 stays 16.
    return std::aligned_alloc(16, (size + 15) & ~size_t(15));
}

void CountingAllocator::Free(void* block)
{
    --live;
    std::free(block);
}

void RecordingOutput::ReportError(int code, const char* message, const char* file, int line)
{
    // Stored as a std::string, so the text outlives the caller's buffer.
    errors.push_back(message);
}

int RecordingOutput::ReportAssertionViolation(const char* message, const char* file, int line)
{
    errors.push_back(message);
    return 0;
}

void RecordingOutput::Print(const char* message) {}

KitWorld::KitWorld(Vec3 gravity)
{
    sdk = CreatePhysicsSDK(allocator, output);
    SceneDesc desc;
    desc.gravity = gravity;
    scene = sdk->createScene(desc);
}

KitWorld::~KitWorld()
{
    // Runs before the members are destroyed, so the allocator and output still exist while the SDK
    // shuts down.
    ReleasePhysicsSDK(sdk);
}

ShapeDesc BoxDesc(Vec3 halfExtents, uint16_t group, uint16_t material)
{
    ShapeDesc desc;
    desc.type = kShapeBox;
    desc.halfExtents = halfExtents;
    desc.group = group;
    desc.materialIndex = material;
    return desc;
}

ShapeDesc SphereDesc(float radius, uint16_t group, uint16_t material)
{
    ShapeDesc desc;
    desc.type = kShapeSphere;
    desc.radius = radius;
    desc.group = group;
    desc.materialIndex = material;
    return desc;
}

ShapeDesc CapsuleDesc(float radius, float height, uint16_t group, uint16_t material)
{
    ShapeDesc desc;
    desc.type = kShapeCapsule;
    desc.radius = radius;
    desc.height = height;
    desc.group = group;
    desc.materialIndex = material;
    return desc;
}

Actor* KitWorld::StaticBox(Vec3 centre, Vec3 halfExtents, uint16_t group, uint16_t material)
{
    ShapeDesc shape = BoxDesc(halfExtents, group, material);
    ActorDesc desc;
    desc.globalPose.position = centre;
    desc.shapes = &shape;
    desc.shapeCount = 1;
    return scene->createActor(desc);
}

Actor* KitWorld::Body(Vec3 position, const ShapeDesc& shape, float mass)
{
    BodyDesc body;
    body.mass = mass;
    // No angular damping, so a rolling body is not slowed by it.
    body.angularDamping = 0;
    ActorDesc desc;
    desc.globalPose.position = position;
    desc.body = &body;
    desc.shapes = &shape;
    desc.shapeCount = 1;
    return scene->createActor(desc);
}

Actor* KitWorld::Ball(Vec3 position, float radius, uint16_t group, uint16_t material)
{
    return Body(position, SphereDesc(radius, group, material));
}

void KitWorld::Step(float dt, int count)
{
    for (int i = 0; i < count; ++i)
        scene->simulate(dt);
}
} // namespace PhysicsKitTest
