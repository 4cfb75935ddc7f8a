#pragma once
// The kit's mixer thread runs script clips' readers and script filters, which are managed code:
// it attaches itself to the scripting runtime for its whole life as it starts (when a runtime
// runs) and detaches in the kit's end hook. The hooks also keep the thread's CPU clock, so that
// what the mixing costs can be measured from outside it.

void AudioMixerThreadStarted(void* userData);
void AudioMixerThreadEnding(void* userData);

// The CPU time the mixer thread has used so far (its whole life once it has ended); false before
// a mixer thread has started.
bool GetAudioMixerThreadCpuSeconds(double& seconds);
