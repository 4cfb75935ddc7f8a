#pragma once
// What a mesh tells the one-frame renderers that draw it. They link themselves into the mesh's
// intermediate-user list when given the mesh.

#include "Runtime/Core/Containers/LinkedList.h"

class MeshIntermediateUser
{
public:
    MeshIntermediateUser() : m_MeshUserNode(this) {}
    // The mesh is going away: forget it (its pointer becomes null on the renderer's side).
    virtual void OnAssetDeleted() = 0;
    // The mesh's bounds changed; one-frame renderers have nothing to update.
    virtual void OnAssetBoundsChanged() {}

    ListNode<MeshIntermediateUser>& GetMeshUserNode() { return m_MeshUserNode; }

protected:
    ~MeshIntermediateUser() = default;

private:
    ListNode<MeshIntermediateUser> m_MeshUserNode;
};
