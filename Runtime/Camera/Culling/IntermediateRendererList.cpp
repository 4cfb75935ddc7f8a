#include "Runtime/Camera/Culling/IntermediateRendererList.h"

#include "Runtime/Camera/BaseRenderer.h"

IntermediateRendererList::IntermediateRendererList() : m_Entries(kMemDynamicArray), m_Bounds(kMemDynamicArray) {}

IntermediateRendererList::~IntermediateRendererList()
{
    Resize(0);
}

void IntermediateRendererList::Add(BaseRenderer* renderer, int layer)
{
    SceneNode entry;
    entry.renderer = renderer;
    entry.layer = layer;
    m_Entries.push_back(entry);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
}

void IntermediateRendererList::Resize(size_t size)
{
    if (size >= m_Entries.size())
        return;
    // Renderers own their memory (pooled ones give it back to their pool in their deleting
    // destructor); the entry goes before the destructor runs so the list never holds a dead one.
    while (m_Entries.size() > size)
    {
        BaseRenderer* renderer = m_Entries.back().renderer;
        m_Entries.pop_back();
        m_Bounds.pop_back();
        delete renderer;
    }
}
