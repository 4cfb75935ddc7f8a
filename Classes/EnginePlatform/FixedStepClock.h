#pragma once
// A clock for runs that must be repeatable: while installed, the engine's time since start-up is the
// number of frames run so far times a fixed step, so a timer due after t seconds comes due in a frame
// known in advance, however fast the machine draws.

// Step in seconds, above zero; from then on the clock reads 0 until the first frame has run.
void InstallFixedStepClock(double step);

// One frame has run; does nothing while the real clock is in use.
void AdvanceFixedStepClock();
