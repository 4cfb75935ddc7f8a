#pragma once
// The world of the script-filter tests and benchmark: the managed host with the C# filters of
// Managed/AudioScriptFilterScripts.cs, the message handler and behaviour managers, and game objects
// with scripts, sources and a noise clip made from code.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;

namespace ScriptFilterWorld
{
// Once per process: the audio module, the host and the managers. False when the host did not start.
bool Start();
MonoClass* ScriptClass(const char* name);
// A static method of a script class that answers an int (−1 when it does not).
int CallInt(const char* className, const char* method);
void CallStatic(const char* className, const char* method);
// An active game object with a transform.
Corva::GameObject& MakeGameObject(const char* name);
// An enabled script of the class on the game object, after its load.
MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className);
template <class T>
T& AddComponent(Corva::GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemAudio, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}
// A looping mono clip of seeded noise, 4096 frames at 44,100 Hz.
AudioClip* NoiseClip();
} // namespace ScriptFilterWorld
