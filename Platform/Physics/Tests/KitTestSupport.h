#pragma once
// A kit with a counting allocator and an output stream that keeps what it was told, and helpers
// that build the bodies the tests drop, slide and shoot at.

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"

namespace PhysicsKitTest
{
using namespace PhysicsKit;

struct CountingAllocator : public Allocator
{
    void* Allocate(size_t size) override;
    void Free(void* block) override;
    // Atomic: cloth scenes step on several threads at once.
    std::atomic<long long> live{0};
    std::atomic<long long> total{0};
};

// Bytes in a vector: what is stored goes at the end; reads go on from the position and stop at
// the bytes written.
struct BytesStream : public Stream
{
    bool ReadBytes(void* destination, size_t size) override
    {
        if (size > bytes.size() - position)
            return false;
        std::memcpy(destination, bytes.data() + position, size);
        position += size;
        return true;
    }
    void StoreBytes(const void* source, size_t size) override
    {
        const auto* p = static_cast<const unsigned char*>(source);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<unsigned char> bytes;
    size_t position = 0;
};

struct RecordingOutput : public OutputStream
{
    void ReportError(int code, const char* message, const char* file, int line) override;
    int ReportAssertionViolation(const char* message, const char* file, int line) override;
    void Print(const char* message) override;
    std::vector<std::string> errors;
};

class KitWorld
{
public:
    explicit KitWorld(Vec3 gravity = Vec3{0, -9.81f, 0});
    ~KitWorld();

    Actor* StaticBox(Vec3 centre, Vec3 halfExtents, uint16_t group = 0, uint16_t material = 0);
    Actor* Body(Vec3 position, const ShapeDesc& shape, float mass = 1);
    Actor* Ball(Vec3 position, float radius, uint16_t group = 0, uint16_t material = 0);
    void Step(float dt, int count = 1);

    CountingAllocator allocator;
    RecordingOutput output;
    SDK* sdk = nullptr;
    Scene* scene = nullptr;
};

ShapeDesc BoxDesc(Vec3 halfExtents, uint16_t group = 0, uint16_t material = 0);
ShapeDesc SphereDesc(float radius, uint16_t group = 0, uint16_t material = 0);
ShapeDesc CapsuleDesc(float radius, float height, uint16_t group = 0, uint16_t material = 0);
} // namespace PhysicsKitTest
