// The texts the music library's callers exchange with the managed side: the playlists text and the
// JSON song list.
#include <cinttypes>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/MusicLibrary/MusicLibrary.h"

std::string MusicPlaylistsText(const MusicLibrary& library)
{
    std::string text;
    for (const MusicPlaylist& playlist : library.Playlists())
    {
        char id[24];
        std::snprintf(id, sizeof(id), "%" PRIu64, playlist.persistentId);
        text += std::string(id) + "|||" + playlist.name + "||||";
    }
    return text;
}

std::string MusicSongListJson(const MusicLibrary& library, const std::vector<size_t>& songs)
{
    nlohmann::json list = nlohmann::json::array();
    for (size_t index : songs)
    {
        if (index >= library.Songs().size())
            continue;
        const MusicSong& song = library.Songs()[index];
        // The library's files are the user's own: none is protected, all can be read and exported.
        list.push_back({{"artist", song.artist},
                        {"title", song.title},
                        {"assetURL", song.AssetURL()},
                        {"album", song.album},
                        {"genre", song.genre},
                        {"composer", song.composer},
                        {"duration", song.duration},
                        {"hasProtectedContent", false},
                        {"isExportable", true},
                        {"isReadable", true}});
    }
    // Tags are valid UTF-8 by now; a name from the file system that is not is replaced, not refused.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
