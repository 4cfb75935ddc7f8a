/*
 * Starts the managed host once per process and builds what the filter tests play: game objects,
 * scripts on them and a noise clip. Start must succeed before the script helpers are used, because
 * they look classes up in the assembly it loads. Calls by name tolerate a class that is not found:
 * CallInt gives -1 and CallStatic does nothing. What is made here is not recorded here, so the
 * caller has to destroy it.
 */
#include "Runtime/Audio/Tests/ScriptFilterWorld.h"

#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/WavBytes.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace ScriptFilterWorld
{
namespace
{
const char* const kScriptsAssembly = "AudioScriptFilterScripts.dll";
}

bool Start()
{
    // The lambda runs on the first call only; later calls return the stored answer, so a failed
    // start is not tried again.
    static const bool started = [] {
        RegisterAudioModule();
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_AUDIO_SCRIPT_FILTER_SCRIPTS_DLL, kScriptsAssembly});
        if (!MonoTesting::StartHost(options))
            return false;
        if (!GetMessageHandler())
            MessageHandler::StaticInitialize();
        MonoBehaviourPostInitialize();
        GetMessageHandler()->Initialize();
        CreateBehaviourManagers();
        return true;
    }();
    return started;
}

MonoClass* ScriptClass(const char* name)
{
    return MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", name);
}

int CallInt(const char* className, const char* method)
{
    MonoClass* klass = ScriptClass(className);
    MonoObject* boxed = klass ? MonoTesting::CallStatic(klass, method, nullptr) : nullptr;
    return boxed ? *(int*)mono_object_unbox(boxed) : -1;
}

void CallStatic(const char* className, const char* method)
{
    if (MonoClass* klass = ScriptClass(className))
        MonoTesting::CallStatic(klass, method, nullptr);
}

Corva::GameObject& MakeGameObject(const char* name)
{
    return GameObjectTesting::MakeTransformedGameObject(name, true);
}

MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptClass(className));
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    if (script)
        behaviour->SetScript(script->GetInstanceID(), nullptr);
    // The load comes last, once the behaviour is on its object and knows its script.
    behaviour->OnAfterLoad(0);
    return *behaviour;
}

AudioClip* NoiseClip()
{
    std::vector<int16_t> samples(4096);
    unsigned seed = 99;
    for (int16_t& s : samples)
    {
        seed = seed * 1103515245u + 12345u;
        // Values run from -15000 to 14999. Unsigned arithmetic wraps, so the fixed seed gives the
        // same noise each time; the first sample is 28592 - 15000 = 13592.
        s = int16_t(int((seed >> 16) % 30000) - 15000);
    }
    return AudioTesting::ClipFromBytes(Pcm16WavBytes(samples, 1, 44100), AudioKit::SOUND_TYPE_WAV,
                                       AudioClip::kDecompressOnLoad, false);
}
} // namespace ScriptFilterWorld
