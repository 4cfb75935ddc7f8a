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
//   "animatorClips": [{"name", "sampleRate" (above 0, default 30), "loop" (default true),
//                      "bindings": [{"path" (default "", the animated object itself),
//                                    "channel": "position" | "rotation" | "scale"}],
//                      "frames": [[the values of every binding in order: 3 per position or scale,
//                                  4 per rotation (x, y, z, w)], ...] (at least two frames),
//                      "events": as a legacy clip's}]  dense curves with generic bindings, played by
//                     Animators
//   "animatorControllers": [{"name", "clips": ["<animator clip>", ...]}]  one layer, one state per
//                     clip (the first the default), no parameters
//   an object's "animator": {"controller": "<animator controller>", "applyRootMotion" (default true),
//                            "avatar": "<avatar>" (default none), "hasTransformHierarchy" (default
//                            true; false: the optimised form, whose bones exist only inside the
//                            animation runtime)}
//   "avatars": [{"name", "root": "<object name>"}]  generic avatars, each made from the hierarchy of
//                     the object named (a scene object or a prefab's, its name unique among the
//                     description's objects) once every object exists: one skeleton node per
//                     transform, the root first, then depth first in the order of "children"; a
//                     node's ID the hash of its path below the root (0 for the root), its name ID
//                     the hash of its own name (0 for the root); the rest and default poses the
//                     transforms' placements (the root's the identity); no human description and no
//                     root-motion bone
// Errors name the description's place and what was wrong with it.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Animation;
class AnimationClip;
class Animator;
class AnimatorController;
class Avatar;
class Transform;

bool FillAnimationClip(const nlohmann::json& entry, const std::string& where, AnimationClip& clip,
                       std::string& place, std::string& what);

bool FillAnimation(const nlohmann::json& entry, const std::string& where,
                   const std::function<AnimationClip*(const std::string&)>& clipNamed, Animation& animation,
                   std::string& place, std::string& what);

bool FillAnimatorClip(const nlohmann::json& entry, const std::string& where, AnimationClip& clip, std::string& place,
                      std::string& what);

bool FillAnimatorController(const nlohmann::json& entry, const std::string& where,
                            const std::function<AnimationClip*(const std::string&)>& clipNamed,
                            AnimatorController& controller, std::string& place, std::string& what);

bool FillAnimator(const nlohmann::json& entry, const std::string& where,
                  const std::function<AnimatorController*(const std::string&)>& controllerNamed, Animator& animator,
                  std::string& place, std::string& what);

// The avatar of the entry, from the hierarchy of the object objectsNamed finds by the entry's
// "root" (every object of the description by that name).
bool FillGenericAvatar(const nlohmann::json& entry, const std::string& where,
                       const std::function<std::vector<Transform*>(const std::string&)>& objectsNamed, Avatar& avatar,
                       std::string& place, std::string& what);
