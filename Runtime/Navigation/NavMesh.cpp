/*
 * Turns the serialized tile container into live navigation objects and tears them down again.
 * LoadData starts with UnloadData, then builds the mesh, the query on it and, if heightmaps exist,
 * the height query. Errors pass through FailLoad, which logs and then unloads, so a failed load
 * leaves no half-built state. The three object pointers are either owned here or null.
 */
#include "Runtime/Navigation/NavMesh.h"

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NavMesh, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

namespace
{
constexpr UInt32 kVectorMeta = 0x200000;
constexpr float kVerticalOffsetFactor = 1.05f;
} // namespace

template <class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", kVectorMeta);
    transfer.Transfer(terrainData, "terrainData");
}

NavMesh::NavMesh(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode)
{
}

NavMesh::~NavMesh()
{
    UnloadData();
}

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

void NavMesh::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    LoadData();
}

// Replaces only the stored bytes; the live mesh stays as it was until LoadData runs.
void NavMesh::SetMeshData(const UInt8* data, size_t size)
{
    m_MeshData.assign(data, data + size);
}

void NavMesh::FailLoad(const std::string& problem)
{
    std::string message = "Creating NavMesh failed";
    if (!problem.empty())
        message += std::string(": NavMesh '") + GetName() + "': " + problem;
    ErrorStringObject(message.c_str(), GetInstanceID());
    UnloadData();
}

void NavMesh::LoadData()
{
    UnloadData();
    if (m_MeshData.empty())
        return;
    m_Mesh = DetourMesh::Create();
    if (!m_Mesh)
    {
        FailLoad("out of memory");
        return;
    }
    std::string problem;
    if (dtStatusFailed(LoadMeshSet(m_Mesh, m_MeshData.data(), m_MeshData.size(), &problem)))
    {
        FailLoad(problem);
        return;
    }
    // A valid container without tiles is not an error: the mesh is dropped quietly and nothing is
    // logged.
    if (m_Mesh->CountLoadedTiles() == 0)
    {
        UnloadData();
        return;
    }
    m_Query = dtAllocNavMeshQuery();
    if (!m_Query || dtStatusFailed(m_Query->init(m_Mesh, kQueryNodeCount)))
    {
        FailLoad("the query could not be made");
        return;
    }
    const dtNavMesh& mesh = *m_Mesh;
    // Slot 0 supplies the climb height for the whole mesh; without a tile there, mesh and query
    // stay usable but no height query is made.
    const dtMeshTile* first = mesh.getTile(0);
    if (!first || !first->header)
        return;
    // This tile format has no height-mesh flag: only terrains call for a height query.
    if (m_Heightmaps.empty())
        return;
    // With a walkableClimb of 0.4 the height query gets 0.42.
    m_HeightQuery = NewObjectWithLabel<HeightMeshQuery>(kMemNavigation, &m_Heightmaps,
                                                         first->header->walkableClimb * kVerticalOffsetFactor);
}

void NavMesh::UnloadData()
{
    // The manager is told while the mesh still exists, since the next step destroys it.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->OnNavMeshUnloading(m_Mesh);
    DetourMesh::Destroy(m_Mesh);
    m_Mesh = nullptr;
    dtFreeNavMeshQuery(m_Query);
    m_Query = nullptr;
    DeleteObjectWithLabel(m_HeightQuery, kMemNavigation);
    m_HeightQuery = nullptr;
}
