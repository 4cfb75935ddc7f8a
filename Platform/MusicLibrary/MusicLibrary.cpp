/*
 * Scans a music folder into a sorted list of songs, the playlists that refer to them by index, and
 * the reasons why files were skipped. The walk gathers relative paths first; then each sound file
 * is opened for its length and tags, and the playlists are read last, against the finished song
 * list. A song's relative path is its identity: asset addresses, playlist entries and lookups are
 * compared with it byte for byte. Indexes and pointers handed out refer to the current list and do
 * not outlive the next scan.
 */
#include "Platform/MusicLibrary/MusicLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <sndfile.h>

namespace fs = std::filesystem;

namespace
{
const char kAssetScheme[] = "corva-lib://";

// Lowers ASCII letters only, whatever the locale, so "Mix.M3U8" counts as a playlist.
bool IsPlaylistFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension == ".m3u" || extension == ".m3u8";
}

// The parts of a '/'-separated path, empty ones kept.
std::vector<std::string> PathParts(const std::string& path)
{
    // "a//b" gives "a", "" and "b", and an empty path gives one empty part. The check for plain
    // paths relies on seeing these empty parts.
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;)
    {
        const size_t to = path.find('/', from);
        parts.push_back(path.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos)
            return parts;
        from = to + 1;
    }
}

// A path inside the folder: relative, no empty, "." or ".." part, no backslash or NUL. Anything else
// could name a place outside the folder (or, through the same file, two addresses).
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    for (const std::string& part : PathParts(path))
    {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

// The folder's own path with links resolved, so that a file can be tested for being inside it.
bool Inside(const fs::path& canonicalFolder, const fs::path& file)
{
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error)
        return false;
    // Compares whole parts, not characters, so "/music2/a.wav" is not taken to be inside "/music".
    auto folderPart = canonicalFolder.begin();
    auto filePart = real.begin();
    for (; folderPart != canonicalFolder.end(); ++folderPart, ++filePart)
    {
        if (filePart == real.end() || *folderPart != *filePart)
            return false;
    }
    // At least one part must be left over: the folder itself does not count as inside.
    return filePart != real.end();
}

std::string Tag(SNDFILE* file, int kind)
{
    // The text belongs to the open file, so it is copied out before the caller closes it. A tag
    // the file lacks comes back as null and becomes an empty string.
    const char* text = sf_get_string(file, kind);
    return text ? ValidUtf8(text) : std::string();
}

// "a/b/../c" and "./c" as the folder's relative form; false when it would leave the folder.
bool Normalised(const std::string& path, std::string& normal)
{
    // Works as a stack of parts: "Album/../one.wav" pushes Album, pops it and leaves "one.wav",
    // while "../one.wav" finds nothing to pop and fails. "Album/.." ends up empty and fails too,
    // since it names no file.
    std::vector<std::string> kept;
    for (const std::string& part : PathParts(path))
    {
        if (part == "..")
        {
            if (kept.empty())
                return false;
            kept.pop_back();
        }
        else if (!part.empty() && part != ".")
            kept.push_back(part);
    }
    normal.clear();
    for (const std::string& part : kept)
        normal += (normal.empty() ? "" : "/") + part;
    return !normal.empty();
}
} // namespace

std::string MusicSong::AssetURL() const
{
    // The path goes in as it is, without escaping or UTF-8 repair, so that Resolve can match it
    // byte for byte.
    return kAssetScheme + relativePath;
}

MusicLibrary::MusicLibrary(std::string folder) : m_Folder(folder.empty() ? MusicLibraryFolder() : std::move(folder))
{
}

void MusicLibrary::Scan()
{
    // Cleared before the folder is looked at, so a missing or unreadable folder leaves an empty
    // library and not the songs of the last scan.
    m_Songs.clear();
    m_Playlists.clear();
    m_Skipped.clear();
    std::error_code error;
    if (m_Folder.empty() || !fs::is_directory(m_Folder, error))
        return;
    // The paths below are built on the resolved folder, because Inside compares against resolved
    // paths.
    const fs::path folder = fs::canonical(m_Folder, error);
    if (error)
        return;
    std::vector<std::string> files;
    std::vector<std::string> playlists;
    // Directory links are not followed; a file link counts only when it stays inside the folder.
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
    {
        const fs::path path = walk->path();
        // Anything but a file (a link to nothing among them) is passed over without ending the walk.
        std::error_code kind;
        // This test follows links, so a link to a file passes it; that is why Inside is asked
        // below.
        if (!walk->is_regular_file(kind))
            continue;
        const std::string relative = path.lexically_relative(folder).generic_string();
        if (!IsPlainRelativePath(relative))
        {
            m_Skipped.push_back(relative + ": the name cannot be an address inside the folder");
            continue;
        }
        if (!Inside(folder, path))
        {
            m_Skipped.push_back(relative + ": it leads outside the music folder");
            continue;
        }
        (IsPlaylistFile(path) ? playlists : files).push_back(relative);
    }
    // Directory order is unspecified. Sorting makes the song indexes the same for each scan of an
    // unchanged folder.
    std::sort(files.begin(), files.end());
    std::sort(playlists.begin(), playlists.end());
    for (const std::string& relative : files)
    {
        MusicSong song;
        song.relativePath = relative;
        song.path = (folder / relative).string();
        SF_INFO info{};
        SNDFILE* file = sf_open(song.path.c_str(), SFM_READ, &info);
        if (!file)
        {
            m_Skipped.push_back(relative + ": " + sf_strerror(nullptr));
            continue;
        }
        // Also keeps the division for the duration below away from a zero rate.
        if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0)
        {
            sf_close(file);
            m_Skipped.push_back(relative + ": it holds no sound");
            continue;
        }
        song.frames = info.frames;
        song.sampleRate = info.samplerate;
        song.channels = info.channels;
        song.duration = double(info.frames) / double(info.samplerate);
        song.title = Tag(file, SF_STR_TITLE);
        song.artist = Tag(file, SF_STR_ARTIST);
        song.album = Tag(file, SF_STR_ALBUM);
        song.genre = Tag(file, SF_STR_GENRE);
        // Sound files have no composer tag libsndfile reads.
        sf_close(file);
        // An untitled "Album/two.ogg" is listed as "two".
        if (song.title.empty())
            song.title = ValidUtf8(fs::path(relative).stem().string());
        m_Songs.push_back(std::move(song));
    }
    // Has to follow the song loop: playlists store indexes into m_Songs, which must be complete
    // and in its final order by now.
    for (const std::string& relative : playlists)
        ReadPlaylist(relative);
    std::sort(m_Skipped.begin(), m_Skipped.end());
}

std::vector<size_t> ReadPlaylistEntries(const std::string& text, const std::string& base, const std::string& folder,
                                        const std::vector<MusicSong>& songs)
{
    // Follows the playlist's order and keeps repeats: a song listed twice is found twice. An entry
    // that matches no song is left out without a word.
    std::vector<size_t> found;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line))
    {
        // A byte order mark would otherwise become part of the first entry's name, or hide the '#'
        // of a first comment line.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        // getline cuts at the newline only, so files with Windows line ends leave a '\r' on each
        // line.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        line.erase(0, start);
        // Entries are relative to the playlist's folder; an absolute one counts only inside ours.
        std::string entry;
        if (line.front() == '/')
        {
            // A comparison of text alone, without the disk: with the folder "/music",
            // "/music/Album/two.ogg" becomes "Album/two.ogg", and "/other/x.wav" starts with ".."
            // and is dropped.
            const std::string relative = fs::path(line).lexically_relative(fs::path(folder)).generic_string();
            if (relative.empty() || relative.compare(0, 2, "..") == 0)
                continue;
            entry = relative;
        }
        else
            entry = base.empty() ? line : base + "/" + line;
        std::string normal;
        // With the base "Album", the line "../one.wav" becomes "Album/../one.wav" and then
        // "one.wav", which matches a song at the root; one more ".." would leave the folder and is
        // dropped.
        if (!Normalised(entry, normal))
            continue;
        for (size_t i = 0; i < songs.size(); ++i)
        {
            if (songs[i].relativePath == normal)
            {
                found.push_back(i);
                break;
            }
        }
    }
    return found;
}

void MusicLibrary::ReadPlaylist(const std::string& relativePath)
{
    MusicPlaylist playlist;
    playlist.relativePath = relativePath;
    // Made from the path alone, so the id survives a new scan and changes when the playlist is
    // moved or renamed.
    playlist.persistentId = MusicLibraryHash(relativePath);
    playlist.name = ValidUtf8(fs::path(relativePath).stem().string());
    std::ifstream file(fs::path(m_Folder) / relativePath, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so the position is its size. A playlist that does not open
    // counts as empty and is still listed, without songs.
    const std::streamoff size = file ? (std::streamoff)file.tellg() : 0;
    // Checked before the text is given its memory, so an oversized file costs none. The negative
    // case is tested first because the cast would turn it into a huge number.
    if (size < 0 || (uint64_t)size > kMaximumPlaylistBytes)
    {
        m_Skipped.push_back(relativePath + ": the playlist holds " + std::to_string((long long)size) +
                            " bytes, larger than its limit of " + std::to_string(kMaximumPlaylistBytes) + " bytes");
        return;
    }
    std::string text;
    if (file && size > 0)
    {
        text.resize((size_t)size);
        file.seekg(0);
        // A read that falls short drops the whole text, so that no entry cut in half is looked up.
        if (!file.read(text.data(), size))
            text.clear();
    }
    playlist.songs = ReadPlaylistEntries(text, fs::path(relativePath).parent_path().generic_string(), m_Folder, m_Songs);
    m_Playlists.push_back(std::move(playlist));
}

std::vector<size_t> MusicLibrary::Query(const std::string& title, const std::string& artist, const std::string& album) const
{
    std::vector<size_t> found;
    for (size_t i = 0; i < m_Songs.size(); ++i)
    {
        const MusicSong& song = m_Songs[i];
        // An empty argument matches any song, so three empty ones return the whole library. The
        // others must match exactly, including case.
        if ((title.empty() || song.title == title) && (artist.empty() || song.artist == artist) &&
            (album.empty() || song.album == album))
            found.push_back(i);
    }
    return found;
}

const MusicSong* MusicLibrary::Resolve(const std::string& assetURL) const
{
    // sizeof counts the closing NUL, which is not part of the address.
    const size_t schemeLength = sizeof(kAssetScheme) - 1;
    if (assetURL.compare(0, schemeLength, kAssetScheme) != 0)
        return nullptr;
    const std::string relative = assetURL.substr(schemeLength);
    // Stricter than playlist entries: "Album/../one.wav" is refused here, not normalised, so each
    // song has exactly one address. The result points into m_Songs and is valid until the next
    // scan.
    if (!IsPlainRelativePath(relative))
        return nullptr;
    for (const MusicSong& song : m_Songs)
    {
        if (song.relativePath == relative)
            return &song;
    }
    return nullptr;
}

const MusicPlaylist* MusicLibrary::FindPlaylist(uint64_t persistentId) const
{
    for (const MusicPlaylist& playlist : m_Playlists)
    {
        if (playlist.persistentId == persistentId)
            return &playlist;
    }
    return nullptr;
}

std::string MusicLibraryFolder()
{
    for (const char* name : {"CORVA_MUSIC_DIR", "XDG_MUSIC_DIR"})
    {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set, so the next one is tried. Without a
        // usable HOME the result is empty, and Scan then finds nothing.
        if (value && *value)
            return value;
    }
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/Music" : std::string();
}

uint64_t MusicLibraryHash(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
    {
        // The XOR comes before the multiplication, which wraps at 64 bits. Changing the order or
        // either constant would change the id of each playlist.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ValidUtf8(const std::string& text)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string valid;
    valid.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        // The smallest code point that needs this many bytes; anything below it is an overlong
        // form. C0 and C1 are missing from the ranges because they could only begin such forms.
        uint32_t low = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, low = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, low = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, low = 0x10000;
        bool good = length > 0 && i + length <= text.size();
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four. C3 A9 gives 3, then 3 × 64 + 0x29 = 0xE9, the é.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; good && k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        if (good && length > 1 && (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            good = false;
        if (good)
        {
            valid.append(text, i, length);
            i += length;
        }
        else
        {
            valid += kReplacement;
            // Moves on by one byte, not by the expected length, so a good character after a broken
            // one is kept: E2 41 becomes the replacement character and then "A".
            ++i;
        }
    }
    return valid;
}
