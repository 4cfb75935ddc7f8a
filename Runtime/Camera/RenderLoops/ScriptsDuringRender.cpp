#include "Runtime/Camera/RenderLoops/ScriptsDuringRender.h"

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderLoops/RemovedByScripts.h"

// The lock counts: a script's own Camera.Render() and its cull lock and unlock inside this step.
ScriptsDuringRender::ScriptsDuringRender(CullResults& results) : m_Results(results), m_Scene(GetCullingScenePtr())
{
    if (m_Scene != nullptr)
        m_Scene->SetLocked(true);
}

// Still locked while the results forget: the nodes of what the scripts removed are waiting in place.
ScriptsDuringRender::~ScriptsDuringRender()
{
    ForgetWhatScriptsRemoved(m_Results);
    if (m_Scene != nullptr)
        m_Scene->SetLocked(false);
}
