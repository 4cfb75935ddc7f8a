/*
 * Puts a terrain into the physics scene and takes it out again. Create builds the height-field
 * shape from the asset's heightmap, enters the collider in the heightmap's list and, in a playing
 * world, adds the tree capsules. RebuildHeightmapShape runs Create again, and Create starts with
 * Cleanup, so shape, capsules and list entry are replaced together. The asset's message that it
 * will be destroyed leads to Cleanup alone.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"

CORVA_IMPLEMENT_OBJECT_CLASS(TerrainCollider, false)

namespace
{
// The float 1e-5: no tree capsule is thinner or shorter.
constexpr float kMinimumDimension = 0.00001f;
// The height range of the samples' 16 bits.
constexpr float kSampleRange = 32766.0f;

void OnTerrainChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(int(data.value));
}
} // namespace

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    // References are all a remap pass is after, so the flag is left out of it.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

void TerrainCollider::InitClass()
{
    RegisterMessageCallback(ClassID, kOnTerrainChanged, &OnTerrainChangedHandler, kParamInt);
}

TerrainCollider::TerrainCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
    m_Node.owner = this;
}

TerrainCollider::~TerrainCollider()
{
    Cleanup();
}

void TerrainCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_TerrainData = PPtr<TerrainData>();
    m_CreateTreeColliders = true;
}

// An early return leaves the collider without a shape and out of the heightmap's list, since
// Cleanup has already run.
void TerrainCollider::Create(Rigidbody* ignore)
{
    Cleanup();
    TerrainData* terrainData = m_TerrainData.Resolve();
    ITerrainManager* terrains = GetITerrainManager();
    if (!terrainData || !terrains)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    NxHeightField* heightField = terrains->GetHeightField(heightmap);
    if (!heightField)
        return;
    const Vector3f& scale = heightmap.GetScale();
    const Vector3f size = terrains->GetHeightmapSize(heightmap);
    // A zero size gives 0 here, so that GetRaycastTexCoord does not divide by it.
    m_InverseWidth = size.x != 0.0f ? 1.0f / size.x : 0.0f;
    m_InverseLength = size.z != 0.0f ? 1.0f / size.z : 0.0f;

    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeHeightField;
    desc.heightField = KitHeightField(heightField);
    // A sample of 32766 stands for a height of scale.y and one of 16383 for half of it.
    desc.heightScale = scale.y / kSampleRange;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.materialIndexHighBits = UInt16(terrains->GetDefaultMaterialIndex(heightmap) >> 7);
    desc.holeMaterial = 1;
    desc.meshFlags = 1;
    FinalizeCreate(desc, true, ignore);
    if (!m_Shape)
        return;
    heightmap.AddCollider(m_Node);
    if (m_CreateTreeColliders && Object::IsWorldPlaying())
        CreateTreeColliders();
}

void TerrainCollider::CreateTreeColliders()
{
    TerrainData* terrainData = m_TerrainData.Resolve();
    ITerrainManager* terrains = GetITerrainManager();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    Transform* transform = GetTransform();
    if (!terrainData || !terrains || !scene || !transform)
        return;
    Corva::GameObject* gameObject = GetGameObject();
    PhysicsKit::ShapeDesc capsule;
    capsule.type = PhysicsKit::kShapeCapsule;
    capsule.materialIndex = GetMaterialIndex();
    capsule.userData = this;
    PhysicsKit::ActorDesc actorDesc;
    // The actor description points at the one capsule description, so the changes made to it for
    // each tree in the loop reach createActor without being copied over.
    actorDesc.shapes = &capsule;
    actorDesc.shapeCount = 1;
    actorDesc.group = UInt16(ActorGroupForMask(gameObject ? gameObject->GetSupportedMessages() : 0));
    const Vector3f origin = transform->GetPosition();
    const Vector3f size = terrains->GetHeightmapSize(terrainData->GetHeightmap());
    TreeDatabase& trees = terrainData->GetTreeDatabase();
    const std::vector<TreePrototype>& prototypes = trees.GetTreePrototypes();
    for (const TreeInstance& tree : trees.GetInstances())
    {
        // The instances are validated when the prototypes change; a later edit may still leave
        // one pointing past them.
        if (tree.index < 0 || (size_t)tree.index >= prototypes.size())
            continue;
        Corva::GameObject* prefab = prototypes[(size_t)tree.index].prefab.Resolve();
        if (!prefab)
            continue;
        auto* collider = static_cast<CapsuleCollider*>(prefab->GetComponentDerivedFrom(CapsuleCollider::ClassID));
        if (!collider)
            continue;
        // Scales may be negative. Radius and height use their absolute values, while the centre
        // offset below keeps the sign and so is mirrored.
        const float width = std::fabs(tree.widthScale), height = std::fabs(tree.heightScale);
        const float radius = width * collider->GetRadius();
        capsule.radius = std::max(kMinimumDimension, radius);
        // The capsule height is without its two round ends. A prefab of radius 0.5 and height 4 at
        // scales 1 and 1.5 gives 6 - 1 = 5; a tree wider than tall would go negative and is held
        // at the minimum.
        capsule.height = std::max(kMinimumDimension, std::max(kMinimumDimension, height * collider->GetHeight()) - 2 * radius);
        const Vector3f& centre = collider->GetCenter();
        // Tree positions are fractions of the terrain's size: 0.25 on a width of 1000 is 250 from
        // the terrain's origin.
        const Vector3f position(tree.position.x * size.x + origin.x + tree.widthScale * centre.x,
                                tree.position.y * size.y + origin.y + tree.heightScale * centre.y,
                                tree.position.z * size.z + origin.z + tree.widthScale * centre.z);
        capsule.group = UInt16(prefab->GetLayer() & 31);
        actorDesc.globalPose = PhysicsKit::Pose{PhysicsKit::Quat{}, ToKit(position)};
        PhysicsKit::Actor* actor = scene->createActor(actorDesc);
        if (!actor)
        {
            ErrorStringObject("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?",
                              GetInstanceID());
            // It is all or nothing: the capsules made so far go too, while the height-field shape
            // stays.
            ReleaseTreeColliders();
            return;
        }
        // Each actor has this single shape, from which ReleaseTreeColliders finds the actor again.
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    for (PhysicsKit::Shape* shape : m_TreeShapes)
    {
        PhysicsKit::Actor& actor = shape->getActor();
        actor.getScene().releaseActor(actor);
    }
    m_TreeShapes.clear();
}

// The entry in the heightmap's list goes too, so the heightmap does not keep a link to a collider
// being destroyed.
void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    m_Node.Unlink();
}

void TerrainCollider::OnTerrainChanged(int flags)
{
    // The loaded flag, 8, does nothing here; a rebuild arrives through RebuildHeightmapShape
    // instead.
    if (flags == kTerrainChangedWillBeDestroyed)
        Cleanup();
}

void TerrainCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Shape)
        UpdateShapePose();
}

void TerrainCollider::UpdateShapePose()
{
    Transform* transform = GetTransform();
    if (!m_Shape || !transform)
        return;
    m_Shape->setGlobalPose(PhysicsKit::Pose{PhysicsKit::Quat{}, ToKit(transform->GetPosition())});
}

Vector2f TerrainCollider::GetRaycastTexCoord(const Vector2f&, const Vector3f& point, int, int)
{
    Transform* transform = GetTransform();
    const Vector3f position = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    // With the terrain at x = 100 and a width of 500, a point at x = 225 gives 125 / 500 = 0.25.
    return Vector2f((point.x - position.x) * m_InverseWidth, (point.z - position.z) * m_InverseLength);
}
