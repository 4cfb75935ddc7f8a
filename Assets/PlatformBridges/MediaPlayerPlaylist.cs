// One playlist of the music library: its persistent identifier as decimal text and its name. Only
// ever made directly, never attached to an object.
using System;
using CorvaEngine;

public class MediaPlayerPlaylist : MonoBehaviour
{
    static readonly string[] s_FieldSeparator = { "|||" };

    public string playlistId;
    public new string name;

    // Exactly two parts give the identifier and the name; anything else leaves both null.
    public static MediaPlayerPlaylist FromString(string text)
    {
        MediaPlayerPlaylist playlist = new MediaPlayerPlaylist();
        if (text == null)
            return playlist;
        string[] parts = text.Split(s_FieldSeparator, StringSplitOptions.None);
        if (parts.Length == 2)
        {
            playlist.playlistId = parts[0];
            playlist.name = parts[1];
        }
        return playlist;
    }

    public override string ToString()
    {
        return string.Format("<MediaPlayerPlaylist> id: {0}, name: {1}", playlistId, name);
    }
}
