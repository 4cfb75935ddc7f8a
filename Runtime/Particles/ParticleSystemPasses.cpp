#include "Runtime/Particles/ParticleSystemPasses.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

void InstallParticleSystemPasses()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.particlesBeginUpdateAll = &ParticleSystem::UpdateAll;
    services.particlesEndUpdateAll = &ParticleSystem::EndFrameAll;
    services.particlesLevelLoadUpdate = &ParticleSystem::LevelLoadUpdate;
    SetUpdateParticleSystemsHook(&ParticleSystem::SyncAll);
    SetParticleBatchRoutine(&ParticleSystemRenderer::RenderBatch);
}
