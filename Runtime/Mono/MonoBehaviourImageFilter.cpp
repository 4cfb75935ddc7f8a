// A script's OnRenderImage as an image filter of the camera on its game object: registered when the
// behaviour joins its managers, removed when it leaves them, and called by the camera with the
// frame's source and destination render textures.
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptImageFilterHost.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
bool MethodCarries(ScriptingMethod* method, MonoClass* attribute)
{
    return attribute && ScriptingMethodHasAttribute(method, attribute);
}
} // namespace

void MonoBehaviour::RegisterImageFilter()
{
    ScriptingMethod* method = GetMethod(kScriptOnRenderImage);
    IScriptImageFilterHost* host = ScriptImageFilterHostSlot();
    Corva::GameObject* gameObject = GetGameObject();
    if (!method || !host || !gameObject)
        return;
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    const CommonScriptingClasses* classes = scripting ? &scripting->GetCommonClasses() : nullptr;
    const bool transformsToLDR = classes && MethodCarries(method, classes->imageEffectTransformsToLDR);
    const bool opaque = classes && MethodCarries(method, classes->imageEffectOpaque);
    host->AddImageFilter(*gameObject, *this, &RenderImageFilter, transformsToLDR, opaque);
}

// Whether or not the script (still) has the method: removing a filter the camera does not hold
// changes nothing, and one left behind would call a behaviour that is gone.
void MonoBehaviour::UnregisterImageFilter()
{
    IScriptImageFilterHost* host = ScriptImageFilterHostSlot();
    Corva::GameObject* gameObject = GetGameObject();
    if (host && gameObject)
        host->RemoveImageFilter(*gameObject, *this, &RenderImageFilter);
}

void MonoBehaviour::RenderImageFilter(Corva::Component* component, Object* source, Object* destination)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    if (!behaviour.GetInstance())
        return;
    if (!behaviour.m_DidStart)
        behaviour.DelayedStart();
    ScriptingMethod* method = behaviour.GetMethod(kScriptOnRenderImage);
    if (!method || !behaviour.IsInstanceAlive())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.contextInstanceID = behaviour.GetInstanceID();
    invocation.arguments.AddObject(ScriptingWrapperFor(source));
    invocation.arguments.AddObject(ScriptingWrapperFor(destination));
    invocation.Invoke();
}
