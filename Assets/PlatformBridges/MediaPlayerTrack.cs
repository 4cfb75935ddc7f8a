// One song of the music library as the native side describes it: "artist|||title" for the current
// track, or one object of a JSON song list.
using System;
using System.Collections.Generic;
using System.Globalization;

public class MediaPlayerTrack
{
    // Library asset addresses carry this marker ("corva-lib://..."); only those can be exported.
    const string kLibraryAssetMarker = "-lib";
    static readonly string[] s_FieldSeparator = { "|||" };

    public string artist;
    public string title;
    public string assetURL;
    public string album;
    public string genre;
    public string composer;
    public float duration;
    public bool hasProtectedContent;
    public bool isExportable;
    public bool isReadable;

    // Exactly two parts give the artist and the title; anything else leaves the track empty.
    public static MediaPlayerTrack FromString(string text)
    {
        MediaPlayerTrack track = new MediaPlayerTrack();
        if (text == null)
            return track;
        string[] parts = text.Split(s_FieldSeparator, StringSplitOptions.None);
        if (parts.Length == 2)
        {
            track.artist = parts[0];
            track.title = parts[1];
        }
        return track;
    }

    // A text that is not a JSON array gives an empty list; elements that are not objects are skipped.
    public static List<MediaPlayerTrack> FromJsonList(string text)
    {
        List<MediaPlayerTrack> tracks = new List<MediaPlayerTrack>();
        IList<object> items = text == null ? null : Vantrel.Json.DecodeAsList(text);
        if (items == null)
            return tracks;
        foreach (object item in items)
        {
            IDictionary<string, object> song = item as IDictionary<string, object>;
            if (song != null)
                tracks.Add(FromJsonObject(song));
        }
        return tracks;
    }

    static string TextOf(object value)
    {
        if (value == null)
            return null;
        if (value is bool)
            return (bool)value ? "true" : "false";
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    // Absent keys leave their field as it was; a value that does not read as the field's kind too.
    static MediaPlayerTrack FromJsonObject(IDictionary<string, object> song)
    {
        MediaPlayerTrack track = new MediaPlayerTrack();
        object value;
        if (song.TryGetValue("artist", out value))
            track.artist = TextOf(value);
        if (song.TryGetValue("title", out value))
            track.title = TextOf(value);
        if (song.TryGetValue("assetURL", out value))
            track.assetURL = TextOf(value);
        if (song.TryGetValue("album", out value))
            track.album = TextOf(value);
        if (song.TryGetValue("genre", out value))
            track.genre = TextOf(value);
        if (song.TryGetValue("composer", out value))
            track.composer = TextOf(value);
        float seconds;
        if (song.TryGetValue("duration", out value) &&
            float.TryParse(TextOf(value), NumberStyles.Float, CultureInfo.InvariantCulture, out seconds))
            track.duration = seconds;
        bool flag;
        if (song.TryGetValue("hasProtectedContent", out value) && bool.TryParse(TextOf(value), out flag))
            track.hasProtectedContent = flag;
        if (song.TryGetValue("isExportable", out value) && bool.TryParse(TextOf(value), out flag))
            track.isExportable = flag;
        if (song.TryGetValue("isReadable", out value) && bool.TryParse(TextOf(value), out flag))
            track.isReadable = flag;
        return track;
    }

    // Not protected and a library asset; the exportable flag takes no part.
    public bool CanBeExported()
    {
        return !hasProtectedContent && assetURL != null && assetURL.Contains(kLibraryAssetMarker);
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture,
            "<MediaPlayerTrack> {0} - {1} ({2}s), composer: {3}, album: {4}, genre: {5}, protected: {6}, exportable: {7}, can be exported: {8}",
            artist, title, duration, composer, album, genre, hasProtectedContent, isExportable, CanBeExported());
    }
}
