#pragma once
// Adding components to game objects with their rules (requirements, conflicts, single
// instances, script checks), by class ID, by script class or by name, and creating game
// objects with a list of components. Failures are texts: into the caller's error text where
// one is taken, else logged as errors.

#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
struct ScriptingClass;
namespace Corva
{
class Component;
class GameObject;
} // namespace Corva

// A component an addition means to create: its class and, for a script component, its script class.
struct PlannedComponent
{
    int classID;
    ScriptingClass* scriptClass;
};
typedef dynamic_array<PlannedComponent> PlannedComponentList;

// Decides whether the component can be added; on success appends it, after its missing
// prerequisites, to the add list. error may be null.
bool CollectComponentsToAdd(Corva::GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            PlannedComponentList& addList, PlannedComponentList& planned, std::string* error);
// Creates every collected component in order and returns the requested (last) one, or null.
Corva::Component* AddComponentWithRequirements(Corva::GameObject& gameObject, int classID,
                                               ScriptingClass* scriptClass, std::string* error);
// One component without rule checks; a script class is looked up for its script first.
Corva::Component* AddComponentInternal(Corva::GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                       std::string* error);
Corva::Component* ProduceAndAttachComponent(Corva::GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                            Object* monoScript, std::string* error);
// An engine class name (with or without the "CorvaEngine." prefix) or a script class name.
Corva::Component* AddComponentByClassName(Corva::GameObject& gameObject, const std::string& name,
                                          std::string* error);
// Adds each named component in order, logging each failure.
void AddComponentsByClassNames(Corva::GameObject& gameObject, const std::vector<std::string>& names);
Corva::GameObject& CreateGameObjectWithComponents(const std::string& name, const std::vector<std::string>& names);
// The script's new GameObject(name): named name ("New Game Object" for null), with a Transform.
Corva::GameObject* CreateGameObjectFromScript(const char* name);
// Sets the hide flags first; activates only when activate is 1.
Corva::GameObject& CreateGameObjectWithComponentsFlags(const std::string& name, int activate, int hideFlags,
                                                       const std::vector<std::string>& names);
// The component's managed class (a script component's script class, else the class its native
// class maps to) is klass or derives from it; false when either is missing.
bool IsComponentOfScriptClass(Corva::Component* component, ScriptingClass* klass);
