#pragma once
// The shell's hand-over of the audio device (EngineShareAudio) reaches the audio manager through
// this bridge; it does nothing while there is no audio manager.

// Installs the bridge and the SDL device output the application's audio system plays through.
void InstallShellAudioBridge();
