// Primitives made with the real mesh filter and mesh renderer classes: the built-in mesh of each
// shape's file name from the engine's resource table, the default diffuse material in slot 0, and
// real colliders for the cube, sphere, capsule and cylinder, and the mesh colliders that do not exist
// here skipped without harm.
#include <gtest/gtest.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Camera/Primitives/CreatePrimitive.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsModuleRegistration.h"
#include "Runtime/Physics/SphereCollider.h"

namespace
{
// Sets up the engine classes and the built-in resource table, and cleans up what each test made.
// Tests add their game objects to "made" themselves, right after the null check, so that a later
// failing assertion still gets them destroyed.
class Primitives : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // SetUp runs for each test but classes are registered once per process; the function-local
        // static runs the lambda on the first pass only.
        static const bool once = [] {
            RegisterPhysicsClasses();
            RegisterShaderClasses();
            RegisterMaterialClass();
            return true;
        }();
        (void)once;
        MeshRendererTesting::EnsureEngineInitialized();
        PersistentManagerTest::SetUp();
        // ProvideBuiltinMesh walks the entries of this table, and CreatePrimitive asks for a mesh
        // only when the manager is built.
        InitializeBuiltinResources();
    }
    void TearDown() override
    {
        // Game objects go before the meshes, because their filters, renderers and colliders still
        // refer to them. The base class is torn down last.
        for (Corva::GameObject* gameObject : made)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        for (Object* object : meshes)
            DestroySingleObject(object);
        PersistentManagerTest::TearDown();
    }

    // A mesh living under the instance ID the resource table gives the named entry, as if loaded.
    Mesh* ProvideBuiltinMesh(const char* name)
    {
        for (const BuiltinResource& entry : GetBuiltinResourceManager().GetEntries())
            if (entry.classID == Mesh::ClassID && std::string(entry.name) == name)
            {
                // Takes the instance ID from the table entry instead of a fresh one, so that a
                // lookup of the built-in resource finds this object and does not need the resource
                // file.
                auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, entry.instanceID, kMemBaseObject,
                                                                 kCreateAndRegister));
                mesh->ResetToDefaults();
                meshes.push_back(mesh);
                return mesh;
            }
        // Null means that the table has no mesh entry of that name; callers assert on it.
        return nullptr;
    }

    std::vector<Corva::GameObject*> made;
    std::vector<Object*> meshes;
};
}  // namespace

// Repeats the shape table with literal values instead of sharing it, so that a changed row or
// order in CreatePrimitive shows up here.
TEST_F(Primitives, EachShapeGetsItsBuiltinMeshAndTheDefaultDiffuseMaterial)
{
    struct Shape
    {
        unsigned type;
        const char* name;
        const char* mesh;
    };
    const Shape shapes[] = {{0, "Sphere", "New-Sphere.fbx"}, {1, "Capsule", "New-Capsule.fbx"},
                            {2, "Cylinder", "New-Cylinder.fbx"}, {3, "Cube", "Cube.fbx"},
                            {4, "Plane", "New-Plane.fbx"}, {5, "Quad", "Quad.fbx"}};
    Corva::Material* diffuse = Corva::Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(diffuse, nullptr);
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        // The mesh has to exist before CreatePrimitive runs, since the filter's reference is set
        // from the lookup made during creation.
        Mesh* mesh = ProvideBuiltinMesh(shape.mesh);
        ASSERT_NE(mesh, nullptr) << "the resource table lists " << shape.mesh;
        CoreTesting::LogCapture log;
        Corva::GameObject* gameObject = CreatePrimitive(shape.type);
        ASSERT_NE(gameObject, nullptr);
        made.push_back(gameObject);
        EXPECT_STREQ(gameObject->GetName(), shape.name);
        auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentDerivedFrom(MeshFilter::ClassID));
        auto* renderer = static_cast<MeshRenderer*>(gameObject->GetComponentDerivedFrom(MeshRenderer::ClassID));
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        // The provided mesh carries the ID of the named table entry, so equal IDs show that the
        // shape asked for the right file name.
        EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
        // Fatal on a mismatch, so that GetMaterial(0) on the next line is not called without a
        // slot 0.
        ASSERT_EQ(renderer->GetMaterialCount(), 1);
        EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), diffuse->GetInstanceID());
        // The filter hands its mesh to the renderer beside it.
        EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
    }
}

// Makes a cube without calling ProvideBuiltinMesh first, so the lookup yields null and the filter
// is given ID 0.
TEST_F(Primitives, AMissingBuiltinMeshLeavesTheReferenceEmpty)
{
    // The resource file does not exist here: the entry resolves to nothing.
    CoreTesting::LogCapture log;
    Corva::GameObject* gameObject = CreatePrimitive(3);
    ASSERT_NE(gameObject, nullptr);
    made.push_back(gameObject);
    auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentDerivedFrom(MeshFilter::ClassID));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), 0);
    auto* renderer = static_cast<MeshRenderer*>(gameObject->GetComponentDerivedFrom(MeshRenderer::ClassID));
    ASSERT_NE(renderer, nullptr);
    // The missing mesh does not stop the later steps: the renderer still gets its one material.
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}

// 6 is the first number past the table's last row, 5. 0xFFFFFFFF is what -1 turns into as an
// unsigned, so a negative number from a caller is covered as well. The empty log shows that the
// refusal is silent and comes before any component is added.
TEST_F(Primitives, ATypeAboveFiveMakesNothing)
{
    CoreTesting::LogCapture log;
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(0xFFFFFFFFu), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// Checks the collider class, that a physics shape exists at once, and the sizes. The solid shapes
// are made before any mesh is provided, so their sizes do not depend on mesh bounds; the flat
// shapes need a filled mesh and come second.
TEST_F(Primitives, SolidShapesGetRealCollidersWithCapsulesTwoHigh)
{
    struct Case
    {
        unsigned type;
        int colliderClass;
    };
    const Case cases[] = {{0, SphereCollider::ClassID}, {1, CapsuleCollider::ClassID}, {2, CapsuleCollider::ClassID},
                          {3, BoxCollider::ClassID}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Corva::GameObject* gameObject = CreatePrimitive(c.type);
        ASSERT_NE(gameObject, nullptr);
        made.push_back(gameObject);
        // Looks up by the base class so that any collider is found; the class ID check below then
        // tells which one it is.
        auto* collider = static_cast<Collider*>(gameObject->GetComponentDerivedFrom(Collider::ClassID));
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->GetClassID(), c.colliderClass);
        ASSERT_NE(collider->GetShape(), nullptr) << "an active primitive collides at once";
        if (c.colliderClass == CapsuleCollider::ClassID)
        {
            auto* capsule = static_cast<CapsuleCollider*>(collider);
            EXPECT_FLOAT_EQ(capsule->GetHeight(), 2);
            EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.5f);
            // The physics shape measures only the straight part: height 2 less two caps of radius
            // 0.5 leaves 1. The component's own height counts the caps.
            EXPECT_FLOAT_EQ(collider->GetShape()->getHeight(), 1) << "the cylinder part between the caps";
        }
        else if (c.colliderClass == SphereCollider::ClassID)
            EXPECT_FLOAT_EQ(static_cast<SphereCollider*>(collider)->GetRadius(), 0.5f);
        else
            EXPECT_FLOAT_EQ(static_cast<BoxCollider*>(collider)->GetSize().y, 1);
    }
    // The flat shapes take mesh colliders over the filter's mesh, built-in meshes with triangles
    // among them.
    for (const char* name : {"New-Plane.fbx", "Quad.fbx"})
    {
        // Both meshes are filled before the loop below creates the objects, because the collider
        // takes the filter's mesh during creation and needs triangles to build a shape.
        Mesh* mesh = ProvideBuiltinMesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        // A square of side 1 in the plane y = 0, centred on the origin.
        const Vector3f corners[4] = {Vector3f(-0.5f, 0, -0.5f), Vector3f(-0.5f, 0, 0.5f), Vector3f(0.5f, 0, 0.5f),
                                     Vector3f(0.5f, 0, -0.5f)};
        // Two triangles share the diagonal from corner 0 to corner 2 and run around the square in
        // the same direction, so both face the same side.
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetTrianglesFromScript(triangles, 6);
        mesh->RecalculateBounds();
    }
    for (unsigned type : {4u, 5u})
    {
        Corva::GameObject* flat = CreatePrimitive(type);
        made.push_back(flat);
        auto* collider = static_cast<MeshCollider*>(flat->GetComponentDerivedFrom(MeshCollider::ClassID));
        ASSERT_NE(collider, nullptr) << type;
        auto* filter = static_cast<MeshFilter*>(flat->GetComponentDerivedFrom(MeshFilter::ClassID));
        // Rules out the case where the next check would pass only because both references are
        // empty, 0 against 0.
        EXPECT_NE(filter->GetSharedMesh().GetInstanceID(), 0) << type;
        EXPECT_EQ(collider->GetSharedMesh().GetInstanceID(), filter->GetSharedMesh().GetInstanceID()) << type;
        EXPECT_NE(collider->GetShape(), nullptr) << type << ": it collides with the mesh";
    }
}
