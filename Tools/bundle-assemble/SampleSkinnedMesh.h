#pragma once
// The skinned meshes of a scene description, filled into the renderer's own classes (which write
// themselves):
//   an object's "skinnedMesh": {"mesh": a skinned kind of SampleMeshes.h ("bar"), "material": "<material>",
//        "bones": ["<path below the object>", ...] (one per bone of the mesh, in its order; absent or
//                 empty: the bones are the skeleton of the Animator on the object or above it,
//                 matched by the mesh's bone name hashes, as for an optimised Animator),
//        "rootBone": "<path below the object>" (default none: the object itself),
//        "bounds": {"center": [x, y, z], "extents": [x, y, z]} (the box in the root bone's space the
//                  renderer is culled by; default the mesh's bounds)}
//   read once the object's children exist.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Mesh;
class SkinnedMeshRenderer;
class Transform;

// The mesh, bones, root bone and bounds of the entry into the renderer (which the caller made with
// its material) on the object whose transform is owner; meshNamed makes or finds the mesh of a kind
// (null for a kind that is none).
bool FillSkinnedMeshRenderer(const nlohmann::json& entry, const std::string& where, Transform& owner,
                             const std::function<Mesh*(const std::string&)>& meshNamed,
                             SkinnedMeshRenderer& renderer, std::string& place, std::string& what);
