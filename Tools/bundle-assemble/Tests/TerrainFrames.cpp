// terrain-frames: the application's own start and frame loop on a bundle, headless, in the scene
// the command names, on a fixed clock step, writing every frame as a PNG, with the scene's
// terrains registered as the terrain component would register them: one terrain record per game
// object whose description entry has "terrain" (its asset by name, its settings and neighbours from
// the description). Nothing else in this system adds terrains. The records join at the shell's
// first present report, which comes before the first frame is drawn; they stay until the process ends
// (the run's end goes straight from the engine's cleanup to the exit, and a record let go of then
// would reach for the device that went with it).
//   terrain-frames SCENE-DESCRIPTION SCENE FRAMES FRAME-TIME PNG-DIR   (the bundle is CORVA_BUNDLE_DIR)
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/FixedStepClock.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellBindings.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"

using nlohmann::json;

namespace
{
struct Run
{
    json scene;
    int frames = 0;
    int presented = 0;
    bool registered = false;
    // Never freed: see above.
    std::vector<TerrainInstance*> terrains;
};

Run g_Run;

template <class T>
T* FindNamed(int classID, const std::string& name)
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(classID, &objects, 0);
    for (Object* object : objects)
        if (name == object->GetName())
            return static_cast<T*>(object);
    return nullptr;
}

float NumberOr(const json& entry, const char* key, float fallback)
{
    return entry.contains(key) && entry[key].is_number() ? entry[key].get<float>() : fallback;
}

// One record per terrain object of the description, then their neighbours by name.
void RegisterTerrains()
{
    ITerrainManager* manager = GetITerrainManager();
    if (!manager || !g_Run.scene.contains("objects"))
        return;
    std::map<std::string, TerrainInstance*> byName;
    for (const json& object : g_Run.scene["objects"])
    {
        if (!object.contains("terrain") || !object.contains("name"))
            continue;
        const json& terrain = object["terrain"];
        const std::string name = object["name"].get<std::string>();
        auto* gameObject = FindNamed<Corva::GameObject>(Corva::GameObject::ClassID, name);
        auto* data = FindNamed<TerrainData>(TerrainData::ClassID, terrain.value("data", std::string()));
        if (!gameObject || !data)
        {
            std::fprintf(stderr, "terrain-frames: the scene has no object '%s' with terrain '%s'\n", name.c_str(),
                         terrain.value("data", std::string()).c_str());
            continue;
        }
        TerrainInstanceSettings settings;
        settings.pixelError = NumberOr(terrain, "pixelError", settings.pixelError);
        settings.basemapDistance = NumberOr(terrain, "basemapDistance", settings.basemapDistance);
        settings.lodLimit = FloatToIntSaturated(NumberOr(terrain, "lodLimit", float(settings.lodLimit)));
        g_Run.terrains.push_back(new TerrainInstance(gameObject, PPtr<TerrainData>(data->GetInstanceID()), settings));
        manager->AddTerrainAndSetActive(g_Run.terrains.back());
        byName[name] = g_Run.terrains.back();
    }
    for (const json& object : g_Run.scene["objects"])
    {
        if (!object.contains("terrain") || byName.count(object["name"].get<std::string>()) == 0)
            continue;
        TerrainInstance& terrain = *byName[object["name"].get<std::string>()];
        const json& entry = object["terrain"];
        auto neighbour = [&](const char* key) -> TerrainInstance* {
            if (!entry.contains(key) || !entry[key].is_string())
                return nullptr;
            auto found = byName.find(entry[key].get<std::string>());
            return found == byName.end() ? nullptr : found->second;
        };
        terrain.leftNeighbor = neighbour("left");
        terrain.rightNeighbor = neighbour("right");
        terrain.bottomNeighbor = neighbour("bottom");
        terrain.topNeighbor = neighbour("top");
    }
}

void OnGfxInited()
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackGfxInited();
}

void OnFramerateChange(int framesPerSecond)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackFramerateChange(framesPerSecond);
}

void OnPresent(const CorvaFrameStats&)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackPresent();
    ++g_Run.presented;
    if (!g_Run.registered)
    {
        g_Run.registered = true;
        RegisterTerrains();
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: terrain-frames SCENE-DESCRIPTION SCENE FRAMES FRAME-TIME PNG-DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    g_Run.scene = json::parse(in, nullptr, false);
    g_Run.frames = std::atoi(argv[3]);
    const double step = std::atof(argv[4]);
    if (g_Run.scene.is_discarded() || g_Run.frames < 1 || !(step > 0.0 && step <= 3600.0))
    {
        std::fprintf(stderr, "terrain-frames: %s must be a scene description, FRAMES 1 or more and FRAME-TIME "
                             "seconds above 0\n", argv[1]);
        return 2;
    }
    std::string error;
    ConfigurationRecord record;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SetDeviceDescription(record.device);
    SetApplicationInfo(record.info);
    InstallFixedStepClock(step);
    SetEngineStartScene(argv[2]);
    ShellInit(record.device.systemVersion);
    AddShellBindings();
    // The engine reads only its own arguments: none.
    char* engineArguments[] = {argv[0], nullptr};
    if (EngineInitRuntime(1, engineArguments) != 1)
        return 1;
    RegisterAotModules();
    signal(SIGPIPE, SIG_IGN);
    ShellCallbacks callbacks;
    callbacks.gfxInited = &OnGfxInited;
    callbacks.framerateChanged = &OnFramerateChange;
    callbacks.present = &OnPresent;
    callbacks.unhandledException = &ShellCrashOnUnhandledException;
    SetShellCallbacks(callbacks);
    InstallIPhoneWWW();
    InitializeMainDisplay(MainDisplayRun{g_Run.frames, argv[5], nullptr, nullptr, nullptr});
    CorvaAppController controller;
    RunApplication(1, engineArguments, controller, nullptr);
    return 0;
}
