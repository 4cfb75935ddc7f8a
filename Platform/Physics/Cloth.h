#pragma once
// Cloth of the kit: a cooked cloth mesh (simulation vertices and triangles) and cloths made from it
// in a scene, each a soft body of the simulation library: nodes are the vertices, links the
// triangle edges, faces the triangles. The scene steps its cloths with its rigid bodies.
//
// Backed: stretching stiffness (the links' stiffness) and bending stiffness (links between nodes
// two edges apart, flag 0x40), damping (flag 0x100), thickness (the collision margin) and
// self-collision (flag 0x8) with its thickness stored, gravity (flag 0x20; without it a
// counter-acceleration), the external acceleration (node forces), friction, density (node masses
// from the triangles' areas), pressure (flag 0x1; none while the cloth encloses no volume),
// collision response (contact hardness; flag 0x200 stored), attachments (the nodes inside an attached shape anchored to its body: two-way,
// the library's anchors of influence 1 with the attachment response as their hardness; one-way,
// the nodes follow the body as kinematic nodes, the library's anchors of influence 0 moving
// nothing at all), sleep and wake, the
// static (0x2) and collision-disabled (0x4) flags, and the receive buffers (positions, normals,
// 16-bit indices and their counts, written after each step). Skinned-cloth constraints are the
// kit's own projection after each step: a node farther than its maximum distance (plus bias)
// from its constrain position is pulled back onto that sphere; one inside its collision sphere
// (radius, centred at the constrain position minus the constrain normal times the sphere
// distance) is pushed out.
// Tearing (flag 0x1000): after a step a link stretched past the tear factor times its rest length
// splits a vertex at one end (ClothTearing.cpp); the cloth then has more vertices than its mesh,
// the receive buffers get the faces as they now are and, for every vertex, the index of the mesh
// vertex it was torn from (its own for the mesh's). Vertices are added only while the buffers
// have room. Not backed: attachment tearing (its factor is stored).
// Zero density or stiffness reach the library as its smallest accepted value. Every value must
// be finite: a descriptor with anything else is refused.

#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btSoftBody;

namespace PhysicsKit
{
class Actor;
class Scene;
class Shape;
class Stream;

enum ClothFlag : uint32_t
{
    kClothPressure = 0x1,
    kClothStatic = 0x2,
    kClothDisableCollision = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothTwoWayCollision = 0x200,
    kClothTearable = 0x1000
};

enum ClothMeshFlag : uint32_t
{
    kClothMesh16BitIndices = 2,
    kClothMeshTearable = 0x100
};

enum ClothAttachmentFlag : uint32_t
{
    kClothAttachmentTwoWay = 1,
    kClothAttachmentTearable = 2
};

struct ClothMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = 12;
    uint32_t numTriangles = 0;
    const void* triangles = nullptr;
    uint32_t triangleStrideBytes = 6;  // three indices of 16 bits (flag 2) or 32 bits
    uint32_t flags = 0;
};

// False (nothing written) without vertices or triangles, with an index past the vertices or a
// position that is not finite. The cooked format: "CKCL", version 1, the flags, the vertex and
// triangle counts (32-bit words), the positions (three floats each), three 32-bit indices per
// triangle.
bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);

class ClothMesh : public KitObject
{
public:
    ClothMesh(std::vector<Vec3>&& vertices, std::vector<uint32_t>&& indices, uint32_t flags);
    const std::vector<Vec3>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    uint32_t GetFlags() const { return m_Flags; }
    int getReferenceCount() const { return m_Users; }
    void AddUser() { ++m_Users; }
    void RemoveUser() { --m_Users; }

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    uint32_t m_Flags;
    int m_Users = 0;
};

// Null, with the reason, for a stream the kit refuses.
ClothMesh* ReadClothMesh(Stream& stream, const char*& error);

// Where the kit writes a cloth's state after each step. Counts are written through the pointers;
// buffers hold up to their maximum elements.
struct ClothMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 12;
    uint32_t verticesNormalByteStride = 12;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 2;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 2;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;  // 2: 16-bit indices
};

struct ClothDesc
{
    ClothMesh* clothMesh = nullptr;
    Pose globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.01f;
    float density = 1;
    float bendingStiffness = 1;
    float stretchingStiffness = 1;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    int solverIterations = 5;
    Vec3 externalAcceleration;
    float wakeUpCounter = 0.4f;
    ClothMeshData meshData;
    uint16_t collisionGroup = 0;
    uint32_t flags = kClothGravity;
    void* userData = nullptr;

    bool IsValid() const;
};

// One skinned-cloth constraint per vertex (16 bytes).
struct ClothConstrainCoefficients
{
    float maxDistance;
    float maxDistanceBias;
    float collisionSphereRadius;
    float collisionSphereDistance;
};

class Cloth : public KitObject
{
public:
    Cloth(Scene& scene, const ClothDesc& desc);
    ~Cloth();
    Cloth(const Cloth&) = delete;
    Cloth& operator=(const Cloth&) = delete;

    void* userData = nullptr;

    Scene& getScene() const { return m_Scene; }
    ClothMesh* getClothMesh() const { return m_Mesh; }
    int getNumberOfParticles() const;

    // Values that are not finite are refused by every setter.
    void setThickness(float thickness);
    float getThickness() const { return m_Desc.thickness; }
    void setSelfCollisionThickness(float thickness);
    void setBendingStiffness(float stiffness);
    float getBendingStiffness() const { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(float stiffness);
    float getStretchingStiffness() const { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(float damping);
    float getDampingCoefficient() const { return m_Desc.dampingCoefficient; }
    void setFriction(float friction);
    float getFriction() const { return m_Desc.friction; }
    void setPressure(float pressure);
    float getPressure() const { return m_Desc.pressure; }
    void setTearFactor(float factor);
    float getTearFactor() const { return m_Desc.tearFactor; }
    void setAttachmentTearFactor(float factor);
    float getAttachmentTearFactor() const { return m_Desc.attachmentTearFactor; }
    void setCollisionResponseCoefficient(float coefficient);
    float getCollisionResponseCoefficient() const { return m_Desc.collisionResponseCoefficient; }
    void setAttachmentResponseCoefficient(float coefficient);
    float getAttachmentResponseCoefficient() const { return m_Desc.attachmentResponseCoefficient; }
    float getDensity() const { return m_Desc.density; }
    void setExternalAcceleration(const Vec3& acceleration);
    Vec3 getExternalAcceleration() const { return m_Desc.externalAcceleration; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setFlags(uint32_t flags);

    bool isSleeping() const { return m_Sleeping; }
    void putToSleep();
    void wakeUp(float wakeCounter = 0.4f);
    float getWakeUpCounter() const { return m_WakeCounter; }

    // The nodes inside the shape are anchored to its actor's body (flags: ClothAttachmentFlag).
    void attachToShape(const Shape* shape, uint32_t flags);
    int getNumberOfAttachedNodes() const { return m_AttachedNodes; }

    // Skinned-cloth input, one element per node at the given stride.
    void setPositions(const void* positions, uint32_t byteStride);
    void setConstrainPositions(const void* positions, uint32_t byteStride);
    void setConstrainNormals(const void* normals, uint32_t byteStride);
    void setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride);

    // Kit internals: before and after a step of the scene.
    void PreStep(float dt);
    void PostStep();
    // The actor goes: its anchors go with it.
    void ForgetActor(const Actor& actor);
    btSoftBody* GetSoftBody() const { return m_Body; }

private:
    void ApplyMaterial();
    void ApplyCollisionFlags();
    void WriteReceiveBuffers();
    void Project();
    void Tear();
    // Splits a vertex across its link to another; false when no face lies on one side.
    bool SplitNode(int split, int towards);

    Scene& m_Scene;
    ClothDesc m_Desc;
    ClothMesh* m_Mesh;
    btSoftBody* m_Body = nullptr;
    void* m_BendingMaterial = nullptr;
    bool m_Sleeping = false;
    float m_WakeCounter = 0.4f;
    int m_AttachedNodes = 0;
    std::vector<Vec3> m_ConstrainPositions;
    std::vector<Vec3> m_ConstrainNormals;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    struct FollowedNode
    {
        int node;
        const Actor* actor;
        Vec3 local;  // in the actor's frame
        float mass;  // given back when the body goes
    };
    void SnapFollowedNodes();
    std::vector<FollowedNode> m_Followed;  // one-way attachments
    std::vector<uint32_t> m_Parents;        // the mesh vertex each vertex was torn from
    bool m_Torn = false;
};
} // namespace PhysicsKit
