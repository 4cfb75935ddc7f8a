// Playlist files of any text, read against a library of a few songs in nested folders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/MusicLibrary/MusicLibrary.h"

// Reads each input twice, as a playlist at the library's root and as one inside Album, and traps
// on an index past the four songs, because callers use these indexes on the song list unchecked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call and kept for the later ones.
    static const std::vector<MusicSong> songs = [] {
        std::vector<MusicSong> made(4);
        made[0].relativePath = "one.wav";
        made[1].relativePath = "Album/two.ogg";
        made[2].relativePath = "Album/Disc 2/three.flac";
        made[3].relativePath = "caf\xc3\xa9.wav";
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* base : {"", "Album"})
    {
        const std::vector<size_t> found = ReadPlaylistEntries(text, base, "/music", songs);
        for (size_t index : found)
            if (index >= songs.size())
                __builtin_trap();
    }
    return 0;
}
