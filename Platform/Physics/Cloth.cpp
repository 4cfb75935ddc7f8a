/*
 * Turns triangle data into a checked binary stream, reads it back as a shared mesh, and runs
 * cloths built from such meshes as soft bodies of the simulation library. A Cloth keeps its own
 * copy of the descriptor: setters change that copy, then push clamped values into the body. Around
 * each simulation step, PreStep sets the activation state, the velocities of attached nodes and
 * the extra forces, and PostStep corrects node positions and copies the result into the caller's
 * receive buffers. Node i starts as mesh vertex i, and the buffers, constraints and attachments
 * all rely on that numbering.
 */
#include "Platform/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
namespace
{
const char kClothMagic[4] = {'C', 'K', 'C', 'L'};
// ReadClothMesh accepts exactly this number, so a change to the stream layout needs a new one.
const uint32_t kClothVersion = 1;
// The smallest stiffness and mass the library is given: zero would freeze links or nodes.
const float kSmallest = 1e-4f;

bool Finite(float v)
{
    return std::isfinite(v);
}

bool Finite(const Vec3& v)
{
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

// Values go out as they lie in memory, so a stream is tied to the byte order of the machine that
// cooked it.
void Store(Stream& stream, uint32_t value)
{
    stream.StoreBytes(&value, 4);
}

bool Read(Stream& stream, uint32_t& value)
{
    return stream.ReadBytes(&value, 4);
}

// The stride is counted in bytes from triangle to triangle, not from index to index. With 16-bit
// indices and a stride of 6, corner 1 of triangle 2 is read at byte 14. Copying the bytes allows a
// source that is not aligned.
uint32_t IndexAt(const void* triangles, uint32_t stride, bool sixteen, uint32_t triangle, int corner)
{
    const uint8_t* base = static_cast<const uint8_t*>(triangles) + size_t(triangle) * stride;
    if (sixteen)
    {
        uint16_t value;
        std::memcpy(&value, base + corner * 2, 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, base + corner * 4, 4);
    return value;
}

// Whether the world point lies inside the shape (its box, sphere or capsule; its world box for
// the other kinds).
bool ShapeContains(const Shape& shape, const Vec3& point)
{
    Pose pose = shape.getGlobalPose();
    // The point is moved into the shape's own frame, so the box, sphere and capsule tests can
    // ignore position and rotation.
    Vec3 local = Rotate(Conjugate(pose.rotation), Vec3{point.x - pose.position.x, point.y - pose.position.y,
                                                        point.z - pose.position.z});
    // Lets a node that lies exactly on the surface count as inside in spite of rounding.
    const float slack = 1e-4f;
    switch (shape.getType())
    {
    case kShapeBox:
    {
        Vec3 h = shape.getDimensions();
        return std::fabs(local.x) <= h.x + slack && std::fabs(local.y) <= h.y + slack &&
               std::fabs(local.z) <= h.z + slack;
    }
    case kShapeSphere:
    {
        float r = shape.getRadius() + slack;
        return local.x * local.x + local.y * local.y + local.z * local.z <= r * r;
    }
    case kShapeCapsule:
    {
        float half = 0.5f * shape.getHeight();
        // The nearest point on the capsule's axis segment. With height 2 and radius 0.5, a point
        // at y = 1.4 on the axis clamps to 1, leaves 0.4 and is inside.
        float y = std::clamp(local.y, -half, half);
        float r = shape.getRadius() + slack;
        float dy = local.y - y;
        return local.x * local.x + dy * dy + local.z * local.z <= r * r;
    }
    default:
    {
        // The world box can take in points that lie outside the shape itself, so more nodes may be
        // attached than touch it.
        Bounds box;
        shape.getWorldBounds(box);
        return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y &&
               point.z >= box.min.z && point.z <= box.max.z;
    }
    }
}
} // namespace

// Every check is made before the first byte is written, so a refused descriptor leaves the stream
// as it was.
bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    if (desc.numVertices == 0 || desc.numTriangles == 0 || !desc.points || !desc.triangles)
        return false;
    bool sixteen = (desc.flags & kClothMesh16BitIndices) != 0;
    std::vector<Vec3> points(desc.numVertices);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        // Only 12 bytes are taken at each stride, so positions may sit among other vertex data.
        std::memcpy(&points[i], static_cast<const uint8_t*>(desc.points) + size_t(i) * desc.pointStrideBytes, 12);
        if (!Finite(points[i]))
            return false;
    }
    std::vector<uint32_t> indices(size_t(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        for (int c = 0; c < 3; ++c)
        {
            uint32_t index = IndexAt(desc.triangles, desc.triangleStrideBytes, sixteen, t, c);
            if (index >= desc.numVertices)
                return false;
            indices[size_t(t) * 3 + size_t(c)] = index;
        }
    }
    stream.StoreBytes(kClothMagic, 4);
    Store(stream, kClothVersion);
    // The flags are stored as given, but the indices that follow have been widened to 32 bits
    // whatever the flags say of the source.
    Store(stream, desc.flags);
    Store(stream, desc.numVertices);
    Store(stream, desc.numTriangles);
    stream.StoreBytes(points.data(), points.size() * sizeof(Vec3));
    stream.StoreBytes(indices.data(), indices.size() * 4);
    return true;
}

ClothMesh::ClothMesh(std::vector<Vec3>&& vertices, std::vector<uint32_t>&& indices, uint32_t flags)
    : m_Vertices(std::move(vertices)), m_Indices(std::move(indices)), m_Flags(flags)
{
}

// Returns a new mesh, or null with error pointing to a fixed message. On success error is not
// touched, so the caller must test the result and not the message.
ClothMesh* ReadClothMesh(Stream& stream, const char*& error)
{
    char magic[4];
    uint32_t version = 0, flags = 0, vertices = 0, triangles = 0;
    if (!stream.ReadBytes(magic, 4) || std::memcmp(magic, kClothMagic, 4) != 0 || !Read(stream, version) ||
        version != kClothVersion || !Read(stream, flags) || !Read(stream, vertices) || !Read(stream, triangles))
    {
        error = "createClothMesh: the stream holds no cooked cloth mesh";
        return nullptr;
    }
    // A count the stream cannot hold is refused before anything is allocated for it.
    if (vertices == 0 || triangles == 0 || vertices > 0x1000000u || triangles > 0x1000000u)
    {
        error = "createClothMesh: the cooked cloth mesh's counts are not valid";
        return nullptr;
    }
    // At the highest accepted count of 16,777,216, the points and the indices take 201,326,592
    // bytes each.
    std::vector<Vec3> points(vertices);
    std::vector<uint32_t> indices(size_t(triangles) * 3);
    if (!stream.ReadBytes(points.data(), points.size() * sizeof(Vec3)) ||
        !stream.ReadBytes(indices.data(), indices.size() * 4))
    {
        error = "createClothMesh: the cooked cloth mesh is short";
        return nullptr;
    }
    // The Cloth constructor uses these indices directly on its arrays without checking them again,
    // so none may pass the vertices.
    for (uint32_t index : indices)
    {
        if (index >= vertices)
        {
            error = "createClothMesh: a triangle index passes the vertices";
            return nullptr;
        }
    }
    for (const Vec3& p : points)
    {
        if (!Finite(p))
        {
            error = "createClothMesh: a position is not finite";
            return nullptr;
        }
    }
    return new ClothMesh(std::move(points), std::move(indices), flags);
}

// Asks for little more than finite numbers, because most ranges are enforced where the values are
// applied. A density of 0 passes, for example, and the constructor raises it to kSmallest.
bool ClothDesc::IsValid() const
{
    const float values[] = {thickness,
                            selfCollisionThickness,
                            density,
                            bendingStiffness,
                            stretchingStiffness,
                            dampingCoefficient,
                            friction,
                            pressure,
                            tearFactor,
                            collisionResponseCoefficient,
                            attachmentResponseCoefficient,
                            attachmentTearFactor,
                            wakeUpCounter};
    for (float value : values)
    {
        if (!Finite(value))
            return false;
    }
    return clothMesh && IsFinite(globalPose) && Finite(externalAcceleration) && density >= 0 && solverIterations >= 1;
}

Cloth::Cloth(Scene& scene, const ClothDesc& desc)
    : userData(desc.userData), m_Scene(scene), m_Desc(desc), m_Mesh(desc.clothMesh), m_WakeCounter(desc.wakeUpCounter)
{
    // Holds the shared mesh for the life of the cloth; the destructor gives it back.
    m_Mesh->AddUser();
    const std::vector<Vec3>& vertices = m_Mesh->GetVertices();
    const std::vector<uint32_t>& indices = m_Mesh->GetIndices();
    const int count = int(vertices.size());
    btTransform pose = ToBt(desc.globalPose);
    std::vector<btVector3> positions(vertices.size());
    // The pose is applied once, here. From now on the nodes live in world space.
    for (int i = 0; i < count; ++i)
        positions[size_t(i)] = pose * ToBt(vertices[size_t(i)]);
    // Node masses from the triangles' areas: a third of each triangle's mass to each corner.
    std::vector<btScalar> masses(vertices.size(), btScalar(0));
    float density = std::max(desc.density, kSmallest);
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const btVector3& a = positions[indices[t]];
        const btVector3& b = positions[indices[t + 1]];
        const btVector3& c = positions[indices[t + 2]];
        // Half the length of the cross product. A right triangle with legs of 1 has the area 0.5;
        // at density 3 it weighs 1.5 and gives each corner 0.5.
        float area = 0.5f * (b - a).cross(c - a).length();
        for (int k = 0; k < 3; ++k)
            masses[indices[t + size_t(k)]] += density * area / 3;
    }
    // A vertex that no triangle uses, or only triangles without area, would have no mass, and the
    // library takes a node of mass zero as fixed.
    for (btScalar& mass : masses)
        mass = std::max(mass, btScalar(kSmallest));
    m_Body = new btSoftBody(&scene.GetWorld().getWorldInfo(), count, positions.data(), masses.data());
    // Leads from a soft body met in the world back to its cloth.
    m_Body->setUserPointer(this);
    // Links along the triangle edges, each once.
    std::set<std::pair<uint32_t, uint32_t>> edges;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            uint32_t a = indices[t + size_t(k)], b = indices[t + size_t((k + 1) % 3)];
            if (a == b)
                continue;
            // Ordering the pair makes both directions one key. Triangles 0 1 2 and 1 3 2 share the
            // edge between 1 and 2, so they give five links and not six.
            if (edges.insert({std::min(a, b), std::max(a, b)}).second)
                m_Body->appendLink(int(a), int(b));
        }
        m_Body->appendFace(int(indices[t]), int(indices[t + 1]), int(indices[t + 2]));
    }
    btSoftBody::Material* bending = m_Body->appendMaterial();
    m_BendingMaterial = bending;
    // Adds links between nodes two links apart and marks them as bending links. It works from the
    // links already present, so it has to follow the loop above.
    m_Body->generateBendingConstraints(2, bending);
    m_Body->m_cfg.piterations = std::max(desc.solverIterations, 1) * 2;
    m_Body->m_cfg.aeromodel = btSoftBody::eAeroModel::V_TwoSided;
    // The library must not put the body to sleep by itself; sleeping is decided by m_Sleeping and
    // applied in PreStep.
    m_Body->setActivationState(DISABLE_DEACTIVATION);
    // Has to follow the making of the links and of the bending material, since it gives every link
    // its material.
    ApplyMaterial();
    ApplyCollisionFlags();
    m_Body->getCollisionShape()->setMargin(std::max(desc.thickness, kSmallest));
    m_Body->m_collisionDisabledObjects.clear();
    scene.GetWorld().addSoftBody(m_Body, 1, -1);
    // Until the cloth tears, each vertex is its own parent.
    m_Parents.resize(vertices.size());
    for (size_t i = 0; i < m_Parents.size(); ++i)
        m_Parents[i] = uint32_t(i);
    // Gives the caller's buffers the starting shape before any step has run.
    WriteReceiveBuffers();
}

// The body leaves the world before it is deleted, or the world would keep a dangling pointer. The
// mesh is let go last.
Cloth::~Cloth()
{
    m_Scene.GetWorld().removeSoftBody(m_Body);
    delete m_Body;
    m_Mesh->RemoveUser();
}

int Cloth::getNumberOfParticles() const
{
    return m_Body->m_nodes.size();
}

// Stiffness, bending, damping, friction, pressure and contact hardness from the descriptor.
void Cloth::ApplyMaterial()
{
    // The material the library makes with the soft body; the edge links were appended without
    // naming another.
    btSoftBody::Material* linear = m_Body->m_materials[0];
    linear->m_kLST = std::clamp(m_Desc.stretchingStiffness, kSmallest, 1.0f);
    auto* bending = static_cast<btSoftBody::Material*>(m_BendingMaterial);
    bool bend = (m_Desc.flags & kClothBending) != 0;
    // Without the flag the bending links stay in place at the smallest stiffness, so setFlags can
    // turn bending on again without building them anew.
    bending->m_kLST = bend ? std::clamp(m_Desc.bendingStiffness, kSmallest, 1.0f) : kSmallest;
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        btSoftBody::Link& link = m_Body->m_links[i];
        link.m_material = link.m_bbending ? bending : linear;
    }
    // The solver uses constants worked out from the stiffness and the node masses, so a new
    // stiffness has no effect until they are refreshed. The stiffness is a divisor there, which is
    // why it is kept above zero.
    m_Body->updateLinkConstants();
    btSoftBody::Config& cfg = m_Body->m_cfg;
    cfg.kDP = (m_Desc.flags & kClothDamping) ? std::clamp(m_Desc.dampingCoefficient, 0.0f, 1.0f) : 0.0f;
    cfg.kDF = std::clamp(m_Desc.friction, 0.0f, 1.0f);
    // Not clamped, so a negative pressure is passed on. PreStep sets this value again on each step
    // while the pressure flag is on.
    cfg.kPR = (m_Desc.flags & kClothPressure) ? m_Desc.pressure : 0.0f;
    cfg.kCHR = std::clamp(m_Desc.collisionResponseCoefficient, kSmallest, 1.0f);
    cfg.kAHR = std::clamp(m_Desc.attachmentResponseCoefficient, 0.0f, 1.0f);
}

void Cloth::ApplyCollisionFlags()
{
    btSoftBody::Config& cfg = m_Body->m_cfg;
    if (m_Desc.flags & kClothDisableCollision)
        cfg.collisions = 0;
    else
        cfg.collisions = btSoftBody::fCollision::SDF_RS |
                         ((m_Desc.flags & kClothSelfCollision) ? int(btSoftBody::fCollision::VF_SS) : 0);
    m_Body->setSelfCollision((m_Desc.flags & kClothSelfCollision) != 0);
}

void Cloth::setThickness(float thickness)
{
    // As in the other setters, a value that is not finite is ignored and the old one stays.
    if (!Finite(thickness))
        return;
    m_Desc.thickness = thickness;
    // The floor applies to the margin alone; the descriptor keeps the thickness as given.
    m_Body->getCollisionShape()->setMargin(std::max(thickness, kSmallest));
}

void Cloth::setSelfCollisionThickness(float thickness)
{
    if (Finite(thickness))
        m_Desc.selfCollisionThickness = thickness;
}

void Cloth::setBendingStiffness(float stiffness)
{
    if (!Finite(stiffness))
        return;
    m_Desc.bendingStiffness = stiffness;
    // Goes over all links again, so the cost of this and the similar setters grows with the size
    // of the cloth.
    ApplyMaterial();
}

void Cloth::setStretchingStiffness(float stiffness)
{
    if (!Finite(stiffness))
        return;
    m_Desc.stretchingStiffness = stiffness;
    ApplyMaterial();
}

void Cloth::setDampingCoefficient(float damping)
{
    if (!Finite(damping))
        return;
    m_Desc.dampingCoefficient = damping;
    ApplyMaterial();
}

void Cloth::setFriction(float friction)
{
    if (!Finite(friction))
        return;
    m_Desc.friction = friction;
    ApplyMaterial();
}

void Cloth::setPressure(float pressure)
{
    if (!Finite(pressure))
        return;
    // Kept even while the pressure flag is off, and used once setFlags turns it on.
    m_Desc.pressure = pressure;
    ApplyMaterial();
}

void Cloth::setTearFactor(float factor)
{
    if (Finite(factor))
        m_Desc.tearFactor = factor;
}

void Cloth::setAttachmentTearFactor(float factor)
{
    if (Finite(factor))
        m_Desc.attachmentTearFactor = factor;
}

void Cloth::setCollisionResponseCoefficient(float coefficient)
{
    if (!Finite(coefficient))
        return;
    m_Desc.collisionResponseCoefficient = coefficient;
    ApplyMaterial();
}

void Cloth::setAttachmentResponseCoefficient(float coefficient)
{
    if (!Finite(coefficient))
        return;
    m_Desc.attachmentResponseCoefficient = coefficient;
    ApplyMaterial();
}

void Cloth::setExternalAcceleration(const Vec3& acceleration)
{
    if (Finite(acceleration))
        m_Desc.externalAcceleration = acceleration;
}

// Replaces the whole set of flags, so callers must pass the ones they want to keep. Material and
// collision settings are pushed at once; gravity, static and tearable are looked up during the
// steps.
void Cloth::setFlags(uint32_t flags)
{
    m_Desc.flags = flags;
    ApplyMaterial();
    ApplyCollisionFlags();
}

// Only marks the cloth. The body itself is frozen by the next PreStep.
void Cloth::putToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0;
}

void Cloth::wakeUp(float wakeCounter)
{
    m_Sleeping = false;
    // A counter that is not finite does not stop the cloth from waking; 0.4 is used in its place.
    m_WakeCounter = Finite(wakeCounter) ? wakeCounter : 0.4f;
}

// Attaches the nodes that lie inside the shape at this moment; nodes that enter it later are not
// picked up. Two-way attachment uses the library's anchors, which pull on the cloth and on the
// body. Without that flag the body leads and the nodes follow.
void Cloth::attachToShape(const Shape* shape, uint32_t flags)
{
    if (!shape)
        return;
    btRigidBody* body = shape->getActor().GetBulletBody();
    if (!body)
        return;
    const Actor& actor = shape->getActor();
    // Used to express each node in the actor's frame. With the actor at (2,0,0) and a node at
    // (2,1,0) the stored point is (0,1,0); once the actor is at (5,0,0) the node is put at
    // (5,1,0).
    Pose inverse = Inverse(actor.getGlobalPose());
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        Vec3 point = FromBt(m_Body->m_nodes[i].m_x);
        if (!ShapeContains(*shape, point))
            continue;
        if (flags & kClothAttachmentTwoWay)
            m_Body->appendAnchor(i, body, true, 1.0f);
        else
        {
            // A kinematic node the body carries; the cloth does not collide with that body.
            if (m_Body->m_collisionDisabledObjects.findLinearSearch(body) == m_Body->m_collisionDisabledObjects.size())
                m_Body->m_collisionDisabledObjects.push_back(body);
            // Read before it is set to zero, because ForgetActor has to give the node its weight
            // back.
            float mass = m_Body->getMass(i);
            m_Body->setMass(i, 0);
            // The entry keeps a plain pointer to the actor, and PreStep and SnapFollowedNodes
            // follow it. ForgetActor must therefore run before the actor is destroyed.
            m_Followed.push_back({i, &actor, Compose(inverse, Pose{Quat{}, point}).position, mass});
        }
        ++m_AttachedNodes;
    }
}

// Undoes both kinds of attachment to one actor and lets the cloth collide with its body again.
void Cloth::ForgetActor(const Actor& actor)
{
    const btCollisionObject* body = actor.GetBulletBody();
    btAlignedObjectArray<btSoftBody::Anchor>& anchors = m_Body->m_anchors;
    // Runs from the end because a removed anchor is replaced by the last one, which has then
    // already been looked at.
    for (int i = anchors.size() - 1; i >= 0; --i)
    {
        if (anchors[i].m_body != body)
            continue;
        // The library skips marked nodes when it looks for contacts with rigid bodies, so the mark
        // must go with the anchor.
        anchors[i].m_node->m_battach = 0;
        anchors.swap(i, anchors.size() - 1);
        anchors.pop_back();
        --m_AttachedNodes;
    }
    btAlignedObjectArray<const btCollisionObject*>& disabled = m_Body->m_collisionDisabledObjects;
    disabled.remove(body);
    // The test comes before the decrement takes effect in the body, so the unsigned index stops at
    // 0 and does not wrap. Going backwards also keeps the remaining indices valid after an erase.
    for (size_t i = m_Followed.size(); i-- > 0;)
    {
        if (m_Followed[i].actor != &actor)
            continue;
        m_Body->setMass(m_Followed[i].node, m_Followed[i].mass);
        m_Followed.erase(m_Followed.begin() + long(i));
        --m_AttachedNodes;
    }
}

namespace
{
// Reads one element per count at the given byte stride, so the caller's array must hold an entry
// for every node.
template <class T>
void CopyIn(std::vector<T>& out, const void* source, uint32_t stride, int count)
{
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        std::memcpy(&out[size_t(i)], static_cast<const uint8_t*>(source) + size_t(i) * stride, sizeof(T));
}
} // namespace

// Takes world positions, one for each node. An entry that is not finite leaves its node where it
// is, while the others still move.
void Cloth::setPositions(const void* positions, uint32_t byteStride)
{
    if (!positions)
        return;
    std::vector<Vec3> given;
    CopyIn(given, positions, byteStride, m_Body->m_nodes.size());
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        if (!Finite(given[size_t(i)]))
            continue;
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // m_q is the previous position. Setting both keeps the jump from being read as motion, and
        // the cleared velocity brings the node to rest.
        node.m_x = node.m_q = ToBt(given[size_t(i)]);
        node.m_v = btVector3(0, 0, 0);
    }
    // The nodes may have left the old bounds, and collision pairs are found through them.
    m_Body->updateBounds();
}

// The copy stays in use until it is replaced; null changes nothing. Project uses it only while its
// length equals the number of nodes.
void Cloth::setConstrainPositions(const void* positions, uint32_t byteStride)
{
    if (positions)
        CopyIn(m_ConstrainPositions, positions, byteStride, m_Body->m_nodes.size());
}

void Cloth::setConstrainNormals(const void* normals, uint32_t byteStride)
{
    if (normals)
        CopyIn(m_ConstrainNormals, normals, byteStride, m_Body->m_nodes.size());
}

void Cloth::setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    if (coefficients)
        CopyIn(m_Coefficients, coefficients, byteStride, m_Body->m_nodes.size());
}

// Must run before the library's step, since the state, velocities and forces set here are what
// that step works with.
void Cloth::PreStep(float dt)
{
    // A sleeping or static cloth is not simulated: its nodes keep still.
    bool frozen = m_Sleeping || (m_Desc.flags & kClothStatic);
    if (frozen)
    {
        // The forced call is needed: the ordinary setter does not leave DISABLE_DEACTIVATION or
        // DISABLE_SIMULATION once one of them is set.
        m_Body->forceActivationState(DISABLE_SIMULATION);
        return;
    }
    m_Body->forceActivationState(DISABLE_DEACTIVATION);
    // One-way attachments: the nodes move with their bodies' velocities through the step and are
    // put onto them after it.
    for (const FollowedNode& followed : m_Followed)
    {
        btSoftBody::Node& node = m_Body->m_nodes[followed.node];
        btRigidBody* body = followed.actor->GetBulletBody();
        // The library expects the point relative to the centre of mass, so a node on a turning
        // body also gets the speed of the rotation.
        node.m_v = body->getVelocityInLocalPoint(node.m_x - body->getCenterOfMassPosition());
    }
    if (m_WakeCounter > 0)
        m_WakeCounter = std::max(0.0f, m_WakeCounter - dt);
    // Pressure pushes on the volume the cloth encloses; a cloth that encloses none (a flat
    // sheet) would be pushed by a pressure divided by zero, so it gets none until it does.
    if (m_Desc.flags & kClothPressure)
        m_Body->m_cfg.kPR = std::fabs(m_Body->getVolume()) > 1e-6f ? m_Desc.pressure : 0.0f;
    // The world's gravity reaches every soft body, so a cloth without the gravity flag cancels it.
    // With gravity (0,-9.81,0) and no external acceleration, the extra acceleration is (0,9.81,0).
    btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    if (!(m_Desc.flags & kClothGravity))
        acceleration -= ToBt(m_Scene.getGravity());
    if (acceleration.isZero())
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // Dividing by the inverse mass turns acceleration into force: a node of mass 0.5 has m_im
        // = 2, so 10 becomes a force of 5. Fixed nodes have m_im = 0 and are passed over. The
        // library clears m_f once used, so the force is added on each step.
        if (node.m_im > 0)
            node.m_f += acceleration / node.m_im;
    }
}

// Holds each node near its given position and, if normals were given, outside a sphere behind that
// position.
void Cloth::Project()
{
    const int count = m_Body->m_nodes.size();
    // Both arrays are required, one entry for each node. If the number of nodes changes, the
    // constraints rest until arrays of the new length are given.
    if (m_ConstrainPositions.size() != size_t(count) || m_Coefficients.size() != size_t(count))
        return;
    bool normals = m_ConstrainNormals.size() == size_t(count);
    for (int i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        const ClothConstrainCoefficients& c = m_Coefficients[size_t(i)];
        btVector3 anchor = ToBt(m_ConstrainPositions[size_t(i)]);
        // A negative sum counts as 0, which pins the node to its constrain position.
        float reach = std::max(0.0f, c.maxDistance + c.maxDistanceBias);
        btVector3 offset = node.m_x - anchor;
        float distance = offset.length();
        if (distance > reach)
        {
            // Pulled back along the same line: with a reach of 1, a node 4 away has its offset
            // scaled by 1/4.
            node.m_x = distance > 0 ? anchor + offset * (reach / distance) : anchor;
            node.m_v = btVector3(0, 0, 0);
        }
        // Runs after the distance limit and so has the last word; the push may carry a node beyond
        // its reach.
        if (normals && c.collisionSphereRadius > 0)
        {
            // With distance 0.6 and radius 0.5, the sphere's near side lies 0.1 behind the
            // constrain position, so the node can sink that far against the normal.
            btVector3 centre = anchor - ToBt(m_ConstrainNormals[size_t(i)]) * c.collisionSphereDistance;
            btVector3 out = node.m_x - centre;
            float d = out.length();
            if (d < c.collisionSphereRadius)
            {
                // A node at the centre has no direction of its own and is pushed out along the
                // normal.
                btVector3 direction = d > 1e-6f ? out / d : ToBt(m_ConstrainNormals[size_t(i)]);
                node.m_x = centre + direction * c.collisionSphereRadius;
            }
        }
    }
}

void Cloth::SnapFollowedNodes()
{
    for (const FollowedNode& followed : m_Followed)
    {
        btSoftBody::Node& node = m_Body->m_nodes[followed.node];
        // Uses the actor's pose after the step, which removes the drift left by moving the node
        // with a velocity alone.
        node.m_x = ToBt(Compose(followed.actor->getGlobalPose(), Pose{Quat{}, followed.local}).position);
    }
}

// The order matters: attached nodes are placed first, constraints then act on the placed nodes,
// tearing sees the corrected positions, and the buffers are written last. A sleeping or static
// cloth still follows its actors and refreshes the buffers, but is neither constrained nor torn.
void Cloth::PostStep()
{
    SnapFollowedNodes();
    if (!m_Sleeping && !(m_Desc.flags & kClothStatic))
    {
        Project();
        if (m_Desc.flags & kClothTearable)
            Tear();
    }
    WriteReceiveBuffers();
}

namespace
{
// The first count values into a receive buffer, 16 or 32 bits each at the stride.
void WriteIndices(void* begin, uint32_t stride, bool sixteen, const std::vector<uint32_t>& values, uint32_t count)
{
    // The count must not pass the number of values; the callers cut it to the smaller of data and
    // buffer.
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* at = static_cast<uint8_t*>(begin) + size_t(i) * stride;
        if (sixteen)
        {
            uint16_t value = uint16_t(values[i]);
            std::memcpy(at, &value, 2);
        }
        else
            std::memcpy(at, &values[i], 4);
    }
}
} // namespace

void Cloth::WriteReceiveBuffers()
{
    // Positions may have been changed since the step, so the normals are worked out again before
    // they are copied.
    m_Body->updateNormals();
    const ClothMeshData& data = m_Desc.meshData;
    const int nodes = m_Body->m_nodes.size();
    // The buffer's capacity caps the copy, and the count reported below is the capped one.
    uint32_t vertexCount = std::min(uint32_t(nodes), data.maxVertices);
    if (data.verticesPosBegin)
    {
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            Vec3 p = FromBt(m_Body->m_nodes[int(i)].m_x);
            std::memcpy(static_cast<uint8_t*>(data.verticesPosBegin) + size_t(i) * data.verticesPosByteStride, &p, 12);
        }
    }
    if (data.verticesNormalBegin)
    {
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            Vec3 n = FromBt(m_Body->m_nodes[int(i)].m_n);
            std::memcpy(static_cast<uint8_t*>(data.verticesNormalBegin) + size_t(i) * data.verticesNormalByteStride, &n,
                        12);
        }
    }
    if (data.numVerticesPtr)
        *data.numVerticesPtr = vertexCount;
    // The faces as they are: a torn cloth's faces name the vertices they took.
    std::vector<uint32_t> torn;
    if (m_Torn)
    {
        torn.reserve(size_t(m_Body->m_faces.size()) * 3);
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
            for (const btSoftBody::Node* node : m_Body->m_faces[f].m_n)
                torn.push_back(uint32_t(node - &m_Body->m_nodes[0]));
    }
    const std::vector<uint32_t>& indices = m_Torn ? torn : m_Mesh->GetIndices();
    uint32_t indexCount = std::min(uint32_t(indices.size()), data.maxIndices);
    // The index width comes from the receive buffer's flags, not from those of the cooked mesh.
    if (data.indicesBegin)
        WriteIndices(data.indicesBegin, data.indicesByteStride, (data.flags & kClothMesh16BitIndices) != 0, indices,
                     indexCount);
    if (data.numIndicesPtr)
        *data.numIndicesPtr = indexCount;
    // Each vertex's mesh vertex: its own until the cloth tears.
    uint32_t parentCount = std::min({uint32_t(m_Parents.size()), data.maxParentIndices, vertexCount});
    // The width follows from the stride here: 2 means 16-bit entries, anything else 32-bit ones.
    // Without a buffer the reported count is 0, whereas the vertex and index counts are reported
    // even if nothing was copied.
    if (data.parentIndicesBegin)
        WriteIndices(data.parentIndicesBegin, data.parentIndicesByteStride, data.parentIndicesByteStride == 2, m_Parents,
                     parentCount);
    else
        parentCount = 0;
    if (data.numParentIndicesPtr)
        *data.numParentIndicesPtr = parentCount;
}
} // namespace PhysicsKit
