#pragma once
// The baked navigation data of a scene: the MSET tile container exactly as serialized and the
// terrains to sample for ground heights. Loading builds the live Detour mesh, one query on it and,
// where the asset names terrains, the height query; every reload starts from the serialized data,
// which is never modified.

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/HeightmapData.h"
#include "Runtime/Navigation/HeightMeshQuery.h"

class NavMesh : public NamedObject
{
    CORVA_OBJECT_CLASS(NavMesh, NamedObject, 194)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kQueryNodeCount = 2048;

    NavMesh(int memoryLabel, ObjectCreationMode mode);
    ~NavMesh() override;

    void OnAfterLoad(int mode) override;

    void LoadData();
    void UnloadData();

    DetourMesh* GetDetourMesh() const { return m_Mesh; }
    dtNavMeshQuery* GetDetourQuery() const { return m_Query; }
    HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }
    const dynamic_array<UInt8>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const UInt8* data, size_t size);
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

private:
    void FailLoad(const std::string& problem);

    dynamic_array<UInt8> m_MeshData{kMemDynamicArray};
    dynamic_array<HeightmapData> m_Heightmaps{kMemDynamicArray};
    DetourMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};
