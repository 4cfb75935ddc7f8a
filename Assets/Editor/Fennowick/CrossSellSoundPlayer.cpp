/*
 * Plays one sound file through the engine's audio system, or through a system supplied by an
 * installed source. Prepare loads the file into a player, and later calls first check that the
 * system it was loaded into is still the current one, because sound and channel handles mean
 * nothing without it.
 */
#include "Assets/Editor/Fennowick/CrossSellSoundPlayer.h"

#include "Runtime/Audio/AudioManager.h"

namespace
{
CrossSellSoundPlayer::SystemSource& Source()
{
    // Created at first use, so it does not depend on the order in which files initialise their
    // statics.
    static CrossSellSoundPlayer::SystemSource source;
    return source;
}
} // namespace

void CrossSellSoundPlayer::SetSystemSource(SystemSource source)
{
    Source() = std::move(source);
}

AudioKit::System CrossSellSoundPlayer::CurrentSystem()
{
    // An installed source decides alone: an empty system from it does not fall back to the
    // engine's.
    if (Source())
        return Source()();
    AudioManager* audio = GetAudioManagerIfExists();
    return audio ? audio->GetFMODSystem() : AudioKit::System();
}

std::unique_ptr<CrossSellSoundPlayer> CrossSellSoundPlayer::Prepare(const std::string& path, std::string& error)
{
    AudioKit::System system = CurrentSystem();
    if (!system)
    {
        error = "no audio system is running";
        return nullptr;
    }
    AudioKit::Sound sound;
    const unsigned mode = AudioKit::MODE_CREATESAMPLE | AudioKit::MODE_2D | AudioKit::MODE_LOOP_OFF;
    const int result = system.createSound(path.c_str(), mode, nullptr, &sound);
    if (result != AudioKit::RESULT_OK)
    {
        // Parenthesised: the engine log has a macro of that name.
        error = (AudioKit::ErrorString)(result);
        return nullptr;
    }
    // The player now owns the sound, which its destructor releases.
    return std::unique_ptr<CrossSellSoundPlayer>(new CrossSellSoundPlayer(system, sound));
}

CrossSellSoundPlayer::~CrossSellSoundPlayer()
{
    if (!SystemAlive())
        return;
    if (m_Channel)
        m_Channel.stop();
    m_Sound.release();
}

bool CrossSellSoundPlayer::SystemAlive() const
{
    return m_System && CurrentSystem() == m_System;
}

bool CrossSellSoundPlayer::Play()
{
    if (!SystemAlive())
        return false;
    // Keeps one channel per player, so playing again restarts the sound instead of overlapping it.
    Stop();
    AudioKit::Channel channel;
    if (m_System.playSound(-1, m_Sound, false, &channel) != AudioKit::RESULT_OK)
        return false;
    m_Channel = channel;
    return true;
}

void CrossSellSoundPlayer::Stop()
{
    if (SystemAlive() && m_Channel)
        m_Channel.stop();
    // Forgotten even when the system is gone, so the stale handle is not used later.
    m_Channel = AudioKit::Channel();
}

bool CrossSellSoundPlayer::IsPlaying() const
{
    bool playing = false;
    AudioKit::Channel channel = m_Channel;
    return SystemAlive() && channel && channel.isPlaying(&playing) == AudioKit::RESULT_OK && playing;
}
