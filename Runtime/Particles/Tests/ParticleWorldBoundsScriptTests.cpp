// A script reading renderer.bounds of a mesh renderer (the engine assembly's test variant on the
// real Mono runtime): the renderer's box while it is enabled, the mesh filter's box moved to the
// world once it is not.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The classes must be known before the host initialises the class registry.
const bool g_RendererClassesRegistered =
    (Mesh::RegisterClassCallbacks(), MeshFilter::RegisterMeshFilterClass(), MeshRenderer::RegisterMeshRendererClass(),
     true);

template <class T>
T& AddComponent(Corva::GameObject& gameObject, int classID, int label)
{
    auto* component = static_cast<T*>(Object::Produce(classID, 0, label, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}

Mesh& BoxedMesh(const Vector3f& center, const Vector3f& extents)
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->ResetToDefaults();
    const Vector3f corners[2] = {center - extents, center + extents};
    mesh->SetVertices(corners, 2);
    mesh->SetBounds(AABB(center, extents));
    return *mesh;
}

void ExpectBounds(const std::vector<float>& got, const Vector3f& center, const Vector3f& extents)
{
    ASSERT_EQ(got.size(), 6u);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(got[(size_t)k], center[k], 1e-5f) << "centre " << k;
        EXPECT_NEAR(got[(size_t)(3 + k)], extents[k], 1e-5f) << "extent " << k;
    }
}

TEST(RendererBoundsScript, AScriptReadsTheRendererBoxThenTheFiltersOnceTheRendererIsOff)
{
    (void)g_RendererClassesRegistered;
    EnsureWorld();
    Object::CallClassInitCallbacks();
    GetMessageHandler()->Initialize();

    Corva::GameObject& gameObject = MakeGameObject("bounded");
    // A quarter turn about y at (0, 0, 4): local x is world -z, local z world x.
    TransformOf(gameObject).SetPosition(Vector3f(0.0f, 0.0f, 4.0f));
    TransformOf(gameObject).SetRotation(Quaternionf(0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)));
    Mesh& filtered = BoxedMesh(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    Mesh& drawn = BoxedMesh(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.25f, 0.5f, 0.75f));
    AddComponent<MeshFilter>(gameObject, MeshFilter::ClassID, kMemBaseObject).SetSharedMesh(PPtr<Mesh>(&filtered));
    MeshRenderer& renderer = AddComponent<MeshRenderer>(gameObject, MeshRenderer::ClassID, kMemRenderer);
    renderer.SetSharedMesh(PPtr<Mesh>(&drawn));

    // |M| swaps x and z extents; M x (2, 0, 0) = (0, 0, 4 - 2).
    ExpectBounds(Floats(Call("RendererBoundsProbe", "Bounds", {Wrap(&renderer)})), Vector3f(0, 0, 4),
                 Vector3f(0.75f, 0.5f, 0.25f));
    renderer.SetEnabled(false);
    ExpectBounds(Floats(Call("RendererBoundsProbe", "Bounds", {Wrap(&renderer)})), Vector3f(0, 0, 2),
                 Vector3f(3.0f, 2.0f, 1.0f));

    DestroyObjectChecked(&gameObject, true);
    DestroySingleObject(&filtered);
    DestroySingleObject(&drawn);
}
} // namespace
