/*
 * Gives the binding tests short helpers that build engine objects, convert values between C++ and
 * the managed runtime, and call static C# methods. A test makes its input with String or
 * FloatArray, hands it to Call as raw pointers, and reads the returned object back through Text,
 * Int, Floats and their siblings. These readers accept null and answer a marker or an empty
 * result, so a missing object shows up as a failed comparison instead of a crash.
 */
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace BindingsTesting
{
void EnsureWorld()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Another test may already have set up the message handler in this process; it is then kept,
    // not initialised twice.
    if (!GetMessageHandler())
    {
        MessageHandler::StaticInitialize();
        GetMessageHandler()->Initialize();
    }
    CreateBehaviourManagers();
}

Corva::GameObject& MakeGameObject(const char* name)
{
    EnsureWorld();
    return *CreateGameObjectFromScript(name);
}

Transform& TransformOf(Corva::GameObject& gameObject)
{
    return *gameObject.GetTransform();
}

MonoObject* Wrap(Object* object)
{
    return ScriptingWrapperFor(object);
}

MonoArray* FloatArray(const std::vector<float>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), values.size());
    // Floats hold no object references, so the block can be copied straight into the managed
    // array. An empty vector is skipped because its data pointer may be null.
    if (!values.empty())
        std::memcpy(mono_array_addr_with_size(array, sizeof(float), 0), values.data(), values.size() * sizeof(float));
    return array;
}

std::vector<float> Floats(MonoObject* array)
{
    std::vector<float> out;
    if (!array)
        return out;
    const int length = (int)mono_array_length((MonoArray*)array);
    out.resize((size_t)length);
    if (length)
        std::memcpy(out.data(), mono_array_addr_with_size((MonoArray*)array, sizeof(float), 0), out.size() * sizeof(float));
    return out;
}

std::vector<int> Ints(MonoObject* array)
{
    std::vector<int> out;
    if (!array)
        return out;
    const int length = (int)mono_array_length((MonoArray*)array);
    out.resize((size_t)length);
    if (length)
        std::memcpy(out.data(), mono_array_addr_with_size((MonoArray*)array, sizeof(int), 0), out.size() * sizeof(int));
    return out;
}

MonoString* String(const char* text)
{
    return text ? mono_string_new(mono_domain_get(), text) : nullptr;
}

// The marker keeps a null string distinct from an empty one in comparisons.
std::string Text(MonoObject* managedString)
{
    return managedString ? ScriptingStringToStd((MonoString*)managedString) : std::string("<null>");
}

bool Bool(MonoObject* boxed)
{
    return boxed && *(unsigned char*)mono_object_unbox(boxed) != 0;
}

// Unboxing does not check the type, so the C# method must really return an int.
int Int(MonoObject* boxed)
{
    return boxed ? *(int*)mono_object_unbox(boxed) : -999999;
}

float Float(MonoObject* boxed)
{
    return boxed ? *(float*)mono_object_unbox(boxed) : -999999.0f;
}

// Strings, arrays and objects are passed as they are, value types by address; the pointed-to
// values must live until the call returns.
MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments)
{
    return MonoTesting::CallStatic(MonoTesting::EngineClass(className), method,
                                   arguments.empty() ? nullptr : arguments.data());
}
} // namespace BindingsTesting
