#pragma once
// Plain values of the 3D physics kit: vectors, poses, descriptors, flags and hit records. The
// engine fills and reads these; nothing here knows the engine or the simulation library.

#include <cstddef>
#include <cstdint>

namespace PhysicsKit
{
struct Vec3
{
    float x = 0, y = 0, z = 0;
};

// (x, y, z, w), Hamilton product.
struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;
};

struct Pose
{
    Quat rotation;
    Vec3 position;
};

struct Ray
{
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct Bounds
{
    Vec3 min;
    Vec3 max;
};

// The SDK's numbered parameters.
enum Parameter
{
    kParamSkinWidth = 1,
    kParamSleepLinearVelocitySquared = 2,
    kParamSleepAngularVelocitySquared = 3,
    kParamBounceThreshold = 4,  // stored negative
    kParamMaxAngularVelocity = 7,
    kParamContinuousCollision = 8,
    kParamCCDEpsilon = 73,
    kParamHardwareWorkload = 98,  // stored, no effect
    kParamCount = 100
};

enum BodyFlag : uint32_t
{
    kBodyDisableGravity = 1,
    kBodyFrozenPositionX = 2,
    kBodyFrozenPositionY = 4,
    kBodyFrozenPositionZ = 8,
    kBodyFrozenRotationX = 16,
    kBodyFrozenRotationY = 32,
    kBodyFrozenRotationZ = 64,
    kBodyFrozenMask = 126,
    kBodyKinematic = 0x80
};

enum ShapeFlag : uint32_t
{
    kShapeTriggerOnEnter = 1,
    kShapeTriggerOnLeave = 2,
    kShapeTriggerOnStay = 4,
    kShapeTriggerMask = 7,
    kShapeDisableRaycasting = 0x40,
    kShapeDynamicDynamicCCD = 0x2000
};

enum MaterialFlag : uint32_t
{
    kMaterialAnisotropic = 1,
    kMaterialDisableFriction = 16
};

// Combine modes; of two touching materials the higher mode wins.
enum CombineMode
{
    kCombineAverage = 0,
    kCombineMinimum = 1,
    kCombineMultiply = 2,
    kCombineMaximum = 3
};

// Shape kinds of a query or overlap: static shapes, dynamic shapes, or both.
enum ShapesType
{
    kStaticShapes = 1,
    kDynamicShapes = 2,
    kAllShapes = 3
};

// Actor-group pair notification flags.
enum PairFlag : uint32_t
{
    kNotifyOnStartTouch = 2,
    kNotifyOnEndTouch = 4,
    kNotifyOnTouch = 8
};

struct MaterialDesc
{
    float dynamicFriction = 0;
    float staticFriction = 0;
    float restitution = 0;
    float dynamicFrictionV = 0;
    float staticFrictionV = 0;
    Vec3 dirOfAnisotropy{1, 0, 0};
    uint32_t flags = 0;
    int frictionCombineMode = kCombineAverage;
    int restitutionCombineMode = kCombineAverage;
};

enum ShapeType
{
    kShapeBox,
    kShapeSphere,
    kShapeCapsule,
    kShapeHeightField,
    kShapeConvex,
    kShapeTriangleMesh,
    kShapeWheel
};

// A wheel's tire force over slip: rising linearly to the extremum, then linearly to the
// asymptote, flat beyond; the force is the curve's value times the stiffness factor.
struct TireFunctionDesc
{
    float extremumSlip = 1;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000;
};

// A suspension spring: force = spring x (compression - target x travel) + damper x compression
// speed, never pulling.
struct SpringDesc
{
    float spring = 0;
    float damper = 0;
    float targetValue = 0;
};

class CCDSkeleton;
class HeightField;
class TriangleMesh;
class ConvexMesh;

// Samples of a height field: rows x columns 32-bit words, row-major, sampleStride bytes apart.
// Bits 0-15 are the signed height, 16-22 the first triangle's material, 23 the tessellation flag
// (set: the cell of sample (row, column) splits along its diagonal to (row + 1, column + 1)),
// 24-30 the second triangle's material. The kit copies the samples.
struct HeightFieldDesc
{
    uint32_t rows = 0;
    uint32_t columns = 0;
    const uint32_t* samples = nullptr;
    uint32_t sampleStride = 4;
    float thickness = 0;
    float convexEdgeThreshold = 0;
    uint32_t flags = 0;

    // At least 2 x 2 samples of at most 32768 each way with a stride of 4 bytes or more.
    bool IsValid() const;
};

struct ShapeDesc
{
    ShapeType type = kShapeBox;
    Vec3 halfExtents{1, 1, 1};  // box
    float radius = 1;           // sphere, capsule
    float height = 1;           // capsule: the cylinder part along its own Y axis
    // Height field: sample (row, column) sits at (row * rowScale, height * heightScale,
    // column * columnScale) in the shape's frame. Static actors only.
    HeightField* heightField = nullptr;
    // Convex and triangle-mesh shapes (the kit meshes of CollisionMesh.h, in the shape's frame).
    ConvexMesh* convexMesh = nullptr;
    TriangleMesh* triangleMesh = nullptr;
    float heightScale = 1;
    float rowScale = 1;
    float columnScale = 1;
    uint16_t materialIndexHighBits = 0;  // stored with the shape; contacts use materialIndex
    uint16_t holeMaterial = 0;           // stored; the kit makes no holes
    uint32_t meshFlags = 0;              // stored
    uint32_t capsuleFlags = 0;           // stored (1: the swept-shape flag of a raycast collider)
    // Wheel: radius is the wheel's; the wheel hangs from the shape's pose along its -y by up to
    // the suspension travel.
    float suspensionTravel = 1;
    SpringDesc suspension;
    TireFunctionDesc longitudalTireForceFunction;
    TireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1;
    uint32_t wheelFlags = 0;  // stored
    Pose localPose;
    uint32_t flags = 0;
    uint16_t materialIndex = 0;
    uint16_t group = 0;  // 0..31
    void* userData = nullptr;
    CCDSkeleton* ccdSkeleton = nullptr;

    // Finite dimensions of at most 1e18, a box with no negative half extent, a sphere or capsule
    // radius above 0 and a capsule height not below 0, a height field with finite scales (the row
    // and column scales above 0), a mesh shape with its mesh, a finite pose, a group below 32:
    // the kit never receives anything else.
    bool IsValid() const;
};

struct BodyDesc
{
    float mass = 0;
    Vec3 massSpaceInertia{0, 0, 0};
    float linearDamping = 0;
    float angularDamping = 0.05f;
    uint32_t flags = 0x900;  // the kit's own defaults; only the bits above mean anything here
    float wakeUpCounter = 0.39999998f;
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    int solverIterationCount = 4;
    bool sleeping = false;
};

struct ActorDesc
{
    Pose globalPose;
    const BodyDesc* body = nullptr;  // null: a static actor
    const ShapeDesc* shapes = nullptr;
    int shapeCount = 0;
    float density = 0;
    uint16_t group = 0;
    void* userData = nullptr;
};

class Shape;

struct RaycastHit
{
    Shape* shape = nullptr;
    Vec3 worldImpact;
    Vec3 worldNormal;
    uint32_t faceID = 0;
    float distance = 0;
    float u = 0, v = 0;
};

struct SweepHit
{
    Shape* shape = nullptr;
    Vec3 point;
    Vec3 normal;
    uint32_t faceID = 0;
    float t = 0;  // fraction of the motion
};

// Where the kit's memory comes from: 16-byte aligned blocks.
class Allocator
{
public:
    virtual void* Allocate(size_t size) = 0;
    virtual void Free(void* block) = 0;

protected:
    ~Allocator() = default;
};

// Where the kit's errors, assertion failures and prints go.
class OutputStream
{
public:
    enum
    {
        kErrorInvalidParameter = 1,
        kErrorInvalidOperation = 2,
        kErrorOutOfMemory = 3,
        kErrorDebugWarning = 206
    };
    virtual void ReportError(int code, const char* message, const char* file, int line) = 0;
    // 0: continue.
    virtual int ReportAssertionViolation(const char* message, const char* file, int line) = 0;
    virtual void Print(const char* message) = 0;

protected:
    ~OutputStream() = default;
};

class Actor;

// One contact point of a reported pair: the shapes of actor 0 and actor 1 it lies between, the
// midpoint of the two surface points, and the normal pointing toward actor 0.
struct ContactPoint
{
    Shape* shape0 = nullptr;
    Shape* shape1 = nullptr;
    Vec3 point;
    Vec3 normal;
    float separation = 0;
};

// A touching (or no longer touching) pair of actors: actor 0 is the one created first. Forces are
// the step's summed impulses divided by its time (zero for a step of 0); the normal force points
// toward actor 0. An end of touch carries no points.
struct ContactPair
{
    Actor* actors[2] = {nullptr, nullptr};
    Vec3 sumNormalForce;
    Vec3 sumFrictionForce;
    const ContactPoint* points = nullptr;
    int pointCount = 0;
};

// Trigger status of a shape pair.
enum TriggerStatus
{
    kTriggerEnter = 1,
    kTriggerLeave = 2,
    kTriggerStay = 4
};

// Called inside a step, on the stepping thread, once per trigger shape pair event.
class UserTriggerReport
{
public:
    virtual void onTrigger(Shape& triggerShape, Shape& otherShape, int status) = 0;

protected:
    ~UserTriggerReport() = default;
};

// Called inside a step, on the stepping thread, once per actor pair with the events (PairFlag
// bits) its actor groups ask for.
class UserContactReport
{
public:
    virtual void onContactNotify(const ContactPair& pair, uint32_t events) = 0;

protected:
    ~UserContactReport() = default;
};

// Collects every hit of an all-hits raycast; false stops the query.
class RaycastReport
{
public:
    virtual bool OnHit(const RaycastHit& hit) = 0;

protected:
    ~RaycastReport() = default;
};
} // namespace PhysicsKit
