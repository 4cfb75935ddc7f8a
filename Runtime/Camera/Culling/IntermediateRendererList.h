#pragma once
// One-frame renderers queued on a camera or on the culling scene: entries laid out like scene nodes
// (so one culling filter serves both) and their world bounds, kept in step. Emptying the list
// destroys the renderers it holds.

#include <cstddef>

#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

class IntermediateRendererList
{
public:
    IntermediateRendererList();
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    // The list takes ownership of the renderer.
    void Add(BaseRenderer* renderer, int layer);
    // Destroys the renderers beyond the new size.
    void Resize(size_t size);

    size_t GetRendererCount() const { return m_Entries.size(); }
    const SceneNode* GetEntries() const { return m_Entries.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<SceneNode> m_Entries;
    dynamic_array<AABB> m_Bounds;
};
