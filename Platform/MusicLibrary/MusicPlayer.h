#pragma once
// A music player over the audio kit: a queue of library songs played one after another as streams
// on a channel of the player's own group (under the kit's master, outside the game's sound groups,
// at the highest priority so that no game sound takes its channel). The application has two: its
// own and the one standing for the device's system player.
//
// Repeat and shuffle take the platform player's codes: repeat 0 the default (none), 1 none, 2 the
// current song, 3 all; shuffle 0 the default (off), 1 off, 2 and 3 a shuffled order of the queue.
// Update notices a song that ended and goes on with the next; every change of the song playing
// calls the song-changed hook. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Platform/MusicLibrary/MusicLibrary.h"

class MusicPlayer
{
public:
    enum State
    {
        kStopped,
        kPlaying,
        kPaused,
    };

    // name: the player's channel group's.
    explicit MusicPlayer(std::string name);
    // Releases what it has on its system, which must still be alive then.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The kit system to play on (a default handle: none, and nothing plays). Changing it stops, and
    // releases what the player had on the old system, which must still be alive.
    void SetSystem(AudioKit::System system);
    // The system was released under the player (its kit and every handle on it are gone): the
    // player forgets them without a call and stops.
    AudioKit::System GetSystem() const { return m_System; }
    void SystemGone();

    // The new queue, from its first song, stopped.
    void SetQueue(std::vector<MusicSong> songs);
    size_t QueueLength() const { return m_Queue.size(); }

    void Play();
    void Pause();
    // Stops and goes back to the start of the current song.
    void Stop();
    State GetState() const { return m_State; }
    bool IsPlaying() const { return m_State == kPlaying; }

    // 0..1; a value outside is held to it, one that is not a number is ignored.
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }

    // Null when the queue is empty.
    const MusicSong* Current() const;

    void SkipToNext();
    void SkipToPrevious();
    void SkipToBeginning();
    // Plays at four times the speed, forwards or backwards, until EndSeeking.
    void BeginSeeking(bool forward);
    void EndSeeking();

    void SetRepeatMode(int mode) { m_RepeatMode = mode; }
    void SetShuffleMode(int mode);
    int GetRepeatMode() const { return m_RepeatMode; }
    int GetShuffleMode() const { return m_ShuffleMode; }

    void Update();

    std::function<void()> onSongChanged;

private:
    void StartCurrent(bool paused);
    void ReleaseChannel();
    void Order();
    // Moves to the song at order position `at` and says so; plays it when the player plays.
    void MoveTo(size_t at);
    void ApplyFrequency();

    std::string m_Name;
    AudioKit::System m_System;
    AudioKit::ChannelGroup m_Group;
    AudioKit::Sound m_Sound;
    AudioKit::Channel m_Channel;
    std::vector<MusicSong> m_Queue;
    // The play order: queue indices.
    std::vector<size_t> m_Order;
    size_t m_At = 0;
    State m_State = kStopped;
    float m_Volume = 1.0f;
    int m_RepeatMode = 0;
    int m_ShuffleMode = 0;
    // 0 not seeking, else +1 or -1.
    int m_Seeking = 0;
    float m_BaseFrequency = 0.0f;
};
