#pragma once
// The humanoid part of a pose description: the human (bones, hands, joint frames and factors), the
// muscle clip fields and pose-channel curves of humanoid clips, the clips the humanoid plays and the
// look-at and goal timelines.

#include <map>
#include <string>

#include "Tools/pose-view/PoseJsonReader.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
// Root's "human", after the nodes; refusals go to r.
void ReadHuman(jsonread::Reader& r, const nlohmann::json& root, PoseScene& scene);
// A curve's "channel": one of the muscle clip curve names.
bool ReadChannelTarget(jsonread::Reader& r, const nlohmann::json& entry, const std::string& path,
                       const PoseScene& scene, CurveTarget& target);
// A clip's "muscle" fields.
void ReadMuscleClip(jsonread::Reader& r, const nlohmann::json& entry, const std::string& path, const PoseScene& scene,
                    SceneClip& clip);
// Root's "humanoid", "lookAt" and "goals", after the clips.
void ReadHumanoid(jsonread::Reader& r, const nlohmann::json& root, PoseScene& scene);
} // namespace poseview
