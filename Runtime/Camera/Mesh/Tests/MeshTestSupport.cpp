/*
 * Builds the engine objects the mesh tests run on and records what a mesh sends out. The factories
 * start the engine on first use and then produce registered objects, so a test needs no setup
 * call. One callback template writes each delivered message to a log shared by the whole process,
 * which a test clears before the step it checks. The scoped device makes itself current, and the
 * buffers it hands out keep copies of what they are given.
 */
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"

#include <cstring>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace MeshTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(MeshUser, false)

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

namespace
{
template <const MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData& data)
{
    // The cast holds because the callback is registered for MeshUser::ClassID only.
    MeshUser* user = static_cast<MeshUser*>(receiver);
    Events().push_back(user->m_Tag + ":" + Message->messageName);
    // The event is logged first, so a user that unlinks itself still shows the message that made
    // it leave.
    if (user->m_UnlinkInHandler)
        user->m_Node.RemoveFromList();
}
}  // namespace

void EnsureEngineInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Both classes are registered before the class init callbacks run, and the message callbacks
    // go in between StaticInitialize and Initialize. Keep a new class or message in the same
    // places.
    Object::RegisterClassCallbacks(MeshUser::ClassID, &MeshUser::RegisterClass, nullptr, nullptr, nullptr);
    Mesh::RegisterClassCallbacks();
    ObjectTesting::EnsureClassesInitialized();
    Object::CallClassInitCallbacks();
    MessageHandler::StaticInitialize();
    RegisterMessageCallback(MeshUser::ClassID, kOnDidModifyMesh, &Record<&kOnDidModifyMesh>, 0);
    RegisterMessageCallback(MeshUser::ClassID, kOnDidModifyMeshBounds, &Record<&kOnDidModifyMeshBounds>, 0);
    RegisterMessageCallback(MeshUser::ClassID, kOnDidModifyMeshDelete, &Record<&kOnDidModifyMeshDelete>, 0);
    GetMessageHandler()->Initialize();
}

Mesh& NewMesh(const char* name)
{
    EnsureEngineInitialized();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->SetName(name);
    return *mesh;
}

void DestroyMesh(Mesh& mesh)
{
    DestroySingleObject(&mesh);
}

MeshUser& NewUser(const char* tag)
{
    EnsureEngineInitialized();
    MeshUser* user = static_cast<MeshUser*>(Object::Produce(MeshUser::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    user->m_Tag = tag;
    return *user;
}

void FillMesh(Mesh& mesh, UInt32 vertexCount, const std::vector<UInt32>& triangles)
{
    std::vector<Vector3f> positions;
    for (UInt32 i = 0; i < vertexCount; ++i)
        positions.push_back(Vector3f(float(i), float(2 * i), float(3 * i)));
    mesh.SetVertices(positions.data(), vertexCount);
    // The script setter takes signed indices, hence the copy.
    std::vector<SInt32> indices(triangles.begin(), triangles.end());
    mesh.SetTrianglesFromScript(indices.data(), UInt32(indices.size()));
}

void RecordingVBO::UpdateVertexData(const VertexBufferData& buffer)
{
    VertexUpload upload;
    upload.channelMask = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (buffer.channels[c].dimension)
            upload.channelMask |= 1u << c;
    // The end of the last stream in use counts as the size, which relies on streams lying in
    // ascending offset order. With 4 vertices, a last stream at offset 48 with stride 4 gives 48 +
    // 16 = 64 bytes.
    size_t size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (buffer.streams[s].channelMask)
            size = buffer.streams[s].offset + size_t(buffer.streams[s].stride) * size_t(buffer.vertexCount);
    if (buffer.buffer)
        upload.bytes.assign(buffer.buffer, buffer.buffer + size);
    upload.layout = buffer;
    // The stored layout outlives the call, so it must not keep the caller's pointer; the bytes
    // were copied above.
    upload.layout.buffer = nullptr;
    m_VertexUploads.push_back(upload);
}

void RecordingVBO::UpdateIndexData(const IndexBufferData& buffer)
{
    m_IndexUploads.emplace_back(buffer.indices, buffer.indices + buffer.count);
}

VBO* RecordingDevice::CreateVBO()
{
    ++m_Created;
    RecordingVBO* vbo = NewObjectWithLabel<RecordingVBO>(kMemGfxDevice);
    LinkVBO(*vbo);
    return vbo;
}

void RecordingDevice::DeleteVBO(VBO* vbo)
{
    // Null returns before the counter, so m_Deleted counts real buffers only.
    if (!vbo)
        return;
    ++m_Deleted;
    // Unlinked while still alive, so the device's list never holds a destroyed buffer.
    UnlinkVBO(*vbo);
    DeleteObjectWithLabel(static_cast<RecordingVBO*>(vbo), kMemGfxDevice);
}

ScopedRecordingDevice::ScopedRecordingDevice()
    : device(*NewObjectWithLabel<RecordingDevice>(kMemGfxDevice)), m_Previous(&GetGfxDevice())
{
    SetGfxDevice(&device);
}

ScopedRecordingDevice::~ScopedRecordingDevice()
{
    // The previous device is put back first, so the current device never points at a destroyed
    // one.
    SetGfxDevice(m_Previous);
    DeleteObjectWithLabel(&device, kMemGfxDevice);
}
}  // namespace MeshTesting
