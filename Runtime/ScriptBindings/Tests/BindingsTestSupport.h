#pragma once
// Engine objects and managed calls for the class-binding tests: game objects made from code,
// their wrappers, and the probes of the engine assembly's test variant called with plain arguments.

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

class Object;
class Transform;
namespace Corva
{
class GameObject;
}

namespace BindingsTesting
{
// Message handler and behaviour managers, once per process.
void EnsureWorld();
// An active game object with a Transform, named.
Corva::GameObject& MakeGameObject(const char* name);
Transform& TransformOf(Corva::GameObject& gameObject);
MonoObject* Wrap(Object* object);

MonoArray* FloatArray(const std::vector<float>& values);
std::vector<float> Floats(MonoObject* array);
std::vector<int> Ints(MonoObject* array);
MonoString* String(const char* text);
std::string Text(MonoObject* managedString);
bool Bool(MonoObject* boxed);
int Int(MonoObject* boxed);
float Float(MonoObject* boxed);

// A static method of an engine-assembly class, failing the test on a managed exception.
MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments = {});
} // namespace BindingsTesting
