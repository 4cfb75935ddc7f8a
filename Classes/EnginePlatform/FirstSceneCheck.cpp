/*
 * Searches the loaded objects for shaders and script components that cannot work and writes one
 * message for each. Both searches trace an asset back to its file through the persistent manager
 * and keep only those from the first scene's two files. It has to run after the scene has loaded,
 * because it sees only objects that already exist.
 */
#include "Classes/EnginePlatform/FirstSceneCheck.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The file an object was read from; empty for one made at run time.
std::string FileOf(const Object& object)
{
    PersistentManager* persistent = GetPersistentManager();
    GlobalFileReference reference{};
    // The tests run in this order because the manager may be null, and the reference is filled in
    // only when the remapper knows the object.
    if (!persistent || !object.IsPersistent() ||
        !persistent->GetRemapper().InstanceIDToReference(object.GetInstanceID(), reference))
        return std::string();
    return persistent->PathIDToPathName(reference.fileIndex);
}

bool IsFirstSceneFile(const std::string& path)
{
    // Only the last path component is compared, so the folder does not matter: Data/mainData
    // matches, sharedassets1.assets does not, and neither does the empty path of an object made at
    // run time.
    const std::string name = GetLastPathNameComponent(path);
    return name == "mainData" || name == "sharedassets0.assets";
}
} // namespace

std::vector<std::string> FindFirstSceneProblems()
{
    std::vector<std::string> problems;
    std::vector<Object*> shaders;
    FindAllDerivedObjects(Shader::ClassID, &shaders, 0);
    for (Object* object : shaders)
    {
        auto* shader = static_cast<Shader*>(object);
        const std::string file = FileOf(*shader);
        if (!IsFirstSceneFile(file) || shader->IsSupported())
            continue;
        problems.push_back(PathToAbsolutePath(file) + ": shader '" + shader->GetShaderName() +
                           "' does not parse or has nothing that runs here; it would draw as the error shader");
    }

    std::vector<Object*> behaviours;
    FindAllDerivedObjects(MonoBehaviour::ClassID, &behaviours, 0);
    // Components are checked one by one, so two that share a broken script add the same line
    // twice.
    for (Object* object : behaviours)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(object);
        const MonoScript* script = behaviour->GetScript();
        // The scene's own objects stop being persistent once the level is in; its script assets stay.
        if (!script || behaviour->GetScriptClass() || !IsFirstSceneFile(FileOf(*script)))
            continue;
        problems.push_back(PathToAbsolutePath(FileOf(*script)) + ": the script '" + script->GetScriptClassName() + "' needs the assembly \"" +
                           AppendPathName("Managed", script->GetAssemblyName()) +
                           "\", which is missing or did not load");
    }
    return problems;
}
