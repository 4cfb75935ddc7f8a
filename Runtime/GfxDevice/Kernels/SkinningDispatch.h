#pragma once
// Choice of the CPU skinning kernel for one skinning job, with the checks the kernels leave out.

class Matrix4x4f;

// What one CPU skin needs. Source and destination hold packed records of the channels given
// (position; position + normal; position + normal + tangent); influences hold vertexCount records
// of 4, 16 or 32 bytes for 1, 2 or 4 bones per vertex.
struct SkinVerticesJob
{
    const Matrix4x4f* bones = nullptr;  // 16-byte aligned
    int boneCount = 0;
    const void* source = nullptr;
    void* destination = nullptr;
    int vertexCount = 0;
    const void* influences = nullptr;
    int bonesPerVertex = 0;
    bool normals = false;
    bool tangents = false;

    // Outcome of the last bone-index check, redone when the influences, the vertex count, the
    // bones per vertex or the bone count change, or after InfluencesChanged.
    const void* checkedInfluences = nullptr;
    int checkedVertexCount = -1;
    int checkedBonesPerVertex = -1;
    int checkedBoneCount = -1;
    bool checkedValid = false;

    // The caller rewrote the influence data in place.
    void InfluencesChanged() { checkedInfluences = nullptr; }
};

// Picks the kernel by bones per vertex (1, 2 or 4) and channels and runs it after touching the
// bone table and the head of the source. Answers false, skinning nothing, for tangents without
// normals, another bones-per-vertex figure, or an influence naming a bone at or beyond boneCount
// (logged with the index and the bone count).
bool SkinVerticesDispatch(SkinVerticesJob& job);
