// The media player binding's natives over the music service: the library is the music folder, the
// players play on the engine's audio system, and outcomes reach "MediaPlayerManager" as native
// messages. Texts come as UTF-8 (a null text as an empty one); text results are heap copies the
// managed side frees.
#include "Assets/Editor/NativeBridges/MediaPlayerService.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/NativeBridgeStrings.h"
#include "Platform/MusicLibrary/MusicPlayer.h"

using NativeBridgeStrings::CopyForManaged;
using NativeBridgeStrings::Text;

// Any nonzero value selects the application's player. Naming the player already in use changes
// nothing, so its music goes on.
NATIVE_BRIDGE_ENTRY void _mediaPlayerUseApplicationMusicPlayer(int application)
{
    GetMediaPlayerService().UseApplicationMusicPlayer(application != 0);
}

// The outcome arrives as one of mediaPlayerDidCancel, mediaPlayerDidPickMediaItems and
// mediaPlayerDidPickRawMediaItems.
NATIVE_BRIDGE_ENTRY void _mediaPlayerShowMediaPicker()
{
    GetMediaPlayerService().ShowMediaPicker();
}

// Each native asks for Current() anew, since that call also brings the players onto the engine's
// present audio system before they are used.
NATIVE_BRIDGE_ENTRY void _mediaPlayerPlay()
{
    GetMediaPlayerService().Current().Play();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerPause()
{
    GetMediaPlayerService().Current().Pause();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerStop()
{
    GetMediaPlayerService().Current().Stop();
}

NATIVE_BRIDGE_ENTRY float _mediaPlayerGetVolume()
{
    return GetMediaPlayerService().Current().GetVolume();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerSetVolume(float volume)
{
    GetMediaPlayerService().Current().SetVolume(volume);
}

// The service's text is a temporary that ends with this call, so the caller gets a copy of its
// own.
NATIVE_BRIDGE_ENTRY char* _mediaPlayerGetCurrentTrack()
{
    return CopyForManaged(GetMediaPlayerService().CurrentTrackText());
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerSkipToNextItem()
{
    GetMediaPlayerService().Current().SkipToNext();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerSkipToPreviousItem()
{
    GetMediaPlayerService().Current().SkipToPrevious();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerSkipToBeginning()
{
    GetMediaPlayerService().Current().SkipToBeginning();
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerBeginSeekingForward()
{
    GetMediaPlayerService().Current().BeginSeeking(true);
}

NATIVE_BRIDGE_ENTRY void _mediaPlayerBeginSeekingBackward()
{
    GetMediaPlayerService().Current().BeginSeeking(false);
}

// Ends seeking in either direction.
NATIVE_BRIDGE_ENTRY void _mediaPlayerEndSeeking()
{
    GetMediaPlayerService().Current().EndSeeking();
}

// The service's own count of the songs it last queued from the picker or a playlist; 0 before the
// first queue and after a cancelled picker.
NATIVE_BRIDGE_ENTRY int _mediaPlayerNumberOfItemsInPlaylist()
{
    return GetMediaPlayerService().NumberOfItemsInPlaylist();
}

// The player the application selected (its own by default).
NATIVE_BRIDGE_ENTRY int _mediaPlayerIsPlaying()
{
    return GetMediaPlayerService().Current().IsPlaying() ? 1 : 0;
}

// The system music player, whichever player the application uses.
NATIVE_BRIDGE_ENTRY int _mediaPlayerIsiPodMusicPlaying()
{
    return GetMediaPlayerService().SystemPlayer().IsPlaying() ? 1 : 0;
}

// Scans the music folder again on each call, so the cost grows with the library.
NATIVE_BRIDGE_ENTRY char* _mediaPlayerGetPlaylists()
{
    return CopyForManaged(GetMediaPlayerService().PlaylistsText());
}

// The identifier travels as decimal text. A null one becomes the empty text, which the service
// refuses with a warning.
NATIVE_BRIDGE_ENTRY void _mediaPlayerPlayPlaylist(const char* playlistId)
{
    GetMediaPlayerService().PlayPlaylist(Text(playlistId));
}

// Reaches the player in use only; the other keeps its modes.
NATIVE_BRIDGE_ENTRY void _mediaPlayerSetRepeatAndShuffle(int repeatMode, int shuffleMode)
{
    GetMediaPlayerService().SetRepeatAndShuffle(repeatMode, shuffleMode);
}

// The flag is read when the picker answers, so a change made while it is open still counts.
NATIVE_BRIDGE_ENTRY void _mediaPlayerDoNotAutoPlayWhenPickerFinishes(int doNotAutoPlay)
{
    GetMediaPlayerService().SetDoNotAutoPlay(doNotAutoPlay != 0);
}

// Also scans the folder first, so files added since the last call are found.
NATIVE_BRIDGE_ENTRY char* _mediaPlayerQuery(const char* title, const char* artist, const char* album)
{
    return CopyForManaged(GetMediaPlayerService().QueryJson(Text(title), Text(artist), Text(album)));
}

// The result comes as a message: exportedFileFromLibrary on success, exportFailed with the reason
// otherwise.
NATIVE_BRIDGE_ENTRY void _mediaPlayerExportSongFromLibrary(const char* assetURL, const char* fileName)
{
    GetMediaPlayerService().ExportSong(Text(assetURL), Text(fileName));
}

// Answers with the same two messages as the plain export.
NATIVE_BRIDGE_ENTRY void _mediaPlayerExportSongFromLibraryAsWav(const char* assetURL, const char* fileName, int mono,
                                                               int bitDepth, float sampleRate)
{
    GetMediaPlayerService().ExportSongAsWav(Text(assetURL), Text(fileName), mono != 0, bitDepth, sampleRate);
}

// Ends in exportFailed whatever the arguments, as the service has no AAC encoder.
NATIVE_BRIDGE_ENTRY void _mediaPlayerExportSongFromLibraryAsAAC(const char* assetURL, const char* fileName, int mono,
                                                               int bitRate, float sampleRate)
{
    GetMediaPlayerService().ExportSongAsAac(Text(assetURL), Text(fileName), mono != 0, bitRate, sampleRate);
}
