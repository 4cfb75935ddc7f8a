#pragma once
// The legacy animation of a scene description, filled into the animation module's own classes
// (which write themselves):
//   "animationClips": [{"name", "wrapMode": 0 | 1 | 2 | 4 | 8 (default 0, the clip's default),
//                       "sampleRate" (above 0, default 60),
//                       "curves": [{"path" (default "", the animated object itself),
//                                   "component": "Transform" | "MeshRenderer" | "Material",
//                                   "attribute": e.g. "localPosition.x", "localRotation.w",
//                                                "localScale.y"; for "Material" "_Color.r" (the
//                                                renderer's first material) or "[1]._Color.r",
//                                   "keys": [[time, value, inSlope, outSlope], ...] (times rising)}],
//                       "events": [{"time", "functionName", "data", "floatParameter", "intParameter"}]}]
//   an object's "animation": {"clips": ["<clip name>", ...], "clip": "<default clip>" (default the
//                             first), "playAutomatically" (default true), "cullingType": 0 | 1,
//                             "wrapMode": 0 | 1 | 2 | 4 | 8}
// Errors name the description's place and what was wrong with it.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Animation;
class AnimationClip;

bool FillAnimationClip(const nlohmann::json& entry, const std::string& where, AnimationClip& clip,
                       std::string& place, std::string& what);

bool FillAnimation(const nlohmann::json& entry, const std::string& where,
                   const std::function<AnimationClip*(const std::string&)>& clipNamed, Animation& animation,
                   std::string& place, std::string& what);
