// What scripts call to create game objects and add components to them: thin entries over the
// add-component rules that turn results into managed wrappers and failures into log entries.

#include <string>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"

using Corva::Component;
using Corva::GameObject;

namespace
{

// Script code run while the component was created may have destroyed the game object: the log
// entry then names no context.
void LogAddFailure(const std::string& error, int gameObjectID)
{
    const int context = FindInstanceID(gameObjectID) ? gameObjectID : 0;
    LogEngineMessage(error, 0, "", __LINE__, kLogModeLog, context, 0);
}

ScriptingObject* WrapperOrLog(Component* component, const std::string& error, int gameObjectID)
{
    if (!component)
    {
        // No text: script code run while the component was created destroyed it, which is no failure to report.
        if (!error.empty())
            LogAddFailure(error, gameObjectID);
        return nullptr;
    }
    ScriptingComponentHost* host = GetScriptingComponentHost();
    return host ? host->ScriptingWrapperFor(component) : nullptr;
}
} // namespace

GameObject* CreateGameObjectFromScript(const char* name)
{
    return &CreateGameObjectWithComponents(name ? name : "New Game Object", {"Transform"});
}

ScriptingObject* GameObject::AddComponentByName(const char* className)
{
    const int instanceID = GetInstanceID();
    std::string error;
    Component* component = AddComponentByClassName(*this, className ? className : "", &error);
    return WrapperOrLog(component, error, instanceID);
}

ScriptingObject* GameObject::AddComponentWithType(ScriptingObject* systemType)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    ScriptingClass* klass = host ? host->ClassFromSystemType(systemType) : nullptr;
    if (!klass)
        return nullptr;

    const int instanceID = GetInstanceID();
    std::string error;
    Component* component = nullptr;
    ScriptingClass* monoBehaviour = host->GetClassForNativeClassID(kMonoBehaviourClassID);
    if (monoBehaviour && host->IsSubclassOf(klass, monoBehaviour))
    {
        // A script class added by type may have no script asset yet: it gets one first.
        if (!host->FindMonoScriptForClass(klass))
            host->CreateMonoScriptForClass(klass);
        component = AddComponentWithRequirements(*this, kMonoBehaviourClassID, klass, &error);
    }
    else
    {
        const std::string name = host->GetClassName(klass);
        const int classID = Object::ClassNameToID(name);
        if (classID < 0)
            error = FormatString("Can't add component because class '%s' doesn't exist!", name.c_str());
        else
            component = AddComponentWithRequirements(*this, classID, nullptr, &error);
    }
    return WrapperOrLog(component, error, instanceID);
}
