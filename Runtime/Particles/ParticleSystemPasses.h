#pragma once
// Puts the particle systems' frame passes behind the player loop's services and the render
// manager's particle hook: every frame runs them, over an empty list while no system plays. The
// render loops get the particle batch routine here too.
void InstallParticleSystemPasses();
