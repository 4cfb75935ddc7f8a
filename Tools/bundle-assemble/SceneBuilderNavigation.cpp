/*
 * Adds navigation to the scene: agents, obstacles, off-mesh links, the baked mesh and the settings
 * that refer to it. The Fill functions and BakeNavMeshAsset do the reading and hand back a place
 * and a message on failure, which the methods here pass to m_Description.Fail. Navigation has to
 * run after the scene's objects are built, since it finds them by name in m_SceneObjects.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Tools/bundle-assemble/SampleNavigation.h"

namespace SceneBuilding
{
// An agent or an obstacle: the navigation reader fills the component, which goes on the object enabled.
template <class T>
bool SceneBuilder::FilledNavigationComponent(
    bool (*fill)(const json& entry, const std::string& where, T& component, std::string& place, std::string& what),
    const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* component = SceneObject<T>(kMemNavigation);
    component->ResetToDefaults();
    std::string place, what;
    // A failed fill returns before the component is attached. The place comes from the reader,
    // which can point deeper into the entry than where does.
    if (!fill(entry, where, *component, place, what))
        return m_Description.Fail(place, what);
    gameObject.AddComponentInternal(*component);
    component->SetEnabled(true);
    return true;
}

bool SceneBuilder::NavMeshAgentFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    return FilledNavigationComponent<NavMeshAgent>(FillNavMeshAgent, entry, where, gameObject);
}

bool SceneBuilder::NavMeshObstacleFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    return FilledNavigationComponent<NavMeshObstacle>(FillNavMeshObstacle, entry, where, gameObject);
}

// Off-mesh links, once every object they may name as an end exists.
bool SceneBuilder::OffMeshLinks(const json& root, const std::function<Corva::GameObject*(const std::string&)>& objectNamed)
{
    // Walks the top-level objects only; an "offMeshLink" on an entry under "children" is not
    // looked at.
    const json& objects = List(root, "objects");
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const json& entry = objects[i];
        if (!entry.is_object() || !entry.contains("offMeshLink"))
            continue;
        const std::string where = "objects[" + std::to_string(i) + "].offMeshLink";
        // Null stands for a missing name, a name that is no string and a failed lookup alike, so
        // one message covers them.
        Corva::GameObject* gameObject =
            entry.contains("name") && entry["name"].is_string() ? objectNamed(entry["name"].get<std::string>()) : nullptr;
        if (!gameObject)
            return m_Description.Fail(where, "belongs to an object without a unique name");
        auto* link = SceneObject<OffMeshLink>(kMemNavigation);
        std::string place, what;
        if (!FillOffMeshLink(entry["offMeshLink"], where, objectNamed, *link, place, what))
            return m_Description.Fail(place, what);
        gameObject->AddComponentInternal(*link);
        link->SetEnabled(true);
    }
    return true;
}

// The scene's navigation mesh, baked from its objects once they all stand in place, and the
// scene's navigation settings that load it.
bool SceneBuilder::Navigation(const json& root)
{
    // Without a "navMesh" this succeeds at once: no mesh or settings are made and no off-mesh
    // links are read.
    if (!root.contains("navMesh"))
        return true;
    const json& entry = root["navMesh"];
    std::string name;
    if (!entry.is_object() || !m_Description.Text(entry, "name", "navMesh", name))
        return m_Description.Fail("navMesh", "must be an object with a name");
    auto* mesh = Asset<NavMesh>(kMemNavigation);
    mesh->SetName(name.c_str());
    auto objectNamed = [this](const std::string& wanted) -> Corva::GameObject* {
        // The list holds components as well as game objects. The class test has to come before the
        // cast, and it keeps a component from being taken for the object sought.
        for (const PendingObject& object : m_SceneObjects)
            if (object.object->GetClassID() == Corva::GameObject::ClassID && wanted == object.object->GetName())
                return static_cast<Corva::GameObject*>(object.object);
        return nullptr;
    };
    std::string place, what;
    if (!BakeNavMeshAsset(entry, "navMesh", objectNamed, *mesh, place, what))
        return m_Description.Fail(place, what);
    if (!OffMeshLinks(root, objectNamed))
        return false;
    auto* settings = SceneObject<NavMeshSettings>(kMemBaseObject);
    // The settings refer to the mesh by its instance ID, so the mesh asset has to exist first.
    // They are made last, when the bake and the links have succeeded.
    settings->SetNavMesh(PPtr<NavMesh>(mesh->GetInstanceID()));
    return true;
}

} // namespace SceneBuilding
