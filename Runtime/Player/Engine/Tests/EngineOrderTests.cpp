// The fixed sequences of start-up, level integration and shutdown, seen through every later
// subsystem's hook installed as a recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
// Shared by all the recorders and emptied by Take, so each check sees just the steps since the
// previous one.
std::vector<std::string> g_Steps;

// The lambda captures nothing, so it converts to the plain function pointer a hook holds; the
// field's own name becomes the recorded text.
#define CORVA_RECORDER(field) [] { g_Steps.push_back(#field); }

// Overwrites hooks in the live table, so a test must copy the table first and put it back
// afterwards.
void InstallRecorders(PlayerLoopServices& s)
{
    s.registerShaderClasses = CORVA_RECORDER(registerShaderClasses);
    s.registerRendererClasses = CORVA_RECORDER(registerRendererClasses);
    s.renderBufferManagerCreate = CORVA_RECORDER(renderBufferManagerCreate);
    s.screenManagerInit = CORVA_RECORDER(screenManagerInit);
    s.guiManagerCreate = CORVA_RECORDER(guiManagerCreate);
    s.shaderPropertyStateInit = CORVA_RECORDER(shaderPropertyStateInit);
    s.loadErrorShader = CORVA_RECORDER(loadErrorShader);
    s.textMeshCacheClear = CORVA_RECORDER(textMeshCacheClear);
    s.renderBufferCleanup = CORVA_RECORDER(renderBufferCleanup);
    s.materialsDropPropertySheets = CORVA_RECORDER(materialsDropPropertySheets);
    s.screenshotWriterWait = CORVA_RECORDER(screenshotWriterWait);
    s.releaseErrorShader = CORVA_RECORDER(releaseErrorShader);
    s.releaseShaderPropertyState = CORVA_RECORDER(releaseShaderPropertyState);
    s.renderBufferManagerDelete = CORVA_RECORDER(renderBufferManagerDelete);
    s.guiManagerCleanup = CORVA_RECORDER(guiManagerCleanup);
    s.screenManagerRelease = CORVA_RECORDER(screenManagerRelease);
    s.managedFullCollect = CORVA_RECORDER(managedFullCollect);
    s.particlesLevelLoadUpdate = CORVA_RECORDER(particlesLevelLoadUpdate);
    s.renderManagerUpdateAllRenderers = CORVA_RECORDER(renderManagerUpdateAllRenderers);
    // These two hooks take an argument, which is recorded after a colon so that a wrong value
    // fails the comparison as a wrong order would.
    s.renderBufferGarbageCollect = [](int frames) { g_Steps.push_back("renderBufferGarbageCollect:" + std::to_string(frames)); };
    s.delayedCallUpdate = [](int mask) { g_Steps.push_back("delayedCallUpdate:" + std::to_string(mask)); };
}

// Stand for callbacks registered in the global callback table, which is separate from the hook
// table.
void RowFive() { g_Steps.push_back("row5"); }
void RowTwo() { g_Steps.push_back("row2"); }

// Swapping hands the steps over and leaves the shared list empty in one go.
std::vector<std::string> Take()
{
    std::vector<std::string> steps;
    steps.swap(g_Steps);
    return steps;
}

// One test walks the whole life of the engine because each phase needs the state left by the one
// before. The graphics start-up works once per process, so this test has to be the one that
// triggers it.
TEST(EngineOrderTest, StartUpIntegrationsAndShutdownRunTheirStepsInOrder)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    // Copied before InitializeEngine, so restoring it also undoes the hook that call installs.
    const PlayerLoopServices saved = services;
    EXPECT_TRUE(InitializeEngine());
    // InitializeEngine points the delayed calls at the engine's manager; the recorder replaces it.
    InstallRecorders(services);
    GetGlobalCallbacks().Register(kCallbackInitializeGraphics, &RowFive);
    GetGlobalCallbacks().Register(kCallbackAfterLevelUnload, &RowTwo);
    // Drops whatever was recorded during set-up, so the first comparison starts from nothing.
    Take();

    // The callback row comes after both shader hooks.
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_EQ(Take(), (std::vector<std::string>{"shaderPropertyStateInit", "loadErrorShader", "row5"}));

    // The queue stays empty throughout, so the recorded steps come from the sequences themselves
    // and not from any loaded object.
    LoadedObjectQueue queue(kMemBaseObject);
    IntegrateReplacingLevel("level0", queue);
    EXPECT_EQ(Take(), (std::vector<std::string>{"textMeshCacheClear", "renderBufferGarbageCollect:0",
                                                "managedFullCollect", "particlesLevelLoadUpdate",
                                                "renderManagerUpdateAllRenderers", "delayedCallUpdate:16"}));
    // An additive load reaches none of the recorded hooks: it neither collects garbage nor runs
    // the delayed calls.
    IntegrateAdditiveLevel("level0", queue);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    // The first scene shares just the manager tail with a replacing load, hence the single delayed
    // call with mask 16 and no cache clearing.
    IntegrateFirstScene(queue);
    EXPECT_EQ(Take(), (std::vector<std::string>{"delayedCallUpdate:16"}));

    {
        CoreTesting::LogCapture log;
        UnloadCurrentScene();
        EXPECT_EQ(Take(), (std::vector<std::string>{"row2"}));
        // Checked with an assert, since the next line indexes the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        // Only the prefix is compared, because the time differs from run to run.
        EXPECT_EQ(log.Lines()[0].rfind("UnloadTime: ", 0), 0u) << log.Lines()[0];
    }

    // The vectors are compared whole, so the text mesh cache must be cleared exactly twice and
    // before the buffers go. The screenshot writer is waited for before the error shader and the
    // managers are released.
    CleanupEngine();
    EXPECT_EQ(Take(), (std::vector<std::string>{"textMeshCacheClear", "textMeshCacheClear", "renderBufferCleanup",
                                                "materialsDropPropertySheets", "screenshotWriterWait",
                                                "releaseErrorShader", "releaseShaderPropertyState",
                                                "renderBufferManagerDelete", "guiManagerCleanup",
                                                "screenManagerRelease"}));
    EXPECT_EQ(FindAllDerivedObjects(Object::ClassID, nullptr, 0), 0);
    // The callback table isn't part of the saved copy, so these entries have to be removed by
    // hand.
    GetGlobalCallbacks().Unregister(kCallbackInitializeGraphics, &RowFive);
    GetGlobalCallbacks().Unregister(kCallbackAfterLevelUnload, &RowTwo);
    services = saved;
}

// Here the recorders go in before InitializeEngine, which the longer test can't do: its first Take
// discards these steps. Class registration has to precede the creation of the managers.
TEST(EngineOrderTest, InitializeEngineCreatesTheLaterServicesInOrder)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    const PlayerLoopServices saved = services;
    InstallRecorders(services);
    Take();
    EXPECT_TRUE(InitializeEngine());
    EXPECT_EQ(Take(), (std::vector<std::string>{"registerShaderClasses", "registerRendererClasses",
                                                "renderBufferManagerCreate", "screenManagerInit", "guiManagerCreate"}));
    services = saved;
}
} // namespace
