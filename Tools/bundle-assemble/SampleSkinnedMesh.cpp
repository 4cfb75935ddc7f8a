#include "Tools/bundle-assemble/SampleSkinnedMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

using nlohmann::json;

namespace
{
struct Problem
{
    std::string& place;
    std::string& what;

    bool operator()(const std::string& where, const std::string& message)
    {
        place = where;
        what = message;
        return false;
    }
};

struct BarGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<BoneInfluence> skin;
    std::vector<SInt32> triangles;

    void Add(const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        const float second = std::clamp((position.y - BarShape::kBlendStart) / (BarShape::kBlendEnd - BarShape::kBlendStart),
                                        0.0f, 1.0f);
        BoneInfluence influence{};
        const bool secondFirst = second > 1.0f - second;
        influence.weight[0] = secondFirst ? second : 1.0f - second;
        influence.weight[1] = secondFirst ? 1.0f - second : second;
        influence.boneIndex[0] = secondFirst ? 1 : 0;
        influence.boneIndex[1] = secondFirst ? 0 : 1;
        skin.push_back(influence);
    }
};

// Each face is a square around its normal n with edges u and v (n = u x v), as the sample cube's.
BarGeometry Bar()
{
    const float h = BarShape::kWidth * 0.5f;
    BarGeometry bar;
    struct Side
    {
        Vector3f n, u;
    };
    const Side sides[4] = {{Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
                           {Vector3f(-1, 0, 0), Vector3f(0, 0, 1)},
                           {Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
                           {Vector3f(0, 0, -1), Vector3f(-1, 0, 0)}};
    for (const Side& side : sides)
    {
        const SInt32 first = SInt32(bar.positions.size());
        for (int ring = 0; ring <= BarShape::kSegments; ++ring)
        {
            const float y = BarShape::kLength * float(ring) / float(BarShape::kSegments);
            for (float across : {-1.0f, 1.0f})
                bar.Add(side.n * h + side.u * (across * h) + Vector3f(0, y, 0), side.n,
                        Vector2f(across * 0.5f + 0.5f, y / BarShape::kLength));
        }
        for (SInt32 ring = 0; ring < BarShape::kSegments; ++ring)
        {
            const SInt32 a = first + 2 * ring, b = a + 1, c = a + 3, d = a + 2;
            for (SInt32 index : {a, b, c, a, c, d})
                bar.triangles.push_back(index);
        }
    }
    struct Cap
    {
        float y;
        Vector3f n, u, v;
    };
    const Cap caps[2] = {{BarShape::kLength, Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
                         {0.0f, Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}};
    for (const Cap& cap : caps)
    {
        const SInt32 first = SInt32(bar.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
            bar.Add(Vector3f(0, cap.y, 0) + cap.u * (corner[0] * h) + cap.v * (corner[1] * h), cap.n,
                    Vector2f(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f));
        for (SInt32 index : {0, 1, 2, 0, 2, 3})
            bar.triangles.push_back(first + index);
    }
    return bar;
}

// The transform at a path of names below the root ("A/B": the child A's child B), null when none.
Transform* Below(Transform& root, const std::string& path)
{
    Transform* at = &root;
    size_t start = 0;
    while (at && start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Transform* found = nullptr;
        for (int c = 0; c < at->GetChildCount() && !found; ++c)
            if (Transform* child = at->GetChild(c))
                if (child->GetGameObject() && name == child->GetGameObject()->GetName())
                    found = child;
        at = found;
        start = end + 1;
    }
    return path.empty() ? nullptr : at;
}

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

bool FillSkinnedSampleMesh(Mesh& mesh, const std::string& kind)
{
    if (kind != "bar")
        return false;
    const BarGeometry bar = Bar();
    const UInt32 count = UInt32(bar.positions.size());
    mesh.SetVertices(bar.positions.data(), count);
    mesh.SetNormals(bar.normals.data(), count);
    mesh.SetUVChannel(0, bar.uvs.data(), count);
    mesh.SetTrianglesFromScript(bar.triangles.data(), UInt32(bar.triangles.size()));
    mesh.SetBoneWeights(bar.skin.data(), count);
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetTranslate(Vector3f(0, -BarShape::kJoint, 0));
    mesh.SetBindposes(bindPoses, 2);
    dynamic_array<UInt32>& hashes = mesh.GetBoneNameHashes();
    hashes.clear();
    hashes.push_back(tarvolo::CRC32String("Bone1"));
    hashes.push_back(tarvolo::CRC32String("Bone1/Bone2"));
    mesh.RecalculateBounds();
    return true;
}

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
    renderer.SetMesh(mesh);
    if (entry.contains("bones"))
    {
        const json& bones = entry["bones"];
        if (!bones.is_array())
            return fail(where + ".bones", "must be a list of paths below the object");
        if (!bones.empty() && bones.size() != mesh->GetBindposes().size())
            return fail(where + ".bones", "must name " + std::to_string(mesh->GetBindposes().size()) +
                                              " bones, one per bind pose of the mesh, or none");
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
