// An event's call into the scripts of the animated game object: the method found by name on each
// script, its one parameter filled from the event record by its type, the call made while
// objects may only be destroyed in the deferred way.
#include <mono/metadata/class.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
void ReportSignature(const AnimationEvent& event, MonoBehaviour& script)
{
    // The method name comes from the clip file: it is text here, never a format.
    LogEngineMessage("Failed to call AnimationEvent " + event.functionName + " of class " +
                         script.GetScriptClassName() +
                         ".\nThe function must have either 0 or 1 parameters and the parameter can only be: "
                         "string, float, int, enum, Object and AnimationEvent.",
                     0, "", 119, kLogModeError, script.GetInstanceID(), 0);
}

// Fills the invocation's one argument; false when the parameter type is not one events give.
bool AddArgument(ScriptingInvocation& invocation, ScriptingMethod* method, AnimationEvent& event,
                 MonoObject*& madeEvent)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    MonoClass* parameterClass = mono_class_from_mono_type(parameter);
    const CommonScriptingClasses* classes = GetScriptingManager() ? &GetScriptingManager()->GetCommonClasses() : nullptr;
    switch (mono_type_get_type(parameter))
    {
    case MONO_TYPE_R4:
        invocation.arguments.AddFloat(event.floatParameter);
        return true;
    case MONO_TYPE_I4:
        invocation.arguments.AddInt(event.intParameter);
        return true;
    case MONO_TYPE_STRING:
        invocation.arguments.AddString(event.data.c_str());
        return true;
    default:
        break;
    }
    if (classes && classes->animationEvent && parameterClass == classes->animationEvent)
    {
        // Made without a constructor, pointing at the record for the length of the call.
        madeEvent = mono_object_new(mono_domain_get(), parameterClass);
        SetHandleObjectRecord(madeEvent, &event);
        invocation.arguments.AddObject(madeEvent);
        return true;
    }
    if (classes && classes->engineObject && mono_class_is_subclass_of(parameterClass, classes->engineObject, false))
    {
        invocation.arguments.AddObject(ScriptingWrapperForPPtr(event.objectReferenceParameter.GetInstanceID()));
        return true;
    }
    if (mono_class_is_valuetype(parameterClass))
    {
        invocation.arguments.AddInt(event.intParameter);
        return true;
    }
    return false;
}
} // namespace

void AnimationEvent::Fire(AnimationEvent& event, AnimationState& state, Animation& component)
{
    FireOnComponent(event, &state, component);
}

void AnimationEvent::FireOnTarget(AnimationEvent& event, AnimationState* state, Object* target)
{
    if (target && Object::IsDerivedFrom(target->GetClassID(), Corva::Component::ClassID))
        FireOnComponent(event, state, *static_cast<Corva::Component*>(target));
}

void AnimationEvent::FireOnComponent(AnimationEvent& event, AnimationState* state, Corva::Component& component)
{
    Corva::GameObject* gameObject = component.GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != MonoBehaviour::ClassID)
            continue;
        auto& script = static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(i));
        MonoObject* instance = script.GetInstance();
        if (!instance)
            continue;
        ScriptingMethod* method = script.FindScriptMethod(event.functionName.c_str());
        if (!method)
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.contextInstanceID = script.GetInstanceID();
        MonoObject* madeEvent = nullptr;
        const int parameters = ScriptingMethodParamCount(method);
        if (parameters > 1 || (parameters == 1 && !AddArgument(invocation, method, event, madeEvent)))
        {
            ReportSignature(event, script);
            continue;
        }
        const int scriptID = script.GetInstanceID();
        const unsigned char disallow = GetDisallowImmediateDestroy();
        SetDisallowImmediateDestroy(1);
        event.stateSender = state;
        MonoObject* result = invocation.Invoke();
        SetDisallowImmediateDestroy(disallow);
        if (result && script.SurvivedScriptCall(scriptID))
            script.CreateCoroutine(result, method);
        event.stateSender = nullptr;
        if (madeEvent)
            SetHandleObjectRecord(madeEvent, nullptr);
        // The call may have changed the component list of the game object.
        if (!component.GetGameObject() || component.GetGameObject() != gameObject)
            return;
    }
}
