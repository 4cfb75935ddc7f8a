#pragma once
// The shape module: where in the emitter a new particle is born and in which direction it starts,
// from the module's own generator. Ten shapes: ball, sphere, their upper halves, four cones, a box
// and a mesh sampled at vertices, on edges or over its triangles by area; and the box the shape's
// particles can reach, for the system's bounds.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Particles/ParticleModules.h"

class Matrix4x4f;
class Mesh;
struct MinMaxAABB;
struct ParticleBuffer;
struct ParticleRuntimeState;

enum ShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
};

enum MeshPlacement
{
    kMeshPlacementVertex = 0,
    kMeshPlacementEdge = 1,
    kMeshPlacementTriangle = 2,
};

struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct ShapeMeshTriangle
{
    // The triangle's area.
    float area;
    UInt16 i0, i1, i2;
};

struct ShapeModule : ParticleModule
{
    int type = kShapeCone;
    float radius = 1.0f;
    // Cone half-angle in degrees.
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int meshPlacement = kMeshPlacementTriangle;
    PPtr<Mesh> mesh;
    // The sampling copy of the mesh, built on the main thread from checked indices only.
    dynamic_array<ShapeMeshVertex> meshVertices{kMemDynamicArray};
    dynamic_array<ShapeMeshTriangle> meshTriangles{kMemDynamicArray};
    float meshTotalArea = 0.0f;
    UInt8 randomDirection = 0;
    Rand random{0};
    // What the sampling arrays were built from: the mesh's instance ID and a digest of its data.
    int sampledMeshID = 0;
    UInt64 sampledMeshDigest = 0;
    // The mesh's local bounds as they were then, for GetBounds off the main thread.
    Vector3f sampledMeshCenter = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f sampledMeshExtent = Vector3f(0.0f, 0.0f, 0.0f);

    // Places particles first..count-1 (count read once at entry).
    static void Start(ShapeModule& module, const ParticleRuntimeState& runtime, ParticleBuffer& particles,
                      const Matrix4x4f& emission, int first);
    // Replaces the box with the reach of the shape's particles; near and far are the smallest and
    // largest distances a particle travels over its life.
    static void GetBounds(const ShapeModule& module, MinMaxAABB& box, const Vector3f& emitterScale, float nearDistance,
                          float farDistance);
    // Main thread, frame preparation: rebuilds the sampling arrays when the emission mesh or its
    // data changed since they were built.
    static void PrepareMesh(ShapeModule& module);
    // The sampling arrays of a mesh: every vertex (position, normal, colour; a missing normal is
    // (0, 0, 0), a missing colour white), every triangle whose three indices name vertices of the
    // mesh with its area; triangles naming missing vertices are dropped.
    static void BuildMeshArrays(ShapeModule& module, const Mesh* mesh);
};

// One area-weighted sample of the mesh's surface; edgeOnly moves it onto one of the triangle's
// edges.
void SampleMeshSurface(Vector3f& outPosition, Vector3f& outNormal, ColorRGBA32& outColor,
                       const ShapeMeshVertex* vertices, const ShapeMeshTriangle* triangles, int triangleCount,
                       float totalArea, Rand& random, int edgeOnly);
// Applies a shape sample (p, d in shape space, written back scaled and turned) to particle i.
void PlaceParticleFromShape(const Matrix4x4f& emission, const Vector3f& emitterScale, ParticleBuffer& particles, int i,
                            Vector3f& p, Vector3f& d, Rand& random, int randomize);
