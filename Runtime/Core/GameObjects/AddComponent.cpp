/*
 * Adds components to game objects by class ID, managed class or name, together with the components
 * they require. CollectComponentsToAdd first walks the requirements recursively and checks them;
 * its two lists hold what has been decided (planned) and the creation order (addList).
 * AddComponentWithRequirements then creates the entries through ProduceAndAttachComponent, the
 * requested one last. Script code can run during creation and destroy objects, so survivors are
 * looked up again by instance ID. A failure returns null or false, mostly with a message in the
 * caller's error string.
 */
#include "Runtime/Core/GameObjects/AddComponent.h"

#include <algorithm>
#include <strings.h>

#include "Runtime/Core/GameObjects/ComponentRequirements.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"

using Corva::Component;
using Corva::GameObject;

namespace
{
constexpr int kComponentClassID = 2;
constexpr int kHideFlagGeneratedPrefab = 8;

// Returns false so that a check can report and leave in one statement; a null error just drops the
// message.
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

const char* NameOf(int classID)
{
    return Object::ClassIDToName(classID).c_str();
}

bool IsAbstractClass(int classID)
{
    const ClassRecord* record = Object::FindClassRecord(classID);
    return record && record->isAbstract;
}

// The managed class a planned entry stands for: its script class, else its native class's.
ScriptingClass* ManagedClassOf(ScriptingComponentHost& host, const PlannedComponent& entry)
{
    return entry.scriptClass ? entry.scriptClass : host.GetClassForNativeClassID(entry.classID);
}

// A missing prerequisite is added automatically only when its class is concrete.
bool CheckAbstractRequirement(GameObject& gameObject, int required, std::string* error)
{
    if (!IsAbstractClass(required))
        return true;
    std::vector<int> concrete;
    // An abstract class cannot be created on the caller's behalf, so the message offers the
    // derived ones by name, as in 'A' or 'B'. Sorting by class ID keeps their order stable.
    Object::FindAllDerivedClasses(required, concrete, true);
    std::sort(concrete.begin(), concrete.end());
    std::string names;
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i)
            names += " or ";
        names += "'" + Object::ClassIDToName(concrete[i]) + "'";
    }
    return Fail(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                    names.c_str(), gameObject.GetName()));
}

bool IsPlannedDerivedFrom(const PlannedComponentList& planned, int classID)
{
    for (const PlannedComponent& entry : planned)
    {
        if (Object::IsDerivedFrom(entry.classID, classID))
            return true;
    }
    return false;
}

// Meant for a nonzero status. The order matters: a file name mismatch (-3) comes before the editor
// script case, which in turn hides the remaining codes, and an unlisted code gets the last text.
// Each text holds exactly one %s, which the caller fills with the script's name.
const char* ScriptValidityMessage(int status, bool editorScript)
{
    if (status == -3)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
    if (editorScript)
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.";
    if (status == -5)
        return "Can't add script behaviour %s. The script can't be an interface!";
    if (status == -4)
        return "Can't add script behaviour %s. The script class can't be abstract!";
    if (status == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.";
    if (status == -6)
        return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
}

// The checks that only script components have: the script's validity, single instances and the
// requirements the managed class declares.
bool CollectScriptRequirements(GameObject& gameObject, ScriptingClass* scriptClass, PlannedComponentList& addList,
                               PlannedComponentList& planned, std::string* error)
{
    // Without a host or a managed class there is nothing to ask, so this passes; with no host,
    // ProduceAndAttachComponent refuses the script component later.
    ScriptingComponentHost* host = GetScriptingComponentHost();
    if (!host || !scriptClass)
        return true;
    // A class for which no script is found skips the validity check but not the ones below.
    Object* script = host->FindMonoScriptForClass(scriptClass);
    if (script)
    {
        const int status = host->GetScriptValidity(*script);
        if (status != 0)
            return Fail(error, FormatString(ScriptValidityMessage(status, host->IsEditorScript(*script)),
                                            host->GetScriptName(*script).c_str()));
    }

    // The type that forbids a second instance may be a base class. If Base forbids it and A and B
    // derive from Base, an attached A keeps B out.
    if (ScriptingClass* single = host->GetParentTypeDisallowingMultipleInclusion(scriptClass))
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
                continue;
            ScriptingClass* existing = host->GetBehaviourClass(gameObject.GetComponentAtIndex(i));
            if (existing && host->IsSubclassOf(existing, single))
            {
                const std::string added = script ? host->GetScriptClassName(*script) : host->GetClassName(scriptClass);
                return Fail(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                                added.c_str(), gameObject.GetName(), host->GetClassName(single).c_str()));
            }
        }
    }

    std::vector<ScriptingClass*> required;
    // False is taken as "nothing required", not as a failure.
    if (!host->GetRequiredComponents(scriptClass, required))
        return true;
    for (ScriptingClass* type : required)
    {
        if (!type)
            continue;
        bool satisfied = false;
        // planned also holds the component that declares the requirement and those still being
        // collected, so a match here lets circular requirements end.
        for (const PlannedComponent& entry : planned)
        {
            ScriptingClass* managed = ManagedClassOf(*host, entry);
            if (managed && host->IsSubclassOf(managed, type))
            {
                satisfied = true;
                break;
            }
        }
        for (int i = 0; !satisfied && i < gameObject.GetComponentCount(); ++i)
            satisfied = IsComponentOfScriptClass(&gameObject.GetComponentAtIndex(i), type);
        if (satisfied)
            continue;

        int requiredClassID = -1;
        ScriptingClass* requiredScript = nullptr;
        const std::string nameSpace = host->GetClassNamespace(type);
        const int nativeID = Object::ClassNameToID(host->GetClassName(type));
        // The native class is used only for the engine namespace, in any letter case; a class that
        // shares its name in another namespace is added as a script.
        if (strcasecmp(nameSpace.c_str(), "CorvaEngine") == 0 && nativeID >= 0 &&
            Object::IsDerivedFrom(nativeID, kComponentClassID))
            requiredClassID = nativeID;
        else
        {
            Object* requiredMonoScript = host->FindMonoScriptForClass(type);
            if (!requiredMonoScript)
                continue;  // a class without a script cannot be added; the declaration is ignored
            // Scripts share this one class ID, so the script class has to travel with it.
            requiredClassID = kMonoBehaviourClassID;
            requiredScript = host->GetScriptClass(*requiredMonoScript);
        }
        if (!CheckAbstractRequirement(gameObject, requiredClassID, error) ||
            !CollectComponentsToAdd(gameObject, requiredClassID, requiredScript, addList, planned, error))
            return false;
    }
    return true;
}
} // namespace

// Works out what must be added for one class. The class enters planned before its requirements are
// visited and addList after them: if A requires B and B requires C, planned becomes A, B, C and
// addList C, B, A. On failure both lists may be partly filled, so the caller has to discard them.
bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            PlannedComponentList& addList, PlannedComponentList& planned, std::string* error)
{
    if (!Object::IsDerivedFrom(classID, kComponentClassID))
        return Fail(error, FormatString("Can't add component because '%s' is not derived from Component.", NameOf(classID)));

    const std::vector<int>& conflicts = FindConflictingComponentClasses(classID);
    for (int i = 0; i < gameObject.GetComponentCount() && !conflicts.empty(); ++i)
    {
        const int existing = gameObject.GetComponentClassIDAtIndex(i);
        for (int conflict : conflicts)
        {
            if (Object::IsDerivedFrom(existing, conflict))
                return Fail(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                                                NameOf(classID), gameObject.GetName(), NameOf(existing)));
        }
    }
    // Planned components are not attached yet, so the scan above misses them. This one catches a
    // prerequisite that conflicts with the component asking for it or with another prerequisite.
    // The message names the class from the conflict list, not the planned entry's own.
    if (!planned.empty() && !conflicts.empty())
    {
        for (const PlannedComponent& entry : planned)
        {
            for (int conflict : conflicts)
            {
                if (Object::IsDerivedFrom(entry.classID, conflict))
                    return Fail(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                                    NameOf(classID), gameObject.GetName(), NameOf(conflict)));
            }
        }
    }
    // An attached component of a derived class counts as a duplicate too.
    if (gameObject.CountDerivedComponents(classID) > 0 && !AllowsMultipleComponents(classID))
        return Fail(error, FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                                        NameOf(classID), gameObject.GetName()));
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagGeneratedPrefab))
        return Fail(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
                                        NameOf(classID), gameObject.GetName()));
    if (IsAbstractClass(classID))
        return Fail(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                                        NameOf(classID), NameOf(classID)));

    // Must come before the requirements are visited: if A and B require each other, B finds A in
    // planned and stops, where the recursion would otherwise not end.
    planned.push_back(PlannedComponent{classID, scriptClass});

    // Copied: the nested collection may look up other classes' sets meanwhile.
    const std::vector<int> requirements = FindComponentRequirements(classID);
    for (int required : requirements)
    {
        // A derived class satisfies the requirement, whether attached or just planned, so no
        // second component of the base class joins it.
        if (gameObject.GetComponentDerivedFrom(required) || IsPlannedDerivedFrom(planned, required))
            continue;
        if (!CheckAbstractRequirement(gameObject, required, error) ||
            !CollectComponentsToAdd(gameObject, required, nullptr, addList, planned, error))
            return false;
    }

    if (classID == kMonoBehaviourClassID && !CollectScriptRequirements(gameObject, scriptClass, addList, planned, error))
        return false;
    // Appended after the requirements, so creating in list order puts prerequisites first. In a
    // cycle the class visited last comes first: A and B requiring each other are created as B, A
    // when A was requested.
    addList.push_back(PlannedComponent{classID, scriptClass});
    return true;
}

Component* AddComponentWithRequirements(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                        std::string* error)
{
    PlannedComponentList addList(kMemTempAlloc), planned(kMemTempAlloc);
    // The full plan is checked before the first component is created, so a refusal leaves the game
    // object as it was.
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, addList, planned, error))
        return nullptr;
    // Script code run while a prerequisite is created may destroy the game object: then there
    // is nothing left to add to.
    const int gameObjectID = gameObject.GetInstanceID();
    // Covers the prerequisites alone. The form i + 1 < size() avoids the unsigned wrap that size()
    // - 1 has on an empty list.
    for (size_t i = 0; i + 1 < addList.size(); ++i)
    {
        std::string prerequisiteError;
        // A failed prerequisite is logged and the work goes on, the requested component included.
        // No message means that script code destroyed the new component, which is not reported.
        if (!AddComponentInternal(gameObject, addList[i].classID, addList[i].scriptClass, &prerequisiteError) &&
            !prerequisiteError.empty())
            ErrorString(prerequisiteError);
        // error stays untouched on this path, so a null result can come without a message.
        if (FindInstanceID(gameObjectID) != &gameObject)
            return nullptr;
    }
    // addList is not empty here, as a successful collection ends by appending the requested class.
    const PlannedComponent& last = addList.back();
    return AddComponentInternal(gameObject, last.classID, last.scriptClass, error);
}

Component* AddComponentInternal(GameObject& gameObject, int classID, ScriptingClass* scriptClass, std::string* error)
{
    Object* script = nullptr;
    if (scriptClass)
    {
        if (ScriptingComponentHost* host = GetScriptingComponentHost())
            script = host->FindMonoScriptForClass(scriptClass);
    }
    return ProduceAndAttachComponent(gameObject, classID, scriptClass, script, error);
}

Component* ProduceAndAttachComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                     Object* monoScript, std::string* error)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    const bool isScript = Object::IsDerivedFrom(classID, kMonoBehaviourClassID);
    // A class without a record or a factory ends in the same failure as a script without a host.
    const ClassRecord* record = Object::FindClassRecord(classID);
    // Script components live only with a scripting host to give them their managed side.
    Object* produced = (record && record->factory && (!isScript || host))
                           ? Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister)
                           : nullptr;
    if (!produced)
    {
        Fail(error, FormatString("Can't add component because the component '%s' can't be produced.", NameOf(classID)));
        return nullptr;
    }
    // The cast is unchecked, so callers must pass a class derived from Component, as the
    // collection step makes sure.
    Component* component = static_cast<Component*>(produced);
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    if (isScript)
    {
        // Taken before script code runs, since the pointer may dangle afterwards.
        const int instanceID = component->GetInstanceID();
        // host cannot be null here, because producing a script class already required it.
        if (monoScript)
            host->SetScript(*component, *monoScript);
        else
            host->SetClassAndCreateInstance(*component, scriptClass);
        // Script code run while the instance was created may have destroyed the component.
        if (FindInstanceID(instanceID) != component)
            return nullptr;
    }
    // For a script this second reset runs with its script or class assigned, which was not so at
    // the first.
    component->ResetToDefaults();
    component->ResetWithContext();
    component->OnAfterLoad(4);
    return component;
}

Component* AddComponentByClassName(GameObject& gameObject, const std::string& name, std::string* error)
{
    static const char kPrefix[] = "CorvaEngine.";
    // Strips the 12 characters of the prefix if present, so "CorvaEngine.X" and "X" name the same
    // class. The match is case-sensitive.
    const std::string className = name.compare(0, sizeof(kPrefix) - 1, kPrefix) == 0 ? name.substr(sizeof(kPrefix) - 1) : name;
    const int classID = Object::ClassNameToID(className);
    // Native components win over scripts of the same name. A native class that is no component
    // does not end the search, as a script may still match.
    if (classID >= 0 && Object::IsDerivedFrom(classID, kComponentClassID))
        return AddComponentWithRequirements(gameObject, classID, nullptr, error);
    if (ScriptingComponentHost* host = GetScriptingComponentHost())
    {
        if (Object* script = host->FindMonoScriptByClassName(className.c_str()))
            return AddComponentWithRequirements(gameObject, kMonoBehaviourClassID, host->GetScriptClass(*script), error);
    }
    // With no script found either, the class ID tells an unknown name from a known class of the
    // wrong kind.
    if (classID < 0)
        Fail(error, FormatString("Can't add component because class '%s' doesn't exist!", className.c_str()));
    else
        Fail(error, FormatString("Can't add component because '%s' is not derived from Component.", className.c_str()));
    return nullptr;
}

void AddComponentsByClassNames(GameObject& gameObject, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        std::string error;
        // A name that fails is logged and the remaining ones are still tried.
        if (!AddComponentByClassName(gameObject, name, &error))
            ErrorString(error);
    }
}

// Builds the game object, then adds the named components in order. Activation, done for the value
// 1 only, comes before them, so they are attached to an already active object. A component that
// cannot be added does not undo the object: the caller gets it without that component.
GameObject& CreateGameObjectWithComponentsFlags(const std::string& name, int activate, int hideFlags,
                                                const std::vector<std::string>& names)
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->SetHideFlags(hideFlags);
    gameObject->ResetToDefaults();
    gameObject->SetName(name.c_str());
    gameObject->OnAfterLoad(4);
    if (activate == 1)
        gameObject->Activate();
    AddComponentsByClassNames(*gameObject, names);
    return *gameObject;
}

GameObject& CreateGameObjectWithComponents(const std::string& name, const std::vector<std::string>& names)
{
    // A new object's hide flags are 0 already: setting them again changes nothing.
    return CreateGameObjectWithComponentsFlags(name, 1, 0, names);
}

// Native components have no script class, so they are compared through the managed class the host
// gives for their class ID. A null argument or a missing host gives false.
bool IsComponentOfScriptClass(Component* component, ScriptingClass* klass)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    if (!component || !klass || !host)
        return false;
    ScriptingClass* managed = component->GetClassID() == kMonoBehaviourClassID
                                  ? host->GetBehaviourClass(*component)
                                  : host->GetClassForNativeClassID(component->GetClassID());
    return managed && host->IsSubclassOf(managed, klass);
}
