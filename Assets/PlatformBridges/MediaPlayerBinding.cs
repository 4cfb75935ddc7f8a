// The device's music library and its players: pick songs with the media picker and play them, control
// playback, list and play playlists, search the library and export a song to a file. Every operation
// makes the platform test first; off the phone each does nothing and answers its default. Outcomes
// of the picker and of exports come back to MediaPlayerManager as native messages.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

public static class MediaPlayerBinding
{
    static readonly string[] s_PlaylistSeparator = { "||||" };

    [DllImport("__Internal")]
    static extern void _mediaPlayerUseApplicationMusicPlayer(bool useApplicationPlayer);

    [DllImport("__Internal")]
    static extern void _mediaPlayerShowMediaPicker();

    [DllImport("__Internal")]
    static extern void _mediaPlayerPlay();

    [DllImport("__Internal")]
    static extern void _mediaPlayerPause();

    [DllImport("__Internal")]
    static extern void _mediaPlayerStop();

    [DllImport("__Internal")]
    static extern float _mediaPlayerGetVolume();

    [DllImport("__Internal")]
    static extern void _mediaPlayerSetVolume(float volume);

    [DllImport("__Internal")]
    static extern string _mediaPlayerGetCurrentTrack();

    [DllImport("__Internal")]
    static extern void _mediaPlayerSkipToNextItem();

    [DllImport("__Internal")]
    static extern void _mediaPlayerSkipToPreviousItem();

    [DllImport("__Internal")]
    static extern void _mediaPlayerSkipToBeginning();

    [DllImport("__Internal")]
    static extern void _mediaPlayerBeginSeekingForward();

    [DllImport("__Internal")]
    static extern void _mediaPlayerBeginSeekingBackward();

    [DllImport("__Internal")]
    static extern void _mediaPlayerEndSeeking();

    [DllImport("__Internal")]
    static extern int _mediaPlayerNumberOfItemsInPlaylist();

    [DllImport("__Internal")]
    static extern bool _mediaPlayerIsPlaying();

    [DllImport("__Internal")]
    static extern string _mediaPlayerGetPlaylists();

    [DllImport("__Internal")]
    static extern void _mediaPlayerPlayPlaylist(string playlistId);

    [DllImport("__Internal")]
    static extern void _mediaPlayerSetRepeatAndShuffle(int repeatMode, int shuffleMode);

    [DllImport("__Internal")]
    static extern bool _mediaPlayerIsiPodMusicPlaying();

    [DllImport("__Internal")]
    static extern void _mediaPlayerDoNotAutoPlayWhenPickerFinishes(bool doNotAutoPlay);

    [DllImport("__Internal")]
    static extern string _mediaPlayerQuery(string title, string artist, string album);

    [DllImport("__Internal")]
    static extern void _mediaPlayerExportSongFromLibrary(string assetURL, string fileName);

    [DllImport("__Internal")]
    static extern void _mediaPlayerExportSongFromLibraryAsWav(string assetURL, string fileName, bool mono, int bitDepth,
        float sampleRate);

    [DllImport("__Internal")]
    static extern void _mediaPlayerExportSongFromLibraryAsAAC(string assetURL, string fileName, bool mono, int bitRate,
        float sampleRate);

    // true: the application's own player (the default); false: the device's system player. A switch
    // stops and drops the player in use.
    public static void UseApplicationMusicPlayer(bool useApplicationPlayer)
    {
        if (NativeBinding.Reach("_mediaPlayerUseApplicationMusicPlayer", useApplicationPlayer))
            _mediaPlayerUseApplicationMusicPlayer(useApplicationPlayer);
    }

    // Pauses the engine and shows the picker; its outcome arrives at MediaPlayerManager.
    public static void ShowMediaPicker()
    {
        if (NativeBinding.Reach("_mediaPlayerShowMediaPicker"))
            _mediaPlayerShowMediaPicker();
    }

    public static void Play()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerPlay();
    }

    public static void Pause()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerPause();
    }

    public static void Stop()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerStop();
    }

    // 0..1; 0 off the phone.
    public static float GetVolume()
    {
        if (!NativeBinding.OnPhone)
            return 0f;
        return _mediaPlayerGetVolume();
    }

    public static void SetVolume(float volume)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerSetVolume(volume);
    }

    // The song of the player in use; its artist and title are empty texts while it plays none. A new
    // empty track off the phone.
    public static MediaPlayerTrack GetCurrentTrack()
    {
        if (!NativeBinding.OnPhone)
            return new MediaPlayerTrack();
        return MediaPlayerTrack.FromString(_mediaPlayerGetCurrentTrack());
    }

    public static void SkipToNextItem()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerSkipToNextItem();
    }

    public static void SkipToPreviousItem()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerSkipToPreviousItem();
    }

    public static void SkipToBeginning()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerSkipToBeginning();
    }

    public static void BeginSeekingForward()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerBeginSeekingForward();
    }

    public static void BeginSeekingBackward()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerBeginSeekingBackward();
    }

    public static void EndSeeking()
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerEndSeeking();
    }

    // The songs last queued by the picker or PlayPlaylist; 0 after a cancelled picker and off the phone.
    public static int NumberOfItemsInPlaylist()
    {
        if (!NativeBinding.OnPhone)
            return 0;
        return _mediaPlayerNumberOfItemsInPlaylist();
    }

    // Whether the player selected with UseApplicationMusicPlayer plays; false off the phone.
    public static bool IsPlaying()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _mediaPlayerIsPlaying();
    }

    // The library's playlists in the native text's order; an empty list off the phone.
    public static List<MediaPlayerPlaylist> GetPlaylists()
    {
        List<MediaPlayerPlaylist> playlists = new List<MediaPlayerPlaylist>();
        if (!NativeBinding.OnPhone)
            return playlists;
        string text = _mediaPlayerGetPlaylists();
        if (string.IsNullOrEmpty(text))
            return playlists;
        foreach (string entry in text.Split(s_PlaylistSeparator, StringSplitOptions.RemoveEmptyEntries))
            playlists.Add(MediaPlayerPlaylist.FromString(entry));
        return playlists;
    }

    // The identifier as GetPlaylists gives it; nothing happens when no playlist has it.
    public static void PlayPlaylist(string playlistId)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerPlayPlaylist(playlistId);
    }

    // The platform player's codes, passed unchanged.
    public static void SetRepeatAndShuffle(int repeatMode, int shuffleMode)
    {
        if (NativeBinding.Reach("_mediaPlayerSetRepeatAndShuffle", repeatMode + " " + shuffleMode))
            _mediaPlayerSetRepeatAndShuffle(repeatMode, shuffleMode);
    }

    // Whether the device's system music player plays, whichever player the application uses; false
    // off the phone.
    public static bool IsiPodMusicPlaying()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _mediaPlayerIsiPodMusicPlaying();
    }

    // true: the picked songs are reported as a song list and not played.
    public static void DoNotAutoPlayWhenPickerFinishes(bool doNotAutoPlay)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerDoNotAutoPlayWhenPickerFinishes(doNotAutoPlay);
    }

    // A null or empty argument does not restrict the search; an empty list off the phone.
    public static List<MediaPlayerTrack> Query(string title, string artist, string album)
    {
        if (!NativeBinding.OnPhone)
            return new List<MediaPlayerTrack>();
        return MediaPlayerTrack.FromJsonList(_mediaPlayerQuery(title, artist, album));
    }

    public static void ExportSongFromLibrary(string assetURL, string fileName)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerExportSongFromLibrary(assetURL, fileName);
    }

    // 16-bit samples, always.
    public static void ExportSongFromLibraryAsWav(string assetURL, string fileName, bool mono, float sampleRate)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerExportSongFromLibraryAsWav(assetURL, fileName, mono, 16, sampleRate);
    }

    public static void ExportSongFromLibraryAsAAC(string assetURL, string fileName, bool mono, int bitRate, float sampleRate)
    {
        if (NativeBinding.OnPhone)
            _mediaPlayerExportSongFromLibraryAsAAC(assetURL, fileName, mono, bitRate, sampleRate);
    }
}
