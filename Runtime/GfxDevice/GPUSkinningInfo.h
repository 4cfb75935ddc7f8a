#pragma once
// A skinned mesh's GPU skinning job as the skinned-mesh renderer configures it; each device that
// skins on the GPU derives its own. The renderer sets the five values before the first upload and
// whenever its mesh data changed.

#include <cstdint>

class Matrix4x4f;
class VBO;

class GPUSkinningInfo
{
public:
    virtual ~GPUSkinningInfo() = default;

    virtual int GetVertexCount() const { return m_VertexCount; }
    // Bit 0 position, bit 1 normal, bit 5 tangent.
    virtual uint32_t GetChannelMap() const { return m_ChannelMask; }
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMap(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    // Vertex data at the stride; influences of 4, 16 or 32 bytes a vertex (1, 2 or 4 bones).
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool newData) = 0;
    // Column-major bone matrices.
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* bones) = 0;
    virtual void SkinMesh(bool flush) = 0;

protected:
    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;
};
