/*
 * Turns the binding's calls into player queues, song lists and exports, and sends outcomes to the
 * managed object through Report. Calls that look into the library go through Prepare, which scans
 * it anew; calls on the player in use go through Current, and both bring the players onto the
 * right audio system by FollowSystem. The first Prepare that finds the application also hooks
 * Update into its run loop. The picker works in two halves joined by m_PickerOpen and the snapshot
 * m_Offered: ShowMediaPicker pauses the engine, and PickerAnswered acts on the choice and resumes
 * it.
 */
#include "Assets/Editor/NativeBridges/MediaPlayerService.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/MusicLibrary/MediaPicker.h"
#include "Platform/MusicLibrary/MusicExport.h"
#include "Platform/MusicLibrary/MusicLibrary.h"
#include "Platform/MusicLibrary/MusicPlayer.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
void Report(const char* message, const std::string& payload)
{
    CorvaSendMessage(kMediaPlayerManagerObject, message, payload.c_str());
}

// Whole decimal digits that fit 64 bits, nothing else.
bool ParseIdentifier(const std::string& text, uint64_t& value)
{
    // strtoull alone would accept leading spaces and signs, reading "-1" as the largest value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. 18446744073709551615 passes; one more does not.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno != ERANGE && *end == '\0';
}

std::string Offered(const MusicSong& song)
{
    return song.artist.empty() ? song.title : song.artist + " - " + song.title;
}
} // namespace

MediaPlayerService::MediaPlayerService()
    : m_Library(std::make_unique<MusicLibrary>()), m_Application(std::make_unique<MusicPlayer>("Application music")),
      m_System(std::make_unique<MusicPlayer>("System music"))
{
    // Only the player in use tells of its song changes, as only its notifications are observed.
    m_Application->onSongChanged = [this] {
        // Read when the song changes, not when the callback is made, so a switch of players counts
        // at once.
        if (m_UseApplication)
            Report("mediaPlayerSongDidChange", "");
    };
    m_System->onSongChanged = [this] {
        if (!m_UseApplication)
            Report("mediaPlayerSongDidChange", "");
    };
}

// Defined here because the unique_ptr members need the complete MusicLibrary and MusicPlayer types
// to delete them.
MediaPlayerService::~MediaPlayerService() = default;

// A system set here holds until a default handle is passed; the next FollowSystem then returns to
// the engine's.
void MediaPlayerService::SetSystem(AudioKit::System system)
{
    m_SetSystem = system;
    m_Application->SetSystem(system);
    m_System->SetSystem(system);
}

// The library as it is now, the players on a live system, and the players' turns on the run loop.
void MediaPlayerService::Prepare()
{
    // The old library object goes away here, so pointers to its songs and playlists must not be
    // kept across a Prepare.
    m_Library = std::make_unique<MusicLibrary>(MusicLibraryFolder());
    m_Library->Scan();
    FollowSystem();
    if (!m_Hooked)
    {
        // Without an application the flag stays false and a later Prepare tries again. One hook is
        // enough: a second would run Update twice a turn.
        if (Application* application = GetSharedApplication())
        {
            m_Hooked = true;
            application->GetRunLoop().AddPumpHook([this] { Update(); });
        }
    }
}

void MediaPlayerService::FollowSystem()
{
    if (m_SetSystem)
        return;
    AudioManager* audio = GetAudioManagerIfExists();
    const AudioKit::System engine = audio ? audio->GetFMODSystem() : AudioKit::System();
    for (MusicPlayer* player : {m_Application.get(), m_System.get()})
    {
        // An unchanged system is left alone, so calling this every turn does not disturb the
        // players.
        if (player->GetSystem() == engine)
            continue;
        // The engine keeps one system at a time: the one the player had was released with its kit.
        player->SystemGone();
        player->SetSystem(engine);
    }
}

MusicPlayer& MediaPlayerService::Current()
{
    FollowSystem();
    return m_UseApplication ? *m_Application : *m_System;
}

MusicPlayer& MediaPlayerService::ApplicationPlayer()
{
    return *m_Application;
}

MusicPlayer& MediaPlayerService::SystemPlayer()
{
    FollowSystem();
    return *m_System;
}

void MediaPlayerService::UseApplicationMusicPlayer(bool application)
{
    if (application == m_UseApplication)
        return;
    // Both calls must come before the flag changes, since Current() reads it to find the player
    // being left.
    Current().Stop();
    Current().SetQueue({});
    m_UseApplication = application;
}

void MediaPlayerService::ShowMediaPicker()
{
    // A second picker would replace m_Offered, in which the first one's answer still counts.
    if (m_PickerOpen)
    {
        WarningString("Media picker: it is open already");
        return;
    }
    Prepare();
    std::vector<std::string> songs;
    std::string list;
    for (const MusicSong& song : m_Library->Songs())
    {
        songs.push_back(Offered(song));
        // The size is taken after the push, so numbers start at 1, as in the picker's answer: 1
        // "Artist - Title", 2 "Title".
        list += (list.empty() ? " " : ", ") + std::to_string(songs.size()) + " \"" + songs.back() + "\"";
    }
    LogString("Media picker open (" + std::to_string(songs.size()) + " songs in " + m_Library->Folder() + "):" + list);
    // The flag, the snapshot and the pause all come before Present, so an answer given within that
    // call finds them in place.
    m_PickerOpen = true;
    m_Offered = std::make_unique<MusicLibrary>(*m_Library);
    SetEnginePaused(true);
    GetMediaPickerPresenter().Present(songs, [this](const MediaPickerAnswer& answer) { PickerAnswered(answer); });
}

void MediaPlayerService::PickerAnswered(const MediaPickerAnswer& answer)
{
    m_PickerOpen = false;
    // Taking the snapshot leaves the member empty, so a second answer to the same picker stops at
    // the check below.
    const std::unique_ptr<MusicLibrary> offered = std::move(m_Offered);
    if (!offered)
        return;
    std::vector<size_t> picked;
    for (int number : answer.picked)
    {
        // With five songs offered, the numbers 0, 2 and 9 leave only 2, kept as index 1.
        if (number >= 1 && size_t(number) <= offered->Songs().size())
            picked.push_back(size_t(number - 1));
    }
    // An answer with no valid number left counts as a cancel too.
    if (answer.cancelled || picked.empty())
    {
        LogString("Media picker: cancelled");
        m_Queued = 0;
        Report("mediaPlayerDidCancel", "");
    }
    else if (m_DoNotAutoPlay)
    {
        LogString("Media picker: " + std::to_string(picked.size()) + " songs picked, handed over unplayed");
        Report("mediaPlayerDidPickRawMediaItems", MusicSongListJson(*offered, picked));
    }
    else
    {
        LogString("Media picker: " + std::to_string(picked.size()) + " songs picked, playing \"" +
                  Offered(offered->Songs()[picked.front()]) + "\"");
        // Sends mediaPlayerSongDidChange itself, so that message goes out before the count of
        // picked songs.
        StartQueue(*offered, picked);
        Report("mediaPlayerDidPickMediaItems", std::to_string(picked.size()));
    }
    SetEnginePaused(false);
}

void MediaPlayerService::StartQueue(const MusicLibrary& library, const std::vector<size_t>& songs)
{
    std::vector<MusicSong> queue;
    // Songs are copied, so the queue outlives both the picker's snapshot and the next scan. The
    // indices must be valid in the library given.
    for (size_t index : songs)
        queue.push_back(library.Songs()[index]);
    // Counted before the move below, after which the vector's size is not to be relied on.
    m_Queued = int(queue.size());
    Current().SetQueue(std::move(queue));
    Current().Play();
    Report("mediaPlayerSongDidChange", "");
}

std::string MediaPlayerService::CurrentTrackText()
{
    const MusicPlayer& player = Current();
    // A stopped player gives "|||" whatever song it holds. An empty artist still keeps the
    // separator: "|||Title".
    const MusicSong* song = player.GetState() == MusicPlayer::kStopped ? nullptr : player.Current();
    return song ? song->artist + "|||" + song->title : std::string("|||");
}

std::string MediaPlayerService::PlaylistsText()
{
    Prepare();
    return MusicPlaylistsText(*m_Library);
}

void MediaPlayerService::PlayPlaylist(const std::string& persistentId)
{
    uint64_t identifier = 0;
    // Checked before Prepare, so a malformed identifier costs no scan.
    if (!ParseIdentifier(persistentId, identifier))
    {
        WarningString("Media player: the playlist identifier \"" + persistentId + "\" is not an unsigned 64-bit number");
        return;
    }
    Prepare();
    // Points into m_Library, so it must be used before the next Prepare; StartQueue does not call
    // it.
    const MusicPlaylist* playlist = m_Library->FindPlaylist(identifier);
    if (!playlist || playlist->songs.empty())
        return;
    StartQueue(*m_Library, playlist->songs);
}

void MediaPlayerService::SetRepeatAndShuffle(int repeatMode, int shuffleMode)
{
    Current().SetRepeatMode(repeatMode);
    Current().SetShuffleMode(shuffleMode);
}

std::string MediaPlayerService::QueryJson(const std::string& title, const std::string& artist, const std::string& album)
{
    Prepare();
    // The query's result refers to this scan, so both calls must use the same library object.
    return MusicSongListJson(*m_Library, m_Library->Query(title, artist, album));
}

void MediaPlayerService::ExportSong(const std::string& assetURL, const std::string& fileName)
{
    Prepare();
    const MusicSong* song = m_Library->Resolve(assetURL);
    std::string written, error;
    // Exactly one message goes out on each path.
    if (!song)
        Report("exportFailed", "the address \"" + assetURL + "\" names no song of the music library");
    else if (ExportSongCopy(*song, GetDocumentsFolder(), fileName, written, error))
        Report("exportedFileFromLibrary", written);
    else
        Report("exportFailed", error);
}

void MediaPlayerService::ExportSongAsWav(const std::string& assetURL, const std::string& fileName, bool mono, int bitDepth,
                                         float sampleRate)
{
    Prepare();
    const MusicSong* song = m_Library->Resolve(assetURL);
    std::string written, error;
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function.
    if (!song)
        Report("exportFailed", "the address \"" + assetURL + "\" names no song of the music library");
    else if (::ExportSongAsWav(*song, GetDocumentsFolder(), fileName, mono, bitDepth, sampleRate, written, error))
        Report("exportedFileFromLibrary", written);
    else
        Report("exportFailed", error);
}

void MediaPlayerService::ExportSongAsAac(const std::string&, const std::string&, bool, int, float)
{
    // No AAC encoder is installed here.
    Report("exportFailed", "AAC export is not available");
}

void MediaPlayerService::Update()
{
    FollowSystem();
    // Both players get their turn; the callbacks keep the one not in use silent.
    m_Application->Update();
    m_System->Update();
}

MediaPlayerService& GetMediaPlayerService()
{
    static MediaPlayerService* service = NewObjectWithLabel<MediaPlayerService>(kMemAudio);
    return *service;
}
