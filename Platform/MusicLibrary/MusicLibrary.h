#pragma once
// The device's music library on this platform: one folder of sound files (the music folder,
// MusicLibraryFolder()), every file libsndfile reads a song, its tags from the file, its length from
// its frames; the folder's ".m3u" files its playlists. Songs are addressed from outside by their
// asset address, "corva-lib://" and the path inside the folder; an address resolves only to a song
// the scan found inside the folder, so no address can reach a file elsewhere.
//
// The library is read again on every Scan: the folder is the user's and changes between calls.

#include <cstdint>
#include <string>
#include <vector>

struct MusicSong
{
    // Inside the folder, '/'-separated, never absolute and never with a ".." part.
    std::string relativePath;
    std::string path;
    // Valid UTF-8 (bytes that are not are replaced); empty when the file has no such tag, except the
    // title, which is the file's name without its extension then.
    std::string title;
    std::string artist;
    std::string album;
    std::string genre;
    std::string composer;
    double duration = 0.0;
    int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;

    std::string AssetURL() const;
};

struct MusicPlaylist
{
    // A 64-bit hash of the playlist file's path inside the folder: the same file keeps it from scan
    // to scan.
    uint64_t persistentId = 0;
    std::string name;
    std::string relativePath;
    // Indices into the scan's songs, in the file's order; entries that name no song of the library
    // (or a place outside the folder) are left out.
    std::vector<size_t> songs;
};

// A playlist file larger than this is passed over before it is read (its entries are bounded by its
// lines).
constexpr uint64_t kMaximumPlaylistBytes = 1u << 20;

class MusicLibrary
{
public:
    // The folder to read; empty: MusicLibraryFolder().
    explicit MusicLibrary(std::string folder = std::string());

    // Reads the folder again. A folder that is missing or cannot be read gives an empty library.
    void Scan();

    const std::string& Folder() const { return m_Folder; }
    const std::vector<MusicSong>& Songs() const { return m_Songs; }
    const std::vector<MusicPlaylist>& Playlists() const { return m_Playlists; }
    // The files the last scan passed over, each "relative path: why".
    const std::vector<std::string>& Skipped() const { return m_Skipped; }

    // The songs whose title, artist and album equal the ones given, an empty one not restricting.
    std::vector<size_t> Query(const std::string& title, const std::string& artist, const std::string& album) const;
    // The song of an asset address, or null (not a library address, or no such song).
    const MusicSong* Resolve(const std::string& assetURL) const;
    const MusicPlaylist* FindPlaylist(uint64_t persistentId) const;

private:
    void ReadPlaylist(const std::string& relativePath);

    std::string m_Folder;
    std::vector<MusicSong> m_Songs;
    std::vector<MusicPlaylist> m_Playlists;
    std::vector<std::string> m_Skipped;
};

// The songs a playlist file's text names, in its order: one entry a line ('#' lines and blank ones
// skipped), relative to base (the playlist's folder inside the library's) or absolute inside folder;
// entries that name none of the songs are left out.
std::vector<size_t> ReadPlaylistEntries(const std::string& text, const std::string& base, const std::string& folder,
                                        const std::vector<MusicSong>& songs);

// $CORVA_MUSIC_DIR, else $XDG_MUSIC_DIR, else $HOME/Music; empty when none is set.
std::string MusicLibraryFolder();

// The 64-bit FNV-1a hash of a text: the playlists' persistent identifiers.
uint64_t MusicLibraryHash(const std::string& text);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);

// "playlistId|||name||||" for each playlist, all concatenated.
std::string MusicPlaylistsText(const MusicLibrary& library);

// The JSON song list of the given songs: one object a song with the ten keys of a library track.
std::string MusicSongListJson(const MusicLibrary& library, const std::vector<size_t>& songs);
