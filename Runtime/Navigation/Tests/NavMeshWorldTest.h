#pragma once
// The fixture of the agent and obstacle tests: the navigation engine, meshes baked from code and
// loaded into the manager, and components on game objects at chosen positions; the game objects go
// first at the end, then the manager's state, then the meshes.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"

namespace NavigationTesting
{
class NavMeshWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureNavigationEngine(); }
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : m_Objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        GetNavMeshManager().Cleanup();
        for (NavMesh* asset : m_Assets)
            DestroySingleObject(asset);
    }
    NavMesh& LoadMesh(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings = NavMeshBakeSettings())
    {
        NavMesh* asset = MakeLoadedAsset(WriteMeshSet(Bake(input, settings)), "Test NavMesh");
        m_Assets.push_back(asset);
        GetNavMeshManager().LoadNavMesh(asset->GetDetourMesh(), asset->GetHeightQuery());
        return *asset;
    }
    Corva::GameObject& MakeObject(const Vector3f& position, const char* name, bool active)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, active);
        m_Objects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetPosition(position);
        return gameObject;
    }
    NavMeshAgent& MakeAgent(const Vector3f& position, const char* name = "Agent", bool active = true)
    {
        Corva::GameObject& gameObject = MakeObject(position, name, active);
        auto* agent =
            static_cast<NavMeshAgent*>(Object::Produce(NavMeshAgent::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        agent->ResetToDefaults();
        gameObject.AddComponentInternal(*agent);
        return *agent;
    }

    std::vector<Corva::GameObject*> m_Objects;
    std::vector<NavMesh*> m_Assets;
};
} // namespace NavigationTesting
