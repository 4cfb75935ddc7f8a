#pragma once
// A small world for script-component tests: the time manager on a fake clock, the delayed-call
// manager, the behaviour managers and the message handler with script delivery installed; frames
// run their passes in the player loop's order and tell the scripts which pass is running.

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class TimeManager;
class DelayedCallManager;
namespace Corva
{
class GameObject;
}

namespace ScriptWorld
{
// Once per process; later calls only reset the trace.
void Ensure();
TimeManager& Time();
DelayedCallManager& DelayedCalls();
double& Clock();

// One frame dt seconds after the last: early, fixed steps, update, late and end-of-frame passes.
void Frame(double dt);

Corva::GameObject& MakeGameObject(const char* name, bool active = true);
void SetParent(Corva::GameObject& child, Corva::GameObject& parent);
// A script of a script-assembly class on the game object, after-loaded as if read from a file.
MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className, bool enabled = true,
                         bool afterLoad = true);

// The scripts' shared trace since the last Take.
std::string TakeTrace();
void SetPhase(const char* phase);
// An instance method of the behaviour's script by name; fails the test on an exception.
MonoObject* CallOn(MonoBehaviour& behaviour, const char* method, void** arguments = nullptr);
std::string CallOnForText(MonoBehaviour& behaviour, const char* method, void** arguments = nullptr);
// A static method of the script assembly's class by name.
MonoObject* CallScript(const char* className, const char* method, void** arguments = nullptr);
} // namespace ScriptWorld
