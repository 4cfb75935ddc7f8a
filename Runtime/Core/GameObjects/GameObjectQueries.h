#pragma once
// Game object queries shared by many subsystems: finding by tag, the main camera, components in
// children and parents, broadcasting to every active object, finishing a newly created object
// and the text forms of objects.

#include <string>
#include <vector>

class Object;
struct MessageIdentifier;
struct MessageData;
struct ScriptingString;
namespace Corva
{
class Component;
class GameObject;
} // namespace Corva

// Every live game object active in the hierarchy, in ascending instance-ID order, as long as it
// is still alive and active when its turn comes.
void BroadcastMessageToAll(const MessageIdentifier& message, MessageData& data);
// From the active tagged list: tag 0 is never on it, so searching it finds nothing.
Corva::GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<Corva::GameObject*>& out);
// The Camera (exact class) of the first main-camera-tagged object whose camera is enabled.
Corva::Component* FindMainCamera();
// Raises the managed "Tag: %s is not defined!" for an unknown name (and answers -1).
int TagFromScriptingString(ScriptingString* name);
void FinishObjectCreation(Object& object);

void GetComponentsInChildren(Corva::GameObject& gameObject, bool includeInactive, int classID,
                             std::vector<Corva::Component*>& out);
void GetComponentsInChildrenB(Corva::GameObject& gameObject, int classID, std::vector<Corva::Component*>& out);
Corva::Component* GetComponentInParents(Corva::GameObject& gameObject, int classID);
// As above with the exact class.
Corva::Component* GetComponentInParentsB(Corva::GameObject& gameObject, int classID);

// "null", or "name (CorvaEngine.Class)" (a script component names its managed class instead).
void ObjectToString(std::string& out, Object* object);
// A script component's class name followed by " (Script)", else the class name.
void GetComponentDisplayName(std::string& out, Corva::Component& component);
