// The music library's reports: the native side sends its six messages by name to the object called
// "MediaPlayerManager", and the manager raises the matching static event. Subscribing is serialised
// by a lock on the class. Nothing makes the manager unasked: a scene holds it, or EnsureInstance.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public class MediaPlayerManager : Vantrel.EventManagerBase
{
    const string kTrackLinePrefix = "MP ";
    const string kFileScheme = "file:";
    const string kFileAddressPrefix = "file://";
    const string kAudioLoaded = "MediaPlayerManager: the audio file is loaded";

    static Action<int> s_ItemsPicked;
    static Action s_SongChanged;
    static Action s_PickerCancelled;
    static Action<List<MediaPlayerTrack>> s_RawItemsPicked;
    static Action<string> s_ExportFinished;
    static Action<string> s_ExportFailed;

    public static event Action<int> itemsPickedEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_ItemsPicked += value; }
        remove { lock (typeof(MediaPlayerManager)) s_ItemsPicked -= value; }
    }

    public static event Action songChangedEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_SongChanged += value; }
        remove { lock (typeof(MediaPlayerManager)) s_SongChanged -= value; }
    }

    public static event Action pickerCancelledEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_PickerCancelled += value; }
        remove { lock (typeof(MediaPlayerManager)) s_PickerCancelled -= value; }
    }

    public static event Action<List<MediaPlayerTrack>> rawItemsPickedEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_RawItemsPicked += value; }
        remove { lock (typeof(MediaPlayerManager)) s_RawItemsPicked -= value; }
    }

    public static event Action<string> exportFinishedEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_ExportFinished += value; }
        remove { lock (typeof(MediaPlayerManager)) s_ExportFinished -= value; }
    }

    public static event Action<string> exportFailedEvent
    {
        add { lock (typeof(MediaPlayerManager)) s_ExportFailed += value; }
        remove { lock (typeof(MediaPlayerManager)) s_ExportFailed -= value; }
    }

    public static void EnsureInstance()
    {
        Initialize(typeof(MediaPlayerManager));
    }

    // A count that is not a decimal 32-bit integer is logged and raises nothing.
    public void mediaPlayerDidPickMediaItems(string countText)
    {
        int count;
        if (!int.TryParse(countText, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out count))
        {
            Debug.LogWarning("MediaPlayerManager: the picked-songs count \"" + countText + "\" is not a number; no event is raised");
            return;
        }
        Action<int> handlers = s_ItemsPicked;
        if (handlers != null)
            handlers(count);
    }

    public void mediaPlayerSongDidChange(string empty)
    {
        Action handlers = s_SongChanged;
        if (handlers != null)
            handlers();
    }

    public void mediaPlayerDidCancel(string empty)
    {
        Action handlers = s_PickerCancelled;
        if (handlers != null)
            handlers();
    }

    // Parsed only when someone listens.
    public void mediaPlayerDidPickRawMediaItems(string songList)
    {
        Action<List<MediaPlayerTrack>> handlers = s_RawItemsPicked;
        if (handlers == null)
            return;
        List<MediaPlayerTrack> tracks = MediaPlayerTrack.FromJsonList(songList);
        foreach (MediaPlayerTrack track in tracks)
            Debug.Log(kTrackLinePrefix + track);
        handlers(tracks);
    }

    public void exportedFileFromLibrary(string path)
    {
        Action<string> handlers = s_ExportFinished;
        if (handlers != null)
            handlers(path);
    }

    public void exportFailed(string error)
    {
        Action<string> handlers = s_ExportFailed;
        if (handlers != null)
            handlers(error);
    }

    // Loads a local audio file as a 3D clip, not streamed; a path without the file scheme is made a
    // file address. The completion hears (success, error text, clip).
    public static IEnumerator LoadAudioFile(string path, Action<bool, string, AudioClip> completion)
    {
        string address = path.StartsWith(kFileScheme, StringComparison.Ordinal) ? path : kFileAddressPrefix + path;
        WWW download = new WWW(address);
        yield return download;
        if (!string.IsNullOrEmpty(download.error))
        {
            completion(false, download.error, null);
        }
        else
        {
            Debug.Log(kAudioLoaded);
            AudioClip clip = download.GetAudioClip(true, false);
            if (clip != null)
                completion(true, null, clip);
        }
        download.Dispose();
    }
}
