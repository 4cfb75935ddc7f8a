/*
 * Keeps the MeshRenderer on the same game object supplied with the mesh reference stored here.
 * SetSharedMesh passes a new reference on at once, while loading and the component-added message
 * go through AssignMeshToRenderers, which first checks whether the renderer already has it. A
 * script's request for its own mesh also ends in SetSharedMesh, so the renderer draws the copy.
 */
#include "Runtime/Camera/Renderers/MeshFilter.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MeshFilter, false)

namespace
{
void OnDidAddComponentHandler(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderers();
}

void RegisterMeshFilterMessages()
{
    RegisterMessageCallback(MeshFilter::ClassID, kOnDidAddComponent, &OnDidAddComponentHandler, 0);
}
} // namespace

MeshFilter::MeshFilter(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

MeshFilter::~MeshFilter() = default;

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    AssignMeshToRenderers();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    Corva::GameObject* gameObject = GetGameObject();
    // Without a game object the reference is only stored; AssignMeshToRenderers can deliver it
    // later.
    if (!gameObject)
        return;
    if (Corva::Component* renderer = gameObject->GetComponentExactClass(MeshRenderer::ClassID))
        static_cast<MeshRenderer*>(renderer)->SetSharedMesh(mesh);
    // A class-87 component would receive the same reference here; that class is not registered.
}

Mesh* MeshFilter::GetMeshForScript()
{
    Mesh* shared = m_Mesh.Resolve();
    Mesh* copy = Mesh::InstantiateForOwner(shared, this);
    // A null result leaves the reference alone, and a mesh whose ID is already held skips the
    // store, so asking again does not disturb the renderer.
    if (copy && copy->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(copy));
    return copy;
}

void MeshFilter::AssignMeshToRenderers()
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject)
        return;
    if (Corva::Component* component = gameObject->GetComponentExactClass(MeshRenderer::ClassID))
    {
        MeshRenderer* renderer = static_cast<MeshRenderer*>(component);
        // The message can concern an unrelated component, so an equal instance ID ends the work
        // here and spares the renderer a needless update.
        if (renderer->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID())
            renderer->SetSharedMesh(m_Mesh);
    }
}

void MeshFilter::RegisterMeshFilterClass()
{
    if (Object::HasClassCallbacks(ClassID))
        return;
    // Serialized data that uses the name m_LodMesh or the type PPtr<LodMesh> is read into m_Mesh.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    Object::RegisterClassCallbacks(ClassID, &MeshFilter::RegisterClass, &RegisterMeshFilterMessages, nullptr, nullptr);
}
