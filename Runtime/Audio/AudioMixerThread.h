#pragma once
// The kit's mixer thread runs script clips' readers and script filters, which are managed code:
// it attaches itself to the scripting runtime for its whole life as it starts (when a runtime
// runs) and detaches in the kit's end hook.

void AudioMixerThreadStarted(void* userData);
void AudioMixerThreadEnding(void* userData);
