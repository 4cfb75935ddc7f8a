#pragma once
// Puts the particle systems' frame passes and the emitter line's pass behind the player loop's
// services and the render manager's particle hook: every frame runs them, over empty lists while
// no system plays and no emitter is listed. The render loops get the particle batch routine too.
void InstallParticleSystemPasses();
