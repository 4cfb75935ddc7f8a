#pragma once
// The controller part of a pose description: parameters and their timeline, states with their
// trees and transitions, go-to requests by frame and the root-motion node.

#include "Tools/pose-view/PoseJsonReader.h"
#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
// Reads root's "controller" and "rootMotion" after the nodes and clips; refusals go to r.
void ReadController(jsonread::Reader& r, const nlohmann::json& root, PoseScene& scene);
} // namespace poseview
