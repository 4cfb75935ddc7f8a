#pragma once
// The component that names the mesh a game object shows. It never owns the mesh; it pushes its
// reference to the mesh renderer on the same game object whenever it changes, after loading and
// whenever a component is added.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Objects/PPtr.h"

class Mesh;

class MeshFilter : public Corva::Component
{
    CORVA_OBJECT_CLASS(MeshFilter, Corva::Component, 33)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    MeshFilter(int memoryLabel, ObjectCreationMode mode);
    ~MeshFilter() override;

    void OnAfterLoad(int mode) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // The filter's own copy of the shared mesh, made on first use and stored as the shared mesh.
    Mesh* GetMeshForScript();
    void AssignMeshToRenderers();

    // Registers the class, its compatibility names and its "OnDidAddComponent" handler.
    static void RegisterMeshFilterClass();

private:
    PPtr<Mesh> m_Mesh;
};
