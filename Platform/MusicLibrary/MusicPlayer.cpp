/*
 * Plays a queue of songs through one streaming channel at a time. The queue itself is never
 * reordered: m_Order holds queue indices, m_At is a position in m_Order, and m_At stays below its
 * size whenever the queue is not empty. Skips go through MoveTo, which starts the new song if the
 * player is playing and then calls the hook. Nothing advances by itself, so Update must be called
 * regularly to notice a finished stream and repeat, advance or stop.
 */
#include "Platform/MusicLibrary/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace
{
constexpr float kSeekSpeed = 4.0f;
// The kit takes the highest number first when it must steal a channel: music is never taken.
constexpr int kMusicPriority = 0;

bool Shuffled(int mode)
{
    return mode == 2 || mode == 3;
}
} // namespace

MusicPlayer::MusicPlayer(std::string name) : m_Name(std::move(name))
{
}

MusicPlayer::~MusicPlayer()
{
    ReleaseChannel();
    if (m_Group)
        m_Group.release();
}

void MusicPlayer::SetSystem(AudioKit::System system)
{
    if (system == m_System)
        return;
    // Channel, sound and group belong to the old system, so they are released before m_System is
    // replaced.
    ReleaseChannel();
    if (m_Group)
        m_Group.release();
    m_Group = AudioKit::ChannelGroup();
    m_System = system;
    if (m_State == kPlaying || m_State == kPaused)
        m_State = kStopped;
    if (m_System && m_System.createChannelGroup(m_Name.c_str(), &m_Group) != AudioKit::RESULT_OK)
        m_Group = AudioKit::ChannelGroup();
}

void MusicPlayer::SystemGone()
{
    // The handles are overwritten without stop or release, since those calls would reach a system
    // that is gone. Queue and position survive for the next SetSystem and Play.
    m_Channel = AudioKit::Channel();
    m_Sound = AudioKit::Sound();
    m_Group = AudioKit::ChannelGroup();
    m_System = AudioKit::System();
    m_Seeking = 0;
    m_State = kStopped;
}

void MusicPlayer::SetQueue(std::vector<MusicSong> songs)
{
    ReleaseChannel();
    m_Queue = std::move(songs);
    m_State = kStopped;
    m_Seeking = 0;
    Order();
    m_At = 0;
}

// Rebuilds the indices without touching m_At, so each caller must set the position again
// afterwards.
void MusicPlayer::Order()
{
    m_Order.resize(m_Queue.size());
    std::iota(m_Order.begin(), m_Order.end(), size_t(0));
    if (Shuffled(m_ShuffleMode) && m_Order.size() > 1)
    {
        std::random_device seed;
        std::mt19937 random(seed());
        std::shuffle(m_Order.begin(), m_Order.end(), random);
    }
}

void MusicPlayer::SetShuffleMode(int mode)
{
    // Modes 2 and 3 both count as shuffled, so going from 2 to 3 keeps the present order.
    const bool changed = Shuffled(mode) != Shuffled(m_ShuffleMode);
    m_ShuffleMode = mode;
    if (!changed || m_Order.empty())
        return;
    // The song playing stays; the rest follow in the new order.
    const size_t current = m_Order[m_At];
    Order();
    // With the order 0,1,2 and m_At 1, a shuffle to 2,0,1 moves m_At to 2, which still names song
    // 1.
    m_At = size_t(std::find(m_Order.begin(), m_Order.end(), current) - m_Order.begin());
}

const MusicSong* MusicPlayer::Current() const
{
    return m_Order.empty() ? nullptr : &m_Queue[m_Order[m_At]];
}

void MusicPlayer::ReleaseChannel()
{
    if (m_Channel)
        m_Channel.stop();
    m_Channel = AudioKit::Channel();
    if (m_Sound)
        m_Sound.release();
    m_Sound = AudioKit::Sound();
}

void MusicPlayer::StartCurrent(bool paused)
{
    ReleaseChannel();
    const MusicSong* song = Current();
    if (!song || !m_System)
        return;
    // Looping is off so that the stream ends and Update can see it; repeats are done there.
    const unsigned mode = AudioKit::MODE_CREATESTREAM | AudioKit::MODE_2D | AudioKit::MODE_LOOP_OFF;
    if (m_System.createSound(song->path.c_str(), mode, nullptr, &m_Sound) != AudioKit::RESULT_OK)
    {
        m_Sound = AudioKit::Sound();
        return;
    }
    // Started paused, so group, priority, volume and speed are set before anything is heard.
    if (m_System.playSound(-1, m_Sound, true, &m_Channel) != AudioKit::RESULT_OK)
    {
        m_Channel = AudioKit::Channel();
        return;
    }
    if (m_Group)
        m_Channel.setChannelGroup(m_Group);
    m_Channel.setPriority(kMusicPriority);
    m_Channel.setVolume(m_Volume);
    m_Channel.getFrequency(&m_BaseFrequency);
    ApplyFrequency();
    m_Channel.setPaused(paused);
}

void MusicPlayer::ApplyFrequency()
{
    // A negative frequency plays backwards: a base of 44100 becomes -176400 while rewinding.
    if (m_Channel && m_BaseFrequency > 0.0f)
        m_Channel.setFrequency(m_BaseFrequency * (m_Seeking == 0 ? 1.0f : kSeekSpeed * float(m_Seeking)));
}

void MusicPlayer::Play()
{
    if (m_Queue.empty())
        return;
    bool live = false;
    if (m_Channel)
        m_Channel.isPlaying(&live);
    // A live channel resumes where it was; without one the current song starts from its beginning.
    if (live)
        m_Channel.setPaused(false);
    else
        StartCurrent(false);
    m_State = kPlaying;
}

void MusicPlayer::Pause()
{
    if (m_State != kPlaying)
        return;
    if (m_Channel)
        m_Channel.setPaused(true);
    m_State = kPaused;
}

void MusicPlayer::Stop()
{
    ReleaseChannel();
    m_Seeking = 0;
    m_State = kStopped;
}

void MusicPlayer::SetVolume(float volume)
{
    // Infinities are ignored as well, not clamped; 1.5 becomes 1.
    if (!std::isfinite(volume))
        return;
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Channel)
        m_Channel.setVolume(m_Volume);
}

void MusicPlayer::MoveTo(size_t at)
{
    m_At = at;
    // Cleared before StartCurrent, which would otherwise start the new song at the seeking speed.
    m_Seeking = 0;
    if (m_State == kPlaying)
        StartCurrent(false);
    else
        ReleaseChannel();
    if (onSongChanged)
        onSongChanged();
}

void MusicPlayer::SkipToNext()
{
    if (m_Order.empty())
        return;
    if (m_At + 1 < m_Order.size())
        MoveTo(m_At + 1);
    else if (m_RepeatMode == 3)
        MoveTo(0);
    else
    {
        // Past the last song the queue is done: back to its start, stopped.
        Stop();
        // Stop has already left the playing state, so this selects the first song without starting
        // it.
        MoveTo(0);
    }
}

void MusicPlayer::SkipToPrevious()
{
    if (m_Order.empty())
        return;
    if (m_At > 0)
        MoveTo(m_At - 1);
    else if (m_RepeatMode == 3)
        MoveTo(m_Order.size() - 1);
    else
        SkipToBeginning();
}

void MusicPlayer::SkipToBeginning()
{
    if (m_Channel)
        m_Channel.setPosition(0, AudioKit::TIMEUNIT_PCM);
}

void MusicPlayer::BeginSeeking(bool forward)
{
    m_Seeking = forward ? 1 : -1;
    ApplyFrequency();
}

void MusicPlayer::EndSeeking()
{
    m_Seeking = 0;
    ApplyFrequency();
}

void MusicPlayer::Update()
{
    if (m_State != kPlaying || !m_Channel)
        return;
    bool live = false;
    m_Channel.isPlaying(&live);
    if (live)
        return;
    if (m_Seeking < 0)
    {
        // Rewinding stops at the start of the song, which then plays on.
        m_Seeking = 0;
        StartCurrent(false);
        return;
    }
    if (m_RepeatMode == 2)
    {
        StartCurrent(false);
        if (onSongChanged)
            onSongChanged();
        return;
    }
    SkipToNext();
}
