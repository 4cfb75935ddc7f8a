#pragma once
// The music service behind the media player binding's natives: the music library (the music folder,
// read again whenever the binding looks into it), the application's own music player (the default)
// and the one standing for the device's system player, the media picker, and the exports into the
// documents folder. What it has to tell goes to the object "MediaPlayerManager" as native messages:
// the picker's outcome, song changes, and the exports' results.
//
// The players play on the engine's audio system unless another was set; the run loop's turns let
// them notice songs that end. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/AudioKit.h"

class MusicLibrary;
class MusicPlayer;
struct MediaPickerAnswer;

// The game object the reports are addressed to: the manager names its object after its type.
inline constexpr const char* kMediaPlayerManagerObject = "MediaPlayerManager";

class MediaPlayerService
{
public:
    MediaPlayerService();
    ~MediaPlayerService();
    MediaPlayerService(const MediaPlayerService&) = delete;
    MediaPlayerService& operator=(const MediaPlayerService&) = delete;

    // The system the players play on; a default handle goes back to the engine's.
    void SetSystem(AudioKit::System system);

    // true: the application's own player; false: the system player. A switch stops the player in
    // use and drops its queue.
    void UseApplicationMusicPlayer(bool application);
    // The player in use, the application's own and the system player.
    MusicPlayer& Current();
    MusicPlayer& ApplicationPlayer();
    MusicPlayer& SystemPlayer();

    // Pauses the engine and offers the whole library; the picker's answer resumes it.
    void ShowMediaPicker();
    void SetDoNotAutoPlay(bool doNotAutoPlay) { m_DoNotAutoPlay = doNotAutoPlay; }
    int NumberOfItemsInPlaylist() const { return m_Queued; }

    // "artist|||title" of the song of the player in use, "|||" when it plays none.
    std::string CurrentTrackText();
    std::string PlaylistsText();
    // The identifier as unsigned 64-bit decimal text; nothing happens when no playlist has it.
    void PlayPlaylist(const std::string& persistentId);
    void SetRepeatAndShuffle(int repeatMode, int shuffleMode);
    std::string QueryJson(const std::string& title, const std::string& artist, const std::string& album);

    void ExportSong(const std::string& assetURL, const std::string& fileName);
    void ExportSongAsWav(const std::string& assetURL, const std::string& fileName, bool mono, int bitDepth, float sampleRate);
    void ExportSongAsAac(const std::string& assetURL, const std::string& fileName, bool mono, int bitRate, float sampleRate);

    // Lets the players go on past songs that ended (the run loop calls it every turn).
    void Update();

private:
    void Prepare();
    // The players on the system in use: the one set, else the engine's as it is now.
    void FollowSystem();
    void PickerAnswered(const MediaPickerAnswer& answer);
    void StartQueue(const MusicLibrary& library, const std::vector<size_t>& songs);

    std::unique_ptr<MusicLibrary> m_Library;
    // The library as the open picker offered it: the answer's numbers count in it, whatever later
    // calls read in the meantime.
    std::unique_ptr<MusicLibrary> m_Offered;
    std::unique_ptr<MusicPlayer> m_Application;
    std::unique_ptr<MusicPlayer> m_System;
    AudioKit::System m_SetSystem;
    bool m_UseApplication = true;
    bool m_DoNotAutoPlay = false;
    bool m_Hooked = false;
    bool m_PickerOpen = false;
    int m_Queued = 0;
};

// The process's service, made on first use and never destroyed: at exit the engine's audio system
// is gone before static objects are, and the players' handles with it.
MediaPlayerService& GetMediaPlayerService();
