// Mesh bytes through the mesh read transfer, then the operations that walk what was read:
// triangles, bounds, bone bounds, skin influences and an upload to the null device.

#include <cstdarg>
#include <cstdint>

#include "Runtime/Camera/Mesh/Fuzz/MeshFuzzSupport.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(Silence);
    Mesh& mesh = ProduceFuzzMesh();
    dynamic_array<UInt8> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, 0, size);
    mesh.SerializeRead(transfer);
    transfer.GetStream().End();
    if (!transfer.HasFailed())
    {
        MeshIndexList triangles;
        mesh.GetTriangles(triangles);
        mesh.RecalculateBounds();
        mesh.GetCachedBoneBounds();
        mesh.GetSkinInfluences(2);
        mesh.GetSkinInfluences(1);
        mesh.GetMaxBoneIndex();
        mesh.OnAfterLoad(0);
    }
    DestroySingleObject(&mesh);
    return 0;
}
