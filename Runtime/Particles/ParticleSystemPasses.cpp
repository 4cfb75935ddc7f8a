/*
 * Connects the particle update, synchronisation and drawing routines to the player loop and the
 * rendering code by storing function pointers; the passes run only when those call them.
 */
#include "Runtime/Particles/ParticleSystemPasses.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/Particles/Emitter/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
// After a level load: the systems' update and synchronisation, then the emitter line.
void LevelLoadParticlePasses()
{
    ParticleSystem::LevelLoadUpdate();
    ParticleEmitter::UpdateAll();
}
} // namespace

void InstallParticleSystemPasses()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.particlesBeginUpdateAll = &ParticleSystem::UpdateAll;
    services.particlesEndUpdateAll = &ParticleSystem::EndFrameAll;
    services.particlesUpdateSecondList = &ParticleEmitter::UpdateAll;
    services.particlesLevelLoadUpdate = &LevelLoadParticlePasses;
    // EndFrameAll calls SyncAll too; once this hook has finished the frame's systems, that second
    // call finds nothing pending and returns.
    SetUpdateParticleSystemsHook(&ParticleSystem::SyncAll);
    SetParticleBatchRoutine(&ParticleSystemRenderer::RenderBatch);
}
