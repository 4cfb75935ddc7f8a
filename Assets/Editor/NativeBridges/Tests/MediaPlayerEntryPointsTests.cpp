// The media player's natives as the binding calls them, over a music folder of WAVE files the test
// writes with libsndfile (tags set), the players on the kit's offline output: the two players, the
// current-track and playlists texts, queries as the JSON song list, the picker's three outcomes
// with the engine paused while it is open, and the exports read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "Assets/Editor/NativeBridges/MediaPlayerService.h"
#include "Assets/Editor/NativeBridges/Tests/QueuedMessages.h"
#include "Platform/Audio/Tests/AudioKitTestSupport.h"
#include "Platform/MusicLibrary/MediaPicker.h"
#include "Platform/MusicLibrary/MusicLibrary.h"
#include "Platform/MusicLibrary/MusicPlayer.h"
#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace fs = std::filesystem;
using namespace MusicTest;

extern "C" {
void _mediaPlayerUseApplicationMusicPlayer(int application);
void _mediaPlayerShowMediaPicker();
void _mediaPlayerPlay();
void _mediaPlayerPause();
void _mediaPlayerStop();
float _mediaPlayerGetVolume();
void _mediaPlayerSetVolume(float volume);
// The texts returned by the char* functions belong to the caller; the tests take each through
// Taken, which frees it.
char* _mediaPlayerGetCurrentTrack();
void _mediaPlayerSkipToNextItem();
int _mediaPlayerNumberOfItemsInPlaylist();
int _mediaPlayerIsPlaying();
int _mediaPlayerIsiPodMusicPlaying();
char* _mediaPlayerGetPlaylists();
void _mediaPlayerPlayPlaylist(const char* playlistId);
void _mediaPlayerSetRepeatAndShuffle(int repeatMode, int shuffleMode);
void _mediaPlayerDoNotAutoPlayWhenPickerFinishes(int doNotAutoPlay);
char* _mediaPlayerQuery(const char* title, const char* artist, const char* album);
void _mediaPlayerExportSongFromLibrary(const char* assetURL, const char* fileName);
void _mediaPlayerExportSongFromLibraryAsWav(const char* assetURL, const char* fileName, int mono, int bitDepth,
                                            float sampleRate);
void _mediaPlayerExportSongFromLibraryAsAAC(const char* assetURL, const char* fileName, int mono, int bitRate,
                                            float sampleRate);
}

namespace
{
// The queued messages as "method(payload)", every one addressed to the manager's object.
std::vector<std::string> TakeMessages()
{
    // "MediaPlayerManager.mediaPlayerDidCancel()" becomes "mediaPlayerDidCancel()". A message for
    // another object fails the check and is kept whole, so that it also shows up in the test's
    // comparison.
    const std::string object = "MediaPlayerManager.";
    std::vector<std::string> messages;
    for (const std::string& message : TakeQueuedMessages())
    {
        EXPECT_EQ(message.rfind(object, 0), 0u) << message;
        messages.push_back(message.substr(message.rfind(object, 0) == 0 ? object.size() : 0));
    }
    return messages;
}

// Copies the text and frees the original, so a test can compare it in one expression. A null
// answer becomes "(null)", which cannot be mistaken for an empty text.
std::string Taken(char* text)
{
    std::string copy = text ? text : "(null)";
    std::free(text);
    return copy;
}

// A picker the test answers, so that it can look while the picker is open.
struct HeldPicker : MediaPickerPresenter
{
    // Only stores the callback, so the picker stays open after the show call returns and until the
    // test calls Answer.
    void Present(const std::vector<std::string>& songs, std::function<void(const MediaPickerAnswer&)> answer) override
    {
        offered = songs;
        pausedWhileOpen = IsPlayerPaused();
        pending = std::move(answer);
    }
    void Answer(MediaPickerAnswer answer)
    {
        // The callback is moved out and the member emptied before it is called, so a picker opened
        // from within the callback would not have its own callback wiped afterwards. Present must
        // have run before: calling an empty std::function throws.
        auto done = std::move(pending);
        pending = nullptr;
        done(answer);
    }
    std::vector<std::string> offered;
    // -1 means that Present has not run yet, since IsPlayerPaused is read only there.
    int pausedWhileOpen = -1;
    std::function<void(const MediaPickerAnswer&)> pending;
};

// The music folder with three songs and two playlists, the documents folder, and the service on an
// offline kit, in the state the binding starts in.
struct MusicWorld
{
    MusicWorld()
    {
        // The player's pause needs its build settings.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        // Settings already loaded in this process are left alone; otherwise the static object is
        // registered, and it outlives every test.
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, settings);
        // An earlier test that stopped early may have left the player paused, and the picker test
        // needs to start from 0.
        SetPlayerPause(0);
        music = ScratchFolder("MediaPlayerMusic");
        // The documents folder lies one level down in the scratch folder, so a file written to its
        // parent by "../" would still land in the test's own area and can be looked for.
        documents = ScratchFolder("MediaPlayerDocuments") + "/Documents";
        setenv("CORVA_MUSIC_DIR", music.c_str(), 1);
        setenv("CORVA_DOCUMENTS_DIR", documents.c_str(), 1);
        // The library lists these three as one.wav, three.wav, two.wav, and the picker numbers
        // them from 1 in that order: song 2 is "Morning" by Sira Tolm and song 3 is "Evening".
        WriteTone(music, {"one.wav", 440.0, 0.2, 44100, 2, 0.5, "Morning", "Ardo Vell", "Dawn", "Folk"});
        WriteTone(music, {"two.wav", 660.0, 0.2, 22050, 1, 0.5, "Evening", "Ardo Vell", "Dusk", "Folk"});
        WriteTone(music, {"three.wav", 880.0, 0.2, 44100, 2, 0.5, "Morning", "Sira Tolm", "Other", ""});
        // The lines give the playing order, here the third file before the first. This list is
        // written before a-list.m3u, while the playlists are expected with a-list first.
        std::ofstream(fs::path(music) / "b-list.m3u") << "three.wav\none.wav\n";
        std::ofstream(fs::path(music) / "a-list.m3u") << "two.wav\n";
        MediaPlayerService& service = GetMediaPlayerService();
        service.SetSystem(kit.system);
        // The service is shared by the whole process, so the player in use, its playback and the
        // auto-play choice are set back to the starting state here.
        _mediaPlayerUseApplicationMusicPlayer(1);
        _mediaPlayerStop();
        _mediaPlayerDoNotAutoPlayWhenPickerFinishes(0);
        service.SystemPlayer().Stop();
        SetMediaPickerPresenter(&picker);
        // Comes last, so that messages queued by the steps above are not counted by the test.
        TakeMessages();
    }
    ~MusicWorld()
    {
        MediaPlayerService& service = GetMediaPlayerService();
        // The queues are emptied and the service is taken off the kit in the destructor's body,
        // because the kit and the picker are destroyed right after it and the service must not
        // hold on to either.
        service.ApplicationPlayer().SetQueue({});
        service.SystemPlayer().SetQueue({});
        service.SetSystem(AudioKit::System());
        SetMediaPickerPresenter(nullptr);
        unsetenv("CORVA_MUSIC_DIR");
        TakeMessages();
    }
    // Members are built before the constructor's body runs, so the kit's system is ready when it
    // is handed to the service.
    AudioKitTest::OfflineSystem kit{512};
    std::string music;
    std::string documents;
    HeldPicker picker;
};
} // namespace

TEST(MediaPlayerEntryPoints, IsPlayingAsksThePlayerInUseAndTheSystemPlayerIsAskedApart)
{
    MusicWorld world;
    // A library of the test's own over the same folder, used to get songs for a queue without
    // going through the natives.
    MusicLibrary library(world.music);
    library.Scan();
    EXPECT_EQ(_mediaPlayerIsPlaying(), 0);
    EXPECT_EQ(_mediaPlayerIsiPodMusicPlaying(), 0);
    // The device's own player plays the user's music; the application uses its own, idle.
    MusicPlayer& system = GetMediaPlayerService().SystemPlayer();
    system.SetQueue(library.Songs());
    system.Play();
    EXPECT_EQ(_mediaPlayerIsPlaying(), 0);
    EXPECT_EQ(_mediaPlayerIsiPodMusicPlaying(), 1);
    // The text is the artist, "|||" and the title, so with nothing playing only the separator is
    // left.
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "|||") << "the application's player plays nothing";

    // With the system player selected, both answer for it; switching back stops it.
    _mediaPlayerUseApplicationMusicPlayer(0);
    EXPECT_EQ(_mediaPlayerIsPlaying(), 1) << "the player in use is the system's, which plays";
    // A playlist's identifier is the decimal text of the hash of its file name, extension
    // included. b-list starts with three.wav, so Sira Tolm comes first and Ardo Vell after the
    // skip.
    _mediaPlayerPlayPlaylist(std::to_string(MusicLibraryHash("b-list.m3u")).c_str());
    EXPECT_EQ(_mediaPlayerIsPlaying(), 1);
    EXPECT_EQ(_mediaPlayerIsiPodMusicPlaying(), 1);
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "Sira Tolm|||Morning");
    EXPECT_EQ(_mediaPlayerNumberOfItemsInPlaylist(), 2);
    _mediaPlayerSkipToNextItem();
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "Ardo Vell|||Morning");
    _mediaPlayerPause();
    EXPECT_EQ(_mediaPlayerIsPlaying(), 0);
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "Ardo Vell|||Morning") << "a paused song is still the current one";
    _mediaPlayerSetVolume(0.25f);
    // 0.25 is exact in binary, so the volume can be compared without a tolerance.
    EXPECT_EQ(_mediaPlayerGetVolume(), 0.25f);
    _mediaPlayerUseApplicationMusicPlayer(1);
    EXPECT_EQ(_mediaPlayerIsiPodMusicPlaying(), 0);
    EXPECT_EQ(GetMediaPlayerService().SystemPlayer().QueueLength(), 0u);
    // The two messages match the playlist's start and the skip. Playing on the system player while
    // the application's was in use, pausing and switching players add none.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"mediaPlayerSongDidChange()", "mediaPlayerSongDidChange()"}));
}

TEST(MediaPlayerEntryPoints, PlaylistsAndQueriesAreTheTextsTheBindingReads)
{
    MusicWorld world;
    // Each playlist is its identifier, "|||" and its name, closed by "||||", so the text also ends
    // with that mark after the last one.
    EXPECT_EQ(Taken(_mediaPlayerGetPlaylists()), std::to_string(MusicLibraryHash("a-list.m3u")) + "|||a-list||||" +
                                                     std::to_string(MusicLibraryHash("b-list.m3u")) + "|||b-list||||");
    // Turns the JSON list into "artist/title" texts, because the title alone would not tell the
    // two songs called "Morning" apart.
    const auto titles = [](const std::string& json) {
        std::vector<std::string> found;
        for (const auto& song : nlohmann::json::parse(json))
            found.push_back(song["artist"].get<std::string>() + "/" + song["title"].get<std::string>());
        return found;
    };
    // A null or empty field does not narrow the search, so only the title counts here and both
    // songs match.
    EXPECT_EQ(titles(Taken(_mediaPlayerQuery("Morning", nullptr, ""))),
              (std::vector<std::string>{"Ardo Vell/Morning", "Sira Tolm/Morning"}));
    // Fields that are given must all match: the artist cuts the two "Morning" songs down to one.
    EXPECT_EQ(titles(Taken(_mediaPlayerQuery("Morning", "Sira Tolm", nullptr))), (std::vector<std::string>{"Sira Tolm/Morning"}));
    EXPECT_EQ(titles(Taken(_mediaPlayerQuery(nullptr, "Ardo Vell", "Dusk"))), (std::vector<std::string>{"Ardo Vell/Evening"}));
    // No match is still a JSON list, an empty one, so the reader can always parse the answer.
    EXPECT_EQ(Taken(_mediaPlayerQuery("Noon", nullptr, nullptr)), "[]");
    const nlohmann::json evening = nlohmann::json::parse(Taken(_mediaPlayerQuery("Evening", nullptr, nullptr)))[0];
    EXPECT_EQ(evening["assetURL"], "corva-lib://two.wav");
    EXPECT_EQ(evening["album"], "Dusk");
    // The file has 0.2 s at 22050 Hz, which is 4410 frames, and 4410 / 22050 gives the same double
    // as the literal.
    EXPECT_EQ(evening["duration"], 0.2);

    // An identifier that is no unsigned 64-bit number, or names no playlist, plays nothing.
    for (const char* id : std::vector<const char*>{"", "-1", "12x", "18446744073709551616", "1", nullptr})
    {
        // 18446744073709551616 is 2^64, one more than 64 bits can hold; "-1" and "12x" must not be
        // read as a wrapped or shortened number. "1" is a proper number but no playlist's hash.
        _mediaPlayerPlayPlaylist(id);
        EXPECT_EQ(_mediaPlayerIsPlaying(), 0) << (id ? id : "null");
    }
    // A refused identifier does not touch the current song, so no change is reported either.
    EXPECT_TRUE(TakeMessages().empty());
    // Repeat and shuffle reach the player unchanged.
    _mediaPlayerSetRepeatAndShuffle(3, 0);
    EXPECT_EQ(GetMediaPlayerService().Current().GetRepeatMode(), 3);
    EXPECT_EQ(GetMediaPlayerService().Current().GetShuffleMode(), 0);
}

TEST(MediaPlayerEntryPoints, ThePickerPausesTheEngineAndEndsInOneOfThreeWays)
{
    MusicWorld world;
    ASSERT_EQ(IsPlayerPaused(), 0);
    // Picked and played: the queue plays from the first song picked, the count is remembered.
    _mediaPlayerShowMediaPicker();
    // The value was read inside Present, that is, before any answer existed; after the answer the
    // pause is back to 0.
    EXPECT_EQ(world.picker.pausedWhileOpen, 2) << "the engine waits while the picker is open";
    EXPECT_EQ(world.picker.offered, (std::vector<std::string>{"Ardo Vell - Morning", "Sira Tolm - Morning", "Ardo Vell - Evening"}));
    // The numbers count from 1 and keep the order of picking: 3 then 1 queues "Evening" first and
    // Ardo Vell's "Morning" second.
    world.picker.Answer({false, {3, 1}});
    EXPECT_EQ(IsPlayerPaused(), 0);
    // The song change is reported before the picker's own message, which carries the number of
    // songs picked.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"mediaPlayerSongDidChange()", "mediaPlayerDidPickMediaItems(2)"}));
    EXPECT_EQ(_mediaPlayerNumberOfItemsInPlaylist(), 2);
    EXPECT_EQ(_mediaPlayerIsPlaying(), 1);
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "Ardo Vell|||Evening");

    // Handed over as a song list, nothing queued.
    _mediaPlayerStop();
    _mediaPlayerDoNotAutoPlayWhenPickerFinishes(1);
    _mediaPlayerShowMediaPicker();
    world.picker.Answer({false, {2}});
    const std::vector<std::string> raw = TakeMessages();
    ASSERT_EQ(raw.size(), 1u);
    const std::string prefix = "mediaPlayerDidPickRawMediaItems(";
    ASSERT_EQ(raw[0].rfind(prefix, 0), 0u) << raw[0];
    // The payload is what lies between the prefix and the closing parenthesis; the extra 1 taken
    // off the length drops that parenthesis.
    const nlohmann::json list = nlohmann::json::parse(raw[0].substr(prefix.size(), raw[0].size() - prefix.size() - 1));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["title"], "Morning");
    EXPECT_EQ(list[0]["artist"], "Sira Tolm");
    EXPECT_EQ(list[0]["assetURL"], "corva-lib://three.wav");
    EXPECT_EQ(_mediaPlayerIsPlaying(), 0);
    EXPECT_EQ(_mediaPlayerNumberOfItemsInPlaylist(), 2) << "the count of the last queue stays";

    // Cancelled, or finished without a song: the count goes to 0.
    for (const MediaPickerAnswer& answer : {MediaPickerAnswer{true, {}}, MediaPickerAnswer{false, {}}})
    {
        _mediaPlayerShowMediaPicker();
        world.picker.Answer(answer);
        // Finishing with no song chosen is reported just like a cancel, so the receiver cannot
        // tell the two apart.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"mediaPlayerDidCancel()"}));
        EXPECT_EQ(_mediaPlayerNumberOfItemsInPlaylist(), 0);
        EXPECT_EQ(IsPlayerPaused(), 0);
    }
}

TEST(MediaPlayerEntryPoints, WithoutAnAnswerToComeTheScriptedPickerTakesTheWholeLibrary)
{
    MusicWorld world;
    // Passing null brings the scripted picker back in place of the fixture's. With no answers
    // announced it answers during the show call itself, so the messages are there on the next
    // line.
    SetMediaPickerPresenter(nullptr);
    _mediaPlayerShowMediaPicker();
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"mediaPlayerSongDidChange()", "mediaPlayerDidPickMediaItems(3)"}));
    EXPECT_EQ(IsPlayerPaused(), 0);

    // A scripted answer: the picker waits for it, a song it does not offer is refused.
    _mediaPlayerStop();
    ScriptedMediaPicker& scripted = GetScriptedMediaPicker();
    // Announcing answers makes the picker stay open after the show call instead of taking all
    // songs at once.
    scripted.ExpectAnswers(2);
    _mediaPlayerShowMediaPicker();
    EXPECT_TRUE(scripted.IsOpen());
    EXPECT_EQ(IsPlayerPaused(), 2);
    std::string error;
    // Only songs 1 to 3 are offered. The refused answer does not close the picker, so a correct
    // one can still follow.
    EXPECT_FALSE(scripted.Answer({false, {4}}, error));
    EXPECT_EQ(error, "the media picker offers 3 songs, not song 4");
    EXPECT_TRUE(scripted.IsOpen());
    EXPECT_TRUE(scripted.Answer({false, {2}}, error)) << error;
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"mediaPlayerSongDidChange()", "mediaPlayerDidPickMediaItems(1)"}));
    EXPECT_EQ(Taken(_mediaPlayerGetCurrentTrack()), "Sira Tolm|||Morning");
    // The accepted answer closed the picker, so even a cancel is now refused.
    EXPECT_FALSE(scripted.Answer({true, {}}, error));
    EXPECT_EQ(error, "no media picker is open");
}

TEST(MediaPlayerEntryPoints, ExportsWriteIntoTheDocumentsFolderAndReportWhatHappened)
{
    MusicWorld world;
    _mediaPlayerExportSongFromLibraryAsWav("corva-lib://one.wav", "morning", 1, 16, 22050.0f);
    _mediaPlayerExportSongFromLibrary("corva-lib://two.wav", "evening");
    const std::string wav = world.documents + "/morning.wav";
    // The plain export adds ".mov" to the name, although the song is a WAVE file; the size check
    // below shows that as many bytes arrive as the source has.
    const std::string copy = world.documents + "/evening.mov";
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"exportedFileFromLibrary(" + wav + ")", "exportedFileFromLibrary(" + copy + ")"}));
    int rate = 0, channels = 0;
    const std::vector<float> frames = ReadFrames(wav, rate, channels);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    // The song's 0.2 s at the requested 22050 Hz are 4410 frames, and with one channel that is
    // also the number of samples. The source had 44100 Hz and two channels, so both were
    // converted.
    EXPECT_EQ(frames.size(), 4410u);
    // The pitch must survive the change of rate; samples merely relabelled with the new rate would
    // give another frequency.
    EXPECT_NEAR(ZeroCrossingFrequency(frames, rate), 440.0, 2.0);
    EXPECT_EQ(fs::file_size(copy), fs::file_size(world.music + "/two.wav"));

    // Addresses and names from outside never reach past their folders.
    _mediaPlayerExportSongFromLibrary("corva-lib://../MediaPlayerDocuments/Documents/evening.mov", "x");
    // This address and the one above both point at files that exist, so they are refused for their
    // form and not because nothing is found there.
    _mediaPlayerExportSongFromLibrary(("file://" + world.music + "/one.wav").c_str(), "x");
    _mediaPlayerExportSongFromLibrary("corva-lib://one.wav", "../escaped");
    _mediaPlayerExportSongFromLibraryAsWav("corva-lib://one.wav", "deep", 0, 24, 44100.0f);
    _mediaPlayerExportSongFromLibraryAsAAC("corva-lib://one.wav", "packed", 0, 128000, 44100.0f);
    // Every refused call reports one exportFailed with its reason, in the order of the calls, so
    // the receiver is never left waiting.
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{
                  "exportFailed(the address \"corva-lib://../MediaPlayerDocuments/Documents/evening.mov\" names no song of the music library)",
                  "exportFailed(the address \"file://" + world.music + "/one.wav\" names no song of the music library)",
                  "exportFailed(the file name \"../escaped\" is not a plain file name)",
                  "exportFailed(a WAVE export has 16-bit samples, not 24)",
                  "exportFailed(AAC export is not available)",
              }));
    // This is where "../escaped" with the added ending would have landed, next to the documents
    // folder.
    EXPECT_FALSE(fs::exists(fs::path(world.documents).parent_path() / "escaped.mov"));
}
