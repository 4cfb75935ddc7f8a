#pragma once
// The engine pieces mesh tests need: the class registry with Mesh, a component that records the
// mesh messages it receives, and a device whose buffers record what reaches them.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace MeshTesting
{
class MeshUser : public Corva::Component
{
    CORVA_OBJECT_CLASS(MeshUser, Corva::Component, 15)
public:
    MeshUser(int label, ObjectCreationMode mode) : Component(label, mode), m_Node(this) {}
    ListNode<Corva::Component> m_Node;
    std::string m_Tag;
    bool m_UnlinkInHandler = false;
};

// "tag:OnDidModifyMesh", ... in delivery order.
std::vector<std::string>& Events();

void EnsureEngineInitialized();
Mesh& NewMesh(const char* name = "m");
void DestroyMesh(Mesh& mesh);
MeshUser& NewUser(const char* tag);

// Positions (i, 2i, 3i); one triangles submesh with the given indices.
void FillMesh(Mesh& mesh, UInt32 vertexCount, const std::vector<UInt32>& triangles);

struct VertexUpload
{
    UInt32 channelMask;  // channels the buffer was given
    std::vector<UInt8> bytes;
    VertexBufferData layout;
};

class RecordingVBO final : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    // Each draw's first index byte and index count.
    void DrawVBO(const ShaderChannelBindings&, uint32_t firstByte, uint32_t indexCount, GfxPrimitiveType, uint32_t,
                 uint32_t) override
    {
        m_Draws.push_back({firstByte, indexCount});
    }
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return m_Lost; }
    int GetRuntimeMemorySize() const override { return 0; }
    void UnloadSourceVertices() override { ++m_Unloads; }

    std::vector<VertexUpload> m_VertexUploads;
    std::vector<std::vector<UInt16>> m_IndexUploads;
    std::vector<std::pair<uint32_t, uint32_t>> m_Draws;
    bool m_Lost = false;
    int m_Unloads = 0;
};

class RecordingDevice final : public NullGfxDevice
{
public:
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    void WaitOnFence(uint32_t fence) override { m_Waited.push_back(fence); }

    int m_Created = 0;
    int m_Deleted = 0;
    std::vector<uint32_t> m_Waited;
};

// Installs a recording device for the scope; the previous device comes back after.
class ScopedRecordingDevice
{
public:
    ScopedRecordingDevice();
    ~ScopedRecordingDevice();
    RecordingDevice& device;

private:
    GfxDevice* m_Previous;
};
}  // namespace MeshTesting
