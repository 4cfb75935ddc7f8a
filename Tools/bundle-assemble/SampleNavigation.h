#pragma once
// The navigation of a scene description, filled into the navigation module's own classes (which
// write themselves):
//   "navMesh": {"name", "objects": ["<scene object with a mesh>", ...] (the walkable geometry and
//               its walls, taken in world space), "agentRadius" (default 0.5), "agentHeight" (2),
//               "agentClimb" (0.4), "maxSlope" (45 degrees), "cellSize" (0.1), "cellHeight" (0.05)}
//               baked with Recast into the mesh asset; the scene's navigation settings refer to it
//   an object's "navMeshAgent": {"radius", "height", "baseOffset", "speed", "angularSpeed",
//                                "acceleration", "stoppingDistance", "obstacleAvoidanceType" (0-4),
//                                "autoBraking" (each optional, the agent's defaults otherwise)}
//   an object's "navMeshObstacle": {"radius", "height", "moveThreshold", "carve" (each optional)}
//   an object's "offMeshLink": {"start", "end" (scene objects whose Transforms are the ends),
//                               "layer" (0-31), "costOverride", "biDirectional", "activated",
//                               "autoUpdatePositions" (optional but the ends)}
// Errors name the description's place and what was wrong with it.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;
class OffMeshLink;
namespace Corva
{
class GameObject;
}

bool BakeNavMeshAsset(const nlohmann::json& entry, const std::string& where,
                      const std::function<Corva::GameObject*(const std::string&)>& objectNamed, NavMesh& mesh,
                      std::string& place, std::string& what);

bool FillNavMeshAgent(const nlohmann::json& entry, const std::string& where, NavMeshAgent& agent,
                      std::string& place, std::string& what);

bool FillNavMeshObstacle(const nlohmann::json& entry, const std::string& where, NavMeshObstacle& obstacle,
                         std::string& place, std::string& what);

// The ends are named scene objects, found through objectNamed.
bool FillOffMeshLink(const nlohmann::json& entry, const std::string& where,
                     const std::function<Corva::GameObject*(const std::string&)>& objectNamed, OffMeshLink& link,
                     std::string& place, std::string& what);
