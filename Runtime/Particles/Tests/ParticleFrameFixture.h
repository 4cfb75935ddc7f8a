#pragma once
// The frame of the player loop with a fake clock, the particle passes installed as the
// application installs them, and a job scheduler with a chosen number of workers.

#include <gtest/gtest.h>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Particles/ParticleSystemPasses.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace ParticleFrameTesting
{
inline double g_Now = 0.0;
inline double FakeClock() { return g_Now; }

class ParticleFrameTest : public ::testing::Test
{
protected:
    // Workers of the scheduler; 0 runs every job at submission.
    virtual int WorkerCount() const { return 4; }

    void SetUp() override
    {
        static bool classes = [] {
            // The managers' stand-ins join the classes the game-object support initialises.
            ManagerTesting::RegisterStandInManagerCallbacks();
            ParticleTesting::EnsureParticleClasses();
            BuildGlobalManagerClassIDs();
            return true;
        }();
        (void)classes;
        ManagerTesting::DestroyAllManagers();
        g_Now = 100.0;
        SetTimeSinceStartupSource(&FakeClock);
        for (int slot : {int(kTimeManagerSlot), int(kInputManagerSlot), int(kBuildSettingsSlot), int(kQualitySettingsSlot)})
            SetGlobalManager(slot, CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[slot]));
        savedHooks = GetPlayerLoopHooks();
        savedServices = GetPlayerLoopServices();
        InstallParticleSystemPasses();
        GetPlayerLoopServices().renderManagerUpdateAllRenderers = &RenderManager::UpdateAllRenderers;
        SetGfxDevice(&device);
        CreateCullingScene();
        CreateJobSchedulerForProcessors(WorkerCount() + 1);
        ASSERT_EQ(GetJobScheduler()->GetWorkerCount(), WorkerCount());
        ParticleSystem::ResetLiveList();
        // Two frames settle the clock past its first-frame steps.
        Frame();
        Frame();
    }

    void TearDown() override
    {
        ParticleSystem::ResetLiveList();
        DestroyJobScheduler();
        DestroyCullingScene();
        SetGfxDevice(nullptr);
        GetPlayerLoopHooks() = savedHooks;
        GetPlayerLoopServices() = savedServices;
        SetUpdateParticleSystemsHook(nullptr);
        ManagerTesting::DestroyAllManagers();
        SetTimeSinceStartupSource(nullptr);
    }

    // One frame of the real loop, the clock 1/50 s on.
    void Frame(double step = 0.02)
    {
        g_Now += step;
        PlayerLoop(false, true, nullptr);
    }

    float FrameDelta() const { return GetTimeManager()->GetDeltaTime(); }

    PlayerLoopHooks savedHooks;
    PlayerLoopServices savedServices;
    NullGfxDevice device;
};
} // namespace ParticleFrameTesting
