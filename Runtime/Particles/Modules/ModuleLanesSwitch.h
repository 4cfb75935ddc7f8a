#pragma once
// Whether the step modules' kernels run eight particles at a time in lanes (ModuleLanes.h), apart
// from the lanes themselves so that callers need not include the intrinsics.

// True where the processor has AVX2 (the draws are integer lanes) and the lanes are not turned off.
bool ParticleLanesAvailable();
// Off makes every kernel take its plain loop: how the tests hold the lanes to it.
void SetParticleLanesEnabled(bool enabled);
