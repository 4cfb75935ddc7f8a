#pragma once
// The CPU deformation of one skinned renderer's vertices: blend shapes first, then the blend of
// 1, 2 or 4 bone matrices per vertex. Runs on a job-scheduler worker (through the device's
// skinning bracket) or directly when a mesh is baked; it touches only the record's buffers.

struct SkinMeshInfo;
struct BlendShapeData;

// Deforms info.vertexCount vertices from inVertices into outVertices.
void DeformSkinnedMesh(SkinMeshInfo& info);

// The two halves of the skinning step, for callers that want one of them: the vector kernels
// answer false when they cannot take the layout (then nothing is written); the scalar kernels
// take any stride and skip influences that name no built matrix.
bool SkinVerticesVector(const SkinMeshInfo& info, const void* input);
void SkinVerticesScalar(const SkinMeshInfo& info, const void* input);

// Copies inStride x vertexCount bytes of input into destination and adds the active blend
// shapes (info.blendWeights[0..blendShapeCount-1]) to positions, and to normals and tangents
// where the record skins them.
void ApplyBlendShapes(const SkinMeshInfo& info, const void* input, void* destination);
