#pragma once
// The audio module: the engine's audio interface over the audio manager and the clips, through
// which the player loop, the pause, the web requests and the script components reach audio
// without linking it. RegisterAudioModule (RuntimeInitRegistry.h) registers the audio classes
// and installs it.

#include "Runtime/Core/Modules/ModuleInterfaces.h"

class AudioModule final : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    // Every video texture (Video/BaseVideoTexture.h).
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void PauseVideoTextures() override;
    Object* CreateAudioClipFromWWW(WWW& request, bool threeD, bool stream, int soundType) override;
    Object* CreateOggAudioClipFromWWWData(WWW& request) override;
    bool IsFormatSupported(const char* path) override;
    void AudioManagerAwakeFromLoad(int loadMode) override;
    // Script filters: the filter objects are AudioCustomFilter, their units handed out as the
    // address of the handle the filter keeps.
    void* GetOrCreateFilterDSP(void* filter) override;
    void* CreateScriptFilter(Object& behaviour) override;
    void* GetFilterDSP(void* filter) override;
    void SetFilterDSPBypass(void* dsp, bool bypass) override;
    void DestroyScriptFilter(void* filter) override;
};

// The audio classes in their registration order (the runtime init registry's class pass).
void RegisterAudioClasses();
