#pragma once
// The compressed form of a mesh's vertex, index and skin data: quantised channels in packed bit
// vectors. It exists only during a transfer.

#include "Runtime/Camera/Mesh/PackedBitVector.h"

class Mesh;

class CompressedMesh
{
public:
    static const char* GetTypeString() { return "CompressedMesh"; }

    PackedBitVector m_Vertices;      // float: 3 per vertex
    PackedBitVector m_UV;            // float: uv, then uv2 when present
    PackedBitVector m_BindPoses;     // float: 16 per matrix
    PackedBitVector m_Normals;       // float: x, y
    PackedBitVector m_Tangents;      // float: x, y
    PackedBitVector m_Weights;       // int
    PackedBitVector m_NormalSigns;   // int: z > 0
    PackedBitVector m_TangentSigns;  // int: z > 0, w > 0
    PackedBitVector m_BoneIndices;   // int
    PackedBitVector m_Triangles;     // int: one per index
    PackedBitVector m_Colors;        // int: 32-bit colours

    void TransferTypeTree(TypeTreeBuilder& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);

    // Empty when the counts and sizes agree with each other; otherwise what is wrong, naming the
    // field.
    std::string Validate() const;
};

// Level 1-3 sets the bit sizes of positions, texture coordinates and normals.
void CompressMesh(CompressedMesh& compressed, Mesh& mesh, int level);
void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);
