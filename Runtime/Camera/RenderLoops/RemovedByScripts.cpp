#include "Runtime/Camera/RenderLoops/RemovedByScripts.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"

namespace
{
void ForgetRemovedRenderers(CullResults& results)
{
    // Without a pending removal no script removed a renderer: the frame needs no walk.
    const CullingScene* scene = GetCullingScenePtr();
    if (scene == nullptr || scene->GetPendingRemovalCount() == 0)
        return;
    // The cull wrote one visible node per output index, in the order of the lists.
    const size_t count = results.nodes.size();
    size_t n = 0;
    for (int list = 0; list < kCullingListCount && n < count; ++list)
    {
        const IndexList& visible = results.output.visible[list];
        const SceneNode* nodes = results.sceneCullParameters.nodeLists[list].nodes;
        if (nodes == nullptr)
        {
            n += (size_t)visible.size;
            continue;
        }
        for (int32_t i = 0; i < visible.size && n < count; ++i, ++n)
            if (nodes[visible.indices[i]].pendingRemoval)
                results.nodes[n].renderer = nullptr;
    }
}
} // namespace

void ForgetWhatScriptsRemoved(CullResults& results)
{
    // A light leaves nothing behind to wait in place: its entry is looked up by ID, a few per camera.
    ForgetGoneLights(results.activeLights);
    ForgetRemovedRenderers(results);
}
