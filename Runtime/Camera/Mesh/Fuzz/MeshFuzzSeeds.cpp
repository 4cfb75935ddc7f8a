// Writes the seed meshes of MeshReadFuzzer into a folder: a plain triangle, a skinned mesh with
// a blend shape and the same at each compression level.

#include <cstdio>
#include <string>

#include "Runtime/Camera/Mesh/Fuzz/MeshFuzzSupport.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

namespace
{
// Serialises the mesh into memory and writes the bytes out in one go. A file that cannot be opened
// is skipped without a message, and main still returns 0.
void WriteSeed(Mesh& mesh, const std::string& path)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer;
    transfer.GetStream().Init(writer);
    mesh.SerializeWrite(transfer);
    transfer.GetStream().Finish();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    fwrite(buffer.data(), 1, buffer.size(), file);
    fclose(file);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: MeshFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // One mesh is edited in steps and written after each of them, so a later seed carries what was
    // set before it unless a setter replaced it.
    Mesh& mesh = ProduceFuzzMesh();
    mesh.SetName("seed");
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1)};
    mesh.SetVertices(positions, 3);
    const SInt32 triangle[3] = {0, 1, 2};
    mesh.SetTrianglesFromScript(triangle, 3);
    WriteSeed(mesh, folder + "/triangle.mesh");

    mesh.SetVertices(positions, 4);
    // The positions double as normals, so the set includes a zero vector and one longer than 1.
    mesh.SetNormals(positions, 4);
    const Vector2f uv[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
    mesh.SetUVChannel(0, uv, 4);
    mesh.SetUVChannel(1, uv, 4);
    const ColorRGBA32 colors[4] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 9, 9, 9),
                                   ColorRGBA32(0, 0, 0, 255)};
    mesh.SetColors32(colors, 4);
    mesh.SetSubMeshCount(2);
    // This order walks around the square; 0, 1, 2, 3 would cross over itself between corners 1 and
    // 2.
    const SInt32 quad[4] = {0, 1, 3, 2};
    mesh.SetIndicesFromScript(quad, 4, 1, kTopologyQuads);
    // The rows cover one bone, two equal bones, four bones and no weight at all; the last reaches
    // the zero-sum branch of GetSkinInfluences(2).
    const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                   {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}},
                                   {{0, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.SetBoneWeights(skin, 4);
    Matrix4x4f poses[4];
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindposes(poses, 4);
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    // The shape moves vertex 3 from (1, 1, 1) to (1, 1, 2) at full weight, so bounds recalculated
    // from this seed reach z = 2.
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 3});
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    MeshBlendShapeChannel channel;
    channel.name = "shape";
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100);
    WriteSeed(mesh, folder + "/skinned.mesh");
    // Only the compression setting changes between these files; the geometry is that of the
    // skinned seed.
    for (int level = 1; level <= 3; ++level)
    {
        mesh.SetMeshCompression(UInt8(level));
        WriteSeed(mesh, folder + "/compressed" + std::to_string(level) + ".mesh");
    }
    DestroySingleObject(&mesh);
    return 0;
}
