/*
 * Fills a SkinnedMeshRenderer from one JSON entry: the mesh first, then bones, root bone and
 * culling bounds. Bone and root bone paths are resolved by walking child names down from the
 * owner's transform. The first bad field ends the read with false and hands its path and complaint
 * to the caller through place and what. Whatever was set on the renderer before that point stays
 * set.
 */
#include "Tools/bundle-assemble/SampleSkinnedMesh.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Tools/bundle-assemble/DescriptionProblem.h"

using nlohmann::json;

namespace
{
using Problem = DescriptionProblem;

// The transform at a path of names below the root ("A/B": the child A's child B), null when none.
Transform* Below(Transform& root, const std::string& path)
{
    // For "A/B", of size 3, the first round looks for "A" and moves start to 2; the second looks
    // for "B" and moves start to 4, which ends the loop. A trailing slash adds a round with an
    // empty name, so "A/" is null unless A has a child without a name.
    Transform* at = &root;
    size_t start = 0;
    while (at && start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Transform* found = nullptr;
        // The first match in child order wins and nothing is retried: if the first of two children
        // called A has no B, "A/B" is null even when the second has one.
        for (int c = 0; c < at->GetChildCount() && !found; ++c)
            if (Transform* child = at->GetChild(c))
                if (child->GetGameObject() && name == child->GetGameObject()->GetName())
                    found = child;
        at = found;
        start = end + 1;
    }
    // An empty path still runs one round above, so it is refused here; the root itself can't be
    // named this way.
    return path.empty() ? nullptr : at;
}

// Writes out as it goes, so a false result can leave the first components changed.
bool Vector(const json& value, Vector3f& out)
{
    if (!value.is_array() || value.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
    {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>()))
            return false;
        out[int(i)] = value[i].get<float>();
    }
    return true;
}
} // namespace

bool FillSkinnedMeshRenderer(const json& entry, const std::string& where, Transform& owner,
                             const std::function<Mesh*(const std::string&)>& meshNamed, SkinnedMeshRenderer& renderer,
                             std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    Mesh* mesh = entry.contains("mesh") && entry["mesh"].is_string() ? meshNamed(entry["mesh"].get<std::string>()) : nullptr;
    if (!mesh)
        return fail(where + ".mesh", "must be \"bar\"");
    // The mesh goes first because the bone count and the default bounds below depend on it.
    renderer.SetMesh(mesh);
    if (entry.contains("bones"))
    {
        const json& bones = entry["bones"];
        if (!bones.is_array())
            return fail(where + ".bones", "must be a list of paths below the object");
        if (!bones.empty() && bones.size() != mesh->GetBindposes().size())
            return fail(where + ".bones", "must name " + std::to_string(mesh->GetBindposes().size()) +
                                              " bones, one per bind pose of the mesh, or none");
        // Gathered apart and handed over once every path has resolved, so a bad bone leaves the
        // renderer's bones as they were.
        dynamic_array<PPtr<Transform>> transforms;
        for (size_t i = 0; i < bones.size(); ++i)
        {
            Transform* bone = bones[i].is_string() ? Below(owner, bones[i].get<std::string>()) : nullptr;
            if (!bone)
                return fail(where + ".bones[" + std::to_string(i) + "]",
                            "must be a path below the object, got " + bones[i].dump());
            transforms.push_back(PPtr<Transform>(bone));
        }
        renderer.SetBones(transforms);
    }
    if (entry.contains("rootBone"))
    {
        Transform* root = entry["rootBone"].is_string() ? Below(owner, entry["rootBone"].get<std::string>()) : nullptr;
        if (!root)
            return fail(where + ".rootBone", "must be a path below the object, got " + entry["rootBone"].dump());
        renderer.SetRootBone(root);
    }
    // Extents of 0 pass, so a flat box is allowed; the renderer gets the mesh's bounds when the
    // entry has none.
    AABB bounds = mesh->GetBounds();
    if (entry.contains("bounds"))
    {
        const json& box = entry["bounds"];
        Vector3f center, extents;
        if (!box.is_object() || !box.contains("center") || !box.contains("extents") || !Vector(box["center"], center) ||
            !Vector(box["extents"], extents) || extents.x < 0 || extents.y < 0 || extents.z < 0)
            return fail(where + ".bounds", "must be {\"center\": [x, y, z], \"extents\": [x, y, z]} with extents of 0 or more");
        bounds = AABB(center, extents);
    }
    renderer.SetLocalAABB(bounds);
    return true;
}
