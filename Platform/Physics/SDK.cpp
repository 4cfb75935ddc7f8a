/*
 * Creates and destroys the one SDK object and ties Bullet's process-wide hooks to it: allocation,
 * profiling zones, contact callback and compound child filter. Bullet and the kit both allocate
 * through BulletAllocate and BulletFree, which share g_Allocator and a live-block count that
 * decides when the caller's allocator can be let go. The SDK owns its scenes, height fields and
 * meshes in lists. An asset enters its list only once it has loaded, and leaves it only when no
 * shape or cloth still references it. On destruction the scenes go first, because what they hold
 * may still reference the assets.
 */
#include "Platform/Physics/SDK.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btQuickprof.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CCDSkeleton.h"
#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/SmoothSphere.h"

namespace PhysicsKit
{
namespace
{
Allocator* g_Allocator = nullptr;
SDK* g_SDK = nullptr;
// Counts blocks from either source, the caller's allocator or std::aligned_alloc. It is atomic
// because cloth scenes step on worker threads.
std::atomic<long long> g_LiveBlocks{0};

void NoProfileEnter(const char*) {}
void NoProfileLeave() {}

// The alignment argument is not consulted. Without a caller's allocator the size is rounded up to
// a multiple of 16, as std::aligned_alloc expects: 20 bytes become (20 + 15) & ~15 = 32.
void* BulletAllocate(size_t size, int alignment)
{
    // The allocator hands out 16-byte aligned blocks, all the library asks for.
    void* block = g_Allocator ? g_Allocator->Allocate(size) : std::aligned_alloc(16, (size + 15) & ~size_t(15));
    // A failed allocation is not counted, which keeps the count in step with BulletFree, where
    // null is skipped.
    if (block)
        ++g_LiveBlocks;
    return block;
}

void BulletFree(void* block)
{
    if (!block)
        return;
    --g_LiveBlocks;
    // The block goes to whichever source is current now, not to a remembered one, so g_Allocator
    // has to stay the same between a block's allocation and its release.
    if (g_Allocator)
        g_Allocator->Free(block);
    else
        std::free(block);
}

const Shape* ShapeOf(const btCollisionShape* shape)
{
    return shape ? static_cast<const Shape*>(shape->getUserPointer()) : nullptr;
}

// Child pairs of two compounds (or a compound and a single shape) meet only when their groups do.
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b)
{
    const Shape* shapeA = ShapeOf(a);
    const Shape* shapeB = ShapeOf(b);
    // A collision shape with no kit shape behind it is not filtered here.
    if (!shapeA || !shapeB)
        return true;
    // This test is per shape. The broad phase has only tested the combined group bits of whole
    // objects, so two actors can pass there and still have child pairs that must not touch.
    return shapeA->getActor().getScene().getGroupCollisionFlag(shapeA->getGroup(), shapeB->getGroup());
}

// A contact on a triangle of a height field comes with the triangle's own wrapper; the kit's
// shape is the height field's, one wrapper up.
const Shape* ShapeOf(const btCollisionObjectWrapper* wrap)
{
    for (; wrap; wrap = wrap->m_parent)
    {
        if (const Shape* shape = ShapeOf(wrap->getCollisionShape()))
            return shape;
    }
    return nullptr;
}

// Every contact takes its friction and restitution from the two shapes' materials; a sphere on a
// smooth mesh shape has its normal smoothed across the mesh's seams.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int)
{
    const Shape* shape0 = ShapeOf(wrap0);
    const Shape* shape1 = ShapeOf(wrap1);
    // Leaving early keeps the friction and restitution Bullet has already combined for the point.
    if (!shape0 || !shape1)
        return false;
    const Scene& scene = shape0->getActor().getScene();
    float friction, restitution;
    Material::CombinePair(scene.GetMaterialDesc(shape0->getMaterial()), scene.GetMaterialDesc(shape1->getMaterial()),
                          friction, restitution);
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = restitution;
    // CombinePair yields only friction and restitution, so the rolling and spinning terms are
    // cleared instead of keeping Bullet's own values.
    point.m_combinedRollingFriction = 0;
    point.m_combinedSpinningFriction = 0;
    SmoothSphereContact(point, wrap0, wrap1);
    return true;
}
} // namespace

void* KitAllocate(size_t size)
{
    return BulletAllocate(size, 16);
}

void KitFree(void* block)
{
    BulletFree(block);
}

void* KitObject::operator new(size_t size)
{
    // Operator new signals failure by throwing, so a null block becomes std::bad_alloc and no
    // constructor runs on it.
    void* block = KitAllocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

long long GetKitLiveBlocks()
{
    return g_LiveBlocks.load();
}

SDK* CreatePhysicsSDK(Allocator& allocator, OutputStream& output)
{
    // The refusal goes to the output stream passed in this call, not to the existing SDK's stream.
    if (g_SDK)
    {
        output.ReportError(OutputStream::kErrorInvalidOperation, "A physics SDK already exists", __FILE__, __LINE__);
        return nullptr;
    }
    // Set before the first allocation below, so that the SDK object itself comes from the caller's
    // allocator.
    g_Allocator = &allocator;
    btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
    // The library's tuning globals, for every scene of the SDK.
    gDeactivationTime = 0.4f;
    // No profiling: the library's profiler keeps global state, and cloth scenes step on workers.
    btSetCustomEnterProfileZoneFunc(&NoProfileEnter);
    btSetCustomLeaveProfileZoneFunc(&NoProfileLeave);
    // Bullet calls this only for pairs in which at least one object carries the
    // CF_CUSTOM_MATERIAL_CALLBACK flag.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
    g_SDK = new (KitAllocate(sizeof(SDK))) SDK(allocator, output);
    return g_SDK;
}

void ReleasePhysicsSDK(SDK* sdk)
{
    if (!sdk)
        return;
    // The SDK was built by placement new in a kit block, so its destructor is called by hand and
    // the block is freed separately. The destructor runs first because it deletes the scenes and
    // assets, which lowers the live-block count tested below.
    sdk->~SDK();
    KitFree(sdk);
    if (sdk == g_SDK)
        g_SDK = nullptr;
    // With nothing it gave out still alive, the caller's allocator is let go and the library goes
    // back to its own allocation: Bullet used directly afterwards would otherwise call into an
    // allocator its owner may already have destroyed.
    if (!g_SDK && g_LiveBlocks.load() == 0)
    {
        g_Allocator = nullptr;
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
    }
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

SDK::SDK(Allocator& allocator, OutputStream& output) : m_Allocator(allocator), m_Output(output)
{
    m_Parameters[kParamSkinWidth] = 0.025f;
    // Sleep limits are stored squared. Scene::SetupWorldParameters takes the root, so 0.0225
    // reaches the actors as 0.15.
    m_Parameters[kParamSleepLinearVelocitySquared] = 0.15f * 0.15f;
    m_Parameters[kParamSleepAngularVelocitySquared] = 0.14f * 0.14f;
    // The sign is dropped when a scene reads this: -2 acts as a threshold speed of 2.
    m_Parameters[kParamBounceThreshold] = -2.0f;
    m_Parameters[kParamMaxAngularVelocity] = 7.0f;
    m_Parameters[kParamContinuousCollision] = 0.0f;
    m_Parameters[kParamCCDEpsilon] = 0.01f;
}

SDK::~SDK()
{
    // releaseScene removes the scene from the list before deleting it, so the loop shrinks the
    // list until it is empty.
    while (!m_Scenes.empty())
        releaseScene(*m_Scenes.back());
    for (HeightField* heightField : m_HeightFields)
        delete heightField;
    for (TriangleMesh* mesh : m_TriangleMeshes)
        delete mesh;
    for (ConvexMesh* mesh : m_ConvexMeshes)
        delete mesh;
    for (ClothMesh* mesh : m_ClothMeshes)
        delete mesh;
}

bool SDK::setParameter(int parameter, float value)
{
    // Index 0 is refused here and in getParameter, so the first slot of m_Parameters keeps its
    // initial 0.
    if (parameter <= 0 || parameter >= kParamCount)
    {
        ReportError(OutputStream::kErrorInvalidParameter, "setParameter: unknown parameter", __FILE__, __LINE__);
        return false;
    }
    m_Parameters[parameter] = value;
    return true;
}

float SDK::getParameter(int parameter) const
{
    if (parameter <= 0 || parameter >= kParamCount)
        return 0;
    return m_Parameters[parameter];
}

Scene* SDK::createScene(const SceneDesc& desc)
{
    Scene* scene = new Scene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void SDK::releaseScene(Scene& scene)
{
    // A scene that is not in the list is left alone.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        if (m_Scenes[i] == &scene)
        {
            m_Scenes.erase(m_Scenes.begin() + i);
            delete &scene;
            return;
        }
    }
}

// Skeletons are not kept in a list: the SDK's destructor does not delete them, and the caller has
// to hand each one back to releaseCCDSkeleton.
CCDSkeleton* SDK::createCCDSkeleton(const Vec3* points, int pointCount, const uint32_t* triangles, int triangleCount)
{
    if (!points || !triangles || pointCount <= 0 || triangleCount <= 0)
    {
        ReportError(OutputStream::kErrorInvalidParameter, "createCCDSkeleton: empty mesh", __FILE__, __LINE__);
        return nullptr;
    }
    return new CCDSkeleton(points, pointCount, triangles, triangleCount);
}

void SDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
{
    delete &skeleton;
}

HeightField* SDK::createHeightField(const HeightFieldDesc& desc)
{
    HeightField* heightField = new HeightField(*this);
    // A height field that fails to load is deleted before it reaches the list, so the list holds
    // only loaded ones.
    if (!heightField->loadFromDesc(desc))
    {
        delete heightField;
        return nullptr;
    }
    m_HeightFields.push_back(heightField);
    return heightField;
}

bool SDK::ownsHeightField(const HeightField* heightField) const
{
    // Only addresses are compared and the pointer is not followed.
    return std::find(m_HeightFields.begin(), m_HeightFields.end(), heightField) != m_HeightFields.end();
}

bool SDK::releaseHeightField(HeightField& heightField)
{
    auto it = std::find(m_HeightFields.begin(), m_HeightFields.end(), &heightField);
    if (it == m_HeightFields.end())
        return false;
    // Deleting a referenced height field would leave its shapes with a dangling pointer. The count
    // must be 0 first.
    if (heightField.getReferenceCount() > 0)
    {
        ReportError(OutputStream::kErrorInvalidOperation,
                    "releaseHeightField: shapes still use the height field; release them first", __FILE__, __LINE__);
        return false;
    }
    m_HeightFields.erase(it);
    delete &heightField;
    return true;
}

TriangleMesh* SDK::createTriangleMesh(Stream& stream)
{
    // Starts as an empty string so that building the message below works even if the reader sets
    // no reason.
    const char* error = "";
    TriangleMesh* mesh = ReadTriangleMesh(stream, error);
    if (!mesh)
    {
        ReportError(OutputStream::kErrorInvalidParameter, (std::string("createTriangleMesh: ") + error).c_str(), __FILE__,
                    __LINE__);
        return nullptr;
    }
    m_TriangleMeshes.push_back(mesh);
    return mesh;
}

ConvexMesh* SDK::createConvexMesh(Stream& stream)
{
    const char* error = "";
    ConvexMesh* mesh = ReadConvexMesh(stream, error);
    if (!mesh)
    {
        ReportError(OutputStream::kErrorInvalidParameter, (std::string("createConvexMesh: ") + error).c_str(), __FILE__,
                    __LINE__);
        return nullptr;
    }
    m_ConvexMeshes.push_back(mesh);
    return mesh;
}

namespace
{
// Shared by the three mesh kinds. A mesh missing from the list gives false without a report, a
// referenced one gives false with an error prefixed by what, and only an unreferenced one is
// erased and deleted.
template <class Mesh>
bool ReleaseMesh(const SDK& sdk, std::vector<Mesh*>& meshes, Mesh& mesh, const char* what)
{
    auto it = std::find(meshes.begin(), meshes.end(), &mesh);
    if (it == meshes.end())
        return false;
    if (mesh.getReferenceCount() > 0)
    {
        std::string message = what;
        message += ": shapes still use the mesh; release them first";
        sdk.ReportError(OutputStream::kErrorInvalidOperation, message.c_str(), __FILE__, __LINE__);
        return false;
    }
    meshes.erase(it);
    delete &mesh;
    return true;
}
} // namespace

bool SDK::releaseTriangleMesh(TriangleMesh& mesh)
{
    return ReleaseMesh(*this, m_TriangleMeshes, mesh, "releaseTriangleMesh");
}

bool SDK::releaseConvexMesh(ConvexMesh& mesh)
{
    return ReleaseMesh(*this, m_ConvexMeshes, mesh, "releaseConvexMesh");
}

ClothMesh* SDK::createClothMesh(Stream& stream)
{
    const char* error = "";
    ClothMesh* mesh = ReadClothMesh(stream, error);
    if (!mesh)
    {
        ReportError(OutputStream::kErrorInvalidParameter, error, __FILE__, __LINE__);
        return nullptr;
    }
    m_ClothMeshes.push_back(mesh);
    return mesh;
}

bool SDK::releaseClothMesh(ClothMesh& mesh)
{
    return ReleaseMesh(*this, m_ClothMeshes, mesh, "releaseClothMesh");
}

void SDK::ReportError(int code, const char* message, const char* file, int line) const
{
    m_Output.ReportError(code, message, file, line);
}
} // namespace PhysicsKit
