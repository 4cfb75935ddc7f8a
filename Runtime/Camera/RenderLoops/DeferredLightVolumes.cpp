/*
 * Builds the light volume geometry in code and hands it out as Mesh objects. A request runs from
 * GetLightVolumeMesh to MakeMesh, which takes corners and triangles from BuildLightVolume and
 * loads them into a new object. Meshes are remembered by instance ID and not by pointer, so a
 * request looks the object up again and rebuilds it when the ID no longer resolves. The resource
 * name ties the parts together: it is both the key searched for in the built-in table and the name
 * given to the mesh.
 */
#include "Runtime/Camera/RenderLoops/DeferredLightVolumes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"

namespace
{
constexpr int kMeshClassID = 43;

// Instance IDs of the meshes made without a resource-table entry to carry them; main thread only.
int s_LocalMeshes[kLightVolumeCount] = {};

void Icosahedron(std::vector<Vector3f>& positions, std::vector<int32_t>& indices)
{
    // The golden ratio, about 1.618. It puts the twelve corners at distance sqrt(1 + t * t), about
    // 1.902, which the loop below divides out to reach the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    positions = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
               3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (Vector3f& p : positions)
        p = p / Magnitude(p);
}

// Each triangle into four, the new corners pushed out to the unit sphere.
void Subdivide(std::vector<Vector3f>& positions, std::vector<int32_t>& indices)
{
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
        // The smaller index goes first, so the two triangles that share an edge find the same key
        // and reuse one corner. The icosahedron's 12 corners and 30 edges thus become 42 corners
        // and 80 triangles without duplicates.
        const std::pair<int, int> key(std::min(a, b), std::max(a, b));
        auto found = midpoints.find(key);
        if (found != midpoints.end())
            return found->second;
        const Vector3f m = (positions[a] + positions[b]) * 0.5f;
        positions.push_back(m / Magnitude(m));
        midpoints[key] = (int)positions.size() - 1;
        return (int)positions.size() - 1;
    };
    std::vector<int32_t> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        out.insert(out.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    indices.swap(out);
}

// Scales a convex hull about the origin until its nearest face plane lies at distance 1.
void EncloseUnitBall(std::vector<Vector3f>& positions, const std::vector<int32_t>& indices)
{
    // Corners on the unit sphere leave the faces inside it. For the icosahedron the nearest plane
    // is about 0.795 from the origin, so its corners move out to about 1.258.
    float nearest = INFINITY;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector3f& a = positions[indices[i]];
        const Vector3f n = Normalize(Cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a));
        nearest = std::min(nearest, std::fabs(Dot(n, a)));
    }
    for (Vector3f& p : positions)
        p = p / nearest;
}

Mesh* MakeMesh(LightVolumeKind kind, int instanceID)
{
    // A non-zero instanceID is the one a resource-table entry carries, so looking that entry up
    // afterwards finds this object.
    auto* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID, instanceID, kMemBaseObject, kCreateAndRegister));
    if (mesh == nullptr)
        return nullptr;
    mesh->ResetToDefaults();
    mesh->SetName(LightVolumeResourceName(kind));
    mesh->SetHideFlags(kHideFlagsInternal);
    std::vector<Vector3f> positions;
    std::vector<int32_t> indices;
    BuildLightVolume(kind, positions, indices);
    mesh->SetVertices(positions.data(), (UInt32)positions.size());
    mesh->SetSubMeshCount(1);
    mesh->SetIndicesFromScript(indices.data(), (UInt32)indices.size(), 0, kTopologyTriangles);
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

const char* LightVolumeResourceName(LightVolumeKind kind)
{
    switch (kind)
    {
    case kLightVolumeIcosahedron: return "icosahedron.fbx";
    case kLightVolumeIcosphere: return "icosphere.fbx";
    default: return "pyramid.fbx";
    }
}

void BuildLightVolume(LightVolumeKind kind, std::vector<Vector3f>& positions, std::vector<int32_t>& indices)
{
    // The pyramid must not go through EncloseUnitBall: its side faces pass through the origin, so
    // the nearest distance would be 0 and the scaling would divide by it.
    if (kind == kLightVolumePyramid)
    {
        positions = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
        indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
        return;
    }
    Icosahedron(positions, indices);
    if (kind == kLightVolumeIcosphere)
        Subdivide(positions, indices);
    EncloseUnitBall(positions, indices);
}

Mesh* GetLightVolumeMesh(LightVolumeKind kind)
{
    const char* name = LightVolumeResourceName(kind);
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (resources.IsBuilt())
        for (const BuiltinResource& entry : resources.GetEntries())
            if (entry.classID == kMeshClassID && entry.instanceID != 0 && std::string(entry.name) == name)
            {
                // The resource file does not hold these meshes: the entry's object is made here.
                if (FindInstanceID(entry.instanceID) == nullptr)
                    MakeMesh(kind, entry.instanceID);
                return static_cast<Mesh*>(resources.GetResource(kMeshClassID, name));
            }
    // Reached when the table is not built or has no matching entry with an ID.
    Object* local = s_LocalMeshes[kind] != 0 ? FindInstanceID(s_LocalMeshes[kind]) : nullptr;
    if (local == nullptr)
    {
        Mesh* mesh = MakeMesh(kind, 0);
        // A failed build stores 0, so the next request tries again.
        s_LocalMeshes[kind] = mesh != nullptr ? mesh->GetInstanceID() : 0;
        return mesh;
    }
    return static_cast<Mesh*>(local);
}
