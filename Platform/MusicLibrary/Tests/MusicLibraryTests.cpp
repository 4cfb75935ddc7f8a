// The music library on a folder of WAVE files the tests write with libsndfile: songs with their
// tags and lengths, files that are no songs passed over, playlists from ".m3u" files, queries,
// asset addresses that cannot leave the folder, the JSON song list, and the exports read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "Platform/MusicLibrary/MusicExport.h"
#include "Platform/MusicLibrary/MusicLibrary.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"
#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"

namespace fs = std::filesystem;
using namespace MusicTest;

namespace
{
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A library of three songs in two folders, a file that is no sound, an empty file, a link out of
// the folder, and two playlists.
struct LibraryFolder
{
    LibraryFolder()
    {
        folder = ScratchFolder("MusicLibrary");
        outside = ScratchFolder("MusicLibraryOutside");
        WriteTone(folder, {"Rock/b-side.wav", 440.0, 0.5, 44100, 2, 0.5, "Second", "Band", "Album One", "Rock"});
        WriteTone(folder, {"Rock/a-side.wav", 880.0, 0.25, 22050, 1, 0.5, "First", "Band", "Album One", ""});
        // A title whose bytes are not UTF-8: the two bytes after "Bad" are a lone lead and a lone
        // continuation byte.
        WriteTone(folder, {"untagged.wav", 660.0, 1.0, 48000, 2, 0.5, "", "Bad\xC3\x28\x80", "", ""});
        WriteText(fs::path(folder) / "notes.wav", "this is not a sound file at all");
        WriteText(fs::path(folder) / "empty.wav", "");
        WriteTone(outside, {"elsewhere.wav", 220.0, 0.1, 44100, 1, 0.5, "Elsewhere", "", "", ""});
        fs::create_symlink(fs::path(outside) / "elsewhere.wav", fs::path(folder) / "link-out.wav");
        fs::create_directory_symlink(outside, fs::path(folder) / "linked-folder");
        // Links to nothing, one in each folder, wherever the walk meets them.
        fs::create_symlink(fs::path(outside) / "gone.wav", fs::path(folder) / "Rock/aa-gone.wav");
        fs::create_symlink(fs::path(outside) / "gone.wav", fs::path(folder) / "zz-gone.wav");
        WriteText(fs::path(folder) / "Road trip.m3u",
                  "#EXTM3U\n# a comment\nuntagged.wav\r\n  Rock/a-side.wav\nmissing.wav\n../MusicLibraryOutside/elsewhere.wav\n" +
                      (fs::path(outside) / "elsewhere.wav").string() + "\n" + (fs::path(folder) / "Rock/b-side.wav").string() +
                      "\n");
        WriteText(fs::path(folder) / "Rock/Best.m3u", "b-side.wav\n./a-side.wav\n../Rock/b-side.wav\n");
    }
    ~LibraryFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::remove_all(outside, ignored);
    }
    std::string folder;
    std::string outside;
};

std::vector<std::string> Titles(const MusicLibrary& library, const std::vector<size_t>& songs)
{
    std::vector<std::string> titles;
    for (size_t index : songs)
        titles.push_back(library.Songs()[index].title);
    return titles;
}
} // namespace

TEST(MusicLibrary, SongsAreTheSoundFilesInsideTheFolderWithTheirTagsAndLengths)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    const std::vector<MusicSong>& songs = library.Songs();
    ASSERT_EQ(songs.size(), 3u);
    // In the order of their paths inside the folder.
    EXPECT_EQ(songs[0].relativePath, "Rock/a-side.wav");
    EXPECT_EQ(songs[1].relativePath, "Rock/b-side.wav");
    EXPECT_EQ(songs[2].relativePath, "untagged.wav");

    EXPECT_EQ(songs[1].title, "Second");
    EXPECT_EQ(songs[1].artist, "Band");
    EXPECT_EQ(songs[1].album, "Album One");
    EXPECT_EQ(songs[1].genre, "Rock");
    EXPECT_EQ(songs[1].composer, "");
    EXPECT_EQ(songs[1].AssetURL(), "corva-lib://Rock/b-side.wav");
    EXPECT_EQ(songs[1].path, (fs::canonical(files.folder) / "Rock/b-side.wav").string());
    // Lengths from the frames and the rate.
    EXPECT_DOUBLE_EQ(songs[0].duration, 5513.0 / 22050.0);
    EXPECT_EQ(songs[0].frames, 5513);
    EXPECT_EQ(songs[0].sampleRate, 22050);
    EXPECT_EQ(songs[0].channels, 1);
    EXPECT_DOUBLE_EQ(songs[1].duration, 22050.0 / 44100.0);
    EXPECT_DOUBLE_EQ(songs[2].duration, 1.0);

    EXPECT_EQ(songs[2].title, "untagged") << "no title tag: the file's name";
    EXPECT_EQ(songs[2].artist, "Bad\xEF\xBF\xBD(\xEF\xBF\xBD") << "bytes that are not UTF-8 are replaced";

    // The file that is no sound, the empty one and the link out of the folder are passed over and
    // the linked folder is not entered.
    const std::vector<std::string>& skipped = library.Skipped();
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].rfind("empty.wav: ", 0), 0u) << skipped[0];
    EXPECT_EQ(skipped[1], "link-out.wav: it leads outside the music folder");
    EXPECT_EQ(skipped[2].rfind("notes.wav: ", 0), 0u) << skipped[2];
}

TEST(MusicLibrary, AMissingOrUnreadableFolderIsAnEmptyLibrary)
{
    MusicLibrary missing(ScratchFolder("MusicLibraryMissing") + "/not-there");
    missing.Scan();
    EXPECT_TRUE(missing.Songs().empty());
    EXPECT_TRUE(missing.Playlists().empty());
    EXPECT_EQ(MusicPlaylistsText(missing), "");
    EXPECT_EQ(MusicSongListJson(missing, missing.Query("", "", "")), "[]");
}

TEST(MusicLibrary, TheFolderComesFromTheEnvironmentOurOwnVariableFirst)
{
    struct Case
    {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/m/own", "/m/xdg", "/h", "/m/own"},
        {nullptr, "/m/xdg", "/h", "/m/xdg"},
        {"", "/m/xdg", "/h", "/m/xdg"},
        {nullptr, nullptr, "/h", "/h/Music"},
        {nullptr, nullptr, nullptr, ""},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& each : cases)
    {
        auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        set("CORVA_MUSIC_DIR", each.own);
        set("XDG_MUSIC_DIR", each.xdg);
        set("HOME", each.home);
        EXPECT_EQ(MusicLibraryFolder(), each.expected);
    }
    unsetenv("CORVA_MUSIC_DIR");
    unsetenv("XDG_MUSIC_DIR");
    setenv("HOME", home.c_str(), 1);
}

TEST(MusicLibrary, PlaylistsAreTheM3uFilesWithTheirSongsInsideTheFolderInOrder)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    const std::vector<MusicPlaylist>& playlists = library.Playlists();
    ASSERT_EQ(playlists.size(), 2u);
    // In path order: "Road trip.m3u" before "Rock/Best.m3u".
    EXPECT_EQ(playlists[0].name, "Road trip");
    EXPECT_EQ(playlists[0].relativePath, "Road trip.m3u");
    EXPECT_EQ(playlists[1].name, "Best");
    // Comments, a missing file and both ways out of the folder are left out; an absolute path
    // inside the folder counts.
    EXPECT_EQ(Titles(library, playlists[0].songs), (std::vector<std::string>{"untagged", "First", "Second"}));
    // Relative to the playlist's own folder; a way back into the folder is the same song.
    EXPECT_EQ(Titles(library, playlists[1].songs), (std::vector<std::string>{"Second", "First", "Second"}));

    // The identifier is the FNV-1a hash of the path inside the folder (offset basis and prime of
    // the 64-bit variant, worked here by hand for "a": (0xcbf29ce484222325 ^ 0x61) * 0x100000001b3).
    EXPECT_EQ(MusicLibraryHash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(MusicLibraryHash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(playlists[0].persistentId, MusicLibraryHash("Road trip.m3u"));
    EXPECT_EQ(library.FindPlaylist(playlists[1].persistentId), &playlists[1]);
    EXPECT_EQ(library.FindPlaylist(12345), nullptr);

    // The same file keeps its identifier from scan to scan.
    MusicLibrary again(files.folder);
    again.Scan();
    EXPECT_EQ(again.Playlists()[1].persistentId, playlists[1].persistentId);

    EXPECT_EQ(MusicPlaylistsText(library), std::to_string(playlists[0].persistentId) + "|||Road trip||||" +
                                               std::to_string(playlists[1].persistentId) + "|||Best||||");
}

// A playlist past its limit is passed over from its size before it is read (a sparse gigabyte of
// one line would otherwise be read whole), under a memory cap far below it; the other playlists and
// the songs stay.
TEST(MusicLibrary, APlaylistLargerThanTheLimitIsPassedOverBeforeItIsRead)
{
    LibraryFolder files;
    MusicLibrary before(files.folder);
    before.Scan();
    const fs::path huge = fs::path(files.folder) / "Huge.m3u";
    for (const uint64_t size : {uint64_t(1) << 30, kMaximumPlaylistBytes + 1})
    {
        SCOPED_TRACE(size);
        WriteText(huge, "");
        fs::resize_file(huge, size);
        const std::string fault = BoundedMemory::Run(64u << 20, [&]() -> std::string {
            MusicLibrary library(files.folder);
            library.Scan();
            if (library.Playlists().size() != before.Playlists().size() || library.Songs().size() != before.Songs().size())
                return "the library's other playlists or songs changed";
            const std::string expected = "Huge.m3u: the playlist holds " + std::to_string(size) +
                                         " bytes, larger than its limit of 1048576 bytes";
            for (const std::string& skipped : library.Skipped())
                if (skipped == expected)
                    return std::string();
            return "not passed over as \"" + expected + "\"";
        });
        EXPECT_EQ(fault, "");
    }
}

TEST(MusicLibrary, QueriesMatchEveryGivenFieldAndEmptyFieldsDoNotRestrict)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    struct Case
    {
        const char* title;
        const char* artist;
        const char* album;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", "", "", {"First", "Second", "untagged"}},
        {"Second", "", "", {"Second"}},
        {"", "Band", "", {"First", "Second"}},
        {"First", "Band", "Album One", {"First"}},
        {"First", "Other", "", {}},
        {"second", "", "", {}},
        {"", "", "Album One", {"First", "Second"}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Titles(library, library.Query(each.title, each.artist, each.album)), each.expected)
            << each.title << "/" << each.artist << "/" << each.album;
}

TEST(MusicLibrary, AssetAddressesResolveOnlyToSongsTheScanFoundInsideTheFolder)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    struct Case
    {
        std::string address;
        const char* title;
    };
    const Case cases[] = {
        {"corva-lib://Rock/a-side.wav", "First"},
        {"corva-lib://untagged.wav", "untagged"},
        {"corva-lib://Rock/../untagged.wav", nullptr},
        {"corva-lib://../MusicLibraryOutside/elsewhere.wav", nullptr},
        {"corva-lib://" + files.outside + "/elsewhere.wav", nullptr},
        {"corva-lib://link-out.wav", nullptr},
        {"corva-lib://linked-folder/elsewhere.wav", nullptr},
        {"corva-lib://Rock//a-side.wav", nullptr},
        {"corva-lib://./untagged.wav", nullptr},
        {"corva-lib://notes.wav", nullptr},
        {"corva-lib://", nullptr},
        {"file://" + files.folder + "/untagged.wav", nullptr},
        {files.folder + "/untagged.wav", nullptr},
        {std::string("corva-lib://untagged.wav\0x", 26), nullptr},
        {"", nullptr},
    };
    for (const Case& each : cases)
    {
        const MusicSong* song = library.Resolve(each.address);
        if (each.title)
        {
            ASSERT_NE(song, nullptr) << each.address;
            EXPECT_EQ(song->title, each.title);
        }
        else
            EXPECT_EQ(song, nullptr) << each.address;
    }
}

TEST(MusicLibrary, TheSongListHoldsTheTenKeysOfEachSong)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    const nlohmann::json list = nlohmann::json::parse(MusicSongListJson(library, {1, 2, 99}));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u) << "an index past the library is left out";
    const nlohmann::json expected = {{"artist", "Band"},
                                     {"title", "Second"},
                                     {"assetURL", "corva-lib://Rock/b-side.wav"},
                                     {"album", "Album One"},
                                     {"genre", "Rock"},
                                     {"composer", ""},
                                     {"duration", 0.5},
                                     {"hasProtectedContent", false},
                                     {"isExportable", true},
                                     {"isReadable", true}};
    EXPECT_EQ(list[0], expected);
    EXPECT_EQ(list[1]["title"], "untagged");
    EXPECT_EQ(list[1]["artist"], "Bad\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST(MusicLibrary, ValidUtf8KeepsWholeCharactersAndReplacesEverythingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},     // cut short
        {"\xFF", "\xEF\xBF\xBD"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ValidUtf8(text), expected);
}

TEST(MusicExport, TheCopyIsTheSongUnchangedAndNamesThatLeaveTheFolderAreRefused)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    const MusicSong& song = library.Songs()[1];
    const std::string documents = ScratchFolder("MusicExportCopy") + "/Documents";
    std::string written, error;
    ASSERT_TRUE(ExportSongCopy(song, documents, "kept", written, error)) << error;
    EXPECT_EQ(written, documents + "/kept.mov");
    std::ifstream a(song.path, std::ios::binary), b(written, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(a)), {}), copy((std::istreambuf_iterator<char>(b)), {});
    EXPECT_FALSE(original.empty());
    EXPECT_EQ(copy, original);

    const std::vector<std::string> badNames = {"", ".", "..", "../escape", "sub/name", "/tmp/abs", "back\\slash",
                                               std::string("nul\0x", 5)};
    for (const std::string& name : badNames)
    {
        error.clear();
        EXPECT_FALSE(ExportSongCopy(song, documents, name, written, error)) << name;
        EXPECT_NE(error.find("is not a plain file name"), std::string::npos) << error;
        EXPECT_FALSE(ExportSongAsWav(song, documents, name, false, 16, 44100.0f, written, error)) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(documents).parent_path() / "escape.mov"));
    // Only the one good copy is there, and no part file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);
}

TEST(MusicExport, TheWaveExportIs16BitAtTheAskedRateAndChannelsWithTheSameTone)
{
    LibraryFolder files;
    MusicLibrary library(files.folder);
    library.Scan();
    const std::string documents = ScratchFolder("MusicExportWave") + "/Documents";
    struct Case
    {
        size_t song;
        bool mono;
        float rate;
        int channels;
        double frequency;
    };
    // A 44.1 kHz stereo song down to 22.05 kHz mono and up to 48 kHz stereo; a 22.05 kHz mono song
    // made stereo at 44.1 kHz.
    const Case cases[] = {{1, true, 22050.0f, 1, 440.0}, {1, false, 48000.0f, 2, 440.0}, {0, false, 44100.0f, 2, 880.0}};
    for (const Case& each : cases)
    {
        const MusicSong& song = library.Songs()[each.song];
        std::string written, error;
        ASSERT_TRUE(ExportSongAsWav(song, documents, "tone", each.mono, 16, each.rate, written, error)) << error;
        EXPECT_EQ(written, documents + "/tone.wav");
        int rate = 0, channels = 0, format = 0;
        const std::vector<float> frames = ReadFrames(written, rate, channels, &format);
        EXPECT_EQ(rate, int(each.rate));
        EXPECT_EQ(channels, each.channels);
        EXPECT_EQ(format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // The song's length at the new rate, to the frame.
        EXPECT_EQ(int64_t(frames.size()) / channels, std::llround(double(song.frames) * each.rate / song.sampleRate));
        std::vector<float> left;
        for (size_t i = 0; i < frames.size(); i += size_t(channels))
            left.push_back(frames[i]);
        EXPECT_NEAR(ZeroCrossingFrequency(left, rate), each.frequency, 2.0);
        // The tone's amplitude survives: the peak of a 0.5 sine.
        float peak = 0.0f;
        for (float value : left)
            peak = std::max(peak, std::fabs(value));
        EXPECT_NEAR(peak, 0.5f, 0.02f);
        if (channels == 2)
        {
            EXPECT_EQ(frames[200], frames[201]) << "both channels of a tone the same on both";
        }
    }
    std::string written, error;
    EXPECT_FALSE(ExportSongAsWav(library.Songs()[0], documents, "deep", false, 24, 44100.0f, written, error));
    EXPECT_EQ(error, "a WAVE export has 16-bit samples, not 24");
    for (float rate : {0.0f, -44100.0f, 999.0f, 400000.0f, std::nanf(""), INFINITY})
    {
        error.clear();
        EXPECT_FALSE(ExportSongAsWav(library.Songs()[0], documents, "rate", false, 16, rate, written, error)) << rate;
        EXPECT_NE(error.find("is not between 1000 and 384000"), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(documents + "/deep.wav"));
    EXPECT_FALSE(fs::exists(documents + "/rate.wav"));
}
