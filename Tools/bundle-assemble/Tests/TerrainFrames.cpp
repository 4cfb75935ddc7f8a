// terrain-frames: the application itself (its options, start and frame loop) on a bundle, with the
// scene's terrains registered as the terrain component would register them: one terrain record per
// game object whose description entry has "terrain" (its asset by name, its settings and neighbours
// from the description). Nothing else in this system adds terrains. The records join at the first
// presented frame's report, before the next frame is drawn, and every later report prints how the
// first camera drew each terrain's trees; they stay until the process ends (the
// run's end goes straight from the engine's cleanup to the exit, and a record let go of then would
// reach for the device that went with it).
//   terrain-frames SCENE-DESCRIPTION [application options]   (the bundle is CORVA_BUNDLE_DIR)
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/ApplicationMain.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TreeRenderer.h"

using nlohmann::json;

namespace
{
struct Run
{
    json scene;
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
        settings.billboardStartDistance = NumberOr(terrain, "billboardStartDistance", settings.billboardStartDistance);
        settings.treeDistance = NumberOr(terrain, "treeDistance", settings.treeDistance);
        settings.crossFadeLength = NumberOr(terrain, "crossFadeLength", settings.crossFadeLength);
        settings.detailDistance = NumberOr(terrain, "detailDistance", settings.detailDistance);
        settings.detailSetting = NumberOr(terrain, "detailDensity", settings.detailSetting);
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

// Each presented frame after the first: how the first camera drew each terrain's trees, so that a
// run shows which were meshes and which billboards.
void ReportTrees()
{
    for (size_t i = 0; i < g_Run.terrains.size(); ++i)
    {
        const TerrainInstance& terrain = *g_Run.terrains[i];
        if (terrain.cameraRenderers.empty() || !terrain.cameraRenderers[0].trees)
            continue;
        const TreeRenderer& trees = *terrain.cameraRenderers[0].trees;
        std::printf("terrain-frames: terrain %zu trees: %zu meshes, %zu billboards\n", i, trees.GetMeshTrees().size(),
                    trees.GetBillboardCount());
    }
    std::fflush(stdout);
}

void RegisterOnce()
{
    if (g_Run.registered)
    {
        ReportTrees();
        return;
    }
    g_Run.registered = true;
    RegisterTerrains();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: terrain-frames SCENE-DESCRIPTION [application options]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    g_Run.scene = json::parse(in, nullptr, false);
    if (g_Run.scene.is_discarded())
    {
        std::fprintf(stderr, "terrain-frames: %s must be a scene description\n", argv[1]);
        return 2;
    }
    // The description is this program's own; everything after it goes to the application.
    std::vector<char*> arguments{argv[0]};
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ApplicationMainHooks hooks;
    hooks.programName = "terrain-frames";
    hooks.framePresented = &RegisterOnce;
    return RunApplicationMain(int(arguments.size()) - 1, arguments.data(), hooks);
}
