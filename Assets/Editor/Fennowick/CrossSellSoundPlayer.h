#pragma once
// A prepared sound of the application's resources, played on the engine's audio system (the
// cross-promotion's audio player): the file is decoded into a sample when the player is made, Play
// starts it from the beginning (again when it is playing), Stop ends it. The player keeps to the
// system it was made on: when the engine's system changed or went, it plays nothing and lets go
// of nothing (what it had went with the old system's kit). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Audio/AudioKit.h"

class CrossSellSoundPlayer
{
public:
    // The system the players are made on; the engine's audio system unless a test set another.
    using SystemSource = std::function<AudioKit::System()>;
    static void SetSystemSource(SystemSource source);
    static AudioKit::System CurrentSystem();

    // Null, with the reason in error, when there is no audio system or the kit cannot open the file.
    static std::unique_ptr<CrossSellSoundPlayer> Prepare(const std::string& path, std::string& error);
    ~CrossSellSoundPlayer();
    CrossSellSoundPlayer(const CrossSellSoundPlayer&) = delete;
    CrossSellSoundPlayer& operator=(const CrossSellSoundPlayer&) = delete;

    bool Play();
    void Stop();
    bool IsPlaying() const;

private:
    CrossSellSoundPlayer(AudioKit::System system, AudioKit::Sound sound) : m_System(system), m_Sound(sound) {}
    // The handles are usable only while the engine still has the system they were made on.
    bool SystemAlive() const;

    AudioKit::System m_System;
    AudioKit::Sound m_Sound;
    AudioKit::Channel m_Channel;
};
