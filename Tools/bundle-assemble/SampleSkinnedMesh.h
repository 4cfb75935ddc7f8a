#pragma once
// The skinned meshes of a scene description, filled into the renderer's own classes (which write
// themselves):
//   an object's "skinnedMesh": {"mesh": "bar", "material": "<material>",
//        "bones": ["<path below the object>", ...] (one per bone of the mesh, in its order; absent or
//                 empty: the bones are the skeleton of the Animator on the object or above it,
//                 matched by the mesh's bone name hashes, as for an optimised Animator),
//        "rootBone": "<path below the object>" (default none: the object itself),
//        "bounds": {"center": [x, y, z], "extents": [x, y, z]} (the box in the root bone's space the
//                  renderer is culled by; default the mesh's bounds)}
//   read once the object's children exist.
// The "bar" mesh: a square bar along +y from 0 to 2, 0.4 wide, in 8 segments of 0.25 (each side
// face with vertices and a normal of its own, both ends capped), skinned to two bones: 0 "Bone1" at
// the origin and 1 "Bone1/Bone2" at (0, 1, 0), named by the hashes of those paths below the skinned
// object, their bind poses the inverses of those placements. A vertex at height y has the second
// bone's weight (y - 0.5) / 1.0 clamped to 0..1 and the first bone's the rest (the heavier first).

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Mesh;
class SkinnedMeshRenderer;
class Transform;

// The bar's shape: length along +y, width, segments, and where the second bone's weight rises.
struct BarShape
{
    static constexpr float kLength = 2.0f;
    static constexpr float kWidth = 0.4f;
    static constexpr int kSegments = 8;
    static constexpr float kJoint = 1.0f;
    static constexpr float kBlendStart = 0.5f;
    static constexpr float kBlendEnd = 1.5f;
};

// The mesh of a kind a "skinnedMesh" may name ("bar"); false for any other kind, the mesh unchanged.
bool FillSkinnedSampleMesh(Mesh& mesh, const std::string& kind);

// The mesh, bones, root bone and bounds of the entry into the renderer (which the caller made with
// its material) on the object whose transform is owner; meshNamed makes or finds the mesh of a kind
// (null for a kind that is none).
bool FillSkinnedMeshRenderer(const nlohmann::json& entry, const std::string& where, Transform& owner,
                             const std::function<Mesh*(const std::string&)>& meshNamed,
                             SkinnedMeshRenderer& renderer, std::string& place, std::string& what);
