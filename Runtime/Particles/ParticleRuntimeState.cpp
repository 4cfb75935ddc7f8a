/*
 * Sets a particle system's playback state to its starting matrices and gives back the arrays it
 * still holds when it goes away. The release of the sub-emitter arrays leaves null pointers and
 * zero counts, so running it once more finds nothing to free.
 */
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/WindModule.h"

#include "Runtime/Core/Memory/LabelledAllocation.h"

ParticleRuntimeState::ParticleRuntimeState()
{
    emitterLocalToWorld.SetIdentity();
    emitterWorldToLocal.SetIdentity();
}

ParticleRuntimeState::~ParticleRuntimeState()
{
    ReleaseSubEmitters();
    // Wind records and planes of a frame that was never finished.
    WindModule::FinishFrame(*this);
    CollisionModule::FinishPlanes(*this);
}

void ParticleRuntimeState::ReleaseSubEmitters()
{
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        SubEmitterSnapshot* snapshots = subEmitters[kind];
        // SnapshotSubEmitters builds these in a raw block with placement new, so each is destroyed
        // by hand before the block is freed.
        for (int i = 0; i < subEmitterCounts[kind]; ++i)
            snapshots[i].~SubEmitterSnapshot();
        if (snapshots)
            FreeWithLabel(snapshots, kParticleFrameLabel);
        subEmitters[kind] = nullptr;
        subEmitterCounts[kind] = 0;
    }
    if (events)
        FreeWithLabel(events, kParticleFrameLabel);
    events = nullptr;
    eventCount = 0;
    eventCapacity = 0;
}
