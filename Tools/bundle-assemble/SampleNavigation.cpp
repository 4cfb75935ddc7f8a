/*
 * Reads the navigation entries of a scene description: bakes the meshes of named scene objects
 * into one navigation mesh, and sets up agents, obstacles and off-mesh links from their JSON. Each
 * public function wraps the caller's place and what in a Problem and returns false at the first
 * thing wrong. An absent optional key leaves its value alone, so the defaults are whatever the
 * target or the settings struct already holds. The scene objects must exist before a bake or a
 * link is read, since both find them through objectNamed.
 */
#include "Tools/bundle-assemble/SampleNavigation.h"

#include <cmath>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Navigation/Bake/NavMeshBaker.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Tools/bundle-assemble/DescriptionProblem.h"

using nlohmann::json;

namespace
{
using Problem = DescriptionProblem;

// A finite number under the key, or the fallback when the key is absent.
bool OptionalNumber(const json& entry, const char* key, const std::string& where, float& value, Problem& fail)
{
    // The contains check has to come first: operator[] on a const json has undefined behaviour for
    // a missing key. A key present with null is not absent, and fails the number check below.
    if (!entry.contains(key))
        return true;
    if (!entry[key].is_number() || !std::isfinite(entry[key].get<double>()))
        return fail(where + "." + key, "must be a number");
    value = entry[key].get<float>();
    return true;
}

// Follows OptionalNumber's contract for booleans: an absent key keeps the caller's value, and 0, 1
// or "true" in quotes is refused rather than converted.
bool OptionalFlag(const json& entry, const char* key, const std::string& where, bool& value, Problem& fail)
{
    if (!entry.contains(key))
        return true;
    if (!entry[key].is_boolean())
        return fail(where + "." + key, "must be true or false");
    value = entry[key].get<bool>();
    return true;
}

// The object's mesh in world space, appended to the bake input.
bool AppendWorldMesh(Corva::GameObject& object, const std::string& where, NavMeshBakeInput& input, Problem& fail)
{
    // The cast relies on the lookup being by MeshFilter's own class ID. An object without a
    // filter, a filter without a mesh and a mesh without vertices all end in the same message.
    auto* filter = static_cast<MeshFilter*>(object.GetComponentDerivedFrom(MeshFilter::ClassID));
    Mesh* mesh = filter ? filter->GetSharedMesh().Resolve() : nullptr;
    if (!mesh || mesh->GetVertexCount() == 0)
        return fail(where, "must name an object with a mesh");
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->ExtractVertexArray(positions.data());
    MeshIndexList triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    // Position, turn and scale, the parents' included, go into the baked points, so the hierarchy
    // must be in its final placement by now.
    const Matrix4x4f& toWorld = object.GetTransform()->GetLocalToWorldMatrix();
    // Taken before this object's vertices are appended. The list is flat, three floats to a
    // vertex: after a cube of 24 vertices it holds 72 floats, so the next object's base is 24 and
    // its index 5 becomes 29.
    const int base = int(input.vertices.size() / 3);
    for (const Vector3f& position : positions)
    {
        const Vector3f world = toWorld.MultiplyPoint3(position);
        input.vertices.insert(input.vertices.end(), {world.x, world.y, world.z});
    }
    for (UInt32 index : triangles)
        input.triangles.push_back(base + int(index));
    return true;
}
} // namespace

// Gathers all the objects' triangles into one input, checks the settings, then bakes. An object
// listed twice is appended twice.
bool BakeNavMeshAsset(const json& entry, const std::string& where,
                      const std::function<Corva::GameObject*(const std::string&)>& objectNamed, NavMesh& mesh,
                      std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("objects") || !entry["objects"].is_array() || entry["objects"].empty())
        return fail(where + ".objects", "must be a list of scene objects with meshes");
    NavMeshBakeInput input;
    const json& objects = entry["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const std::string at = where + ".objects[" + std::to_string(i) + "]";
        // An entry that is no string takes the same path as an unknown name: a null object and one
        // message.
        Corva::GameObject* object = objects[i].is_string() ? objectNamed(objects[i].get<std::string>()) : nullptr;
        if (!object)
            return fail(at, "must name an object of the scene");
        // AppendWorldMesh has already reported the problem under this entry's place.
        if (!AppendWorldMesh(*object, at, input, fail))
            return false;
    }
    NavMeshBakeSettings settings;
    // The chain stops at the first bad value, so that one is reported even when later ones are
    // wrong too.
    if (!OptionalNumber(entry, "agentRadius", where, settings.agentRadius, fail) ||
        !OptionalNumber(entry, "agentHeight", where, settings.agentHeight, fail) ||
        !OptionalNumber(entry, "agentClimb", where, settings.agentClimb, fail) ||
        !OptionalNumber(entry, "maxSlope", where, settings.maxSlope, fail) ||
        !OptionalNumber(entry, "cellSize", where, settings.cellSize, fail) ||
        !OptionalNumber(entry, "cellHeight", where, settings.cellHeight, fail))
        return false;
    // Recast needs room for at least a cell of each; anything finer than a millimetre is a typo.
    if (!(settings.cellSize >= 0.001f) || !(settings.cellHeight >= 0.001f))
        return fail(where, "needs a cellSize and cellHeight of at least 0.001");
    // Written as negated comparisons so that a NaN, for which every comparison is false, would be
    // refused as well. A radius or climb of 0 passes, a height of 0 does not; a slope of 89.9
    // passes, 0 and 90 do not.
    if (!(settings.agentRadius >= 0) || !(settings.agentHeight > 0) || !(settings.agentClimb >= 0) ||
        !(settings.maxSlope > 0 && settings.maxSlope < 90))
        return fail(where, "needs an agentRadius and agentClimb of at least 0, an agentHeight above 0 and a maxSlope "
                           "between 0 and 90");
    BakedNavMesh baked;
    if (!BakeNavMesh(input, settings, baked))
        return fail(where, "gave no walkable surface");
    // The mesh asset is touched only here, so each failure above leaves it as the caller passed
    // it.
    const std::vector<UInt8> set = WriteMeshSet(baked);
    mesh.SetMeshData(set.data(), set.size());
    return true;
}

// Writes straight into the agent's members, so when a later key is bad the earlier ones have
// already been set; the caller should not use the agent after false.
bool FillNavMeshAgent(const json& entry, const std::string& where, NavMeshAgent& agent, std::string& place,
                      std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!OptionalNumber(entry, "radius", where, agent.m_Radius, fail) ||
        !OptionalNumber(entry, "height", where, agent.m_Height, fail) ||
        !OptionalNumber(entry, "baseOffset", where, agent.m_BaseOffset, fail) ||
        !OptionalNumber(entry, "speed", where, agent.m_Speed, fail) ||
        !OptionalNumber(entry, "angularSpeed", where, agent.m_AngularSpeed, fail) ||
        !OptionalNumber(entry, "acceleration", where, agent.m_Acceleration, fail) ||
        !OptionalNumber(entry, "stoppingDistance", where, agent.m_StoppingDistance, fail))
        return false;
    if (entry.contains("obstacleAvoidanceType"))
    {
        const json& type = entry["obstacleAvoidanceType"];
        // The type is tested before the value is read, and a number written as 2.0 is no integer
        // to the JSON library. 0 and 4 pass, -1 and 5 are refused.
        if (!type.is_number_integer() || type.get<int>() < 0 || type.get<int>() > 4)
            return fail(where + ".obstacleAvoidanceType", "must be 0 to 4");
        agent.m_ObstacleAvoidanceType = type.get<int>();
    }
    if (entry.contains("autoBraking"))
    {
        if (!entry["autoBraking"].is_boolean())
            return fail(where + ".autoBraking", "must be true or false");
        agent.m_AutoBraking = entry["autoBraking"].get<bool>();
    }
    return true;
}

bool FillNavMeshObstacle(const json& entry, const std::string& where, NavMeshObstacle& obstacle, std::string& place,
                         std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    // The values are read into locals that start from the obstacle's own, so a bad key changes
    // nothing and an absent one is set back to what it was.
    float radius = obstacle.GetRadius(), height = obstacle.GetHeight(), threshold = obstacle.GetMoveThreshold();
    bool carve = obstacle.GetCarve();
    if (!OptionalNumber(entry, "radius", where, radius, fail) || !OptionalNumber(entry, "height", where, height, fail) ||
        !OptionalNumber(entry, "moveThreshold", where, threshold, fail) || !OptionalFlag(entry, "carve", where, carve, fail))
        return false;
    obstacle.SetRadius(radius);
    obstacle.SetHeight(height);
    obstacle.SetMoveThreshold(threshold);
    obstacle.SetCarve(carve);
    // Runs after all four setters, so it sees the final combination and not a half-filled
    // obstacle.
    obstacle.CheckConsistency();
    return true;
}

bool FillOffMeshLink(const json& entry, const std::string& where,
                     const std::function<Corva::GameObject*(const std::string&)>& objectNamed, OffMeshLink& link,
                     std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    // Both ends are required. The key is made a std::string for the comparison below because
    // comparing two char pointers would compare addresses, not text.
    for (const char* key : {"start", "end"})
    {
        Corva::GameObject* end = entry.contains(key) && entry[key].is_string() ? objectNamed(entry[key].get<std::string>()) : nullptr;
        if (!end)
            return fail(where + "." + key, "must name a scene object");
        (std::string(key) == "start" ? link.m_Start : link.m_End) = PPtr<Transform>(end->GetTransform());
    }
    if (entry.contains("layer"))
    {
        const json& layer = entry["layer"];
        if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
            return fail(where + ".layer", "must be a navigation layer, 0 to 31");
        // The range check above makes this cast keep the value: a negative layer would turn into a
        // huge unsigned one.
        link.m_NavMeshLayer = (UInt32)layer.get<int>();
    }
    if (!OptionalNumber(entry, "costOverride", where, link.m_CostOverride, fail) ||
        !OptionalFlag(entry, "biDirectional", where, link.m_BiDirectional, fail) ||
        !OptionalFlag(entry, "activated", where, link.m_Activated, fail) ||
        !OptionalFlag(entry, "autoUpdatePositions", where, link.m_AutoUpdatePositions, fail))
        return false;
    // Comes last so that the ends, layer, cost and flags are all in place when it runs.
    link.CheckConsistency();
    return true;
}
